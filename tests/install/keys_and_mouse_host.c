// SPDX-License-Identifier: MIT
/* Keys and the captured mouse.  cc keys_and_mouse_host.c $(pkg-config --cflags --libs kroui) */
#include <kroui/kroui.h>

#include <stdint.h>
#include <stdio.h>

#define ARG(x) ((void*)(intptr_t)(x))

/* Slot 0: accepting the capture command (8, 1) gives the host the mouse. */
static KROLIB_RESULT KROUI_CALL on_command(KROLIB_UI_EVENT code, void* a1, void* a2, void* a3,
                                           void* a4) {
    (void)code, (void)a1, (void)a2, (void)a3, (void)a4;
    return KROLIB_OK;
}

/* Slot 5: every key press and release that reaches the main window. */
static KROLIB_RESULT KROUI_CALL on_key(KROLIB_UI_EVENT code, void* vk, void* scan, void* flags,
                                       void* sided) {
    (void)code;
    printf("key 0x%02lx (0x%02lx), scan code 0x%02lx %s%s\n", (long)(intptr_t)vk,
           (long)(intptr_t)sided, (long)(intptr_t)scan,
           (intptr_t)flags & KROLIB_UI_KEY_RELEASED ? "up" : "down",
           (intptr_t)flags & KROLIB_UI_KEY_REPEAT ? " (repeat)" : "");
    return KROLIB_OK;
}

/* Slot 6: the captured mouse, in device pixels. */
static KROLIB_RESULT KROUI_CALL on_mouse(KROLIB_UI_EVENT code, void* kind, void* a, void* b,
                                         void* buttons) {
    (void)code;
    if ((intptr_t)kind == KROLIB_UI_MOUSE_EVENT_MOTION)
        printf("mouse moved by %ld, %ld\n", (long)(intptr_t)a, (long)(intptr_t)b);
    else if ((intptr_t)kind == KROLIB_UI_MOUSE_EVENT_BUTTON)
        printf("button %ld %s, held 0x%lx\n", (long)(intptr_t)a, b ? "down" : "up",
               (long)(intptr_t)buttons);
    return KROLIB_OK;
}

int main(void) {
    uint8_t held[KROLIB_UI_KEY_STATE_SIZE], presses[KROLIB_UI_KEY_STATE_SIZE];
    KROLIB_UI_MOUSE_STATE mouse;

    KROUI_AttachEventFunc(KROLIB_UI_EVENT_COMMAND, on_command);
    KROUI_AttachEventFunc(KROLIB_UI_EVENT_KEY, on_key);
    KROUI_AttachEventFunc(KROLIB_UI_EVENT_MOUSE, on_mouse);
    if (KROUI_Init() != KROLIB_OK)
        return 1;
    KROUI_SetConfig(KROLIB_UI_CONFIG_WINDOW, ARG(KROLIB_UI_WINDOW_KEYBOARD), ARG(1), NULL);
    KROUI_SetConfig(KROLIB_UI_CONFIG_MENU, ARG(KROLIB_UI_MENU_MOUSE), ARG(1), NULL); /* マウス */
    KROUI_SetConfig(KROLIB_UI_CONFIG_WINDOW, ARG(KROLIB_UI_WINDOW_MOUSE), ARG(1), NULL);

    /* A host that polls once a frame reads the same: held keys, taps since the last read. */
    if (KROUI_GetConfig(KROLIB_UI_CONFIG_WINDOW, ARG(KROLIB_UI_WINDOW_KEY_STATE), held, presses) !=
            KROLIB_OK ||
        KROUI_GetConfig(KROLIB_UI_CONFIG_WINDOW, ARG(KROLIB_UI_WINDOW_MOUSE_STATE), &mouse, NULL) !=
            KROLIB_OK)
        return 1;
    printf("A %s, pressed %d times; mouse moved by %d, %d\n", held[0x41] & 0x80 ? "down" : "up",
           presses[0x41], (int)mouse.dx, (int)mouse.dy);

    KROUI_Term();
    return 0;
}
