// SPDX-License-Identifier: MIT
/*
 * pad_dialog_driver.h - plays the player for the gamepad tests under a real X server: a second X
 * connection that focuses the main window, opens the settings dialog on its gamepad page with the
 * keyboard and clicks its buttons through XTest. Used from a thread other than the GUI thread,
 * which is busy in the dialog's modal loop.
 */
#ifndef KROUI_PAD_DIALOG_DRIVER_H
#define KROUI_PAD_DIALOG_DRIVER_H

#include "x11_host.h"

#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#define DIALOG_TITLE "環境設定"
#define WAIT_MS 10000

/* ---- Where the player clicks, in the dialog's design units (484 wide) ---------------------- */

#define DESIGN_WIDTH 484
typedef struct DesignPoint {
    int x, y;
} DesignPoint;
#define OK_BUTTON ((DesignPoint){235 + 37, 429 + 11})
#define CANCEL_BUTTON ((DesignPoint){316 + 37, 429 + 11})
#define APPLY_BUTTON ((DesignPoint){397 + 37, 429 + 11})
/* Page (16, 37), button group (6, 72), pad tabs (6, 69) whose page starts about (4, 25) in,
 * shadow panel (18, 22) with the light panel at (-1, -1), then the 40 x 40 button's middle. */
#define PAD_PANEL_X (16 + 6 + 6 + 4 + 18 - 1 + 20)
#define PAD_PANEL_Y (37 + 72 + 69 + 25 + 22 - 1 + 20)
#define PAD_UP_BUTTON ((DesignPoint){PAD_PANEL_X + 77, PAD_PANEL_Y + 20})
#define PAD_DOWN_BUTTON ((DesignPoint){PAD_PANEL_X + 77, PAD_PANEL_Y + 98})

typedef struct Driver {
    Display* display;
    Window main_window, dialog;
    double scale;
    int origin_x, origin_y;
} Driver;

/* The GUI thread may be stuck in the dialog's loop: report and end at once. */
static inline void driver_fail(const char* what) {
    printf("FAIL: %s\n", what);
    fflush(stdout);
    _exit(1);
}

static inline void focus_main_window(Driver* driver) {
    if (!activate_window(driver->display, driver->main_window, WAIT_MS))
        driver_fail("the main window never got the keyboard focus");
}

static inline void press_keys(Driver* driver, const KeySym* keys, int count) {
    for (int i = 0; i < count; ++i)
        XTestFakeKeyEvent(driver->display, XKeysymToKeycode(driver->display, keys[i]), True, 0);
    for (int i = count - 1; i >= 0; --i)
        XTestFakeKeyEvent(driver->display, XKeysymToKeycode(driver->display, keys[i]), False, 0);
    XSync(driver->display, False);
    sleep_ms(50);
}

static inline void click(Driver* driver, DesignPoint point) {
    int x = driver->origin_x + (int)(point.x * driver->scale + 0.5);
    int y = driver->origin_y + (int)(point.y * driver->scale + 0.5);
    XTestFakeMotionEvent(driver->display, -1, x, y, 0);
    XTestFakeButtonEvent(driver->display, 1, True, 0);
    XTestFakeButtonEvent(driver->display, 1, False, 0);
    XSync(driver->display, False);
    sleep_ms(150);
}

/* Alt+S, then Ctrl+Tab to the gamepad page, the fifth. */
static inline void open_gamepad_page(Driver* driver) {
    static const KeySym alt_s[] = {XK_Alt_L, XK_s};
    static const KeySym ctrl_tab[] = {XK_Control_L, XK_Tab};
    Display* display = driver->display;
    focus_main_window(driver);
    press_keys(driver, alt_s, 2);
    for (int waited = 0; waited < WAIT_MS; waited += 20) {
        Window focus = focused_window(display);
        if (focus != None && focus != PointerRoot && focus != driver->main_window &&
            has_title(display, focus, DIALOG_TITLE)) {
            Window child = None;
            XWindowAttributes attributes;
            XGetWindowAttributes(display, focus, &attributes);
            XTranslateCoordinates(display, focus, DefaultRootWindow(display), 0, 0,
                                  &driver->origin_x, &driver->origin_y, &child);
            driver->dialog = focus;
            driver->scale = (double)attributes.width / DESIGN_WIDTH;
            sleep_ms(200);
            for (int page = 0; page < 4; ++page)
                press_keys(driver, ctrl_tab, 2);
            sleep_ms(100);
            return;
        }
        sleep_ms(20);
    }
    driver_fail("no settings dialog appeared");
}

#endif
