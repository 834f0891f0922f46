// SPDX-License-Identifier: MIT
#include "mainwindow/host_keyboard.h"

#include <kroui/kroui.h>

#include <algorithm>
#include <cstring>
#include <span>

namespace kroui {
namespace {

// Keeps the list of held keys and derives from it the state bytes a polling host copies, with
// press counts beside them. Press and Release change m_Held first, then Refresh recomputes the
// down bit of the codes concerned. Keys are matched by place, so a release finds its press even if
// its code has changed meanwhile. After ReleaseAll a late release finds no entry and reports
// nothing.
constexpr std::uint8_t Down = 0x80;
constexpr std::uint8_t Toggled = 0x01;
constexpr std::uint32_t NoPlace = 0x10000; // above every scan code

bool InRange(vk::Code code) {
    return code != vk::None && code < HostKeyboard::Keys;
}

} // namespace

std::uint32_t HostKeyboard::PlaceOf(const platform::HostKey& key) {
    // Without a scan code, code 0x41 becomes place 0x10041, apart from scan code 0x41.
    return key.scan != 0 ? key.scan : NoPlace | key.code;
}

bool HostKeyboard::Holds(const platform::HostKey& key) const {
    const std::uint32_t place = PlaceOf(key);
    return std::any_of(m_Held.begin(), m_Held.end(),
                       [place](const Held& held) { return held.place == place; });
}

// Bit 7 of a code: down while any held key carries it, as generic or as sided code.
void HostKeyboard::Refresh(vk::Code code) {
    if (!InRange(code))
        return;
    const bool down = std::any_of(m_Held.begin(), m_Held.end(), [code](const Held& held) {
        return held.key.code == code || held.key.sided == code;
    });
    m_State[code] = static_cast<std::uint8_t>((m_State[code] & ~Down) | (down ? Down : 0));
}

HostKeyboard::Report HostKeyboard::Press(const platform::HostKey& key) {
    // A repeat leaves toggle bit and count alone.
    if (Holds(key))
        return {key, KROLIB_UI_KEY_REPEAT};
    m_Held.push_back({key, PlaceOf(key)});
    const vk::Code codes[] = {key.code, key.sided};
    // Equal codes are visited once: a second pass would flip the toggle back and count the press
    // twice.
    for (const vk::Code code : std::span(codes, key.sided == key.code ? 1 : 2)) {
        if (!InRange(code))
            continue;
        m_State[code] ^= Toggled;
        // The count stops at 255; wrapping to 0 would read as no press.
        if (m_Counts[code] != UINT8_MAX)
            ++m_Counts[code];
    }
    Refresh(key.code);
    Refresh(key.sided);
    return {key, KROLIB_UI_KEY_PRESSED};
}

std::optional<HostKeyboard::Report> HostKeyboard::Release(const platform::HostKey& key,
                                                          bool autoRepeat) {
    if (autoRepeat)
        return std::nullopt;
    const std::uint32_t place = PlaceOf(key);
    const auto held = std::find_if(m_Held.begin(), m_Held.end(),
                                   [place](const Held& entry) { return entry.place == place; });
    if (held == m_Held.end())
        return std::nullopt;
    // Copied before the erase, which invalidates the iterator.
    const platform::HostKey pressed = held->key;
    m_Held.erase(held);
    Refresh(pressed.code);
    Refresh(pressed.sided);
    return Report{pressed, KROLIB_UI_KEY_RELEASED};
}

std::vector<HostKeyboard::Report> HostKeyboard::ReleaseAll() {
    std::vector<Report> released;
    released.reserve(m_Held.size());
    for (const Held& held : m_Held)
        released.push_back({held.key, KROLIB_UI_KEY_RELEASED});
    // Cleared before the refreshes, which would otherwise still find the keys held and leave their
    // bits set.
    m_Held.clear();
    for (const Report& report : released) {
        Refresh(report.key.code);
        Refresh(report.key.sided);
    }
    return released;
}

void HostKeyboard::Read(std::uint8_t* state, std::uint8_t* counts) {
    // Both buffers need room for 256 bytes. Without a counts buffer the counts go on adding up.
    std::memcpy(state, m_State.data(), m_State.size());
    if (counts == nullptr)
        return;
    std::memcpy(counts, m_Counts.data(), m_Counts.size());
    m_Counts.fill(0);
}

} // namespace kroui
