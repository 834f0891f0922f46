// SPDX-License-Identifier: MIT
#include "controller_names.h"

#include <kroui/kroui_sdl.h>

#include <SDL.h>

namespace msx {

// Holds SDL's joystick subsystem from constructor to destructor; in between, find turns an id into
// SDL's current name plus an ordinal that tells equal names apart, or returns nothing if the
// subsystem did not start.
ControllerNames::ControllerNames() {
    // The host's own SIGINT and SIGTERM handlers stay in charge.
    SDL_SetHintWithPriority(SDL_HINT_NO_SIGNAL_HANDLERS, "1", SDL_HINT_DEFAULT);
    available_ = SDL_InitSubSystem(SDL_INIT_JOYSTICK) == 0;
}

ControllerNames::~ControllerNames() {
    if (available_)
        SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
}

std::optional<ControllerName> ControllerNames::find(int32_t id) const {
    if (!available_)
        return std::nullopt;
    const int index = KROUI_SdlJoystickIndex(id);
    const char* name = index >= 0 ? SDL_JoystickNameForIndex(index) : nullptr;
    if (name == nullptr)
        return std::nullopt;
    ControllerName found{name, 0};
    // With devices named A, B, A in that order, index 2 gives name A and ordinal 1.
    for (int before = 0; before < index; ++before) {
        const char* other = SDL_JoystickNameForIndex(before);
        if (other != nullptr && found.name == other)
            ++found.ordinal;
    }
    return found;
}

} // namespace msx
