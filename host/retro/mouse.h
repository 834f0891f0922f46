// SPDX-License-Identifier: MIT
// mouse.h - the mouse the library captures for the host, as a core's RETRO_DEVICE_MOUSE reads
// it: motion summed from one frame to the next, a click shorter than a frame held for one.
#pragma once

#include <cstdint>

namespace retro {

class Mouse {
public:
    void motion(int dx, int dy) { pending_x_ += dx, pending_y_ += dy; }
    void button(unsigned number, bool pressed);
    void wheel(int vertical) { pending_wheel_ += vertical; }
    // Capture ended: every button is up.
    void release();
    // A frame begins: what came since the last one becomes this frame's reading.
    void begin_frame();
    // RETRO_DEVICE_ID_MOUSE_* of this frame.
    int16_t state(unsigned id) const;

private:
    int pending_x_ = 0, pending_y_ = 0, pending_wheel_ = 0;
    int x_ = 0, y_ = 0, wheel_ = 0;
    uint32_t held_ = 0, pressed_ = 0, frame_buttons_ = 0;
};

} // namespace retro
