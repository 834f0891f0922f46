// SPDX-License-Identifier: MIT
/* Links libui the ordinary way (-lui) from an installed tree and walks the lifecycle once. */
/* Written with the older spelling on purpose: hosts built against earlier packages keep compiling. */
#include <kroui.h>

#include <stdint.h>
#include <stdio.h>
#include <string.h>

// Calls the library's functions directly, in the order a host would: a read that must fail,
// attach, init, values set and read back, term, and the same read failing again. A failed
// expectation is printed and counted and the walk goes on; only a failed KROUI_Init ends it early.
// ARG carries numbers in the void* parameters, going through intptr_t so that the integer has the
// pointer's width before the cast.
#define ARG(x) ((void*)(intptr_t)(x))

static int failures = 0;

static void expect(int ok, const char* what) {
    if (!ok) {
        fprintf(stderr, "install_check: %s\n", what);
        ++failures;
    }
}

static KROLIB_RESULT KROUI_CALL on_event(KROLIB_UI_EVENT code, void* a1, void* a2, void* a3,
                                         void* a4) {
    (void)code, (void)a1, (void)a2, (void)a3, (void)a4;
    return KROLIB_OK;
}

int main(void) {
    int32_t value = -1;
    char folder[64];
    uintptr_t handle = 0;

    // Compares the number compiled in from the header with the one the linked library reports, so
    // a header and a library that do not belong together show up here.
    expect(KROUI_GetVersion() == KROUI_INTERFACE_VERSION, "version is 1");
    expect(KROUI_GetConfig(KROLIB_UI_CONFIG_SOUND, ARG(KROLIB_UI_SOUND_QUALITY), &value, NULL) ==
               KROLIB_FAILED,
           "GetConfig fails before KROUI_Init");
    // Attaching is expected to work before KROUI_Init, unlike the read above.
    expect(KROUI_AttachEventFunc(KROLIB_UI_EVENT_GEOMETRY, on_event) == KROLIB_OK, "attach");
    if (KROUI_Init() != KROLIB_OK) {
        fprintf(stderr, "install_check: KROUI_Init failed\n");
        return 1;
    }

    expect(KROUI_SetConfig(KROLIB_UI_CONFIG_WINDOW, ARG(KROLIB_UI_WINDOW_TITLE), "install check",
                           NULL) == KROLIB_OK,
           "set the title");
    expect(KROUI_SetConfig(KROLIB_UI_CONFIG_SOUND, ARG(KROLIB_UI_SOUND_QUALITY),
                           ARG(KROLIB_UI_SOUND_QUALITY_MIDDLE), NULL) == KROLIB_OK,
           "set the sound quality");
    // value is compared only after the call has succeeded, as && stops at a failure.
    expect(KROUI_GetConfig(KROLIB_UI_CONFIG_SOUND, ARG(KROLIB_UI_SOUND_QUALITY), &value, NULL) ==
                   KROLIB_OK &&
               value == KROLIB_UI_SOUND_QUALITY_MIDDLE,
           "read the sound quality back");
    expect(KROUI_SetConfig(KROLIB_UI_CONFIG_MISC, ARG(KROLIB_UI_MISC_SCREENCAPTURE_PATH),
                           "/tmp/shots", NULL) == KROLIB_OK,
           "set the capture folder");
    // Filling the buffer with x shows that the library writes the closing zero itself. In a zeroed
    // buffer a missing one would go unnoticed; here the text would run on into the x and strcmp
    // would differ.
    memset(folder, 'x', sizeof folder);
    expect(KROUI_GetConfig(KROLIB_UI_CONFIG_MISC, ARG(KROLIB_UI_MISC_SCREENCAPTURE_PATH), folder,
                           ARG(sizeof folder)) == KROLIB_OK &&
               strcmp(folder, "/tmp/shots") == 0,
           "read the capture folder back");
    // This item writes a pointer-sized number, so it needs the uintptr_t and not the int32_t used
    // for the other reads.
    expect(KROUI_GetConfig(KROLIB_UI_CONFIG_WINDOW, ARG(KROLIB_UI_WINDOW_HANDLE), &handle, NULL) ==
               KROLIB_OK,
           "read the window handle");
    expect(KROUI_GetConfig(KROLIB_UI_CONFIG_WINDOW, ARG(KROLIB_UI_WINDOW_HIDE), &value, NULL) ==
               KROLIB_FAILED,
           "an item without a getter fails");

    expect(KROUI_Term() == KROLIB_OK, "term");
    // The same read succeeded while the library was initialised, so the failure here comes from
    // KROUI_Term and not from the arguments.
    expect(KROUI_GetConfig(KROLIB_UI_CONFIG_SOUND, ARG(KROLIB_UI_SOUND_QUALITY), &value, NULL) ==
               KROLIB_FAILED,
           "GetConfig fails after KROUI_Term");
    if (failures == 0)
        printf("install_check: ok\n");
    return failures == 0 ? 0 : 1;
}
