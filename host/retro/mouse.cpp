// SPDX-License-Identifier: MIT
#include "mouse.h"

#include <algorithm>
#include <libretro-common/libretro.h>

namespace retro {

// Collects mouse events between frames and hands them to the core as one steady reading. Motion,
// wheel and button events gather in the pending fields, held_ and pressed_; begin_frame moves them
// into the frame's values, and state reads only those, so repeated reads within a frame agree.
void Mouse::button(unsigned number, bool pressed) {
    // Shifting a 32-bit value by 32 or more is undefined.
    if (number >= 32)
        return;
    if (pressed)
        held_ |= 1u << number, pressed_ |= 1u << number;
    else
        held_ &= ~(1u << number);
}

// pressed_ is kept, so a click made just before still shows in the next frame.
void Mouse::release() {
    held_ = 0;
}

void Mouse::begin_frame() {
    x_ = pending_x_, y_ = pending_y_, wheel_ = pending_wheel_;
    pending_x_ = pending_y_ = pending_wheel_ = 0;
    // Taken before pressed_ is cleared: a click that began and ended since the last frame reads 1
    // now and 0 in the next.
    frame_buttons_ = held_ | pressed_;
    pressed_ = 0;
}

int16_t Mouse::state(unsigned id) const {
    // The library numbers left 0, right 1, middle 2, then the two side buttons.
    const auto held = [this](unsigned number) { return int16_t((frame_buttons_ >> number) & 1); };
    // Motion of 40000 reads as 32767 instead of wrapping to a negative number.
    const auto clamp = [](int value) { return int16_t(std::clamp(value, -32768, 32767)); };
    switch (id) {
    case RETRO_DEVICE_ID_MOUSE_X:
        return clamp(x_);
    case RETRO_DEVICE_ID_MOUSE_Y:
        return clamp(y_);
    case RETRO_DEVICE_ID_MOUSE_LEFT:
        return held(0);
    case RETRO_DEVICE_ID_MOUSE_RIGHT:
        return held(1);
    case RETRO_DEVICE_ID_MOUSE_MIDDLE:
        return held(2);
    case RETRO_DEVICE_ID_MOUSE_BUTTON_4:
        return held(3);
    case RETRO_DEVICE_ID_MOUSE_BUTTON_5:
        return held(4);
    // Only the direction of the summed wheel steps is told: three up read as 1, one up and one
    // down as nothing.
    case RETRO_DEVICE_ID_MOUSE_WHEELUP:
        return wheel_ > 0;
    case RETRO_DEVICE_ID_MOUSE_WHEELDOWN:
        return wheel_ < 0;
    default:
        return 0;
    }
}

} // namespace retro
