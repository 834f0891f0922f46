// SPDX-License-Identifier: MIT
/*
 * xtest_driver.h - the player of the real-display C hosts: a second X connection that focuses
 * the main window, finds the settings dialog, types and clicks through XTest. It runs on a thread
 * other than the GUI thread, which is busy in the dialog's modal loop. A host that includes it
 * defines driver_fail, which reports and ends the process at once.
 */
#ifndef KROUI_XTEST_DRIVER_H
#define KROUI_XTEST_DRIVER_H

#include "x11_host.h"

#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#define DIALOG_TITLE "環境設定"
#define WAIT_MS 10000

/* The dialog's controls are placed for a 484 x 464 client area and scale with its font. */
#define DESIGN_WIDTH 484
typedef struct DesignPoint {
    int x, y;
} DesignPoint;
#define OK_BUTTON ((DesignPoint){235 + 37, 429 + 11})
#define CANCEL_BUTTON ((DesignPoint){316 + 37, 429 + 11})
#define APPLY_BUTTON ((DesignPoint){397 + 37, 429 + 11})

typedef struct Driver {
    Display* display;
    Window main_window;
    Window dialog;
    double scale;
    int origin_x, origin_y;
    int dialog_events_before; /* for hosts that count the dialog's events step by step */
} Driver;

/* The GUI thread may be stuck in the dialog's loop: the host reports and ends at once. */
static void driver_fail(const char* what);

static inline void focus_main_window(Driver* driver) {
    if (!activate_window(driver->display, driver->main_window, WAIT_MS))
        driver_fail("the main window never got the keyboard focus");
}

/* Pressed in order, released in reverse, as a player holds a chord. */
static inline void press_keys(Driver* driver, const KeySym* keys, int count) {
    for (int i = 0; i < count; ++i)
        XTestFakeKeyEvent(driver->display, XKeysymToKeycode(driver->display, keys[i]), True, 0);
    for (int i = count - 1; i >= 0; --i)
        XTestFakeKeyEvent(driver->display, XKeysymToKeycode(driver->display, keys[i]), False, 0);
    XSync(driver->display, False);
    sleep_ms(50);
}

static inline void tap(Driver* driver, KeySym key) {
    press_keys(driver, &key, 1);
}

/* A point of the dialog in design units. */
static inline void click(Driver* driver, DesignPoint point) {
    int x = driver->origin_x + (int)(point.x * driver->scale + 0.5);
    int y = driver->origin_y + (int)(point.y * driver->scale + 0.5);
    XTestFakeMotionEvent(driver->display, -1, x, y, 0);
    XTestFakeButtonEvent(driver->display, 1, True, 0);
    XTestFakeButtonEvent(driver->display, 1, False, 0);
    XSync(driver->display, False);
    /* Clicks sent back to back were seen to lose the first one; a player's are apart. */
    sleep_ms(150);
}

/* The dialog is the focused window titled "環境設定", owned by the main window: its place and
 * scale are taken for the clicks. */
static inline void find_settings_dialog(Driver* driver) {
    Display* display = driver->display;
    for (int waited = 0; waited < WAIT_MS; waited += 20) {
        Window focus = focused_window(display);
        if (focus != None && focus != PointerRoot && focus != driver->main_window &&
            has_title(display, focus, DIALOG_TITLE)) {
            Window owner = None, child = None;
            XWindowAttributes attributes;
            if (!XGetTransientForHint(display, focus, &owner) || owner != driver->main_window)
                driver_fail("the settings dialog is not owned by the main window");
            XGetWindowAttributes(display, focus, &attributes);
            XTranslateCoordinates(display, focus, DefaultRootWindow(display), 0, 0,
                                  &driver->origin_x, &driver->origin_y, &child);
            driver->dialog = focus;
            driver->scale = (double)attributes.width / DESIGN_WIDTH;
            sleep_ms(200);
            return;
        }
        sleep_ms(20);
    }
    driver_fail("no focused settings dialog appeared");
}

#endif
