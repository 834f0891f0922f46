// Narrow strings to and from the host, in the codeset of the calling thread's LC_CTYPE locale.
#pragma once

#include <QByteArray>
#include <QString>

namespace kroui::platform {

// Bytes that do not decode become U+FFFD; a null pointer gives an empty string.
QString DecodeNarrow(const char* text);

// Characters the codeset cannot hold become "?". The result is zero-terminated.
QByteArray EncodeNarrow(const QString& text);

} // namespace kroui::platform
