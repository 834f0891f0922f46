// SPDX-License-Identifier: MIT
#include "api/host_text.h"

#include "platform/text_codec.h"

namespace kroui {

// Turns the host's narrow strings into QString through one shared decoder, testing for null first
// so that the decoder is never handed a null pointer.
std::optional<QString> HostString(const char* text) {
    if (text == nullptr)
        return std::nullopt;
    return platform::DecodeNarrow(text);
}

QStringList HostStringList(const char* const* entries) {
    QStringList decoded;
    if (entries == nullptr)
        return decoded;
    // The pointer is tested before the character it points to.
    for (const char* const* entry = entries; *entry != nullptr && **entry != '\0'; ++entry)
        decoded.append(platform::DecodeNarrow(*entry));
    return decoded;
}

} // namespace kroui
