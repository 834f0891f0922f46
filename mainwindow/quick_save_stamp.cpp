// SPDX-License-Identifier: MIT
#include "mainwindow/quick_save_stamp.h"

#include <ctime>

namespace kroui::quick {
namespace {

// Builds the text of a quick-save slot from its number and an optional save time, falling back to
// this pattern, as wide as a four-digit-year stamp, when there is no usable time.
const QString EmptyStamp = QStringLiteral("[----/--/-- --:--:--]");

} // namespace

QString SlotTitle(int number) {
    return QStringLiteral("データ%1").arg(number, 2);
}

QString Stamp(const std::int64_t* time) {
    if (time == nullptr)
        return EmptyStamp;
    const std::time_t seconds = static_cast<std::time_t>(*time);
    std::tm local{};
    if (localtime_r(&seconds, &local) == nullptr)
        return EmptyStamp;
    const QChar zero(u'0');
    // tm_year counts from 1900 and tm_mon from 0, so 124 and 0 give 2024/01.
    return QStringLiteral("[%1/%2/%3 %4:%5:%6]")
        .arg(local.tm_year + 1900, 4, 10, zero)
        .arg(local.tm_mon + 1, 2, 10, zero)
        .arg(local.tm_mday, 2, 10, zero)
        .arg(local.tm_hour, 2, 10, zero)
        .arg(local.tm_min, 2, 10, zero)
        .arg(local.tm_sec, 2, 10, zero);
}

QString SlotText(int number, const QString& stamp) {
    return SlotTitle(number) + QLatin1Char('\t') + stamp;
}

} // namespace kroui::quick
