// SPDX-License-Identifier: MIT
/*
 * game_view_host.c - a C host on a real X server whose toolkit scales by a device pixel ratio
 * (Xft.dpi or QT_SCALE_FACTOR, set by run_ratios.sh): the game-view rectangle must be in the
 * device pixels of the X window the host draws into, windowed, in full screen and windowed
 * again after it (the window sized back to x1 at a fractional ratio), and the
 * demo's test picture placed at it must cover the whole game view and nothing else.
 *
 * KROUI_TEST_RATIO names the ratio the toolkit is expected to apply.
 */
#include "host_test.h"
#include "../x11_host.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <glib.h>
#include <math.h>
#include <time.h>

/* The demo's own drawing code. */
#include "../../../host/test_picture.c"

#define PICTURE_WIDTH 640
#define PICTURE_HEIGHT 400
#define WAIT_MS 10000

static int geometry_events;

static KROLIB_RESULT KROUI_CALL accept_command(KROLIB_UI_EVENT code, void* a1, void* a2, void* a3,
                                               void* a4) {
    (void)code, (void)a1, (void)a2, (void)a3, (void)a4;
    return KROLIB_OK;
}

static KROLIB_RESULT KROUI_CALL count_geometry(KROLIB_UI_EVENT code, void* a1, void* a2, void* a3,
                                               void* a4) {
    (void)a1, (void)a2, (void)a3, (void)a4;
    geometry_events += code == KROLIB_UI_EVENT_GEOMETRY;
    return KROLIB_OK;
}

static long long now_ms(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (long long)t.tv_sec * 1000 + t.tv_nsec / 1000000;
}

/* Pumps the library's events (GLib is the toolkit's dispatcher on xcb) until done() or WAIT_MS. */
static int pump_until(int (*done)(void* context), void* context) {
    const long long end = now_ms() + WAIT_MS;
    while (!done(context) && now_ms() < end)
        while (g_main_context_iteration(NULL, FALSE))
            if (done(context))
                return 1;
    return done(context);
}

typedef struct View {
    Display* display;
    Window window;
    unsigned width, height; /* the client area, from the X server */
} View;

static void read_client_size(View* view) {
    Window root;
    int x, y;
    unsigned border, depth;
    XSync(view->display, False);
    XGetGeometry(view->display, view->window, &root, &x, &y, &view->width, &view->height, &border,
                 &depth);
}

static int viewable(void* context) {
    View* view = context;
    XWindowAttributes attributes;
    XSync(view->display, False);
    return XGetWindowAttributes(view->display, view->window, &attributes) &&
           attributes.map_state == IsViewable;
}

static int covers_screen(void* context) {
    View* view = context;
    read_client_size(view);
    const int screen = DefaultScreen(view->display);
    return (int)view->width == DisplayWidth(view->display, screen) &&
           (int)view->height == DisplayHeight(view->display, screen);
}

static KROLIB_UI_RECT game_view_rect(void) {
    KROLIB_UI_RECT rect = {-1, -1, -1, -1};
    check_int(
        ui.GetConfig(KROLIB_UI_CONFIG_WINDOW, ARG(KROLIB_UI_WINDOW_GAMEVIEW_RECT), &rect, NULL),
        KROLIB_OK, "game-view rectangle");
    return rect;
}

static int scaled(int logical, double ratio) {
    return (int)lround(logical * ratio);
}

/* The integer letter-box rule, on the pixels the X server reports. */
static KROLIB_UI_RECT letter_boxed(int cw, int ch) {
    const int w0 = PICTURE_WIDTH * ch / PICTURE_HEIGHT;
    if (cw > w0) {
        const int m = (cw - w0) / 2;
        return (KROLIB_UI_RECT){m, 0, cw - m, ch};
    }
    if (cw < w0) {
        const int m = (ch - PICTURE_HEIGHT * cw / PICTURE_WIDTH) / 2;
        return (KROLIB_UI_RECT){0, m, cw, ch - m};
    }
    return (KROLIB_UI_RECT){0, 0, cw, ch};
}

static void check_rect(KROLIB_UI_RECT actual, KROLIB_UI_RECT expected, const char* mode) {
    check(actual.left == expected.left && actual.top == expected.top &&
              actual.right == expected.right && actual.bottom == expected.bottom,
          "%s: game view (%d, %d)-(%d, %d), expected (%d, %d)-(%d, %d)", mode, actual.left,
          actual.top, actual.right, actual.bottom, expected.left, expected.top, expected.right,
          expected.bottom);
}

/* Colours the test picture never draws with at its top and bottom rows: the window's own. */
static int is_picture_top(unsigned long pixel) {
    return pixel == 0xFFFFFF || pixel == 0xFFFF00 || pixel == 0x00FFFF || pixel == 0x00FF00 ||
           pixel == 0xFF00FF || pixel == 0xFF0000 || pixel == 0x0000FF || pixel == 0x202020;
}

/*
 * The demo's picture at the rectangle, read back from the main window: no black game-view
 * background left inside it, the game view's black beside it (the pillars of full screen; none
 * in a window, where the rectangle spans the width), and on the rows just above and below it
 * neither picture nor bare game view but the bars.
 */
static void check_picture(View* view, KROLIB_UI_RECT rect, const char* mode) {
    TestPicture* picture = test_picture_open((uintptr_t)view->window);
    check(picture != NULL, "%s: test picture not created", mode);
    if (picture == NULL)
        return;
    test_picture_place(picture, &rect);
    test_picture_draw(picture, 0);
    XSync(picture->display, False);
    pump_for(300);
    test_picture_draw(picture, 0);
    XSync(picture->display, False);
    XImage* image =
        XGetImage(view->display, view->window, 0, 0, view->width, view->height, AllPlanes, ZPixmap);
    check(image != NULL, "%s: main window not readable", mode);
    if (image == NULL) {
        test_picture_close(picture);
        return;
    }
    long uncovered = 0, pillars = 0, bars_bare = 0, bars_painted = 0;
    for (int y = rect.top > 0 ? rect.top - 1 : 0; y <= rect.bottom && y < (int)view->height; ++y)
        for (int x = 0; x < (int)view->width; ++x) {
            const unsigned long pixel = XGetPixel(image, x, y) & 0xFFFFFF;
            if (y == rect.top - 1 || y == rect.bottom) {
                bars_bare += pixel == 0;
                bars_painted += is_picture_top(pixel) || pixel == 0x000040;
            } else if (x >= rect.left && x < rect.right) {
                uncovered += pixel == 0;
            } else {
                pillars += pixel != 0;
            }
        }
    check_int(uncovered, 0, "%s: game-view pixels the picture left uncovered", mode);
    check_int(pillars, 0, "%s: pixels beside the picture that are not the game view's", mode);
    check_int(bars_bare, 0, "%s: bare game view on the rows next to the picture", mode);
    check_int(bars_painted, 0, "%s: picture pixels on the rows next to the game view", mode);
    XDestroyImage(image);
    test_picture_close(picture);
}

/* The context's width and height are the size waited for. */
static int has_client_size_of(void* context) {
    const View* wanted = context;
    View now = *wanted;
    read_client_size(&now);
    return now.width == wanted->width && now.height == wanted->height;
}

static int leaves_screen(void* context) {
    return !covers_screen(context);
}

/*
 * A window at x1: the picture's logical size, scaled, spans the X client's width, the bars
 * around it in between; the client height is the bars' and the picture's, nothing more. A
 * ratio of 0: a size the player chose, the picture stretched to whatever lies between the bars.
 */
static void check_windowed(View* view, double ratio, const char* mode) {
    read_client_size(view);
    const KROLIB_UI_RECT rect = game_view_rect();
    check_int(rect.left, 0, "%s: left", mode);
    check_int(rect.right, view->width, "%s: right edge against the X client width", mode);
    if (ratio > 0) {
        check_int(rect.right - rect.left, scaled(PICTURE_WIDTH, ratio), "%s: width", mode);
        check_int(rect.bottom - rect.top, scaled(PICTURE_HEIGHT, ratio), "%s: height", mode);
    }
    check(rect.top > 0 && rect.bottom < (int)view->height,
          "%s: (%d, %d)-(%d, %d) must lie between the bars of a %u x %u client", mode, rect.left,
          rect.top, rect.right, rect.bottom, view->width, view->height);
    check_picture(view, rect, mode);
}

/* Alt+Enter through XTest, as the player enters full screen. */
static void press_alt_enter(Display* display) {
    const KeyCode alt = XKeysymToKeycode(display, XK_Alt_L);
    const KeyCode enter = XKeysymToKeycode(display, XK_Return);
    XTestFakeKeyEvent(display, alt, True, 0);
    XTestFakeKeyEvent(display, enter, True, 0);
    XTestFakeKeyEvent(display, enter, False, 0);
    XTestFakeKeyEvent(display, alt, False, 0);
    XSync(display, False);
}

int main(void) {
    const char* ratio_text = getenv("KROUI_TEST_RATIO");
    const double ratio = ratio_text ? atof(ratio_text) : 0.0;
    if (ratio <= 0.0) {
        fprintf(stderr, "set KROUI_TEST_RATIO to the ratio the toolkit applies\n");
        return 2;
    }
    printf("ratio %.2f\n", ratio);
    load_library();
    check_int(ui.Init(), KROLIB_OK, "KROUI_Init");
    ui.AttachEventFunc(0, accept_command);
    ui.AttachEventFunc(3, count_geometry);

    View view = {XOpenDisplay(NULL), 0, 0, 0};
    check(view.display != NULL, "no X display");
    uintptr_t handle = 0;
    ui.GetConfig(KROLIB_UI_CONFIG_WINDOW, ARG(KROLIB_UI_WINDOW_HANDLE), &handle, NULL);
    view.window = (Window)handle;
    if (view.display == NULL || handle == 0) {
        ui.Term();
        return finish();
    }

    ui.SetConfig(KROLIB_UI_CONFIG_WINDOW, ARG(KROLIB_UI_WINDOW_GAMEVIEW_SIZE), ARG(PICTURE_WIDTH),
                 ARG(PICTURE_HEIGHT));
    ui.SetConfig(KROLIB_UI_CONFIG_WINDOW, ARG(KROLIB_UI_WINDOW_SHOW), NULL, NULL);
    check(pump_until(viewable, &view), "main window not shown");
    pump_for(300);

    /* Windowed at x1, full screen, and windowed at x1 again (Alt+Enter both ways). */
    check_windowed(&view, ratio, "windowed");

    int events_before = geometry_events;
    press_alt_enter(view.display);
    check(pump_until(covers_screen, &view), "full screen: client %u x %u never covered the screen",
          view.width, view.height);
    pump_for(300);
    read_client_size(&view);
    check(geometry_events > events_before, "full screen: no geometry event");
    check_rect(game_view_rect(), letter_boxed((int)view.width, (int)view.height), "full screen");
    check_picture(&view, game_view_rect(), "full screen");

    events_before = geometry_events;
    press_alt_enter(view.display);
    check(pump_until(leaves_screen, &view), "windowed again: client still covers the screen");
    pump_for(600);
    check(geometry_events > events_before, "windowed again: no geometry event");
    check_windowed(&view, ratio, "windowed again");

    /* The player sizes the frame: a device size the logical one does not round back to (at 1.25
     * and 1.5); the window manager sizes the client, the rectangle must follow the X server. */
    const unsigned wanted_width = view.width + 4, wanted_height = view.height + 4;
    events_before = geometry_events;
    XResizeWindow(view.display, view.window, wanted_width, wanted_height);
    check(pump_until(has_client_size_of,
                     &(View){view.display, view.window, wanted_width, wanted_height}),
          "dragged: client never became %u x %u", wanted_width, wanted_height);
    pump_for(600);
    check(geometry_events > events_before, "dragged: no geometry event");
    check_windowed(&view, 0, "dragged");

    XCloseDisplay(view.display);
    check_int(ui.Term(), KROLIB_OK, "KROUI_Term");
    return finish();
}
