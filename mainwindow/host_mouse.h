// SPDX-License-Identifier: MIT
// What the host has been told of the captured mouse: the buttons it holds, and the motion and
// wheel a polling host reads summed since its last read.
#pragma once

#include <kroui/kroui.h>

#include <cstdint>
#include <vector>

namespace kroui {

class HostMouse {
public:
    static constexpr int Buttons = 5;

    void Motion(int dx, int dy);
    void Wheel(int horizontal, int vertical);
    // False for a press of a held button or a release of one not held: nothing to report.
    bool Button(int button, bool down);
    std::uint32_t Held() const { return m_Held; }
    // The held buttons, released; nothing is held afterwards.
    std::vector<int> ReleaseAll();
    // The sums since the last read, which the read clears, and the buttons held now.
    void Read(KROLIB_UI_MOUSE_STATE& state, bool captured);

private:
    KROLIB_UI_MOUSE_STATE m_Sums{};
    std::uint32_t m_Held = 0;
};

} // namespace kroui
