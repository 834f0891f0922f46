// SPDX-License-Identifier: MIT
/*
 * driver_thread.h - the player's thread of a real-display C host: it plays through its own X
 * connection while the GUI thread pumps GLib (Qt's dispatcher) and answers callbacks.
 */
#ifndef KROUI_DRIVER_THREAD_H
#define KROUI_DRIVER_THREAD_H

#include "host_test.h"

#include <X11/Xlib.h>
#include <glib.h>
#include <pthread.h>

static pthread_mutex_t driver_done_lock = PTHREAD_MUTEX_INITIALIZER;
static int driver_done;

/* Called by the driver when it is through: the GUI thread's loop ends. */
static inline void driver_finished(void) {
    pthread_mutex_lock(&driver_done_lock);
    driver_done = 1;
    pthread_mutex_unlock(&driver_done_lock);
    g_main_context_wakeup(NULL);
}

static inline int is_driver_done(void) {
    pthread_mutex_lock(&driver_done_lock);
    int done = driver_done;
    pthread_mutex_unlock(&driver_done_lock);
    return done;
}

/* Shows the main window, gives its X window to `main_window`, runs `drive(argument)` on its own
 * thread and pumps GLib until it finishes; 0 when the window or the thread cannot be had. */
static inline int run_driver(Window* main_window, void* (*drive)(void*), void* argument) {
    uintptr_t handle = 0;
    pthread_t thread;
    check_int(ui.SetConfig(KROLIB_UI_CONFIG_WINDOW, ARG(KROLIB_UI_WINDOW_SHOW), NULL, NULL), 0,
              "show the window");
    if (ui.GetConfig(KROLIB_UI_CONFIG_WINDOW, ARG(KROLIB_UI_WINDOW_HANDLE), &handle, NULL) != 0)
        return 0;
    *main_window = (Window)handle;
    if (pthread_create(&thread, NULL, drive, argument) != 0)
        return 0;
    while (!is_driver_done())
        g_main_context_iteration(NULL, TRUE);
    pthread_join(thread, NULL);
    return 1;
}

#endif
