// SPDX-License-Identifier: MIT
/*
 * x11_host.h - what the C hosts of the real-display suite share: a watchdog, the X connection
 * of the thread that plays the player, and small waits and window questions over it.
 */
#ifndef KROUI_X11_HOST_H
#define KROUI_X11_HOST_H

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <errno.h>
#include <glib.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

static void x11_host_timed_out(int signal) {
    (void)signal;
    static const char message[] = "FAIL: timed out\n";
    ssize_t written = write(STDOUT_FILENO, message, sizeof message - 1);
    (void)written;
    _exit(124);
}

/* A host stuck in a nested loop of the library ends on its own after `seconds`. */
static inline void start_watchdog(unsigned seconds) {
    signal(SIGALRM, x11_host_timed_out);
    alarm(seconds);
}

/* The player's own X connection, or NULL (said on stderr) when there is no display. */
static inline Display* open_player_display(void) {
    if (getenv("DISPLAY") == NULL) {
        fprintf(stderr, "needs an X display\n");
        return NULL;
    }
    Display* display = XOpenDisplay(NULL);
    if (display == NULL)
        fprintf(stderr, "cannot open the X display\n");
    return display;
}

static inline void sleep_ms(long ms) {
    struct timespec pause = {ms / 1000, (ms % 1000) * 1000000L};
    while (nanosleep(&pause, &pause) != 0 && errno == EINTR) {
    }
}

/* The host's frame for a while: whatever the GUI thread's loop has queued, the library's timers
 * and posted quit included, and a short sleep when nothing is. */
static inline void pump_for(long ms) {
    const gint64 end = g_get_monotonic_time() + ms * 1000;
    while (g_get_monotonic_time() < end) {
        if (!g_main_context_iteration(NULL, FALSE))
            sleep_ms(2);
    }
}

static inline Window focused_window(Display* display) {
    Window focus = None;
    int revert = 0;
    XGetInputFocus(display, &focus, &revert);
    return focus;
}

static inline int has_title(Display* display, Window window, const char* title) {
    Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    Atom name = XInternAtom(display, "_NET_WM_NAME", False);
    Atom type = None;
    int format = 0, same = 0;
    unsigned long count = 0, after = 0;
    unsigned char* value = NULL;
    if (XGetWindowProperty(display, window, name, 0, 256, False, utf8, &type, &format, &count,
                           &after, &value) == Success &&
        value != NULL) {
        same = strcmp((const char*)value, title) == 0;
        XFree(value);
    }
    return same;
}

/* Waits until the window is viewable; 0 when it is not within `ms`. */
static inline int wait_viewable(Display* display, Window window, int ms) {
    for (int waited = 0; waited < ms; waited += 20) {
        XWindowAttributes attributes;
        if (XGetWindowAttributes(display, window, &attributes) &&
            attributes.map_state == IsViewable)
            return 1;
        sleep_ms(20);
    }
    return 0;
}

/* Asks the window manager to activate the window, as a pager would (not subject to focus
 * stealing rules), until it has the keyboard focus; 0 when it does not within `ms`. */
static inline int activate_window(Display* display, Window window, int ms) {
    for (int waited = 0; waited < ms; waited += 50) {
        XWindowAttributes attributes;
        if (focused_window(display) == window) {
            sleep_ms(200); /* let Qt take the activation before keys arrive */
            return 1;
        }
        if (waited % 1000 == 0 && XGetWindowAttributes(display, window, &attributes) &&
            attributes.map_state == IsViewable) {
            XEvent message;
            memset(&message, 0, sizeof message);
            message.xclient.type = ClientMessage;
            message.xclient.window = window;
            message.xclient.message_type = XInternAtom(display, "_NET_ACTIVE_WINDOW", False);
            message.xclient.format = 32;
            message.xclient.data.l[0] = 2;
            message.xclient.data.l[1] = CurrentTime;
            XSendEvent(display, DefaultRootWindow(display), False,
                       SubstructureRedirectMask | SubstructureNotifyMask, &message);
            XFlush(display);
        }
        sleep_ms(50);
    }
    return 0;
}

/* The player's close box: the window manager's close request. */
static inline void request_window_close(Display* display, Window window) {
    XEvent message;
    memset(&message, 0, sizeof message);
    message.xclient.type = ClientMessage;
    message.xclient.window = window;
    message.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    message.xclient.format = 32;
    message.xclient.data.l[0] = (long)XInternAtom(display, "WM_DELETE_WINDOW", False);
    message.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &message);
    XSync(display, False);
}

#endif
