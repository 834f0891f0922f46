// SPDX-License-Identifier: MIT
/*
 * restart_after_quit_host.c - a C host that restarts its user interface after the player quit:
 * the quit box answered "はい", the library terminated and initialised again in the same
 * process, then the settings dialog opened with Alt+S must stay open until the player closes it.
 *
 * The GUI thread pumps GLib and never runs Qt's exec(), as emulator hosts do; a driver thread
 * plays the player through XTest.
 */
#include "host_test.h"
#include "pad_dialog_driver.h"

#include <glib.h>
#include <pthread.h>
#include <signal.h>

#define QUIT_BOX_TITLE "終了"
/* How long the dialog must stay up on its own before the player closes it. */
#define STAY_OPEN_MS 1000

/* ---- Shared between the GUI thread and the driver ------------------------------------------ */

static pthread_mutex_t lock = PTHREAD_MUTEX_INITIALIZER;
static pthread_cond_t changed = PTHREAD_COND_INITIALIZER;
static int quits, pauses_off;
static int stage; /* 0: first run, 1: the driver saw the quit, 2: restarted, 3: driver done */

static KROLIB_RESULT KROUI_CALL on_command(KROLIB_UI_EVENT code, void* a1, void* a2, void* a3,
                                           void* a4) {
    (void)a3, (void)a4;
    if (code != KROLIB_UI_EVENT_COMMAND)
        return KROLIB_OK;
    pthread_mutex_lock(&lock);
    if ((intptr_t)a1 == KROLIB_UI_MENU_QUIT)
        ++quits;
    else if ((intptr_t)a1 == KROLIB_UI_MENU_PAUSE && (intptr_t)a2 == 0)
        ++pauses_off;
    pthread_cond_broadcast(&changed);
    pthread_mutex_unlock(&lock);
    return KROLIB_OK;
}

static void set_stage(int next) {
    pthread_mutex_lock(&lock);
    stage = next;
    pthread_cond_broadcast(&changed);
    pthread_mutex_unlock(&lock);
    g_main_context_wakeup(NULL);
}

static int current_stage(void) {
    pthread_mutex_lock(&lock);
    int now = stage;
    pthread_mutex_unlock(&lock);
    return now;
}

/* Waits until *counter reaches `count` or the driver's patience ends. */
static void wait_count(const int* counter, int count, const char* what) {
    struct timespec deadline;
    clock_gettime(CLOCK_REALTIME, &deadline);
    deadline.tv_sec += WAIT_MS / 1000;
    pthread_mutex_lock(&lock);
    while (*counter < count)
        if (pthread_cond_timedwait(&changed, &lock, &deadline) == ETIMEDOUT) {
            pthread_mutex_unlock(&lock);
            driver_fail(what);
        }
    pthread_mutex_unlock(&lock);
}

static void wait_stage(int wanted) {
    pthread_mutex_lock(&lock);
    while (stage < wanted)
        pthread_cond_wait(&changed, &lock);
    pthread_mutex_unlock(&lock);
}

/* ---- The driver ------------------------------------------------------------------------------ */

static Window main_window;

static void request_close(Driver* driver, Window window) {
    XEvent message;
    memset(&message, 0, sizeof message);
    message.xclient.type = ClientMessage;
    message.xclient.window = window;
    message.xclient.message_type = XInternAtom(driver->display, "WM_PROTOCOLS", False);
    message.xclient.format = 32;
    message.xclient.data.l[0] = (long)XInternAtom(driver->display, "WM_DELETE_WINDOW", False);
    message.xclient.data.l[1] = CurrentTime;
    XSendEvent(driver->display, window, False, NoEventMask, &message);
    XSync(driver->display, False);
}

static Window wait_for_focused(Driver* driver, const char* title) {
    for (int waited = 0; waited < WAIT_MS; waited += 20) {
        Window focus = focused_window(driver->display);
        if (focus != None && focus != PointerRoot && focus != driver->main_window &&
            has_title(driver->display, focus, title))
            return focus;
        sleep_ms(20);
    }
    return None;
}

static int viewable(Driver* driver, Window window) {
    XWindowAttributes attributes;
    return XGetWindowAttributes(driver->display, window, &attributes) &&
           attributes.map_state == IsViewable;
}

static void* drive(void* argument) {
    static const KeySym alt_s[] = {XK_Alt_L, XK_s};
    static const KeySym enter[] = {XK_Return};
    Driver* driver = argument;

    /* The player quits: the close box, then "はい" (the box's default button). */
    driver->main_window = main_window;
    focus_main_window(driver);
    request_close(driver, driver->main_window);
    if (wait_for_focused(driver, QUIT_BOX_TITLE) == None)
        driver_fail("no quit box appeared");
    sleep_ms(200);
    press_keys(driver, enter, 1);
    wait_count(&quits, 1, "はい: no quit command");
    set_stage(1);

    /* The host has restarted the interface; the player opens the settings dialog. */
    wait_stage(2);
    driver->main_window = main_window;
    focus_main_window(driver);
    press_keys(driver, alt_s, 2);
    Window dialog = wait_for_focused(driver, DIALOG_TITLE);
    if (dialog == None)
        driver_fail("Alt+S after the restart: no settings dialog stayed up");
    sleep_ms(STAY_OPEN_MS);
    if (!viewable(driver, dialog))
        driver_fail("the settings dialog closed by itself after the restart");
    pthread_mutex_lock(&lock);
    const int resumes = pauses_off;
    pthread_mutex_unlock(&lock);
    request_close(driver, dialog);
    wait_count(&pauses_off, resumes + 1, "close request: the dialog did not resume the game");
    set_stage(3);
    return NULL;
}

/* ---- The host -------------------------------------------------------------------------------- */

static void start_interface(const char* when) {
    uintptr_t handle = 0;
    check_int(ui.AttachEventFunc((KROLIB_UI_EVENT)0, on_command), 0, "%s: attach", when);
    if (ui.Init() != KROLIB_OK) {
        printf("FAIL: %s: KROUI_Init failed\n", when);
        exit(1);
    }
    check_int(ui.SetConfig(KROLIB_UI_CONFIG_WINDOW, ARG(KROLIB_UI_WINDOW_SHOW), NULL, NULL), 0,
              "%s: show the window", when);
    check_int(ui.GetConfig(KROLIB_UI_CONFIG_WINDOW, ARG(KROLIB_UI_WINDOW_HANDLE), &handle, NULL), 0,
              "%s: get the window handle", when);
    main_window = (Window)handle;
}

int main(void) {
    Driver driver;
    pthread_t driver_thread;

    start_watchdog(100);
    memset(&driver, 0, sizeof driver);
    driver.display = open_player_display();
    if (driver.display == NULL)
        return 2;
    load_library();
    start_interface("first run");
    if (pthread_create(&driver_thread, NULL, drive, &driver) != 0) {
        fprintf(stderr, "cannot start the driver thread\n");
        return 2;
    }
    while (current_stage() < 1)
        g_main_context_iteration(NULL, TRUE);
    pump_for(300);
    check_int(ui.Term(), 0, "term after the quit");

    start_interface("restart");
    set_stage(2);
    while (current_stage() < 3)
        g_main_context_iteration(NULL, TRUE);
    pthread_join(driver_thread, NULL);
    pthread_mutex_lock(&lock);
    check_int(quits, 1, "quit commands");
    pthread_mutex_unlock(&lock);
    check_int(ui.Term(), 0, "term");
    XCloseDisplay(driver.display);
    return finish();
}
