// SPDX-License-Identifier: MIT
// Narrow strings to and from the host, in the codeset of the calling thread's LC_CTYPE locale.
#pragma once

#include <QByteArray>
#include <QString>

namespace kroui::platform {

// Bytes that do not decode become U+FFFD; a null pointer gives an empty string.
QString DecodeNarrow(const char* text);

// Characters the codeset cannot hold become "?". The result is zero-terminated.
QByteArray EncodeNarrow(const QString& text);

// The longest run of whole leading characters whose encoding fits into maxBytes: a cut never
// leaves half of a multibyte character (or an open shift state) at the end.
QByteArray EncodeNarrowPrefix(const QString& text, qsizetype maxBytes);

// The longest run of whole leading characters within maxUnits UTF-16 units: a surrogate pair or
// a letter with its marks is kept or left out whole. Only the start of a long text is read.
QString LeadingCharacters(const QString& text, qsizetype maxUnits);

} // namespace kroui::platform
