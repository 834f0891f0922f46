// SPDX-License-Identifier: MIT
/*
 * settings_dialog_host.c - a C host that opens the settings dialog the way a player does, with
 * Alt+S on the real main window under a real X server, and checks what it is told.
 *
 * The GUI thread pumps GLib (Qt's dispatcher on xcb) and answers callbacks; a driver thread
 * with its own X connection presses keys and clicks through XTest while the modal dialog runs
 * its loop inside the library. Three openings: a clicked change on the first page and MIDI
 * switched off on the sound page, applied with "適用" (a second press reports nothing) and
 * closed with "キャンセル"; a clicked and a typed change confirmed with "OK" after Enter and
 * Esc did nothing; a close by the window manager's close request without changes.
 */
#include "host_test.h"
#include "xtest_driver.h"

#include <glib.h>
#include <pthread.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

/* Stored capture hotkeys (Ctrl+F12, Shift+F11) that the dialog must announce again on closing. */
#define SCREEN_KEY 0x27B
#define MOVIE_KEY 0x17A

#define CAPTURE_PATH "/tmp/kroui-capture"
/* The first page starts below the page tabs, whose height is the style's: about (16, 37). The
 * box's line is 24 high or more, so its middle is hit either way. */
static const DesignPoint background_run_box = {16 + 6 + 15 + 20, 37 + 35 + 24 + 11};
/* On the sound page the source group has moved up to 101. */
static const DesignPoint midi_box = {16 + 6 + 180 + 20, 37 + 101 + 57 + 11};

/* ---- What the host receives ---------------------------------------------------------------- */

typedef struct Received {
    int slot;
    int code;
    intptr_t a[4];
    int32_t stored; /* the store's answer from inside a system-item event, else -1 */
    Window dialog;  /* the settings dialog the driver was working in when the event came */
} Received;

#define LOG_CAPACITY 256
static Received received[LOG_CAPACITY];
static int received_count;
static int dropped;
static pthread_mutex_t log_lock = PTHREAD_MUTEX_INITIALIZER;
static pthread_cond_t log_changed = PTHREAD_COND_INITIALIZER;
static Window current_dialog;

static KROLIB_RESULT record(int slot, KROLIB_UI_EVENT code, void* a1, void* a2, void* a3,
                            void* a4) {
    Received event = {
        slot, (int)code, {(intptr_t)a1, (intptr_t)a2, (intptr_t)a3, (intptr_t)a4}, -1, None};
    /* Store first, then the event: the new value is readable from inside the callback. */
    if (code == KROLIB_UI_EVENT_CONFIG && event.a[0] == KROLIB_UI_CONFIG_SYSTEM)
        ui.GetConfig(KROLIB_UI_CONFIG_SYSTEM, ARG(event.a[1]), &event.stored, NULL);
    pthread_mutex_lock(&log_lock);
    event.dialog = current_dialog;
    if (received_count < LOG_CAPACITY)
        received[received_count++] = event;
    else
        dropped = 1;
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
SLOT_CALLBACK(1)
SLOT_CALLBACK(2)
SLOT_CALLBACK(3)
SLOT_CALLBACK(4)
SLOT_CALLBACK(5)
SLOT_CALLBACK(6)
SLOT_CALLBACK(7)
static const KROLIB_UI_EVENT_FUNC slot_callbacks[KROLIB_UI_EVENT_SLOTS] = {
    on_slot0, on_slot1, on_slot2, on_slot3, on_slot4, on_slot5, on_slot6, on_slot7};

/* Everything but geometry events, which the window manager's placing may add at any time. */
static int is_dialog_event(const Received* event) {
    return event->code != KROLIB_UI_EVENT_GEOMETRY;
}

static void print_received(FILE* out) {
    fprintf(out, "received (slot: code a1 a2 a3 a4):\n");
    for (int i = 0; i < received_count; ++i)
        fprintf(out, "  %d: %d %ld %ld %ld %ld\n", received[i].slot, received[i].code,
                (long)received[i].a[0], (long)received[i].a[1], (long)received[i].a[2],
                (long)received[i].a[3]);
}

/* ---- The driver: a second X connection that plays the player -------------------------------- */

static pthread_mutex_t done_lock = PTHREAD_MUTEX_INITIALIZER;
static int driver_done;

/* The GUI thread is stuck in the dialog's loop when the driver cannot go on: show why and end. */
static void driver_fail(const char* what) {
    pthread_mutex_lock(&log_lock);
    printf("FAIL: %s\n", what);
    print_received(stdout);
    fflush(stdout);
    _exit(1);
}

static int dialog_event_count(void) {
    int count = 0;
    for (int i = 0; i < received_count; ++i)
        count += is_dialog_event(&received[i]);
    return count;
}

/* Waits until `count` more dialog events than at the step's start have arrived. */
static void wait_for_events(Driver* driver, int count, const char* what) {
    struct timespec deadline;
    clock_gettime(CLOCK_REALTIME, &deadline);
    deadline.tv_sec += WAIT_MS / 1000;
    pthread_mutex_lock(&log_lock);
    while (dialog_event_count() < driver->dialog_events_before + count)
        if (pthread_cond_timedwait(&log_changed, &log_lock, &deadline) == ETIMEDOUT) {
            pthread_mutex_unlock(&log_lock);
            driver_fail(what);
        }
    driver->dialog_events_before += count;
    pthread_mutex_unlock(&log_lock);
}

static void begin_step(Driver* driver) {
    pthread_mutex_lock(&log_lock);
    driver->dialog_events_before = dialog_event_count();
    pthread_mutex_unlock(&log_lock);
}

static void wait_until_viewable(Driver* driver, Window window) {
    if (!wait_viewable(driver->display, window, WAIT_MS))
        driver_fail("the main window was never shown");
}

static void find_dialog(Driver* driver) {
    find_settings_dialog(driver);
    pthread_mutex_lock(&log_lock);
    current_dialog = driver->dialog;
    pthread_mutex_unlock(&log_lock);
}

static void request_close(Driver* driver) {
    request_window_close(driver->display, driver->dialog);
}

/* Alt+S at the main window; the dialog announces itself and the game pauses. */
static void open_dialog(Driver* driver) {
    static const KeySym alt_s[] = {XK_Alt_L, XK_s};
    focus_main_window(driver);
    begin_step(driver);
    press_keys(driver, alt_s, 2);
    wait_for_events(driver, 3, "Alt+S: no open-time events and pause");
    find_dialog(driver);
}

static void* drive(void* argument) {
    static const KeySym ctrl_tab[] = {XK_Control_L, XK_Tab};
    Driver* driver = argument;
    wait_until_viewable(driver, driver->main_window);

    /* 1: a change on the first page and MIDI switched off on the third, "適用"; "適用" again
     * reports nothing; "キャンセル". */
    open_dialog(driver);
    click(driver, background_run_box);
    press_keys(driver, ctrl_tab, 2);
    press_keys(driver, ctrl_tab, 2);
    click(driver, midi_box);
    click(driver, APPLY_BUTTON);
    wait_for_events(driver, 3, "適用 reported less than two changes and the sound event");
    click(driver, APPLY_BUTTON);
    click(driver, CANCEL_BUTTON);
    wait_for_events(driver, 3, "キャンセル: no close-time events and resume");

    /* 2: change back with a click; Enter and Esc on the box do nothing, so the dialog is still
     * there to take the next box's change by the keyboard; "OK". */
    open_dialog(driver);
    click(driver, background_run_box);
    tap(driver, XK_Return);
    tap(driver, XK_Escape);
    tap(driver, XK_Tab);
    tap(driver, XK_space);
    click(driver, OK_BUTTON);
    wait_for_events(driver, 5, "OK: less than two changes, the close-time events and resume");

    /* 3: nothing changed, closed by the window manager. */
    open_dialog(driver);
    request_close(driver);
    wait_for_events(driver, 3, "close request: no close-time events and resume");

    pthread_mutex_lock(&done_lock);
    driver_done = 1;
    pthread_mutex_unlock(&done_lock);
    g_main_context_wakeup(NULL);
    return NULL;
}

static int is_driver_done(void) {
    pthread_mutex_lock(&done_lock);
    int done = driver_done;
    pthread_mutex_unlock(&done_lock);
    return done;
}

/* ---- Checks on the GUI thread --------------------------------------------------------------- */

typedef struct Expected {
    int slot, code;
    intptr_t a1, a2, a3, a4;
} Expected;

#define PAUSE(on)                                                                                  \
    { 0, KROLIB_UI_EVENT_COMMAND, KROLIB_UI_MENU_PAUSE, on, 0, 0 }
#define CONFIG(category, item, value)                                                              \
    { 4, KROLIB_UI_EVENT_CONFIG, category, item, value, 0 }
/* Stands for the native handle of the dialog that is open. */
#define THIS_DIALOG (-1)
#define SOUND_REINIT(mask)                                                                         \
    { 4, KROLIB_UI_EVENT_SOUND_REINIT, mask, THIS_DIALOG, 0, 0 }
#define OPENED CONFIG(7, 2, 0), CONFIG(7, 7, 0), PAUSE(1)
#define CLOSED CONFIG(7, 2, SCREEN_KEY), CONFIG(7, 7, MOVIE_KEY), PAUSE(0)

static const Expected expected[] = {
    OPENED, CONFIG(8, 0, 1), CONFIG(4, 1, 2), SOUND_REINIT(2), CLOSED, /* 適用, キャンセル */
    OPENED, CONFIG(8, 0, 0), CONFIG(8, 1, 1), CLOSED,                  /* OK */
    OPENED, CLOSED,                                                    /* close box */
};

static void check_received(void) {
    const size_t count = sizeof expected / sizeof expected[0];
    size_t next = 0;
    int silent_slots_called = 0;
    check(!dropped, "more events than the log holds");
    for (int i = 0; i < received_count; ++i) {
        const Received* event = &received[i];
        if (event->slot == 2 || event->slot >= 5)
            silent_slots_called = 1;
        if (!is_dialog_event(event))
            continue;
        if (next >= count) {
            check(0, "event %d beyond the expected ones", i);
            continue;
        }
        const Expected* want = &expected[next++];
        const intptr_t a2 = want->a2 == THIS_DIALOG ? (intptr_t)event->dialog : want->a2;
        check(event->slot == want->slot && event->code == want->code && event->a[0] == want->a1 &&
                  event->a[1] == a2 && event->a[2] == want->a3 && event->a[3] == want->a4,
              "event %zu: got %d: %d (%ld, %ld, %ld, %ld), expected %d: %d (%ld, %ld, %ld, %ld)",
              next - 1, event->slot, event->code, (long)event->a[0], (long)event->a[1],
              (long)event->a[2], (long)event->a[3], want->slot, want->code, (long)want->a1,
              (long)a2, (long)want->a3, (long)want->a4);
        if (event->code == KROLIB_UI_EVENT_CONFIG && event->a[0] == KROLIB_UI_CONFIG_SYSTEM)
            check_int(event->stored, event->a[2],
                      "event %zu: the store's value from inside the callback", next - 1);
    }
    check_int((long long)next, (long long)count, "dialog events received");
    check(!silent_slots_called, "a slot that carries no event was called");
    if (checks_failed != 0)
        print_received(stdout);
}

static void check_store_after(void) {
    static const struct {
        int category, item;
        int32_t value;
        const char* what;
    } rows[] = {
        {KROLIB_UI_CONFIG_SYSTEM, KROLIB_UI_SYSTEM_BACKGROUND_RUN, 0, "background run after OK"},
        {KROLIB_UI_CONFIG_SYSTEM, KROLIB_UI_SYSTEM_RESET_FD_SELECT, 1, "disk reset after OK"},
        {KROLIB_UI_CONFIG_MISC, KROLIB_UI_MISC_SCREENCAPTURE_KEY, SCREEN_KEY, "screen-capture key"},
        {KROLIB_UI_CONFIG_MISC, KROLIB_UI_MISC_MOVIECAPTURE_KEY, MOVIE_KEY, "movie-capture key"},
    };
    for (size_t i = 0; i < sizeof rows / sizeof rows[0]; ++i) {
        int32_t value = -1;
        check_int(ui.GetConfig((KROLIB_UI_CONFIG)rows[i].category, ARG(rows[i].item), &value, NULL),
                  0, "get %s", rows[i].what);
        check_int(value, rows[i].value, "%s", rows[i].what);
    }
    int32_t midi = -1;
    check_int(ui.GetConfig(KROLIB_UI_CONFIG_SOUND, ARG(KROLIB_UI_SOUND_SOURCE),
                           ARG(KROLIB_UI_SOUND_SOURCE_MIDI), &midi),
              0, "get the MIDI source");
    check_int(midi, 0, "MIDI source after 適用");
}

/* What a host pushes before it shows the window: every value the dialog can show as it is, so
 * that an apply reports only what the player changed. */
static void push_settings(void) {
    /* Controller inputs up, down, left, right, then buttons 1 to 6 on the pad's own device. */
    static const int pad_inputs[10] = {2, 3, 0, 1, 16, 17, 18, 19, 20, 21};
    static const struct {
        int item;
        intptr_t value;
    } misc[] = {
        {KROLIB_UI_MISC_SCREENCAPTURE_KEY, SCREEN_KEY},
        {KROLIB_UI_MISC_MOVIECAPTURE_KEY, MOVIE_KEY},
        {KROLIB_UI_MISC_SCREENCAPTURE_PATH, (intptr_t)CAPTURE_PATH},
    };
    static const char* midi_devices[] = {"MIDI マッパー", "外部 MIDI", NULL};
    check_int(ui.SetConfig(KROLIB_UI_CONFIG_SOUND, ARG(KROLIB_UI_SOUND_SOURCE),
                           ARG(KROLIB_UI_SOUND_SOURCE_MIDI_DEVICE_LIST), (void*)midi_devices),
              0, "set the MIDI device list");
    check_int(ui.SetConfig(KROLIB_UI_CONFIG_SOUND, ARG(KROLIB_UI_SOUND_SOURCE),
                           ARG(KROLIB_UI_SOUND_SOURCE_MIDI_DEVICE), (void*)midi_devices[1]),
              0, "set the MIDI device");
    for (size_t i = 0; i < sizeof misc / sizeof misc[0]; ++i)
        check_int(ui.SetConfig(KROLIB_UI_CONFIG_MISC, ARG(misc[i].item), ARG(misc[i].value), NULL),
                  0, "set misc item %d", misc[i].item);
    for (int pad = 0; pad < 2; ++pad)
        for (int button = 0; button < 10; ++button) {
            void* address = (void*)KROLIB_UI_PAD_ADDRESS(pad, button);
            const intptr_t assignment[3] = {KROLIB_UI_ASSIGN_JOYSTICK, pad, pad_inputs[button]};
            for (int item = 0; item < 3; ++item)
                check_int(ui.SetConfig(KROLIB_UI_CONFIG_JOYPAD,
                                       ARG(KROLIB_UI_JOYPAD_ASSIGN_TYPE + item), address,
                                       ARG(assignment[item])),
                          0, "set pad %d button %d item %d", pad, button, item);
        }
    check_int(ui.SetConfig(KROLIB_UI_CONFIG_WINDOW, ARG(KROLIB_UI_WINDOW_TITLE), "テスト", NULL), 0,
              "set the title");
}

int main(void) {
    Driver driver;
    pthread_t driver_thread;
    uintptr_t handle = 0;

    start_watchdog(120);
    memset(&driver, 0, sizeof driver);
    driver.display = open_player_display();
    if (driver.display == NULL)
        return 2;
    load_library();
    for (int slot = 0; slot < KROLIB_UI_EVENT_SLOTS; ++slot)
        check_int(ui.AttachEventFunc((KROLIB_UI_EVENT)slot, slot_callbacks[slot]), 0, "attach %d",
                  slot);
    if (ui.Init() != KROLIB_OK) {
        fprintf(stderr, "KROUI_Init failed\n");
        return 2;
    }
    check_int(ui.SetConfig(KROLIB_UI_CONFIG_MISC, ARG(KROLIB_UI_MISC_SCREENCAPTURE_KEY),
                           ARG(SCREEN_KEY), NULL),
              0, "set the screen-capture key");
    check_int(ui.SetConfig(KROLIB_UI_CONFIG_MISC, ARG(KROLIB_UI_MISC_MOVIECAPTURE_KEY),
                           ARG(MOVIE_KEY), NULL),
              0, "set the movie-capture key");
    push_settings();
    check_int(ui.SetConfig(KROLIB_UI_CONFIG_WINDOW, ARG(KROLIB_UI_WINDOW_SHOW), NULL, NULL), 0,
              "show the window");
    check_int(ui.GetConfig(KROLIB_UI_CONFIG_WINDOW, ARG(KROLIB_UI_WINDOW_HANDLE), &handle, NULL), 0,
              "get the window handle");
    driver.main_window = (Window)handle;

    if (pthread_create(&driver_thread, NULL, drive, &driver) != 0) {
        fprintf(stderr, "cannot start the driver thread\n");
        return 2;
    }
    while (!is_driver_done())
        g_main_context_iteration(NULL, TRUE);
    pthread_join(driver_thread, NULL);

    pthread_mutex_lock(&log_lock);
    check_received();
    pthread_mutex_unlock(&log_lock);
    check_store_after();
    check_int(ui.Term(), 0, "term");
    XCloseDisplay(driver.display);
    return finish();
}
