// SPDX-License-Identifier: MIT
/*
 * pad_dialog_driver.h - the player of the gamepad tests (xtest_driver.h): opens the settings
 * dialog on its gamepad page with the keyboard and knows where the pad buttons are.
 */
#ifndef KROUI_PAD_DIALOG_DRIVER_H
#define KROUI_PAD_DIALOG_DRIVER_H

#include "xtest_driver.h"

/* Page (16, 37), button group (6, 72), pad tabs (6, 69) whose page starts about (4, 25) in,
 * shadow panel (18, 22) with the light panel at (-1, -1), then the 40 x 40 button's middle. */
#define PAD_PANEL_X (16 + 6 + 6 + 4 + 18 - 1 + 20)
#define PAD_PANEL_Y (37 + 72 + 69 + 25 + 22 - 1 + 20)
#define PAD_UP_BUTTON ((DesignPoint){PAD_PANEL_X + 77, PAD_PANEL_Y + 20})
#define PAD_DOWN_BUTTON ((DesignPoint){PAD_PANEL_X + 77, PAD_PANEL_Y + 98})

static void driver_fail(const char* what) {
    printf("FAIL: %s\n", what);
    fflush(stdout);
    _exit(1);
}

/* Alt+S, then Ctrl+Tab to the gamepad page, the fifth. */
static inline void open_gamepad_page(Driver* driver) {
    static const KeySym alt_s[] = {XK_Alt_L, XK_s};
    static const KeySym ctrl_tab[] = {XK_Control_L, XK_Tab};
    focus_main_window(driver);
    press_keys(driver, alt_s, 2);
    find_settings_dialog(driver);
    for (int page = 0; page < 4; ++page)
        press_keys(driver, ctrl_tab, 2);
    sleep_ms(100);
}

#endif
