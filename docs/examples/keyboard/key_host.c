// SPDX-License-Identifier: MIT
/*
 * A host that takes the keyboard: every key that reaches kroui's main window comes to it.
 *   cc key_host.c $(pkg-config --cflags --libs kroui glib-2.0)
 *
 * After KROLIB_UI_WINDOW_KEYBOARD is set, each press and release arrives as KROLIB_UI_EVENT_KEY
 * in slot 5 with the Windows virtual-key code, the set-1 scan code, the release and repeat flags
 * and the side of a modifier. When the window loses the keyboard (another window, a menu or a
 * dialog of the library, a switch of full screen) every key still down comes released once, so
 * nothing stays held in the emulated machine. A host that would rather poll reads
 * KROLIB_UI_WINDOW_KEY_STATE once a frame, as this one does to count taps.
 */
#include <kroui/kroui.h>

#include <glib-unix.h>
#include <glib.h>
#include <locale.h>
#include <signal.h>
#include <stdint.h>
#include <stdio.h>

#define ARG(x) ((void*)(intptr_t)(x))
#define FRAME_MS 100

static int running = 1;

/* Slot 5: one call per key event, synchronously. */
static KROLIB_RESULT KROUI_CALL on_key(KROLIB_UI_EVENT code, void* vk, void* scan, void* flags,
                                       void* sided) {
    if (code != KROLIB_UI_EVENT_KEY)
        return KROLIB_OK;
    const intptr_t how = (intptr_t)flags;
    printf("key 0x%02lX scan 0x%04lX %s (sided 0x%02lX)\n", (long)(intptr_t)vk,
           (long)(intptr_t)scan,
           how & KROLIB_UI_KEY_RELEASED ? "released"
           : how & KROLIB_UI_KEY_REPEAT ? "repeated"
                                        : "pressed",
           (long)(intptr_t)sided);
    return KROLIB_OK; /* the result of a key event is not read */
}

/* The polling way: presses counted since the last read, so a tap within one frame is seen. */
static gboolean next_frame(gpointer unused) {
    uint8_t held[KROLIB_UI_KEY_STATE_SIZE], presses[KROLIB_UI_KEY_STATE_SIZE];
    (void)unused;
    if (KROUI_GetConfig(KROLIB_UI_CONFIG_WINDOW, ARG(KROLIB_UI_WINDOW_KEY_STATE), held, presses) !=
        KROLIB_OK)
        return G_SOURCE_CONTINUE;
    for (int vk = 0; vk < KROLIB_UI_KEY_STATE_SIZE; ++vk)
        if (presses[vk] > 0 && !(held[vk] & 0x80))
            printf("tap of 0x%02X (%d in this frame)\n", vk, presses[vk]);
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

int main(void) {
    setlocale(LC_ALL, "");
    KROUI_AttachEventFunc(KROLIB_UI_EVENT_COMMAND, on_command);
    KROUI_AttachEventFunc(KROLIB_UI_EVENT_KEY, on_key);
    if (KROUI_Init() != KROLIB_OK)
        return 1;
    setlocale(LC_NUMERIC, "C");
    KROUI_SetConfig(KROLIB_UI_CONFIG_WINDOW, ARG(KROLIB_UI_WINDOW_TITLE), "key host", NULL);
    KROUI_SetConfig(KROLIB_UI_CONFIG_WINDOW, ARG(KROLIB_UI_WINDOW_KEYBOARD), ARG(1), NULL);
    KROUI_SetConfig(KROLIB_UI_CONFIG_WINDOW, ARG(KROLIB_UI_WINDOW_SHOW), NULL, NULL);

    g_timeout_add(FRAME_MS, next_frame, NULL);
    g_unix_signal_add(SIGINT, stop, NULL);
    g_unix_signal_add(SIGTERM, stop, NULL);
    while (running)
        g_main_context_iteration(NULL, TRUE);

    KROUI_Term();
    printf("terminated cleanly\n");
    return 0;
}
