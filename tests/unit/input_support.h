// SPDX-License-Identifier: MIT
// Helpers shared by the input-control tests.
#pragma once

#include <QString>
#include <optional>
#include <ostream>

// Readable failure messages for Qt strings.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}
