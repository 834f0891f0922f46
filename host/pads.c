// SPDX-License-Identifier: MIT
/*
 * pads.c - reads the gamepad assignments the player made in the settings dialog: a controller
 * input through the id lookup of kroui_sdl.h, as any SDL host would. Keyboard assignments are
 * left to a host that reads its own keys; the library forwards none.
 */
#include "pads.h"

#include <kroui/kroui_sdl.h>

#include <stdint.h>
#include <stdio.h>
#include <string.h>

#define PADS 2
#define PAD_BUTTONS 10

static const char* const button_names[PAD_BUTTONS] = {
    "up", "down", "left", "right", "button1", "button2", "button3", "button4", "button5", "button6",
};

#define VIRTUAL_PRESS_FRAMES 15 /* half a second of 33 ms frames */

static int started;
static unsigned held[PADS]; /* bit b: logical button b */
static SDL_Joystick* virtual_pad;
static unsigned frames;

int pads_start(void) {
    /* The demo takes SIGINT and SIGTERM through GLib, not SDL. */
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    started = SDL_InitSubSystem(SDL_INIT_JOYSTICK) == 0;
    if (!started)
        fprintf(stderr, "kroui-demo: no SDL joysticks (%s)\n", SDL_GetError());
    return started;
}

void pads_attach_virtual(void) {
    if (!started)
        return;
    const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6, 16, 1);
    virtual_pad = index >= 0 ? SDL_JoystickOpen(index) : NULL;
    if (!virtual_pad)
        fprintf(stderr, "kroui-demo: no virtual pad (%s)\n", SDL_GetError());
}

/* Plugged pads are opened so that SDL keeps their state; the events say when. */
static void take_device_events(void) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_JOYDEVICEADDED) {
            SDL_Joystick* joystick = SDL_JoystickOpen(event.jdevice.which);
            if (joystick)
                printf("host: controller \"%s\" plugged in, id %ld\n", SDL_JoystickName(joystick),
                       (long)KROUI_SdlJoystickId(event.jdevice.which));
        } else if (event.type == SDL_JOYDEVICEREMOVED) {
            SDL_Joystick* joystick = SDL_JoystickFromInstanceID(event.jdevice.which);
            if (joystick) {
                printf("host: controller \"%s\" unplugged\n", SDL_JoystickName(joystick));
                SDL_JoystickClose(joystick);
            }
        }
    }
}

static int32_t stored(const KrouiApi* ui, int item, int pad, int button) {
    int32_t value = -1;
    if (ui->GetConfig(KROLIB_UI_CONFIG_JOYPAD, (void*)(intptr_t)item,
                      (void*)KROLIB_UI_PAD_ADDRESS(pad, button), &value) != KROLIB_OK)
        return -1;
    return value;
}

/* Read from the store each frame, so an assignment applied in the dialog counts at once. */
static int button_held(const KrouiApi* ui, int pad, int button) {
    if (stored(ui, KROLIB_UI_JOYPAD_ASSIGN_TYPE, pad, button) != KROLIB_UI_ASSIGN_JOYSTICK)
        return 0;
    const int index =
        KROUI_SdlJoystickIndex(stored(ui, KROLIB_UI_JOYPAD_ASSIGN_OPTION1, pad, button));
    SDL_Joystick* joystick =
        index >= 0 ? SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(index)) : NULL;
    return joystick &&
           KROUI_SdlInputHeld(joystick, stored(ui, KROLIB_UI_JOYPAD_ASSIGN_OPTION2, pad, button));
}

static void print_held(int pad, unsigned buttons) {
    printf("host: pad %d holds", pad + 1);
    if (buttons == 0)
        printf(" nothing");
    for (int button = 0; button < PAD_BUTTONS; ++button)
        if (buttons & (1u << button))
            printf(" %s", button_names[button]);
    printf("\n");
}

void pads_poll(const KrouiApi* ui) {
    int32_t enabled = 0, pads = 0;
    if (!started)
        return;
    if (virtual_pad)
        SDL_JoystickSetVirtualButton(virtual_pad, 0, ++frames / VIRTUAL_PRESS_FRAMES % 2);
    take_device_events(); /* pumps SDL, which updates the joysticks */
    if (ui->GetConfig(KROLIB_UI_CONFIG_JOYPAD, (void*)(intptr_t)KROLIB_UI_JOYPAD_ENABLE, &enabled,
                      NULL) != KROLIB_OK ||
        ui->GetConfig(KROLIB_UI_CONFIG_JOYPAD, (void*)(intptr_t)KROLIB_UI_JOYPAD_NUM, &pads,
                      NULL) != KROLIB_OK)
        return;
    for (int pad = 0; pad < PADS; ++pad) {
        unsigned now = 0;
        for (int button = 0; enabled && pad < pads && button < PAD_BUTTONS; ++button)
            if (button_held(ui, pad, button))
                now |= 1u << button;
        if (now != held[pad])
            print_held(pad, now);
        held[pad] = now;
    }
}

void pads_stop(void) {
    if (!started)
        return;
    if (virtual_pad)
        SDL_JoystickClose(virtual_pad);
    virtual_pad = NULL;
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK); /* also detaches the virtual pad */
    started = 0;
}
