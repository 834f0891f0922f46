// SPDX-License-Identifier: MIT
// The texts of the quick-save slot items.
#pragma once

#include <QString>
#include <cstdint>

namespace kroui::quick {

constexpr int SlotCount = 10;

// "データ 1" … "データ10": the 1-based number right-aligned in two characters.
QString SlotTitle(int number);

// "[YYYY/MM/DD hh:mm:ss]" in local time, or the empty pattern for no save (null) and for a time
// the local-time conversion rejects.
QString Stamp(const std::int64_t* time);

// What the item shows: the title, and the stamp in the shortcut column after the tab.
QString SlotText(int number, const QString& stamp);

} // namespace kroui::quick
