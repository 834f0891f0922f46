// SPDX-License-Identifier: MIT
/* KROUI_Init must fail, not abort the host, when no display can be reached; afterwards a
 * reachable one still works in the same process. */
#define _POSIX_C_SOURCE 200809L
#include <kroui/kroui.h>

#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>

typedef KROLIB_RESULT (*InitFunc)(void);

/* Display 4093 has no server: nothing listens on /tmp/.X11-unix/X4093. */
static const struct {
    // Names the case in the failure message only; the other three fields become the environment.
    const char* what;
    const char* platform; /* NULL: unset */
    const char* display;
    const char* wayland;
} unreachable[] = {
    {"DISPLAY names a silent X server", NULL, ":4093", NULL},
    {"xcb chosen, X server silent", "xcb", ":4093", NULL},
    {"no display at all", NULL, NULL, NULL},
    {"WAYLAND_DISPLAY names a silent compositor", NULL, NULL, "wayland-4093"},
    {"both name silent servers", NULL, ":4093", "wayland-4093"},
};

// NULL removes the variable instead of setting it to an empty string. Each round has to pass all
// three names, because the environment outlives a round: the xcb of the second row must be gone by
// the third.
static void put(const char* name, const char* value) {
    if (value != NULL)
        setenv(name, value, 1);
    else
        unsetenv(name);
}

int main(void) {
    void* ui = dlopen("libui.so", RTLD_NOW | RTLD_LOCAL);
    InitFunc init, term;
    size_t i;
    int failures = 0;

    if (ui == NULL) {
        fprintf(stderr, "init_without_display: %s\n", dlerror());
        return 1;
    }
    init = (InitFunc)dlsym(ui, "KROUI_Init");
    term = (InitFunc)dlsym(ui, "KROUI_Term");
    if (init == NULL || term == NULL)
        return 1;

    for (i = 0; i < sizeof unreachable / sizeof unreachable[0]; ++i) {
        put("QT_QPA_PLATFORM", unreachable[i].platform);
        put("DISPLAY", unreachable[i].display);
        put("WAYLAND_DISPLAY", unreachable[i].wayland);
        // Only KROLIB_FAILED passes. If a window did come up, the extra term() returns the library
        // to its uninitialised state, so that the next row is tested on its own.
        if (init() != KROLIB_FAILED) {
            fprintf(stderr, "init_without_display: %s: KROUI_Init did not fail\n",
                    unreachable[i].what);
            ++failures;
            term();
        }
        // Terminating after a failed init has to succeed too.
        if (term() != KROLIB_OK)
            ++failures;
    }

    // Qt's offscreen platform needs no display server, so it comes up although DISPLAY and
    // WAYLAND_DISPLAY still hold the silent servers of the last row.
    put("QT_QPA_PLATFORM", "offscreen");
    if (init() != KROLIB_OK) {
        fprintf(stderr, "init_without_display: offscreen KROUI_Init failed afterwards\n");
        ++failures;
    }
    term();
    return failures == 0 ? 0 : 1;
}
