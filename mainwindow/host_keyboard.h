// SPDX-License-Identifier: MIT
// What the host has been told of the keyboard: the keys it holds down, and the held state and
// press counts that a polling host reads. Bookkeeping only; the window raises what it returns.
#pragma once

#include "platform/key_mapping.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace kroui {

class HostKeyboard {
public:
    static constexpr int Keys = 256;

    struct Report {
        platform::HostKey key;
        std::uint32_t flags; // KROLIB_UI_KEY bits
    };

    // A press: marked as a repeat when the host already holds the key (the toolkit's auto-repeat
    // flag alone does not say so: a key held through a dialog comes back as a fresh press).
    Report Press(const platform::HostKey& key);
    // A release of a key the host holds, with the codes of its press; none for a key the host
    // was not told of (released already by ReleaseAll) and for auto-repeat's releases.
    std::optional<Report> Release(const platform::HostKey& key, bool autoRepeat);
    // Every held key released, in the order of the presses; nothing is held afterwards.
    std::vector<Report> ReleaseAll();

    // 256 state bytes (0x80 held, 0x01 flipped per press) and, unless null, the press counts
    // since the last read, which the read clears.
    void Read(std::uint8_t* state, std::uint8_t* counts);
    bool Holds(const platform::HostKey& key) const;

private:
    struct Held {
        platform::HostKey key;
        std::uint32_t place; // the scan code, or the code itself for a key without a place
    };
    static std::uint32_t PlaceOf(const platform::HostKey& key);
    void Refresh(vk::Code code);

    std::vector<Held> m_Held;
    std::array<std::uint8_t, Keys> m_State{};
    std::array<std::uint8_t, Keys> m_Counts{};
};

} // namespace kroui
