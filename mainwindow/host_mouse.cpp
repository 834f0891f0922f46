// SPDX-License-Identifier: MIT
#include "mainwindow/host_mouse.h"

namespace kroui {

// Adds up motion, wheel and presses in m_Sums until Read hands them over and clears them, while
// m_Held keeps the buttons down across reads.
void HostMouse::Motion(int dx, int dy) {
    m_Sums.dx += dx;
    m_Sums.dy += dy;
}

void HostMouse::Wheel(int horizontal, int vertical) {
    m_Sums.wheel_horizontal += horizontal;
    m_Sums.wheel += vertical;
}

bool HostMouse::Button(int button, bool down) {
    if (button < 0 || button >= Buttons)
        return false;
    const std::uint32_t bit = 1u << button;
    if (((m_Held & bit) != 0) == down)
        return false;
    m_Held ^= bit;
    // Kept apart from m_Held, so a click pressed and released between two reads still shows.
    if (down)
        m_Sums.presses |= bit;
    return true;
}

std::vector<int> HostMouse::ReleaseAll() {
    std::vector<int> released;
    for (int button = 0; button < Buttons; ++button)
        if (m_Held & (1u << button))
            released.push_back(button);
    m_Held = 0;
    return released;
}

void HostMouse::Read(KROLIB_UI_MOUSE_STATE& state, bool captured) {
    // Overwrites the whole structure, so the held buttons and capture flag must follow.
    state = m_Sums;
    state.buttons = m_Held;
    state.captured = captured ? 1 : 0;
    m_Sums = {};
}

} // namespace kroui
