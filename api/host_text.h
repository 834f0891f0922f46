// SPDX-License-Identifier: MIT
// Host strings into the library's text: the interface decodes, the store keeps only its rules.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace kroui {

// A narrow string in the calling thread's codeset; none for a null pointer.
std::optional<QString> HostString(const char* text);

// A settings list: the entries up to a null pointer or an empty string, which ends it too, so
// nothing after it is read.
QStringList HostStringList(const char* const* entries);

} // namespace kroui
