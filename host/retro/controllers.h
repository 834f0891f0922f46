// SPDX-License-Identifier: MIT
// controllers.h - controller inputs of the gamepad assignments, read from SDL's joysticks by
// the library's own rules (kroui_sdl.h): which joystick an id names, what an input index means.
#pragma once

#include <cstdint>
#include <map>

typedef struct _SDL_Joystick SDL_Joystick;

namespace retro {

class Controllers {
public:
    Controllers();
    ~Controllers();
    Controllers(const Controllers&) = delete;
    Controllers& operator=(const Controllers&) = delete;

    // Reads every joystick once per frame.
    void update();
    // The controller that `id` names (the library's id rule, kroui_sdl.h), input `index`.
    bool down(int32_t id, int32_t index);
    bool available() const { return available_; }

private:
    SDL_Joystick* joystick(int32_t id);

    bool available_ = false;
    std::map<int32_t, SDL_Joystick*> open_;
};

} // namespace retro
