// SPDX-License-Identifier: MIT
/*
 * host_keys_host.c - a C host that takes the keyboard on the real main window under a real X
 * server with the Japanese 106 keymap, while a driver thread types through XTest keycodes.
 *
 * Keys typed before the host asks are never reported. Then every row of the JIS keyboard is
 * tapped (1 ms between press and release) and its codes compared; a held key auto-repeats;
 * held keys are released once when another window takes the activation, a menu opens, the
 * settings dialog opens (and keys typed into it stay there) and full screen switches either
 * way; the polled state agrees at the end.
 */
#include "driver_thread.h"
#include "host_test.h"
#include "x11_host.h"

#include <X11/XKBlib.h>
#include <X11/extensions/XTest.h>
#include <pthread.h>

#define WAIT_MS 10000
#define KEY_SLOT 5

/* ---- What the host receives ---------------------------------------------------------------- */

typedef struct Received {
    int slot;
    int code;
    intptr_t a[4];
} Received;

#define LOG_CAPACITY 1024
static Received received[LOG_CAPACITY];
static int received_count;
static int key_count;
static pthread_mutex_t log_lock = PTHREAD_MUTEX_INITIALIZER;
static pthread_cond_t log_changed = PTHREAD_COND_INITIALIZER;

/* The host asks for keys once the player's Alt+P (typed before) has reached it. */
static int asked_for_keys;

static KROLIB_RESULT record(int slot, KROLIB_UI_EVENT code, void* a1, void* a2, void* a3,
                            void* a4) {
    if (code == KROLIB_UI_EVENT_COMMAND && (intptr_t)a1 == KROLIB_UI_MENU_PAUSE &&
        !asked_for_keys) {
        asked_for_keys = 1;
        check_int(
            ui.SetConfig(KROLIB_UI_CONFIG_WINDOW, ARG(KROLIB_UI_WINDOW_KEYBOARD), ARG(1), NULL), 0,
            "take the keyboard");
    }
    pthread_mutex_lock(&log_lock);
    if (received_count < LOG_CAPACITY) {
        Received event = {
            slot, (int)code, {(intptr_t)a1, (intptr_t)a2, (intptr_t)a3, (intptr_t)a4}};
        received[received_count++] = event;
        key_count += code == KROLIB_UI_EVENT_KEY;
    }
    pthread_cond_broadcast(&log_changed);
    pthread_mutex_unlock(&log_lock);
    return KROLIB_OK;
}

#define SLOT_CALLBACK(n)                                                                           \
    static KROLIB_RESULT KROUI_CALL on_slot##n(KROLIB_UI_EVENT code, void* a1, void* a2, void* a3, \
                                               void* a4) {                                         \
        return record(n, code, a1, a2, a3, a4);                                                    \
    }
SLOT_CALLBACK(0)
SLOT_CALLBACK(3)
SLOT_CALLBACK(4)
SLOT_CALLBACK(5)

static void print_keys(void) {
    printf("key events (vk scan flags sided):\n");
    for (int i = 0; i < received_count; ++i)
        if (received[i].code == KROLIB_UI_EVENT_KEY)
            printf("  0x%lx 0x%lx %ld 0x%lx\n", (long)received[i].a[0], (long)received[i].a[1],
                   (long)received[i].a[2], (long)received[i].a[3]);
}

/* The GUI thread is stuck in a loop of the library when the driver cannot go on. */
static void driver_fail(const char* what) {
    pthread_mutex_lock(&log_lock);
    printf("FAIL: %s\n", what);
    print_keys();
    fflush(stdout);
    _exit(1);
}

/* ---- Waiting for key events ---------------------------------------------------------------- */

typedef struct KeyEvent {
    long vk, scan, flags, sided;
} KeyEvent;

static int keys_seen; /* key events the driver has looked at */

/* The next `count` key events, waited for; fails when they do not come. */
static void next_keys(KeyEvent* out, int count, const char* what) {
    struct timespec deadline;
    clock_gettime(CLOCK_REALTIME, &deadline);
    deadline.tv_sec += WAIT_MS / 1000;
    pthread_mutex_lock(&log_lock);
    while (key_count < keys_seen + count)
        if (pthread_cond_timedwait(&log_changed, &log_lock, &deadline) == ETIMEDOUT) {
            pthread_mutex_unlock(&log_lock);
            printf("waiting for %d key events: %s\n", count, what);
            driver_fail("key events did not come");
        }
    int found = 0, index = 0;
    for (int i = 0; i < received_count && found < count; ++i) {
        if (received[i].code != KROLIB_UI_EVENT_KEY)
            continue;
        if (index++ < keys_seen)
            continue;
        check_int(received[i].slot, KEY_SLOT, "%s: the slot of a key event", what);
        KeyEvent event = {received[i].a[0], received[i].a[1], received[i].a[2], received[i].a[3]};
        out[found++] = event;
    }
    keys_seen += count;
    pthread_mutex_unlock(&log_lock);
}

static void expect_keys(const KeyEvent* expected, int count, const char* what) {
    KeyEvent got[16];
    next_keys(got, count, what);
    for (int i = 0; i < count; ++i)
        check(got[i].vk == expected[i].vk && got[i].scan == expected[i].scan &&
                  got[i].flags == expected[i].flags && got[i].sided == expected[i].sided,
              "%s, event %d: got (0x%lx, 0x%lx, %ld, 0x%lx), expected (0x%lx, 0x%lx, %ld, 0x%lx)",
              what, i, got[i].vk, got[i].scan, got[i].flags, got[i].sided, expected[i].vk,
              expected[i].scan, expected[i].flags, expected[i].sided);
}

static int config_events(int category, int item) {
    int count = 0;
    pthread_mutex_lock(&log_lock);
    for (int i = 0; i < received_count; ++i)
        count += received[i].code == KROLIB_UI_EVENT_CONFIG && received[i].a[0] == category &&
                 received[i].a[1] == item;
    pthread_mutex_unlock(&log_lock);
    return count;
}

/* ---- The driver ------------------------------------------------------------------------------ */

typedef struct Driver {
    Display* display;
    Window main_window;
    Window other_window;
    int origin_x, origin_y, width, height; /* the main window's client area on the screen */
} Driver;

static void key(Driver* driver, unsigned keycode, Bool down) {
    XTestFakeKeyEvent(driver->display, keycode, down, 0);
    XSync(driver->display, False);
}

/* A tap as short as a player's quickest: 1 ms down. */
static void tap(Driver* driver, unsigned keycode) {
    key(driver, keycode, True);
    sleep_ms(1);
    key(driver, keycode, False);
}

static void click_at(Driver* driver, int x, int y) {
    XTestFakeMotionEvent(driver->display, -1, x, y, 0);
    XTestFakeButtonEvent(driver->display, 1, True, 0);
    XTestFakeButtonEvent(driver->display, 1, False, 0);
    XSync(driver->display, False);
}

static void activate(Driver* driver, Window window) {
    if (!activate_window(driver->display, window, WAIT_MS))
        driver_fail("a window never got the keyboard focus");
}

static void wait_until_viewable(Driver* driver, Window window) {
    if (!wait_viewable(driver->display, window, WAIT_MS))
        driver_fail("a window was never shown");
}

static void find_client_area(Driver* driver) {
    Window child = None;
    XWindowAttributes attributes;
    XGetWindowAttributes(driver->display, driver->main_window, &attributes);
    XTranslateCoordinates(driver->display, driver->main_window, DefaultRootWindow(driver->display),
                          0, 0, &driver->origin_x, &driver->origin_y, &child);
    driver->width = attributes.width;
    driver->height = attributes.height;
}

static int num_lock_on(Driver* driver) {
    XkbStateRec state;
    XkbGetState(driver->display, XkbUseCoreKbd, &state);
    return (state.locked_mods & Mod2Mask) != 0;
}

#define P(vk, scan)                                                                                \
    { vk, scan, KROLIB_UI_KEY_PRESSED, vk }
#define R(vk, scan)                                                                                \
    { vk, scan, KROLIB_UI_KEY_RELEASED, vk }
#define PS(vk, scan, sided)                                                                        \
    { vk, scan, KROLIB_UI_KEY_PRESSED, sided }
#define RS(vk, scan, sided)                                                                        \
    { vk, scan, KROLIB_UI_KEY_RELEASED, sided }

/* X keycodes of the Japanese 106 keyboard (evdev + 8) and what a host must hear. */
typedef struct Row {
    unsigned keycode;
    long vk, scan, sided;
} Row;
static const Row rows[] = {
    /* Escape, 1..0 - ^ ¥ Backspace */
    {9, 0x1B, 0x01, 0x1B},
    {10, 0x31, 0x02, 0x31},
    {11, 0x32, 0x03, 0x32},
    {12, 0x33, 0x04, 0x33},
    {13, 0x34, 0x05, 0x34},
    {14, 0x35, 0x06, 0x35},
    {15, 0x36, 0x07, 0x36},
    {16, 0x37, 0x08, 0x37},
    {17, 0x38, 0x09, 0x38},
    {18, 0x39, 0x0A, 0x39},
    {19, 0x30, 0x0B, 0x30},
    {20, 0xBD, 0x0C, 0xBD},
    {21, 0xDE, 0x0D, 0xDE},
    {132, 0xDC, 0x7D, 0xDC},
    {22, 0x08, 0x0E, 0x08},
    /* Tab Q..P @ [ Enter */
    {23, 0x09, 0x0F, 0x09},
    {24, 0x51, 0x10, 0x51},
    {25, 0x57, 0x11, 0x57},
    {26, 0x45, 0x12, 0x45},
    {27, 0x52, 0x13, 0x52},
    {28, 0x54, 0x14, 0x54},
    {29, 0x59, 0x15, 0x59},
    {30, 0x55, 0x16, 0x55},
    {31, 0x49, 0x17, 0x49},
    {32, 0x4F, 0x18, 0x4F},
    {33, 0x50, 0x19, 0x50},
    {34, 0xC0, 0x1A, 0xC0},
    {35, 0xDB, 0x1B, 0xDB},
    {36, 0x0D, 0x1C, 0x0D},
    /* 英数 A..L ; : ] */
    {66, 0xF0, 0x3A, 0xF0},
    {38, 0x41, 0x1E, 0x41},
    {39, 0x53, 0x1F, 0x53},
    {40, 0x44, 0x20, 0x44},
    {41, 0x46, 0x21, 0x46},
    {42, 0x47, 0x22, 0x47},
    {43, 0x48, 0x23, 0x48},
    {44, 0x4A, 0x24, 0x4A},
    {45, 0x4B, 0x25, 0x4B},
    {46, 0x4C, 0x26, 0x4C},
    {47, 0xBB, 0x27, 0xBB},
    {48, 0xBA, 0x28, 0xBA},
    {51, 0xDD, 0x2B, 0xDD},
    /* Shift Z..M , . / ろ Shift */
    {50, 0x10, 0x2A, 0xA0},
    {52, 0x5A, 0x2C, 0x5A},
    {53, 0x58, 0x2D, 0x58},
    {54, 0x43, 0x2E, 0x43},
    {55, 0x56, 0x2F, 0x56},
    {56, 0x42, 0x30, 0x42},
    {57, 0x4E, 0x31, 0x4E},
    {58, 0x4D, 0x32, 0x4D},
    {59, 0xBC, 0x33, 0xBC},
    {60, 0xBE, 0x34, 0xBE},
    {61, 0xBF, 0x35, 0xBF},
    {97, 0xE2, 0x73, 0xE2},
    {62, 0x10, 0x36, 0xA1},
    /* Ctrl, Windows, 無変換, Space, 変換, カタカナひらがな, Windows, menu, Ctrl (the Alts below) */
    {37, 0x11, 0x1D, 0xA2},
    {133, 0x5B, 0xE05B, 0x5B},
    {102, 0x1D, 0x7B, 0x1D},
    {65, 0x20, 0x39, 0x20},
    {100, 0x1C, 0x79, 0x1C},
    {101, 0xF2, 0x70, 0xF2},
    {134, 0x5C, 0xE05C, 0x5C},
    {135, 0x5D, 0xE05D, 0x5D},
    {105, 0x11, 0xE01D, 0xA3},
    /* 半角/全角, F1..F12, Scroll Lock, Pause (Print Screen is the window manager's) */
    {49, 0xF3, 0x29, 0xF3},
    {67, 0x70, 0x3B, 0x70},
    {68, 0x71, 0x3C, 0x71},
    {69, 0x72, 0x3D, 0x72},
    {70, 0x73, 0x3E, 0x73},
    {71, 0x74, 0x3F, 0x74},
    {72, 0x75, 0x40, 0x75},
    {73, 0x76, 0x41, 0x76},
    {74, 0x77, 0x42, 0x77},
    {75, 0x78, 0x43, 0x78},
    {76, 0x79, 0x44, 0x79},
    {95, 0x7A, 0x57, 0x7A},
    {96, 0x7B, 0x58, 0x7B},
    {78, 0x91, 0x46, 0x91},
    {127, 0x13, 0xE11D, 0x13},
    /* Insert Home Page Up Delete End Page Down, the arrows */
    {118, 0x2D, 0xE052, 0x2D},
    {110, 0x24, 0xE047, 0x24},
    {112, 0x21, 0xE049, 0x21},
    {119, 0x2E, 0xE053, 0x2E},
    {115, 0x23, 0xE04F, 0x23},
    {117, 0x22, 0xE051, 0x22},
    {111, 0x26, 0xE048, 0x26},
    {113, 0x25, 0xE04B, 0x25},
    {116, 0x28, 0xE050, 0x28},
    {114, 0x27, 0xE04D, 0x27},
    /* Num Lock on, then the keypad: / * - 7 8 9 + 4 5 6 1 2 3 Enter 0 . */
    {77, 0x90, 0xE045, 0x90},
    {106, 0x6F, 0xE035, 0x6F},
    {63, 0x6A, 0x37, 0x6A},
    {82, 0x6D, 0x4A, 0x6D},
    {79, 0x67, 0x47, 0x67},
    {80, 0x68, 0x48, 0x68},
    {81, 0x69, 0x49, 0x69},
    {86, 0x6B, 0x4E, 0x6B},
    {83, 0x64, 0x4B, 0x64},
    {84, 0x65, 0x4C, 0x65},
    {85, 0x66, 0x4D, 0x66},
    {87, 0x61, 0x4F, 0x61},
    {88, 0x62, 0x50, 0x62},
    {89, 0x63, 0x51, 0x63},
    {104, 0x0D, 0xE01C, 0x0D},
    {90, 0x60, 0x52, 0x60},
    {91, 0x6E, 0x53, 0x6E},
    /* Num Lock off: the keypad's 7 is Home again, at its own place */
    {77, 0x90, 0xE045, 0x90},
    {79, 0x24, 0x47, 0x24},
};

#define KEYCODE_ALT_L 64
#define KEYCODE_ALT_R 108
#define KEYCODE_SHIFT_L 50
#define KEYCODE_ENTER 36
#define KEYCODE_ESCAPE 9
#define KEYCODE_A 38
#define KEYCODE_K 45
#define KEYCODE_L 46
#define KEYCODE_J 44
#define KEYCODE_P 33
#define KEYCODE_S 39
#define KEYCODE_Q 24
#define KEYCODE_1 10

static const KeyEvent shift_pressed = PS(0x10, 0x2A, 0xA0);
static const KeyEvent shift_released = RS(0x10, 0x2A, 0xA0);
static const KeyEvent alt_pressed = PS(0x12, 0x38, 0xA4);
static const KeyEvent alt_released = RS(0x12, 0x38, 0xA4);

static int taps_of_l;

/* After the keyboard came back: the next key events are a tap of L, nothing before it. */
static void expect_only_l(Driver* driver, const char* what) {
    const KeyEvent l[] = {P(0x4C, 0x26), R(0x4C, 0x26)};
    tap(driver, KEYCODE_L);
    ++taps_of_l;
    expect_keys(l, 2, what);
}

static void type_every_row(Driver* driver) {
    for (size_t i = 0; i < sizeof rows / sizeof rows[0]; ++i) {
        const Row* row = &rows[i];
        const KeyEvent expected[] = {PS(row->vk, row->scan, row->sided),
                                     RS(row->vk, row->scan, row->sided)};
        char what[64];
        snprintf(what, sizeof what, "X keycode %u", row->keycode);
        tap(driver, row->keycode);
        expect_keys(expected, 2, what);
    }
    /* An Alt tapped alone takes the player into the menu bar: the Alts go with Q. */
    const unsigned alts[] = {KEYCODE_ALT_L, KEYCODE_ALT_R};
    const long scans[] = {0x38, 0xE038}, sided[] = {0xA4, 0xA5};
    for (int i = 0; i < 2; ++i) {
        const KeyEvent expected[] = {PS(0x12, scans[i], sided[i]), P(0x51, 0x10), R(0x51, 0x10),
                                     RS(0x12, scans[i], sided[i])};
        key(driver, alts[i], True);
        tap(driver, KEYCODE_Q);
        key(driver, alts[i], False);
        expect_keys(expected, 4, i == 0 ? "left Alt with Q" : "right Alt with Q");
    }
}

static void hold_for_repeats(Driver* driver) {
    XkbSetAutoRepeatRate(driver->display, XkbUseCoreKbd, 200, 40);
    XAutoRepeatOn(driver->display);
    XSync(driver->display, False);
    const KeyEvent pressed[] = {P(0x4A, 0x24)};
    const KeyEvent repeated[] = {{0x4A, 0x24, KROLIB_UI_KEY_REPEAT, 0x4A},
                                 {0x4A, 0x24, KROLIB_UI_KEY_REPEAT, 0x4A}};
    const KeyEvent released[] = {R(0x4A, 0x24)};
    key(driver, KEYCODE_J, True);
    expect_keys(pressed, 1, "J held");
    expect_keys(repeated, 2, "J auto-repeating");
    key(driver, KEYCODE_J, False);
    /* Repeats that came before the release was seen are fine; then exactly one release. */
    for (;;) {
        KeyEvent next;
        next_keys(&next, 1, "J released");
        if (next.flags == KROLIB_UI_KEY_REPEAT)
            continue;
        check(next.vk == released[0].vk && next.flags == released[0].flags,
              "J: after the repeats came (0x%lx, %ld), expected its release", next.vk, next.flags);
        break;
    }
}

/* Shift and A are held when something takes the keyboard: both released once, in order. */
static void hold_shift_and_a(Driver* driver) {
    const KeyEvent held[] = {shift_pressed, PS(0x41, 0x1E, 0x41)};
    key(driver, KEYCODE_SHIFT_L, True);
    key(driver, KEYCODE_A, True);
    expect_keys(held, 2, "Shift and A held");
}
static void expect_shift_and_a_released(const char* what) {
    const KeyEvent released[] = {shift_released, RS(0x41, 0x1E, 0x41)};
    expect_keys(released, 2, what);
}
static void let_go_of_shift_and_a(Driver* driver) {
    key(driver, KEYCODE_A, False);
    key(driver, KEYCODE_SHIFT_L, False);
}

static void release_on_deactivation(Driver* driver) {
    Display* display = driver->display;
    driver->other_window =
        XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 200, 200, 0, 0, 0xFFFFFF);
    XStoreName(display, driver->other_window, "another application");
    XMapWindow(display, driver->other_window);
    XSync(display, False);
    wait_until_viewable(driver, driver->other_window);
    activate(driver, driver->main_window);
    hold_shift_and_a(driver);
    activate(driver, driver->other_window);
    expect_shift_and_a_released("held keys when another window is activated");
    let_go_of_shift_and_a(driver);
    tap(driver, KEYCODE_1); /* into the other window */
    activate(driver, driver->main_window);
    expect_only_l(driver, "after coming back from the other window");
}

/* A menu is an override-redirect window of some size. */
static void wait_for_popup(Driver* driver) {
    Display* display = driver->display;
    for (int waited = 0; waited < WAIT_MS; waited += 20) {
        Window root = None, parent = None, *children = NULL;
        unsigned count = 0;
        int found = 0;
        if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) {
            for (unsigned i = 0; i < count && !found; ++i) {
                XWindowAttributes attributes;
                found = XGetWindowAttributes(display, children[i], &attributes) &&
                        attributes.override_redirect && attributes.map_state == IsViewable &&
                        attributes.width > 30 && attributes.height > 30;
            }
            XFree(children);
        }
        if (found) {
            sleep_ms(100);
            return;
        }
        sleep_ms(20);
    }
    driver_fail("no menu opened");
}

static void release_on_menu(Driver* driver) {
    hold_shift_and_a(driver);
    click_at(driver, driver->origin_x + 20, driver->origin_y + 8); /* the first menu's title */
    expect_shift_and_a_released("held keys when a menu opens");
    wait_for_popup(driver);
    tap(driver, KEYCODE_1); /* into the menu */
    let_go_of_shift_and_a(driver);
    tap(driver, KEYCODE_ESCAPE);
    sleep_ms(100);
    click_at(driver, driver->origin_x + driver->width / 2, driver->origin_y + driver->height / 2);
    sleep_ms(300);
    expect_only_l(driver, "after the menu closed");
}

static void release_on_dialog(Driver* driver) {
    const int closings = config_events(KROLIB_UI_CONFIG_MISC, KROLIB_UI_MISC_SCREENCAPTURE_KEY);
    hold_shift_and_a(driver);
    key(driver, KEYCODE_ALT_L, True);
    const KeyEvent alt[] = {alt_pressed};
    expect_keys(alt, 1, "Alt pressed for Alt+S");
    tap(driver, KEYCODE_S);
    const KeyEvent released[] = {shift_released, RS(0x41, 0x1E, 0x41), alt_released};
    expect_keys(released, 3, "held keys when the settings dialog opens");
    key(driver, KEYCODE_ALT_L, False);
    let_go_of_shift_and_a(driver);
    for (int waited = 0; !has_title(driver->display, focused_window(driver->display), "環境設定");
         waited += 20) {
        if (waited > WAIT_MS)
            driver_fail("the settings dialog never had the keyboard");
        sleep_ms(20);
    }
    sleep_ms(200);
    tap(driver, KEYCODE_1); /* into the dialog */
    tap(driver, KEYCODE_ESCAPE);
    request_window_close(driver->display, focused_window(driver->display));
    /* The dialog tells the host its hotkeys as it opens and again as it closes. */
    for (int waited = 0;
         config_events(KROLIB_UI_CONFIG_MISC, KROLIB_UI_MISC_SCREENCAPTURE_KEY) < closings + 2;
         waited += 20) {
        if (waited > WAIT_MS)
            driver_fail("the settings dialog did not close");
        sleep_ms(20);
    }
    activate(driver, driver->main_window);
    expect_only_l(driver, "after the settings dialog closed");
}

/* Alt+Enter both ways: A and Alt are released as the display mode switches. */
static void release_on_full_screen(Driver* driver) {
    for (int round = 0; round < 2; ++round) {
        const KeyEvent held[] = {P(0x41, 0x1E), alt_pressed};
        const KeyEvent released[] = {R(0x41, 0x1E), alt_released};
        key(driver, KEYCODE_A, True);
        key(driver, KEYCODE_ALT_L, True);
        expect_keys(held, 2, "A and Alt held for Alt+Enter");
        tap(driver, KEYCODE_ENTER);
        expect_keys(released, 2,
                    round == 0 ? "held keys on entering full screen"
                               : "held keys on leaving full screen");
        key(driver, KEYCODE_ALT_L, False);
        key(driver, KEYCODE_A, False);
        sleep_ms(500);
        activate(driver, driver->main_window);
        expect_only_l(driver, round == 0 ? "in full screen" : "back in a window");
    }
}

static void* drive(void* argument) {
    Driver* driver = argument;
    wait_until_viewable(driver, driver->main_window);
    activate(driver, driver->main_window);
    find_client_area(driver);
    if (num_lock_on(driver))
        tap(driver, 77);
    /* Not asked yet: nothing of these is reported. Alt+P makes the host ask. */
    tap(driver, KEYCODE_A);
    tap(driver, KEYCODE_ENTER);
    key(driver, KEYCODE_SHIFT_L, True);
    key(driver, KEYCODE_SHIFT_L, False);
    key(driver, KEYCODE_ALT_L, True);
    tap(driver, KEYCODE_P);
    key(driver, KEYCODE_ALT_L, False);
    type_every_row(driver);
    hold_for_repeats(driver);
    release_on_deactivation(driver);
    release_on_menu(driver);
    release_on_dialog(driver);
    release_on_full_screen(driver);
    driver_finished();
    return NULL;
}

/* After the run the polled state agrees with the events: nothing held, every L tap counted. */
static void check_key_state(void) {
    uint8_t state[KROLIB_UI_KEY_STATE_SIZE], counts[KROLIB_UI_KEY_STATE_SIZE];
    check_int(ui.GetConfig(KROLIB_UI_CONFIG_WINDOW, ARG(KROLIB_UI_WINDOW_KEY_STATE), state, counts),
              0, "read the key state");
    int held = 0;
    for (int vk = 0; vk < KROLIB_UI_KEY_STATE_SIZE; ++vk)
        held += (state[vk] & 0x80) != 0;
    check_int(held, 0, "keys held after the run");
    /* L: one tap in the rows, then the taps after each return of the keyboard. */
    check_int(counts[0x4C], 1 + taps_of_l, "presses of L counted");
    check_int(counts[0x90], 2, "presses of Num Lock counted");
}

int main(void) {
    Driver driver;
    start_watchdog(200);
    memset(&driver, 0, sizeof driver);
    driver.display = open_player_display();
    if (driver.display == NULL)
        return 2;
    load_library();
    check_int(ui.AttachEventFunc(KROLIB_UI_EVENT_COMMAND, on_slot0), 0, "attach slot 0");
    check_int(ui.AttachEventFunc(KROLIB_UI_EVENT_GEOMETRY, on_slot3), 0, "attach slot 3");
    check_int(ui.AttachEventFunc(KROLIB_UI_EVENT_CONFIG, on_slot4), 0, "attach slot 4");
    check_int(ui.AttachEventFunc(KROLIB_UI_EVENT_KEY, on_slot5), 0, "attach slot 5");
    if (ui.Init() != KROLIB_OK) {
        fprintf(stderr, "KROUI_Init failed\n");
        return 2;
    }
    check_int(ui.SetConfig(KROLIB_UI_CONFIG_WINDOW, ARG(KROLIB_UI_WINDOW_GAMEVIEW_SIZE), ARG(640),
                           ARG(400)),
              0, "set the game view size");
    if (!run_driver(&driver.main_window, drive, &driver)) {
        fprintf(stderr, "cannot show the window or start the driver\n");
        return 2;
    }
    check_key_state();
    if (checks_failed != 0)
        print_keys();
    check_int(ui.Term(), 0, "term");
    XCloseDisplay(driver.display);
    return finish();
}
