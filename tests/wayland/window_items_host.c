// SPDX-License-Identifier: MIT
/*
 * window_items_host.c - a C host under a Wayland compositor (run_weston.sh starts weston
 * headless). KROUI_TEST_SESSION says what the library must have chosen:
 *   "xwayland": an X server answers (weston --xwayland): the handle is an X window the host
 *     draws into, checked by reading the demo's picture back; the Wayland items are refused.
 *   "wayland": no X server: the handle is refused, the wl_display and the shown window's
 *     wl_surface are given, and the demo's subsurface picture is made on them without a
 *     protocol error; the compositor's screenshot (taken with weston-screenshooter in the
 *     folder KROUI_TEST_SHOT) is checked for the picture on the game view.
 * KROUI_TEST_RATIO (default 1) is the device pixel ratio the toolkit is expected to apply.
 */
#define _GNU_SOURCE /* memfd_create, in the demo's Wayland picture */
#include "host_test.h"

#include <X11/Xlib.h>
#include <glib.h>
#include <sys/wait.h>
#include <time.h>

/* The demo's own drawing code, for either kind of window. */
#include "../../host/test_picture.c"
#include "../../host/wayland_picture.c"

static void pump_for(int ms) {
    const gint64 end = g_get_monotonic_time() + ms * 1000;
    while (g_get_monotonic_time() < end)
        if (!g_main_context_iteration(NULL, FALSE))
            g_usleep(2000);
}

static KROLIB_UI_RECT game_view_rect(void) {
    KROLIB_UI_RECT rect = {0, 0, 0, 0};
    check_int(
        ui.GetConfig(KROLIB_UI_CONFIG_WINDOW, ARG(KROLIB_UI_WINDOW_GAMEVIEW_RECT), &rect, NULL),
        KROLIB_OK, "game-view rectangle");
    /* The picture at the standard size, in device pixels at the ratio the toolkit scales by. */
    const char* ratio_text = getenv("KROUI_TEST_RATIO");
    const double ratio = ratio_text ? atof(ratio_text) : 1.0;
    const int width = (int)(640 * ratio + 0.5), height = (int)(400 * ratio + 0.5);
    check(rect.right - rect.left == width && rect.bottom - rect.top == height,
          "game view (%d, %d)-(%d, %d) is not %d x %d", rect.left, rect.top, rect.right,
          rect.bottom, width, height);
    return rect;
}

static uintptr_t window_item(KROLIB_UI_WINDOW_ITEM item, KROLIB_RESULT* result) {
    uintptr_t value = 0;
    *result = ui.GetConfig(KROLIB_UI_CONFIG_WINDOW, ARG(item), &value, NULL);
    return value;
}

/* Pixels of the picture's dark blue bottom third that the main window shows. */
static void check_x_picture(uintptr_t handle, KROLIB_UI_RECT rect) {
    TestPicture* picture = test_picture_open(handle);
    check(picture != NULL, "the handle is no X window a host can draw into");
    if (picture == NULL)
        return;
    test_picture_place(picture, &rect);
    test_picture_draw(picture, 0);
    pump_for(300);
    test_picture_draw(picture, 0);
    XSync(picture->display, False);
    XImage* image = XGetImage(picture->display, (Window)handle, rect.left, rect.top,
                              (unsigned)(rect.right - rect.left),
                              (unsigned)(rect.bottom - rect.top), AllPlanes, ZPixmap);
    check(image != NULL, "main window not readable");
    if (image != NULL) {
        long blue = 0;
        for (int y = 0; y < image->height; ++y)
            for (int x = 0; x < image->width; ++x)
                blue += (XGetPixel(image, x, y) & 0xFFFFFF) == 0x000040;
        check_int(blue, 640L * (400 - 400 * 2 / 3), "picture pixels in the game view");
        XDestroyImage(image);
    }
    test_picture_close(picture);
}

/* Runs a shell command and reads its one line of output. */
static int command_line(const char* command, char* line, size_t size) {
    FILE* out = popen(command, "r");
    line[0] = '\0';
    const int read = out && fgets(line, (int)size, out) != NULL;
    return (out ? pclose(out) : -1) == 0 && read;
}

/* Pixels of `shot` in the region that are not the game view's black. */
static long not_black(const char* shot, int width, int height, int x, int y) {
    char command[1024], line[64];
    snprintf(command, sizeof command,
             "convert '%s' -crop %dx%d+%d+%d +repage -fill white +opaque black -format "
             "'%%[fx:round(mean*w*h)]' info:",
             shot, width, height, x, y);
    return command_line(command, line, sizeof line) ? atol(line) : -1;
}

/*
 * The compositor's own screenshot of the output, taken while the picture shows: the picture's
 * dark blue third is there whole, at the game view's width, and the game view's black shows
 * neither right of it nor below it (the status bar is there) nor above its top (the drive bar).
 */
static void check_wayland_screenshot(KROLIB_UI_RECT rect) {
    const char* folder = getenv("KROUI_TEST_SHOT");
    if (folder == NULL)
        return;
    char command[1024], line[256], shot[512];
    snprintf(command, sizeof command,
             "cd '%s' && rm -f wayland-screenshot-*.png && weston-screenshooter >/dev/null && "
             "ls \"$PWD\"/wayland-screenshot-*.png",
             folder);
    check(command_line(command, line, sizeof line), "no screenshot from the compositor");
    line[strcspn(line, "\n")] = '\0';
    snprintf(shot, sizeof shot, "%s", line);
    /* The blue turned white on black: its count, and its box from trimming the black. */
    snprintf(command, sizeof command,
             "convert '%s' -fill black +opaque '#000040' -fill white -opaque '#000040' -format "
             "'%%[fx:round(mean*w*h)] %%@' info:",
             shot);
    long blue = -1;
    int width = 0, height = 0, x = 0, y = 0;
    if (command_line(command, line, sizeof line))
        sscanf(line, "%ld %dx%d+%d+%d", &blue, &width, &height, &x, &y);
    const int view_width = rect.right - rect.left, view_height = rect.bottom - rect.top;
    check_int(blue, (long)view_width * (view_height - view_height * 2 / 3),
              "picture pixels on the screen");
    check_int(width, view_width, "width of the picture on the screen");
    const int top = y + height - view_height;
    check_int(not_black(shot, 1, view_height, x + width, top), view_height,
              "pixels right of the picture that are not the game view's black");
    check_int(not_black(shot, view_width, 1, x, y + height), view_width,
              "pixels below the picture that are not the game view's black");
    check_int(not_black(shot, view_width, 1, x, top - 1), view_width,
              "pixels above the picture that are not the game view's black");
}

int main(void) {
    const char* session = getenv("KROUI_TEST_SESSION");
    const int wayland = session != NULL && strcmp(session, "wayland") == 0;
    if (session == NULL || (!wayland && strcmp(session, "xwayland") != 0)) {
        fprintf(stderr, "set KROUI_TEST_SESSION to xwayland or wayland\n");
        return 2;
    }
    load_library();
    if (ui.Init() != KROLIB_OK) {
        check(0, "KROUI_Init failed");
        return finish();
    }
    KROLIB_RESULT handle_result, display_result, surface_result;
    ui.SetConfig(KROLIB_UI_CONFIG_WINDOW, ARG(KROLIB_UI_WINDOW_GAMEVIEW_SIZE), ARG(640), ARG(400));
    check_int(window_item(KROLIB_UI_WINDOW_WL_SURFACE, &surface_result) != 0 ||
                  surface_result != KROLIB_OK,
              1, "a hidden window has no surface");
    ui.SetConfig(KROLIB_UI_CONFIG_WINDOW, ARG(KROLIB_UI_WINDOW_SHOW), NULL, NULL);
    pump_for(500);

    const uintptr_t handle = window_item(KROLIB_UI_WINDOW_HANDLE, &handle_result);
    const uintptr_t display = window_item(KROLIB_UI_WINDOW_WL_DISPLAY, &display_result);
    const uintptr_t surface = window_item(KROLIB_UI_WINDOW_WL_SURFACE, &surface_result);
    const KROLIB_UI_RECT rect = game_view_rect();
    if (!wayland) {
        check_int(handle_result, KROLIB_OK, "window handle on XWayland");
        check_int(display_result, KROLIB_FAILED, "wl_display item on X");
        check_int(surface_result, KROLIB_FAILED, "wl_surface item on X");
        if (handle_result == KROLIB_OK)
            check_x_picture(handle, rect);
    } else {
        check_int(handle_result, KROLIB_FAILED, "X window handle natively on Wayland");
        check_int(display_result, KROLIB_OK, "wl_display item");
        check_int(surface_result, KROLIB_OK, "wl_surface item");
        WaylandPicture* picture = wayland_picture_open(display, surface);
        check(picture != NULL, "no subsurface picture on the library's display and surface");
        if (picture != NULL) {
            wayland_picture_place(picture, &rect);
            for (int frame = 0; frame < 3; ++frame) {
                wayland_picture_draw(picture, 0);
                pump_for(200);
            }
            check_int(wayland_picture_error(picture), 0, "Wayland protocol error");
            check_wayland_screenshot(rect);
            wayland_picture_close(picture);
        }
        /* Hiding destroys the surface; the item says so instead of handing out a stale one. */
        ui.SetConfig(KROLIB_UI_CONFIG_WINDOW, ARG(KROLIB_UI_WINDOW_HIDE), NULL, NULL);
        window_item(KROLIB_UI_WINDOW_WL_SURFACE, &surface_result);
        check_int(surface_result, KROLIB_FAILED, "wl_surface item of the hidden window");
    }
    check_int(ui.Term(), KROLIB_OK, "KROUI_Term");
    return finish();
}
