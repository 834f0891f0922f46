// SPDX-License-Identifier: MIT
/* A minimal kroui host.  cc minimal_host.c $(pkg-config --cflags --libs kroui glib-2.0) */
#include <kroui/kroui.h>

#include <glib.h>
#include <locale.h>
#include <stdint.h>
#include <stdio.h>

#define ARG(x) ((void*)(intptr_t)(x))

static int running = 1;

/* Slot 0: user commands (code 0) and status-bar clicks (code 2). */
static KROLIB_RESULT KROUI_CALL on_command(KROLIB_UI_EVENT code, void* a1, void* a2, void* a3,
                                           void* a4) {
    (void)a3, (void)a4;
    if (code == KROLIB_UI_EVENT_COMMAND && (intptr_t)a1 == KROLIB_UI_MENU_QUIT)
        running = 0; /* the player confirmed the quit: leave the loop, then KROUI_Term */
    printf("event %d: %ld %ld\n", (int)code, (long)(intptr_t)a1, (long)(intptr_t)a2);
    return KROLIB_OK; /* accept: the library updates its marks and lamps */
}

/* Slot 1: the player picked a disk (drive, list position or -1). */
static KROLIB_RESULT KROUI_CALL on_disk(KROLIB_UI_EVENT code, void* a1, void* a2, void* a3,
                                        void* a4) {
    (void)code, (void)a1, (void)a4;
    printf("drive %ld: disk %ld\n", (long)(intptr_t)a2, (long)(intptr_t)a3);
    return KROLIB_OK;
}

/* Slot 3: the window moved or resized; ask where the game picture goes now. */
static KROLIB_RESULT KROUI_CALL on_geometry(KROLIB_UI_EVENT code, void* a1, void* a2, void* a3,
                                            void* a4) {
    KROLIB_UI_RECT view;
    (void)code, (void)a1, (void)a2, (void)a3, (void)a4;
    if (KROUI_GetConfig(KROLIB_UI_CONFIG_WINDOW, ARG(KROLIB_UI_WINDOW_GAMEVIEW_RECT), &view,
                        NULL) == KROLIB_OK)
        printf("game view %d,%d to %d,%d\n", view.left, view.top, view.right, view.bottom);
    return KROLIB_OK;
}

/* Slot 4: settings applied in the dialog (code 4) and sound re-initialisation (code 7). */
static KROLIB_RESULT KROUI_CALL on_config(KROLIB_UI_EVENT code, void* a1, void* a2, void* a3,
                                          void* a4) {
    (void)a4;
    if (code == KROLIB_UI_EVENT_CONFIG)
        printf("setting %ld/%ld = %ld\n", (long)(intptr_t)a1, (long)(intptr_t)a2,
               (long)(intptr_t)a3);
    else if (code == KROLIB_UI_EVENT_SOUND_REINIT)
        printf("restart sound, mask %ld\n", (long)(intptr_t)a1);
    return KROLIB_OK;
}

int main(void) {
    static const char* disks[] = {"Disk A", "Disk B", NULL};
    int32_t quality = 0;

    setlocale(LC_ALL, ""); /* narrow strings use this locale's codeset */
    KROUI_AttachEventFunc(KROLIB_UI_EVENT_COMMAND, on_command);
    KROUI_AttachEventFunc(KROLIB_UI_EVENT_DISK, on_disk);
    KROUI_AttachEventFunc(KROLIB_UI_EVENT_GEOMETRY, on_geometry);
    KROUI_AttachEventFunc(KROLIB_UI_EVENT_CONFIG, on_config);
    if (KROUI_Init() != KROLIB_OK)
        return 1;
    setlocale(LC_NUMERIC, "C"); /* keep number parsing as the emulator expects it */

    KROUI_SetConfig(KROLIB_UI_CONFIG_WINDOW, ARG(KROLIB_UI_WINDOW_TITLE), "kroui host", NULL);
    KROUI_SetConfig(KROLIB_UI_CONFIG_DRIVE, ARG(KROLIB_UI_DRIVE_LIST), ARG(0), disks);
    KROUI_SetConfig(KROLIB_UI_CONFIG_WINDOW, ARG(KROLIB_UI_WINDOW_GAMEVIEW_SIZE), ARG(640), ARG(400));
    KROUI_SetConfig(KROLIB_UI_CONFIG_WINDOW, ARG(KROLIB_UI_WINDOW_SHOW), NULL, NULL);
    KROUI_GetConfig(KROLIB_UI_CONFIG_SOUND, ARG(KROLIB_UI_SOUND_QUALITY), &quality, NULL);

    while (running)
        g_main_context_iteration(NULL, TRUE); /* pumps Qt's events; the emulator runs here */

    KROUI_Term();
    return 0;
}
