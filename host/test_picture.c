// SPDX-License-Identifier: MIT
#include "test_picture.h"

#include "picture_pattern.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <stdlib.h>

// Shows a moving pattern in an X child window of a window owned by other code. Opening creates the
// child at 1x1 and unmapped; placing moves, sizes and maps it and records the size that drawing
// then hands to picture_pattern with fill_window as the callback. Drawing does nothing until a
// non-empty rectangle has been placed.
struct TestPicture {
    Display* display;
    Window window;
    GC gc;
    int width, height;
    int mapped;
};

// A file-level flag because an Xlib error handler receives no user pointer. It is cleared before
// the window is created and read after the XSync.
static int x_error_seen;

/* Xlib's default handler would end the host over a stale or synthetic window id. */
static int note_x_error(Display* display, XErrorEvent* error) {
    (void)display, (void)error;
    x_error_seen = 1;
    return 0;
}

TestPicture* test_picture_open(uintptr_t parent_window) {
    Display* display = XOpenDisplay(NULL);
    if (display == NULL || parent_window == 0)
        return display ? (XCloseDisplay(display), NULL) : NULL;
    XSetErrorHandler(note_x_error);
    x_error_seen = 0;
    const int screen = DefaultScreen(display);
    Window window = XCreateSimpleWindow(display, (Window)parent_window, 0, 0, 1, 1, 0,
                                        BlackPixel(display, screen), BlackPixel(display, screen));
    // XCreateSimpleWindow returns an id without waiting for the server, so a bad parent shows up
    // only as a later error event. The sync forces that error through note_x_error before the flag
    // is tested.
    XSync(display, False);
    if (x_error_seen) {
        XCloseDisplay(display);
        return NULL;
    }
    TestPicture* picture = calloc(1, sizeof *picture);
    if (picture == NULL) {
        XDestroyWindow(display, window);
        XCloseDisplay(display);
        return NULL;
    }
    picture->display = display;
    picture->window = window;
    picture->gc = XCreateGC(display, window, 0, NULL);
    picture->width = picture->height = 1;
    return picture;
}

void test_picture_place(TestPicture* picture, const KROLIB_UI_RECT* rect) {
    const int width = rect->right - rect->left, height = rect->bottom - rect->top;
    // Left 10 and right 330 give a width of 320. An empty or inverted rectangle leaves the stored
    // size alone, since the mapped flag already stops drawing.
    if (width <= 0 || height <= 0) {
        if (picture->mapped)
            XUnmapWindow(picture->display, picture->window);
        picture->mapped = 0;
    } else {
        // Sized before it is mapped, so the window first appears in its final place.
        XMoveResizeWindow(picture->display, picture->window, rect->left, rect->top, (unsigned)width,
                          (unsigned)height);
        picture->width = width;
        picture->height = height;
        if (!picture->mapped)
            XMapRaised(picture->display, picture->window);
        picture->mapped = 1;
    }
    XFlush(picture->display);
}

static void fill_window(void* target, unsigned long rgb, int x, int y, int width, int height) {
    TestPicture* picture = target;
    // The colour is used directly as the pixel value, with no colormap lookup.
    XSetForeground(picture->display, picture->gc, rgb);
    XFillRectangle(picture->display, picture->window, picture->gc, x, y, (unsigned)width,
                   (unsigned)height);
}

void test_picture_draw(TestPicture* picture, unsigned frame) {
    if (!picture->mapped)
        return;
    picture_pattern(picture->width, picture->height, frame, fill_window, picture);
    XFlush(picture->display);
}

void test_picture_close(TestPicture* picture) {
    if (picture == NULL)
        return;
    XFreeGC(picture->display, picture->gc);
    XDestroyWindow(picture->display, picture->window);
    XSync(picture->display, False);
    XCloseDisplay(picture->display);
    free(picture);
}
