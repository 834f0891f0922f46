// SPDX-License-Identifier: MIT
/*
 * window_mode_host.c - a C host that puts the window into each display mode with
 * KROLIB_UI_WINDOW_MODE on a real X server with a window manager. Set while the window is shown,
 * each mode must give what the player's own command gives from the same place (client area on
 * the screen, its size, the game view, the marks), raise no command event and only geometry
 * events; set before the window is first shown, the window must come up in that mode. Values
 * without a mode are refused and change nothing.
 */
#include "host_test.h"
#include "x11_host.h"

#include <X11/Xatom.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#define PICTURE_WIDTH 640
#define PICTURE_HEIGHT 400
#define MODES 4

static Display* display;
static Window window;
static int commands, display_commands, geometry_events;

static KROLIB_RESULT KROUI_CALL on_command(KROLIB_UI_EVENT code, void* a1, void* a2, void* a3,
                                           void* a4) {
    (void)a2, (void)a3, (void)a4;
    if (code == KROLIB_UI_EVENT_COMMAND) {
        ++commands;
        const intptr_t sub = (intptr_t)a1;
        display_commands += sub == KROLIB_UI_MENU_FULLSCREEN || sub == KROLIB_UI_MENU_WINDOW;
    }
    return KROLIB_OK;
}

static KROLIB_RESULT KROUI_CALL on_geometry(KROLIB_UI_EVENT code, void* a1, void* a2, void* a3,
                                            void* a4) {
    (void)a1, (void)a2, (void)a3, (void)a4;
    geometry_events += code == KROLIB_UI_EVENT_GEOMETRY;
    return KROLIB_OK;
}

static void clear_counts(void) {
    commands = display_commands = geometry_events = 0;
}

/* What the player sees and the host reads of the window. */
typedef struct State {
    int x, y;               /* the client area's corner on the screen */
    unsigned width, height; /* the client area, from the X server */
    KROLIB_UI_RECT view;
    int32_t full_mark, size_mark, mode;
    int above; /* _NET_WM_STATE_ABOVE, which the window manager keeps */
} State;

static int32_t read_int(KROLIB_UI_CONFIG category, intptr_t item) {
    int32_t value = -99;
    ui.GetConfig(category, ARG(item), &value, NULL);
    return value;
}

static int kept_above(void) {
    Atom type = None;
    int format = 0, above = 0;
    unsigned long count = 0, after = 0;
    unsigned char* value = NULL;
    const Atom state = XInternAtom(display, "_NET_WM_STATE", False);
    const Atom wanted = XInternAtom(display, "_NET_WM_STATE_ABOVE", False);
    if (XGetWindowProperty(display, window, state, 0, 64, False, XA_ATOM, &type, &format, &count,
                           &after, &value) == Success &&
        value != NULL) {
        for (unsigned long i = 0; i < count; ++i)
            above |= ((Atom*)value)[i] == wanted;
        XFree(value);
    }
    return above;
}

static State read_state(void) {
    State s;
    memset(&s, 0, sizeof s);
    Window root, child;
    int x, y;
    unsigned border, depth;
    XSync(display, False);
    XGetGeometry(display, window, &root, &x, &y, &s.width, &s.height, &border, &depth);
    XTranslateCoordinates(display, window, root, 0, 0, &s.x, &s.y, &child);
    ui.GetConfig(KROLIB_UI_CONFIG_WINDOW, ARG(KROLIB_UI_WINDOW_GAMEVIEW_RECT), &s.view, NULL);
    s.full_mark = read_int(KROLIB_UI_CONFIG_MENU, KROLIB_UI_MENU_FULLSCREEN);
    s.size_mark = read_int(KROLIB_UI_CONFIG_MENU, KROLIB_UI_MENU_WINDOW);
    s.mode = read_int(KROLIB_UI_CONFIG_WINDOW, KROLIB_UI_WINDOW_MODE);
    s.above = kept_above();
    return s;
}

static int same_state(const State* a, const State* b) {
    return a->x == b->x && a->y == b->y && a->width == b->width && a->height == b->height &&
           memcmp(&a->view, &b->view, sizeof a->view) == 0 && a->full_mark == b->full_mark &&
           a->size_mark == b->size_mark && a->mode == b->mode && a->above == b->above;
}

static void describe(const State* s, char* text, size_t size) {
    snprintf(text, size,
             "client %ux%u at (%d, %d), view (%d, %d)-(%d, %d), marks %d/%d, mode %d, above %d",
             s->width, s->height, s->x, s->y, s->view.left, s->view.top, s->view.right,
             s->view.bottom, s->full_mark, s->size_mark, s->mode, s->above);
}

static void check_same(const State* got, const State* wanted, const char* what) {
    char a[200], b[200];
    describe(got, a, sizeof a);
    describe(wanted, b, sizeof b);
    check(same_state(got, wanted), "%s: %s, the player's command gives %s", what, a, b);
}

/* The window once the window manager is done with it: the same for half a second. */
static State settled(void) {
    State last = read_state();
    int quiet = 0;
    for (int waited = 0; waited < 6000 && quiet < 5; waited += 100) {
        pump_for(100);
        const State now = read_state();
        quiet = same_state(&now, &last) ? quiet + 1 : 0;
        last = now;
    }
    return last;
}

/* ---- the player ------------------------------------------------------------------------------ */

static void tap(KeySym key) {
    const KeyCode code = XKeysymToKeycode(display, key);
    XTestFakeKeyEvent(display, code, True, 0);
    XTestFakeKeyEvent(display, code, False, 0);
    XSync(display, False);
    pump_for(150);
}

/* Full screen and back to x1, as the player's Alt+Enter. */
static void tap_alt_enter(void) {
    XTestFakeKeyEvent(display, XKeysymToKeycode(display, XK_Alt_L), True, 0);
    XTestFakeKeyEvent(display, XKeysymToKeycode(display, XK_Return), True, 0);
    XTestFakeKeyEvent(display, XKeysymToKeycode(display, XK_Return), False, 0);
    XTestFakeKeyEvent(display, XKeysymToKeycode(display, XK_Alt_L), False, 0);
    XSync(display, False);
    pump_for(150);
}

/* 画面モード > フルスクリーン, or 画面モード > ウインドウ > 標準 / 拡大(1.25倍) / 拡大(1.6倍), by
 * keyboard. */
static void player_chooses(KROLIB_UI_WINDOW_MODE_TYPE mode) {
    tap(XK_Alt_L);
    tap(XK_Down);
    if (mode != KROLIB_UI_WINDOW_MODE_FULLSCREEN) {
        tap(XK_Down);
        tap(XK_Right);
        for (int i = 0; i < (int)mode; ++i)
            tap(XK_Down);
    }
    tap(XK_Return);
}

/* ---- the host -------------------------------------------------------------------------------- */

static KROLIB_RESULT set_mode(intptr_t mode) {
    return ui.SetConfig(KROLIB_UI_CONFIG_WINDOW, ARG(KROLIB_UI_WINDOW_MODE), ARG(mode), NULL);
}

static const char* const mode_names[MODES] = {"x1", "x1.25", "x1.6", "full screen"};

/* The host sets the mode: accepted, no command event, geometry events only when the window
 * changed; returns the settled window. */
static State host_sets(KROLIB_UI_WINDOW_MODE_TYPE mode, const State* before) {
    pump_for(300); /* the menu's own events (pause, resume) are over */
    clear_counts();
    check_int(set_mode(mode), KROLIB_OK, "set %s", mode_names[mode]);
    const int events_in_call = geometry_events;
    const State after = settled();
    check_int(commands, 0, "command events from setting %s", mode_names[mode]);
    if (before != NULL) {
        const int changed = after.x != before->x || after.y != before->y ||
                            after.width != before->width || after.height != before->height;
        if (changed)
            check(events_in_call > 0, "setting %s raised no geometry event before it returned",
                  mode_names[mode]);
        else
            check_int(geometry_events, 0, "geometry events from setting %s again",
                      mode_names[mode]);
    }
    return after;
}

/* The rule the player's command follows, checked on its own. */
static void check_rule(const State* s, KROLIB_UI_WINDOW_MODE_TYPE mode, unsigned bars,
                       const char* when) {
    const int screen = DefaultScreen(display);
    if (mode == KROLIB_UI_WINDOW_MODE_FULLSCREEN) {
        const int w = DisplayWidth(display, screen), h = DisplayHeight(display, screen);
        /* The integer letter-box rule: bars beside or above and below the picture. */
        const int w0 = PICTURE_WIDTH * h / PICTURE_HEIGHT, h0 = PICTURE_HEIGHT * w / PICTURE_WIDTH;
        KROLIB_UI_RECT boxed = {0, 0, w, h};
        if (w > w0)
            boxed = (KROLIB_UI_RECT){(w - w0) / 2, 0, w - (w - w0) / 2, h};
        else if (w < w0)
            boxed = (KROLIB_UI_RECT){0, (h - h0) / 2, w, h - (h - h0) / 2};
        check(s->x == 0 && s->y == 0 && (int)s->width == w && (int)s->height == h,
              "%s: full screen client %ux%u at (%d, %d), not the %dx%d screen", when, s->width,
              s->height, s->x, s->y, w, h);
        check(memcmp(&s->view, &boxed, sizeof boxed) == 0,
              "%s: full screen view (%d, %d)-(%d, %d), letter-boxed (%d, %d)-(%d, %d)", when,
              s->view.left, s->view.top, s->view.right, s->view.bottom, boxed.left, boxed.top,
              boxed.right, boxed.bottom);
        check_int(s->above, 1, "%s: kept above other windows", when);
        check_int(s->full_mark, 1, "%s: full-screen mark", when);
    } else {
        static const double ratios[] = {1.0, 1.25, 1.600000023841858};
        const int w = (int)(PICTURE_WIDTH * ratios[mode]), h = (int)(PICTURE_HEIGHT * ratios[mode]);
        check(s->view.right - s->view.left == w && s->view.bottom - s->view.top == h,
              "%s: view %dx%d, wanted %dx%d", when, s->view.right - s->view.left,
              s->view.bottom - s->view.top, w, h);
        check(s->width == (unsigned)w && s->height == (unsigned)h + bars,
              "%s: client %ux%u, wanted %dx%u", when, s->width, s->height, w, h + bars);
        check_int(s->full_mark, 0, "%s: full-screen mark", when);
        check_int(s->size_mark, mode, "%s: window-size mark", when);
        check_int(s->above, 0, "%s: kept above other windows", when);
    }
    check_int(s->mode, mode, "%s: mode read back", when);
}

static int start(void) {
    check_int(ui.Init(), KROLIB_OK, "init");
    ui.AttachEventFunc(0, on_command);
    ui.AttachEventFunc(3, on_geometry);
    check_int(ui.SetConfig(KROLIB_UI_CONFIG_WINDOW, ARG(KROLIB_UI_WINDOW_GAMEVIEW_SIZE),
                           ARG(PICTURE_WIDTH), ARG(PICTURE_HEIGHT)),
              KROLIB_OK, "game view size");
    uintptr_t handle = 0;
    ui.GetConfig(KROLIB_UI_CONFIG_WINDOW, ARG(KROLIB_UI_WINDOW_HANDLE), &handle, NULL);
    window = (Window)handle;
    return handle != 0;
}

static int show(void) {
    ui.SetConfig(KROLIB_UI_CONFIG_WINDOW, ARG(KROLIB_UI_WINDOW_SHOW), NULL, NULL);
    for (int waited = 0; waited < 10000; waited += 50) {
        XWindowAttributes attributes;
        if (XGetWindowAttributes(display, window, &attributes) &&
            attributes.map_state == IsViewable)
            return activate_window(display, window, 10000);
        pump_for(50);
    }
    return 0;
}

/* From the shown x1 window: the player's command and the host's item, each from the same place
 * and back, for every other mode; back again through the item as well. */
static void shown_modes(void) {
    State base = settled();
    const unsigned bars = base.height - PICTURE_HEIGHT;
    check_rule(&base, KROLIB_UI_WINDOW_MODE_X1, bars, "at first");
    static const KROLIB_UI_WINDOW_MODE_TYPE modes[] = {
        KROLIB_UI_WINDOW_MODE_X1_25, KROLIB_UI_WINDOW_MODE_X1_6, KROLIB_UI_WINDOW_MODE_FULLSCREEN};
    for (size_t i = 0; i < sizeof modes / sizeof modes[0]; ++i) {
        const KROLIB_UI_WINDOW_MODE_TYPE mode = modes[i];
        char when[64];
        clear_counts();
        player_chooses(mode);
        const State player = settled();
        check_int(display_commands, 1, "the player's %s command", mode_names[mode]);
        snprintf(when, sizeof when, "the player's %s", mode_names[mode]);
        check_rule(&player, mode, bars, when);

        State back = host_sets(KROLIB_UI_WINDOW_MODE_X1, &player);
        snprintf(when, sizeof when, "x1 set from %s", mode_names[mode]);
        check_same(&back, &base, when);
        base = back;

        const State host = host_sets(mode, &base);
        snprintf(when, sizeof when, "%s set", mode_names[mode]);
        check_same(&host, &player, when);
        host_sets(mode, &host); /* again: nothing changes, no event */

        clear_counts();
        if (mode == KROLIB_UI_WINDOW_MODE_FULLSCREEN) {
            /* Out of the host's full screen by the player: back where full screen was entered. */
            tap_alt_enter();
        } else {
            player_chooses(KROLIB_UI_WINDOW_MODE_X1);
        }
        back = settled();
        snprintf(when, sizeof when, "the player's x1 after the host's %s", mode_names[mode]);
        check_same(&back, &base, when);
        base = back;
    }

    /* Straight from full screen to a magnification: the player's command, then the item. */
    clear_counts();
    tap_alt_enter();
    settled();
    /* The bars come back over full screen with the pointer at the screen's top. */
    XTestFakeMotionEvent(display, -1, 400, 2, 0);
    XSync(display, False);
    pump_for(300);
    player_chooses(KROLIB_UI_WINDOW_MODE_X1_6);
    const State player = settled();
    check_int(display_commands, 2, "the player's full screen and x1.6 commands");
    check_rule(&player, KROLIB_UI_WINDOW_MODE_X1_6, bars, "the player's x1.6 from full screen");
    player_chooses(KROLIB_UI_WINDOW_MODE_X1);
    base = settled();
    const State full = host_sets(KROLIB_UI_WINDOW_MODE_FULLSCREEN, &base);
    check_rule(&full, KROLIB_UI_WINDOW_MODE_FULLSCREEN, bars, "full screen set again");
    const State magnified = host_sets(KROLIB_UI_WINDOW_MODE_X1_6, &full);
    check_same(&magnified, &player, "x1.6 set from full screen");

    /* Hidden and shown again after full screen came and went: the same X window, which the
     * host's own windows inside it need. */
    host_sets(KROLIB_UI_WINDOW_MODE_FULLSCREEN, &magnified);
    host_sets(KROLIB_UI_WINDOW_MODE_X1_6, NULL);
    ui.SetConfig(KROLIB_UI_CONFIG_WINDOW, ARG(KROLIB_UI_WINDOW_HIDE), NULL, NULL);
    pump_for(300);
    check(show(), "the window was not shown again");
    uintptr_t handle = 0;
    ui.GetConfig(KROLIB_UI_CONFIG_WINDOW, ARG(KROLIB_UI_WINDOW_HANDLE), &handle, NULL);
    XWindowAttributes attributes;
    XSync(display, False);
    check((Window)handle == window && XGetWindowAttributes(display, window, &attributes),
          "shown again, the window is no longer the X window the host holds");

    /* Values without a mode: refused, nothing changed, nothing raised. */
    const State shown_again = settled();
    static const intptr_t bad[] = {-1, MODES, 5, INT32_MAX, INT32_MIN};
    for (size_t i = 0; i < sizeof bad / sizeof bad[0]; ++i) {
        clear_counts();
        check_int(set_mode(bad[i]), KROLIB_FAILED, "set mode %ld", (long)bad[i]);
        const State after = settled();
        check_same(&after, &shown_again, "after a refused mode");
        check_int(commands + geometry_events, 0, "events from refused mode %ld", (long)bad[i]);
    }
    check_int(ui.GetConfig(KROLIB_UI_CONFIG_WINDOW, ARG(KROLIB_UI_WINDOW_MODE), NULL, NULL),
              KROLIB_FAILED, "mode into NULL");
}

/* Each mode set while the window is hidden, in a library of its own: shown, it is in that mode. */
static void modes_before_show(unsigned bars) {
    for (int mode = 0; mode < MODES; ++mode) {
        if (!start())
            return;
        clear_counts();
        check_int(set_mode(mode), KROLIB_OK, "set %s while hidden", mode_names[mode]);
        check_int(commands, 0, "command events from %s while hidden", mode_names[mode]);
        if (mode != KROLIB_UI_WINDOW_MODE_X1)
            check(geometry_events > 0, "%s while hidden raised no geometry event",
                  mode_names[mode]);
        char when[64];
        snprintf(when, sizeof when, "%s set before show", mode_names[mode]);
        check(show(), "%s: the window was not shown", when);
        const State shown = settled();
        check_rule(&shown, (KROLIB_UI_WINDOW_MODE_TYPE)mode, bars, when);
        check_int(commands, 0, "%s: command events", when);
        ui.Term();
    }
}

int main(void) {
    start_watchdog(200);
    display = open_player_display();
    if (display == NULL)
        return 2;
    load_library();
    if (!start() || !show()) {
        check(0, "no shown main window");
        ui.Term();
        return finish();
    }
    const unsigned bars = settled().height - PICTURE_HEIGHT;
    shown_modes();
    ui.Term();
    modes_before_show(bars);
    XCloseDisplay(display);
    return finish();
}
