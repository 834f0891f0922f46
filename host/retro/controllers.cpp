// SPDX-License-Identifier: MIT
#include "controllers.h"

#include <kroui/kroui_sdl.h>

#include <SDL.h>

namespace retro {

// Tells whether a controller input is held, reading SDL joysticks that are opened when first asked
// about and then kept by id. The readings are as fresh as the last update, so that call belongs
// before the frame's queries. When SDL's joystick subsystem does not start, every query answers
// false.
Controllers::Controllers() {
    available_ = SDL_InitSubSystem(SDL_INIT_JOYSTICK) == 0;
}

// The sticks are closed while the subsystem still runs, and it is quit only to match an
// initialisation that succeeded.
Controllers::~Controllers() {
    for (const auto& [id, stick] : open_)
        SDL_JoystickClose(stick);
    if (available_)
        SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
}

void Controllers::update() {
    if (!available_)
        return;
    SDL_JoystickUpdate();
    // The readings are live; the events nobody reads would only pile up in SDL's queue.
    SDL_FlushEvents(SDL_JOYAXISMOTION, SDL_CONTROLLERSENSORUPDATE);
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
    // A failed open is not remembered, so the next query for this id tries again.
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
    return KROUI_SdlInputHeld(stick, index) != 0;
}

} // namespace retro
