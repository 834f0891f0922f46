// SPDX-License-Identifier: MIT
/*
 * A host that reads the gamepads as the player assigned them in the settings dialog.
 *   cc pad_host.c $(pkg-config --cflags --libs kroui glib-2.0 sdl2)
 *
 * Each frame it reads the assignments from the library's store, so a change applied in the
 * dialog counts at once. A controller assignment names its controller by an id that survives
 * re-plugging; kroui_sdl.h finds the SDL device with that id and reads the assigned input.
 * Keyboard assignments are left out here: they need the host's own keys.
 * --virtual-pad adds an SDL virtual controller that presses its button 1 every other half
 * second, so an assignment can be tried without a real pad.
 */
#include <kroui/kroui.h>
#include <kroui/kroui_sdl.h> /* brings SDL.h */

#include <glib-unix.h>
#include <glib.h>
#include <locale.h>
#include <signal.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>

#define ARG(x) ((void*)(intptr_t)(x))
#define PADS 2
#define PAD_BUTTONS 10
#define FRAME_MS 33
#define VIRTUAL_PRESS_FRAMES 15

static const char* const button_names[PAD_BUTTONS] = {
    "up", "down", "left", "right", "button1", "button2", "button3", "button4", "button5", "button6",
};

/* What the player chose last time, as a host would restore it: pad 1 on the first controller
 * (id 0 is the first SDL device), its hat for the directions and its first buttons. */
static const struct {
    KROLIB_UI_JOYPAD_BUTTON button;
    int32_t input; /* 12 to 15 the hat's up, right, down, left; 16 + b SDL button b */
} pad1_inputs[] = {
    {KROLIB_UI_JOYPAD_UP, 12},      {KROLIB_UI_JOYPAD_RIGHT, 13},   {KROLIB_UI_JOYPAD_DOWN, 14},
    {KROLIB_UI_JOYPAD_LEFT, 15},    {KROLIB_UI_JOYPAD_BUTTON1, 16}, {KROLIB_UI_JOYPAD_BUTTON2, 17},
};

static void restore_assignments(void) {
    KROUI_SetConfig(KROLIB_UI_CONFIG_JOYPAD, ARG(KROLIB_UI_JOYPAD_ENABLE), ARG(1), NULL);
    KROUI_SetConfig(KROLIB_UI_CONFIG_JOYPAD, ARG(KROLIB_UI_JOYPAD_NUM), ARG(2), NULL);
    for (size_t i = 0; i < sizeof pad1_inputs / sizeof pad1_inputs[0]; ++i) {
        void* address = (void*)KROLIB_UI_PAD_ADDRESS(0, pad1_inputs[i].button);
        KROUI_SetConfig(KROLIB_UI_CONFIG_JOYPAD, ARG(KROLIB_UI_JOYPAD_ASSIGN_TYPE), address,
                        ARG(KROLIB_UI_ASSIGN_JOYSTICK));
        KROUI_SetConfig(KROLIB_UI_CONFIG_JOYPAD, ARG(KROLIB_UI_JOYPAD_ASSIGN_OPTION1), address,
                        ARG(0));
        KROUI_SetConfig(KROLIB_UI_CONFIG_JOYPAD, ARG(KROLIB_UI_JOYPAD_ASSIGN_OPTION2), address,
                        ARG(pad1_inputs[i].input));
    }
}

static int running = 1;
static unsigned held[PADS]; /* bit b: logical button b */
static SDL_Joystick* virtual_pad;
static unsigned frames;

static int32_t assigned(KROLIB_UI_JOYPAD_ITEM item, int pad, int button) {
    int32_t value = -1;
    if (KROUI_GetConfig(KROLIB_UI_CONFIG_JOYPAD, ARG(item), (void*)KROLIB_UI_PAD_ADDRESS(pad, button),
                        &value) != KROLIB_OK)
        return -1;
    return value;
}

static int button_held(int pad, int button) {
    if (assigned(KROLIB_UI_JOYPAD_ASSIGN_TYPE, pad, button) != KROLIB_UI_ASSIGN_JOYSTICK)
        return 0;
    const int index = KROUI_SdlJoystickIndex(assigned(KROLIB_UI_JOYPAD_ASSIGN_OPTION1, pad, button));
    SDL_Joystick* joystick =
        index >= 0 ? SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(index)) : NULL;
    return joystick &&
           KROUI_SdlInputHeld(joystick, assigned(KROLIB_UI_JOYPAD_ASSIGN_OPTION2, pad, button));
}

/* Plugged controllers are opened so that SDL keeps their state. */
static void take_device_events(void) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_JOYDEVICEADDED) {
            SDL_Joystick* joystick = SDL_JoystickOpen(event.jdevice.which);
            if (joystick)
                printf("controller \"%s\" plugged in, id %ld\n", SDL_JoystickName(joystick),
                       (long)KROUI_SdlJoystickId(event.jdevice.which));
        } else if (event.type == SDL_JOYDEVICEREMOVED) {
            SDL_Joystick* joystick = SDL_JoystickFromInstanceID(event.jdevice.which);
            if (joystick)
                SDL_JoystickClose(joystick);
        }
    }
}

static gboolean next_frame(gpointer unused) {
    int32_t enabled = 0, pads = 0;
    (void)unused;
    if (virtual_pad)
        SDL_JoystickSetVirtualButton(virtual_pad, 0, ++frames / VIRTUAL_PRESS_FRAMES % 2);
    take_device_events(); /* also pumps SDL, which updates the joysticks */
    if (KROUI_GetConfig(KROLIB_UI_CONFIG_JOYPAD, ARG(KROLIB_UI_JOYPAD_ENABLE), &enabled, NULL) !=
            KROLIB_OK ||
        KROUI_GetConfig(KROLIB_UI_CONFIG_JOYPAD, ARG(KROLIB_UI_JOYPAD_NUM), &pads, NULL) != KROLIB_OK)
        return G_SOURCE_CONTINUE;
    for (int pad = 0; pad < PADS; ++pad) {
        unsigned now = 0;
        for (int button = 0; enabled && pad < pads && button < PAD_BUTTONS; ++button)
            if (button_held(pad, button))
                now |= 1u << button;
        if (now != held[pad]) {
            printf("pad %d holds", pad + 1);
            for (int button = 0; button < PAD_BUTTONS; ++button)
                if (now & (1u << button))
                    printf(" %s", button_names[button]);
            printf(now ? "\n" : " nothing\n");
        }
        held[pad] = now;
    }
    return G_SOURCE_CONTINUE;
}

static KROLIB_RESULT KROUI_CALL on_command(KROLIB_UI_EVENT code, void* a1, void* a2, void* a3,
                                           void* a4) {
    (void)a2, (void)a3, (void)a4;
    if (code == KROLIB_UI_EVENT_COMMAND && (intptr_t)a1 == KROLIB_UI_MENU_QUIT)
        running = 0;
    return KROLIB_OK;
}

static gboolean stop(gpointer unused) {
    (void)unused;
    running = 0;
    return G_SOURCE_REMOVE;
}

int main(int argc, char** argv) {
    setlocale(LC_ALL, "");
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1"); /* GLib takes SIGINT and SIGTERM below */
    /* The pads are read while the kroui window has the player, not SDL's own window. */
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0) {
        fprintf(stderr, "SDL joysticks: %s\n", SDL_GetError());
        return 1;
    }
    if (argc > 1 && strcmp(argv[1], "--virtual-pad") == 0) {
        const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6, 16, 1);
        virtual_pad = index >= 0 ? SDL_JoystickOpen(index) : NULL;
    }
    KROUI_AttachEventFunc(KROLIB_UI_EVENT_COMMAND, on_command);
    if (KROUI_Init() != KROLIB_OK) {
        SDL_Quit();
        return 1;
    }
    setlocale(LC_NUMERIC, "C");
    KROUI_SetConfig(KROLIB_UI_CONFIG_WINDOW, ARG(KROLIB_UI_WINDOW_TITLE), "pad host", NULL);
    restore_assignments();
    KROUI_SetConfig(KROLIB_UI_CONFIG_WINDOW, ARG(KROLIB_UI_WINDOW_SHOW), NULL, NULL);

    g_timeout_add(FRAME_MS, next_frame, NULL);
    g_unix_signal_add(SIGINT, stop, NULL);
    g_unix_signal_add(SIGTERM, stop, NULL);
    while (running)
        g_main_context_iteration(NULL, TRUE);

    KROUI_Term();
    if (virtual_pad)
        SDL_JoystickClose(virtual_pad);
    SDL_Quit(); /* also detaches the virtual pad */
    printf("terminated cleanly\n");
    return 0;
}
