#include "controllers.h"

#include "kroui_sdl.h"

#include <SDL.h>

namespace retro {

namespace {
constexpr int16_t half_way = 16384;
constexpr int hat_inputs = 12, button_inputs = 16;
} // namespace

bool input_held(const ControllerReading& reading, int32_t index) {
    if (index >= 0 && index < hat_inputs) {
        const size_t axis = size_t(index / 2);
        const int16_t value = reading.axes[axis];
        const bool high = index % 2 == 1;
        if (reading.triggers[axis]) // a trigger has one side: pulled past its middle
            return high && value > 0;
        return high ? value > half_way : value < -half_way;
    }
    if (index >= hat_inputs && index < button_inputs)
        return reading.hat & (1u << (index - hat_inputs)); // up, right, down, left
    if (index >= button_inputs && index < button_inputs + 32)
        return reading.buttons & (1u << (index - button_inputs));
    return false;
}

Controllers::Controllers() {
    available_ = SDL_InitSubSystem(SDL_INIT_JOYSTICK) == 0;
}

Controllers::~Controllers() {
    for (const auto& [id, stick] : open_)
        SDL_JoystickClose(stick);
    if (available_)
        SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
}

void Controllers::update() {
    if (available_)
        SDL_JoystickUpdate();
}

SDL_Joystick* Controllers::joystick(int32_t id) {
    const int index = KROUI_SdlJoystickIndex(id);
    auto known = open_.find(id);
    if (known != open_.end() &&
        (index < 0 || !SDL_JoystickGetAttached(known->second) ||
         SDL_JoystickInstanceID(known->second) != SDL_JoystickGetDeviceInstanceID(index))) {
        SDL_JoystickClose(known->second); // unplugged, or the id now names another device
        open_.erase(known);
        known = open_.end();
    }
    if (known != open_.end())
        return known->second;
    if (index < 0)
        return nullptr;
    SDL_Joystick* stick = SDL_JoystickOpen(index);
    if (stick != nullptr)
        open_[id] = stick;
    return stick;
}

bool Controllers::down(int32_t id, int32_t index) {
    if (!available_)
        return false;
    SDL_Joystick* stick = joystick(id);
    if (stick == nullptr)
        return false;
    ControllerReading reading;
    const int axes = SDL_JoystickNumAxes(stick);
    for (int axis = 0; axis < 6 && axis < axes; ++axis) {
        reading.axes[size_t(axis)] = SDL_JoystickGetAxis(stick, axis);
        Sint16 rest = 0;
        reading.triggers[size_t(axis)] =
            SDL_JoystickGetAxisInitialState(stick, axis, &rest) && rest == SDL_JOYSTICK_AXIS_MIN;
    }
    if (SDL_JoystickNumHats(stick) > 0)
        reading.hat = SDL_JoystickGetHat(stick, 0);
    const int buttons = SDL_JoystickNumButtons(stick);
    for (int button = 0; button < buttons && button < 32; ++button)
        if (SDL_JoystickGetButton(stick, button))
            reading.buttons |= 1u << button;
    return input_held(reading, index);
}

} // namespace retro
