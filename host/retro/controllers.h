// controllers.h - controller inputs of the gamepad assignments, read from SDL's joysticks.
#pragma once

#include <array>
#include <cstdint>
#include <map>

typedef struct _SDL_Joystick SDL_Joystick;

namespace retro {

// One controller's state as SDL reports it.
struct ControllerReading {
    std::array<int16_t, 6> axes{};  // SDL axes 0 to 5: X, Y, Z, R, U, V
    std::array<bool, 6> triggers{}; // axes that rest at their minimum (analogue triggers)
    uint8_t hat = 0;                // SDL hat bits: up 1, right 2, down 4, left 8
    uint32_t buttons = 0;           // bit b: SDL button b
};

// Whether input `index` (0-11 axis sides, 12-15 hat directions, 16 + b button b) is held.
bool input_held(const ControllerReading& reading, int32_t index);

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
