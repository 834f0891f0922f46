// SPDX-License-Identifier: MIT
/*
 * screen_change_host.c - the main window moved from a screen at ratio 1 to one at ratio 2
 * (two RandR monitors with QT_SCREEN_SCALE_FACTORS, set by run_screen_change.sh): the toolkit
 * keeps the window's device size and halves its logical one, so the bars take twice the
 * pixels and the game view changes. The host must hear of it by a client-size event, and the
 * rectangle must still fit the X window.
 */
#include "host_test.h"

#include <X11/Xlib.h>
#include <glib.h>

static int client_size_events;

static KROLIB_RESULT KROUI_CALL count_sizes(KROLIB_UI_EVENT code, void* a1, void* a2, void* a3,
                                            void* a4) {
    (void)a2, (void)a3, (void)a4;
    client_size_events +=
        code == KROLIB_UI_EVENT_GEOMETRY && (intptr_t)a1 == KROLIB_UI_GEOMETRY_CLIENT_SIZE;
    return KROLIB_OK;
}

static void pump_for(int ms) {
    const gint64 end = g_get_monotonic_time() + ms * 1000;
    while (g_get_monotonic_time() < end)
        if (!g_main_context_iteration(NULL, FALSE))
            g_usleep(2000);
}

static KROLIB_UI_RECT game_view_rect(void) {
    KROLIB_UI_RECT rect = {0, 0, 0, 0};
    ui.GetConfig(KROLIB_UI_CONFIG_WINDOW, ARG(KROLIB_UI_WINDOW_GAMEVIEW_RECT), &rect, NULL);
    return rect;
}

/* The window manager's frame around the client window: what a player drags. */
static Window top_level(Display* display, Window window) {
    for (;;) {
        Window root, parent, *children = NULL;
        unsigned count;
        if (!XQueryTree(display, window, &root, &parent, &children, &count))
            return window;
        if (children)
            XFree(children);
        if (parent == root)
            return window;
        window = parent;
    }
}

int main(void) {
    load_library();
    ui.AttachEventFunc(3, count_sizes);
    check_int(ui.Init(), KROLIB_OK, "KROUI_Init");
    ui.SetConfig(KROLIB_UI_CONFIG_WINDOW, ARG(KROLIB_UI_WINDOW_SHOW), NULL, NULL);
    pump_for(800);
    uintptr_t handle = 0;
    ui.GetConfig(KROLIB_UI_CONFIG_WINDOW, ARG(KROLIB_UI_WINDOW_HANDLE), &handle, NULL);
    Display* display = XOpenDisplay(NULL);
    check(display != NULL && handle != 0, "no X display or window");
    if (display == NULL || handle == 0)
        return finish();
    const KROLIB_UI_RECT before = game_view_rect();
    const int events_before = client_size_events;

    XMoveWindow(display, top_level(display, (Window)handle), 1280 + 200, 100);
    XSync(display, False);
    pump_for(1500);

    const KROLIB_UI_RECT after = game_view_rect();
    Window root;
    int x, y;
    unsigned width, height, border, depth;
    XGetGeometry(display, (Window)handle, &root, &x, &y, &width, &height, &border, &depth);
    check(after.top != before.top, "the game view did not change on the ratio-2 screen (top %d)",
          after.top);
    check(client_size_events > events_before, "no client-size event for the new game view");
    check_int(after.right, width, "right edge against the X client width");
    check(after.bottom < (int)height && after.top < after.bottom,
          "(%d, %d)-(%d, %d) does not lie in a %u x %u client", after.left, after.top, after.right,
          after.bottom, width, height);
    XCloseDisplay(display);
    check_int(ui.Term(), KROLIB_OK, "KROUI_Term");
    return finish();
}
