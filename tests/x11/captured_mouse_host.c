// SPDX-License-Identifier: MIT
/*
 * captured_mouse_host.c - a C host that takes the captured mouse on the real main window under
 * a real X server, at device pixel ratio 1 and then 2, while a driver thread plays the mouse
 * through XTest.
 *
 * Alt+Backspace captures: the pointer is grabbed (no other client can grab it); relative motion
 * arrives in device pixels and none is lost when the pointer would have left the window; buttons
 * and the wheel arrive with the held buttons. The capture ends, held buttons released first, by
 * right Ctrl with a move, by another window's activation, by a menu (after which the next
 * Alt+Backspace captures again) and by leaving full screen; the pointer is free after each.
 */
#include "driver_thread.h"
#include "host_test.h"
#include "x11_host.h"

#include <X11/extensions/XTest.h>
#include <pthread.h>

// Milliseconds, but WAIT_FOR divides by 1000 to get whole seconds, so keep this a multiple of
// 1000: 1500 would wait one second there, and 900 would not wait at all.
#define WAIT_MS 10000
// XTest takes keycodes, not keysyms, so these numbers hold only while the server's key map has
// these keys in these places.
#define KEYCODE_ALT_L 64
#define KEYCODE_BACKSPACE 22
#define KEYCODE_ENTER 36
#define KEYCODE_ESCAPE 9
#define KEYCODE_CONTROL_R 105

/* ---- What the host receives (GUI thread) ----------------------------------------------------- */

static pthread_mutex_t lock = PTHREAD_MUTEX_INITIALIZER;
// Broadcast by both callbacks after they update the state below. It keeps the default clock,
// CLOCK_REALTIME, which is why WAIT_FOR computes its deadline from that clock.
static pthread_cond_t changed = PTHREAD_COND_INITIALIZER;
// Not reset between steps: relative_motion counts from zero and so has to see the first motion of
// the run, while later steps compare with a value they read beforehand.
static long motion_x, motion_y; /* summed motion events */
static int captures, releases;  /* command 8 with 1 and with 0 */
// The four callback arguments in order. For a button, a is the button and b is 1 for down or 0 for
// up; for the wheel, b is the turn. The last field is the mask of buttons held after the event, so
// a left press with nothing else held gives 1.
typedef struct MouseEvent {
    long kind, a, b, buttons;
} MouseEvent;
// Once the log is full, further events are dropped and mouse_count stays at 4096, so waiting for
// an index beyond that would time out.
#define MOUSE_LOG 4096
static MouseEvent mouse_log[MOUSE_LOG];
static int mouse_count;

// Counts captures and releases from the mouse command. Other commands change no counter but still
// wake the waiters, which simply test their condition again.
static KROLIB_RESULT KROUI_CALL on_command(KROLIB_UI_EVENT code, void* a1, void* a2, void* a3,
                                           void* a4) {
    (void)a3, (void)a4;
    pthread_mutex_lock(&lock);
    if (code == KROLIB_UI_EVENT_COMMAND && (intptr_t)a1 == KROLIB_UI_MENU_MOUSE) {
        if ((intptr_t)a2 != 0)
            ++captures;
        else
            ++releases;
    }
    pthread_cond_broadcast(&changed);
    pthread_mutex_unlock(&lock);
    return KROLIB_OK;
}

// Sums motion and logs everything else. Keeping motion out of the log lets the driver address
// button and wheel events by index: a move between two clicks does not shift the second one.
static KROLIB_RESULT KROUI_CALL on_mouse(KROLIB_UI_EVENT code, void* a1, void* a2, void* a3,
                                         void* a4) {
    pthread_mutex_lock(&lock);
    check_int(code, KROLIB_UI_EVENT_MOUSE, "the code of a slot-6 event");
    MouseEvent event = {(intptr_t)a1, (intptr_t)a2, (intptr_t)a3, (intptr_t)a4};
    if (event.kind == KROLIB_UI_MOUSE_EVENT_MOTION) {
        motion_x += event.a;
        motion_y += event.b;
    } else if (mouse_count < MOUSE_LOG) {
        mouse_log[mouse_count++] = event;
    }
    pthread_cond_broadcast(&changed);
    pthread_mutex_unlock(&lock);
    return KROLIB_OK;
}

/* ---- The driver ---------------------------------------------------------------------------- */

typedef struct Driver {
    // The test's own connection, separate from the one the library's windows use. pointer_grabbed
    // depends on that, because X lets a client replace its own grab and the probe would then
    // always succeed.
    Display* display;
    Window main_window, other_window;
} Driver;

// Ends the whole process from the driver thread while the GUI thread may still be running. _exit
// does not flush stdio, so the message has to be flushed first.
static void driver_fail(const char* what) {
    printf("FAIL: %s (motion %ld, %ld; captures %d, releases %d)\n", what, motion_x, motion_y,
           captures, releases);
    fflush(stdout);
    _exit(1);
}

/* Waits until `condition` holds under the lock. */
#define WAIT_FOR(condition, what)                                                                  \
    do {                                                                                           \
        struct timespec deadline;                                                                  \
        clock_gettime(CLOCK_REALTIME, &deadline);                                                  \
        deadline.tv_sec += WAIT_MS / 1000;                                                         \
        pthread_mutex_lock(&lock);                                                                 \
        while (!(condition))                                                                       \
            if (pthread_cond_timedwait(&changed, &lock, &deadline) == ETIMEDOUT) {                 \
                pthread_mutex_unlock(&lock);                                                       \
                driver_fail(what);                                                                 \
            }                                                                                      \
        pthread_mutex_unlock(&lock);                                                               \
    } while (0)

// XSync returns once the server has processed the request, so successive fake events take effect
// in the order of the calls.
static void key(Driver* driver, unsigned keycode, Bool down) {
    XTestFakeKeyEvent(driver->display, keycode, down, 0);
    XSync(driver->display, False);
}

// The key goes down and up inside the Alt press, so it arrives with Alt held. Alt pressed and
// released by itself means something else to the host, as release_by_menu shows.
static void alt_with(Driver* driver, unsigned keycode) {
    key(driver, KEYCODE_ALT_L, True);
    key(driver, keycode, True);
    key(driver, keycode, False);
    key(driver, KEYCODE_ALT_L, False);
}

// Takes X button numbers: 1 is left, 3 is right, and 4 is the wheel turned away from the user.
static void button(Driver* driver, unsigned number, Bool down) {
    XTestFakeButtonEvent(driver->display, number, down, 0);
    XSync(driver->display, False);
}

static void move_by(Driver* driver, int dx, int dy) {
    XTestFakeRelativeMotionEvent(driver->display, dx, dy, 0);
    XSync(driver->display, False);
}

/* Whether some client holds the pointer: our own grab then fails. */
static int pointer_grabbed(Driver* driver) {
    int status =
        XGrabPointer(driver->display, DefaultRootWindow(driver->display), False, ButtonPressMask,
                     GrabModeAsync, GrabModeAsync, None, None, CurrentTime);
    // A successful probe now holds the pointer itself and must let go at once, or the host could
    // not capture. The XSync below pushes the ungrab out of the output buffer.
    if (status == GrabSuccess)
        XUngrabPointer(driver->display, CurrentTime);
    XSync(driver->display, False);
    return status != GrabSuccess;
}

// Polls, because X does not notify other clients of a grab. `grabbed` must be exactly 0 or 1,
// since it is compared directly with the result of pointer_grabbed.
static void wait_grab(Driver* driver, int grabbed, const char* what) {
    // `waited` adds up the sleeps alone, not the time the probes take: failure comes at 10020,
    // after 501 sleeps.
    for (int waited = 0; pointer_grabbed(driver) != grabbed; waited += 20) {
        if (waited > WAIT_MS)
            driver_fail(what);
        sleep_ms(20);
    }
}

// Call it only while the mouse is free: Alt+Backspace is a toggle, and during a capture it would
// release instead, leaving the wait to time out.
static void capture(Driver* driver, const char* what) {
    pthread_mutex_lock(&lock);
    // Read before the keys are sent; read afterwards, it could already include the new capture.
    const int before = captures;
    pthread_mutex_unlock(&lock);
    alt_with(driver, KEYCODE_BACKSPACE);
    WAIT_FOR(captures > before, what);
    /* The host hears of the capture before the grab: a probe at once would take the pointer
     * first. */
    sleep_ms(100);
    wait_grab(driver, 1, "the pointer was not grabbed for the host");
}

// A missing event ends the run through WAIT_FOR, while a wrong one is recorded as a failed check
// and the run goes on. `index` counts from the start of the log, so callers add to an earlier
// mouse_events().
static void expect_mouse(int index, long kind, long a, long b, long buttons, const char* what) {
    WAIT_FOR(mouse_count > index, what);
    pthread_mutex_lock(&lock);
    const MouseEvent* e = &mouse_log[index];
    check(e->kind == kind && e->a == a && e->b == b && e->buttons == buttons,
          "%s: got (%ld, %ld, %ld, %ld), expected (%ld, %ld, %ld, %ld)", what, e->kind, e->a, e->b,
          e->buttons, kind, a, b, buttons);
    pthread_mutex_unlock(&lock);
}

static int mouse_events(void) {
    pthread_mutex_lock(&lock);
    const int count = mouse_count;
    pthread_mutex_unlock(&lock);
    return count;
}

/* Motion in device pixels, none lost at the window's edges, the pointer kept in the window. */
static void relative_motion(Driver* driver) {
    // The running sums are (10, 0), (3, 5) and (4, 6). Waiting for the sum after each move shows
    // that every small step arrives by itself.
    static const int moves[][2] = {{10, 0}, {-7, 5}, {1, 1}};
    long x = 0, y = 0;
    for (size_t i = 0; i < sizeof moves / sizeof moves[0]; ++i) {
        move_by(driver, moves[i][0], moves[i][1]);
        x += moves[i][0];
        y += moves[i][1];
        WAIT_FOR(motion_x == x && motion_y == y, "a small relative motion");
    }
    for (int i = 0; i < 16; ++i) {
        move_by(driver, 60, 35); /* 960 x 560 in all, well past the window's edges */
        x += 60;
        y += 35;
        sleep_ms(10);
    }
    // The sum must be exactly (964, 566): 4 + 16 * 60 and 6 + 16 * 35. Equality catches motion
    // counted twice as well as motion lost.
    WAIT_FOR(motion_x == x && motion_y == y, "the sum of long motions");
    Window root = None, child = None;
    int root_x = 0, root_y = 0, win_x = 0, win_y = 0;
    unsigned mask = 0;
    XWindowAttributes attributes;
    // win_x and win_y are relative to the main window's origin, so a pointer inside lies between 0
    // and the size minus one.
    XQueryPointer(driver->display, driver->main_window, &root, &child, &root_x, &root_y, &win_x,
                  &win_y, &mask);
    XGetWindowAttributes(driver->display, driver->main_window, &attributes);
    check(win_x >= 0 && win_y >= 0 && win_x < attributes.width && win_y < attributes.height,
          "the pointer stays in the main window: at (%d, %d) of %d x %d", win_x, win_y,
          attributes.width, attributes.height);
}

// The held mask goes 1, 3, 2: left is bit 1 and right is bit 2. The right button is left down on
// purpose, since release_by_right_control needs a held button.
static void buttons_and_wheel(Driver* driver) {
    const int first = mouse_events();
    button(driver, 1, True);
    expect_mouse(first, KROLIB_UI_MOUSE_EVENT_BUTTON, KROLIB_UI_MOUSE_LEFT, 1, 1, "left pressed");
    button(driver, 3, True);
    expect_mouse(first + 1, KROLIB_UI_MOUSE_EVENT_BUTTON, KROLIB_UI_MOUSE_RIGHT, 1, 3,
                 "right pressed");
    button(driver, 1, False);
    expect_mouse(first + 2, KROLIB_UI_MOUSE_EVENT_BUTTON, KROLIB_UI_MOUSE_LEFT, 0, 2,
                 "left released");
    // X reports a wheel notch as a click of button 4; the host should see it as a wheel event of
    // 120, with the right button still in the mask.
    button(driver, 4, True);
    button(driver, 4, False);
    expect_mouse(first + 3, KROLIB_UI_MOUSE_EVENT_WHEEL, 0, 120, 2, "wheel turned away");
}

/* Right Ctrl with a move ends the capture; the right button, still held, is released first. */
static void release_by_right_control(Driver* driver) {
    const int first = mouse_events();
    key(driver, KEYCODE_CONTROL_R, True);
    move_by(driver, 5, 0);
    // Compares with 1 rather than an earlier count, so this has to be the first step that ends a
    // capture.
    WAIT_FOR(releases == 1, "right Ctrl with a move did not release the mouse");
    key(driver, KEYCODE_CONTROL_R, False);
    expect_mouse(first, KROLIB_UI_MOUSE_EVENT_BUTTON, KROLIB_UI_MOUSE_RIGHT, 0, 0,
                 "the held button released with the capture");
    wait_grab(driver, 0, "the pointer stayed grabbed after right Ctrl");
    // The host was already told of this release when the capture ended, so the physical one must
    // not add a second event.
    button(driver, 3, False);
    const long x = motion_x;
    move_by(driver, 25, 0); /* free now: not the host's */
    capture(driver, "Alt+Backspace after right Ctrl");
    // Checked after capturing again: the host has by then answered input sent later than the free
    // move and the button release, so a wrong report of either would have shown up.
    check_int(motion_x, x, "motion while free is not reported");
    check_int(mouse_events(), first + 1, "buttons while free are not reported");
}

// Needs the capture that release_by_right_control leaves active, and ends with the main window
// focused but the mouse free.
static void release_by_deactivation(Driver* driver) {
    Display* display = driver->display;
    driver->other_window =
        XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 100, 100, 0, 0, 0xFFFFFF);
    XMapWindow(display, driver->other_window);
    XSync(display, False);
    // XSetInputFocus on a window that is not viewable is a BadMatch error, so the wait has to come
    // first.
    if (!wait_viewable(display, driver->other_window, WAIT_MS))
        driver_fail("the other window was never shown");
    const int before = releases;
    XSetInputFocus(display, driver->other_window, RevertToParent, CurrentTime);
    XSync(display, False);
    WAIT_FOR(releases > before, "another window's activation did not release the mouse");
    wait_grab(driver, 0, "the pointer stayed grabbed after deactivation");
    // Fake keys go to the focused window, so the next step's Alt+Backspace needs the main window
    // active again.
    if (!activate_window(display, driver->main_window, WAIT_MS))
        driver_fail("the main window never came back");
}

/* Alt alone takes the keyboard into the menu bar; after it the next Alt+Backspace captures. */
static void release_by_menu(Driver* driver) {
    capture(driver, "Alt+Backspace before the menu");
    const int before = releases;
    key(driver, KEYCODE_ALT_L, True);
    key(driver, KEYCODE_ALT_L, False);
    WAIT_FOR(releases > before, "the menu bar did not release the mouse");
    wait_grab(driver, 0, "the pointer stayed grabbed in the menu bar");
    // Escape leaves the menu bar. The test has no signal for that, hence the fixed pause before
    // the next keys.
    key(driver, KEYCODE_ESCAPE, True);
    key(driver, KEYCODE_ESCAPE, False);
    sleep_ms(300);
    capture(driver, "Alt+Backspace after the menu captures again");
    const int again = releases;
    // The second press of the toggle: it ends the capture just made, so the next step starts with
    // a free pointer.
    alt_with(driver, KEYCODE_BACKSPACE);
    WAIT_FOR(releases > again, "Alt+Backspace did not release the mouse");
    wait_grab(driver, 0, "the pointer stayed grabbed after Alt+Backspace");
}

// Alt+Enter is sent twice, first to enter full screen and then to leave it with the mouse
// captured.
static void release_by_leaving_full_screen(Driver* driver) {
    alt_with(driver, KEYCODE_ENTER);
    sleep_ms(500);
    capture(driver, "Alt+Backspace in full screen");
    const long x = motion_x;
    move_by(driver, 3, 0);
    WAIT_FOR(motion_x == x + 3, "motion in full screen");
    const int before = releases;
    alt_with(driver, KEYCODE_ENTER);
    WAIT_FOR(releases > before, "leaving full screen did not release the mouse");
    wait_grab(driver, 0, "the pointer stayed grabbed after leaving full screen");
}

// The order of the steps matters: each one relies on the motion sums, held button, focus or
// capture state left by the one before. driver_finished is reached only on success, as a failed
// wait exits the process.
static void* drive(void* argument) {
    Driver* driver = argument;
    if (!wait_viewable(driver->display, driver->main_window, WAIT_MS) ||
        !activate_window(driver->display, driver->main_window, WAIT_MS))
        driver_fail("the main window never got the keyboard focus");
    /* Motion as sent: no acceleration of the test's relative moves. */
    XChangePointerControl(driver->display, True, True, 1, 1, 0);
    capture(driver, "Alt+Backspace captures");
    relative_motion(driver);
    buttons_and_wheel(driver);
    release_by_right_control(driver);
    release_by_deactivation(driver);
    release_by_menu(driver);
    release_by_leaving_full_screen(driver);
    driver_finished();
    return NULL;
}

// Runs the whole test twice by executing itself again. KROUI_TEST_RATIO is unset in the first pass
// and set in the second, which also stops a third.
int main(int argc, char** argv) {
    (void)argc;
    Driver driver;
    const char* ratio = getenv("KROUI_TEST_RATIO");
    printf("-- device pixel ratio %s\n", ratio ? ratio : "1");
    start_watchdog(150);
    memset(&driver, 0, sizeof driver);
    driver.display = open_player_display();
    if (driver.display == NULL)
        return 2;
    load_library();
    check_int(ui.AttachEventFunc(KROLIB_UI_EVENT_COMMAND, on_command), 0, "attach slot 0");
    check_int(ui.AttachEventFunc(KROLIB_UI_EVENT_MOUSE, on_mouse), 0, "attach slot 6");
    if (ui.Init() != KROLIB_OK) {
        fprintf(stderr, "KROUI_Init failed\n");
        return 2;
    }
    check_int(ui.SetConfig(KROLIB_UI_CONFIG_MENU, ARG(KROLIB_UI_MENU_MOUSE), ARG(1), NULL), 0,
              "offer the mouse item");
    check_int(ui.SetConfig(KROLIB_UI_CONFIG_WINDOW, ARG(KROLIB_UI_WINDOW_MOUSE), ARG(1), NULL), 0,
              "take the mouse");
    check_int(ui.SetConfig(KROLIB_UI_CONFIG_WINDOW, ARG(KROLIB_UI_WINDOW_GAMEVIEW_SIZE), ARG(320),
                           ARG(200)),
              0, "set the game view size");
    // Supplies the main window that the driver thread works on. The code below reads the totals
    // without the lock, so it counts on the driver being done.
    if (!run_driver(&driver.main_window, drive, &driver)) {
        fprintf(stderr, "cannot show the window or start the driver\n");
        return 2;
    }
    KROLIB_UI_MOUSE_STATE state;
    check_int(
        ui.GetConfig(KROLIB_UI_CONFIG_WINDOW, ARG(KROLIB_UI_WINDOW_MOUSE_STATE), &state, NULL), 0,
        "read the mouse state");
    // The state is polled only here, so dx should still hold the motion of the entire run.
    check_int(state.dx, motion_x, "the polled motion sums the reported motion");
    check_int(state.buttons, 0, "no button held at the end");
    check_int(state.captured, 0, "not captured at the end");
    check_int(ui.Term(), 0, "term");
    XCloseDisplay(driver.display);
    // The check counters do not survive execv, so a failure in the first pass is handed on through
    // the environment.
    const int failed = checks_failed != 0 || getenv("KROUI_TEST_EARLIER_FAILED") != NULL;
    /* Then the same at ratio 2, in a fresh process: the ratio is fixed when Qt starts. */
    if (ratio == NULL) {
        printf("%d passed, %d failed\n", checks_passed, checks_failed);
        // execv discards unflushed stdio buffers, and the first pass's tally with them.
        fflush(stdout);
        setenv("QT_SCALE_FACTOR", "2", 1);
        setenv("KROUI_TEST_RATIO", "2", 1);
        if (failed)
            setenv("KROUI_TEST_EARLIER_FAILED", "1", 1);
        execv("/proc/self/exe", argv);
        // Reached only if execv failed, since it does not return on success.
        return 1;
    }
    return finish() != 0 || failed;
}
