// SPDX-License-Identifier: MIT
/* The installed controller id header builds as C99 against SDL alone and finds a virtual pad. */
#include <kroui/kroui_sdl.h>

#include <stdio.h>

int main(void) {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0)
        return 1;
    const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6, 16, 1);
    const int32_t id = KROUI_SdlJoystickId(index);
    const int found = KROUI_SdlJoystickIndex(id);
    SDL_Quit();
    if (id < KROUI_SDL_POSITIONAL_IDS || found != index) {
        fprintf(stderr, "sdl_id_check: id %ld of device %d finds device %d\n", (long)id, index,
                found);
        return 1;
    }
    return 0;
}
