// SPDX-License-Identifier: MIT
/*
 * long_title_host.c - a C host that passes a title of about 16 MiB, set while the window is
 * hidden and again while it is shown. The X server refuses requests that long and the toolkit
 * ends the process when it is sent one: the host must live on, and the window's title must be
 * the text's first whole characters.
 */
#include "host_test.h"
#include "x11_host.h"

#include <glib.h>

/* "b", then "a", "あ" and an emoji outside the BMP again and again: counted in UTF-16, the
 * emoji's two halves straddle the 1024th place, so a cut there leaves it out whole. */
static const char head[] = "b";
static const char pattern[] = "a\xE3\x81\x82\xF0\x9F\x98\x80"; /* a あ 😀: 8 bytes, 4 units */
#define REPEATS (2u * 1024u * 1024u)                           /* 16 MiB */
/* What 1023 units keep: "b", 255 whole patterns, then "a" and "あ". */
#define KEPT_BYTES (1u + 255u * 8u + 4u)

static char* long_title(void) {
    const size_t pattern_bytes = sizeof pattern - 1;
    char* text = malloc(sizeof head - 1 + REPEATS * pattern_bytes + 1);
    if (text == NULL)
        exit(2);
    memcpy(text, head, sizeof head - 1);
    for (size_t i = 0; i < REPEATS; ++i)
        memcpy(text + sizeof head - 1 + i * pattern_bytes, pattern, pattern_bytes);
    text[sizeof head - 1 + REPEATS * pattern_bytes] = '\0';
    return text;
}

/* The window's _NET_WM_NAME in bytes, read on the player's own connection. */
static void check_window_title(Display* display, Window window, const char* text,
                               const char* when) {
    Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    Atom name = XInternAtom(display, "_NET_WM_NAME", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* value = NULL;
    if (XGetWindowProperty(display, window, name, 0, 1 << 20, False, utf8, &type, &format, &count,
                           &after, &value) != Success ||
        value == NULL) {
        check(0, "%s: no title on the window", when);
        return;
    }
    check_int((long long)count, KEPT_BYTES, "%s: bytes of the window's title", when);
    check(memcmp(value, text, count < KEPT_BYTES ? count : KEPT_BYTES) == 0,
          "%s: the window's title is not the text's beginning", when);
    XFree(value);
}

int main(void) {
    uintptr_t handle = 0;
    start_watchdog(100);
    Display* display = open_player_display();
    if (display == NULL)
        return 2;
    if (!use_thread_locale("ja_JP.UTF-8") && !use_thread_locale("C.UTF-8"))
        return 2;
    load_library();
    char* text = long_title();

    check_int(ui.Init(), 0, "init");
    check_int(ui.GetConfig(KROLIB_UI_CONFIG_WINDOW, ARG(KROLIB_UI_WINDOW_HANDLE), &handle, NULL), 0,
              "get handle");
    check_int(ui.SetConfig(KROLIB_UI_CONFIG_WINDOW, ARG(KROLIB_UI_WINDOW_TITLE), text, NULL), 0,
              "long title while hidden");
    check_int(ui.SetConfig(KROLIB_UI_CONFIG_WINDOW, ARG(KROLIB_UI_WINDOW_SHOW), NULL, NULL), 0,
              "show");
    pump_for(300);
    XSync(display, False);
    check_window_title(display, (Window)handle, text, "set while hidden");

    check_int(ui.SetConfig(KROLIB_UI_CONFIG_WINDOW, ARG(KROLIB_UI_WINDOW_TITLE), "short", NULL), 0,
              "short title");
    pump_for(100);
    XSync(display, False);
    check(has_title(display, (Window)handle, "short"), "the short title did not reach the window");
    check_int(ui.SetConfig(KROLIB_UI_CONFIG_WINDOW, ARG(KROLIB_UI_WINDOW_TITLE), text, NULL), 0,
              "long title while shown");
    pump_for(300);
    XSync(display, False);
    check_window_title(display, (Window)handle, text, "set while shown");

    check_int(ui.Term(), 0, "term");
    free(text);
    XCloseDisplay(display);
    return finish();
}
