// SPDX-License-Identifier: MIT
/*
 * unload.c - a C host that unloads libui with dlclose. Before KROUI_Init the library goes away;
 * once KROUI_Init has created the Qt application, which lives until the process ends and keeps
 * pointers into the library, dlclose returns 0 and the library stays loaded, callback table
 * included.
 */
#include "host_test.h"

static int geometry_events;

static KROLIB_RESULT KROUI_CALL on_geometry(KROLIB_UI_EVENT code, void* a1, void* a2, void* a3,
                                            void* a4) {
    (void)a1, (void)a2, (void)a3, (void)a4;
    if (code == KROLIB_UI_EVENT_GEOMETRY)
        ++geometry_events;
    return KROLIB_OK;
}

static int library_mapped(void) {
    FILE* maps = fopen("/proc/self/maps", "r");
    char line[1024];
    int found = 0;
    while (maps != NULL && fgets(line, sizeof line, maps) != NULL)
        if (strstr(line, "/libui.so") != NULL)
            found = 1;
    if (maps != NULL)
        fclose(maps);
    return found;
}

static void* open_library(void) {
    void* handle = dlopen("libui.so.1", RTLD_NOW | RTLD_LOCAL);
    if (handle == NULL) {
        printf("dlopen: %s\n", dlerror());
        exit(2);
    }
    return handle;
}

int main(void) {
    /* Qt stays loaded, as in a host that uses it too: unloaded with libui, the OpenMP runtime
     * that Qt's hashing pulls in would lose its start-up allocation (LeakSanitizer reports it). */
    if (dlopen("libQt6Core.so.6", RTLD_NOW | RTLD_GLOBAL) == NULL) {
        printf("dlopen: %s\n", dlerror());
        return 2;
    }
    void* handle = open_library();
    check(library_mapped(), "mapped after dlopen");
    check_int(dlclose(handle), 0, "dlclose before KROUI_Init");
    check(!library_mapped(), "unmapped when nothing was initialised");

    handle = open_library();
    KROLIB_RESULT(KROUI_CALL * init)
    (void) = (KROLIB_RESULT(KROUI_CALL*)(void))dlsym(handle, "KROUI_Init");
    KROLIB_RESULT(KROUI_CALL * term)
    (void) = (KROLIB_RESULT(KROUI_CALL*)(void))dlsym(handle, "KROUI_Term");
    KROLIB_RESULT(KROUI_CALL * attach)
    (KROLIB_UI_EVENT, KROLIB_UI_EVENT_FUNC) = (KROLIB_RESULT(KROUI_CALL*)(
        KROLIB_UI_EVENT, KROLIB_UI_EVENT_FUNC))dlsym(handle, "KROUI_AttachEventFunc");
    check_int(attach(KROLIB_UI_EVENT_GEOMETRY, on_geometry), 0, "attach");
    check_int(init(), 0, "init");
    check_int(term(), 0, "term");
    check_int(dlclose(handle), 0, "dlclose after KROUI_Term");
    check(library_mapped(), "still mapped once the application exists");

    /* The same library again: the callback attached before the dlclose is still there. */
    load_library();
    check_int(ui.Init(), 0, "init after dlopen again");
    check_int(ui.SetConfig(KROLIB_UI_CONFIG_WINDOW, ARG(KROLIB_UI_WINDOW_GAMEVIEW_SIZE), ARG(320),
                           ARG(200)),
              0, "game-view size");
    check(geometry_events > 0, "the kept callback is called");
    check_int(ui.Term(), 0, "term again");
    return finish();
}
