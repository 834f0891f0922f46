#include "test_picture.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <stdlib.h>

struct TestPicture {
    Display* display;
    Window window;
    GC gc;
    int width, height;
    int mapped;
};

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
    if (width <= 0 || height <= 0) {
        if (picture->mapped)
            XUnmapWindow(picture->display, picture->window);
        picture->mapped = 0;
    } else {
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

static unsigned long rgb(unsigned r, unsigned g, unsigned b) {
    return ((unsigned long)(r & 0xFF) << 16) | ((g & 0xFF) << 8) | (b & 0xFF);
}

/* Scrolling colour bars and a bouncing square: motion is visible at a glance. */
void test_picture_draw(TestPicture* picture, unsigned frame) {
    if (!picture->mapped)
        return;
    static const unsigned long bars[] = {0xFFFFFF, 0xFFFF00, 0x00FFFF, 0x00FF00,
                                         0xFF00FF, 0xFF0000, 0x0000FF, 0x202020};
    const int count = (int)(sizeof bars / sizeof bars[0]);
    const int bar = picture->width / count + 1;
    const int shift = (int)(frame * 2u % (unsigned)(bar * count));
    /* One full cycle left of the shift as well, so that every frame covers the whole width. */
    for (int i = -count; i < count; ++i) {
        XSetForeground(picture->display, picture->gc, bars[(i + count) % count]);
        XFillRectangle(picture->display, picture->window, picture->gc, i * bar + shift, 0,
                       (unsigned)bar, (unsigned)(picture->height * 2 / 3));
    }
    XSetForeground(picture->display, picture->gc, rgb(0, 0, 0x40));
    XFillRectangle(picture->display, picture->window, picture->gc, 0, picture->height * 2 / 3,
                   (unsigned)picture->width, (unsigned)(picture->height - picture->height * 2 / 3));
    const int side = picture->height / 8 + 1;
    const int span_x = picture->width - side > 1 ? picture->width - side : 1;
    const int span_y = picture->height - side > 1 ? picture->height - side : 1;
    int x = (int)(frame * 5u % (unsigned)(2 * span_x)),
        y = (int)(frame * 3u % (unsigned)(2 * span_y));
    if (x > span_x)
        x = 2 * span_x - x;
    if (y > span_y)
        y = 2 * span_y - y;
    XSetForeground(picture->display, picture->gc, rgb(frame * 4u, 0xFF - frame * 4u, 0x80));
    XFillRectangle(picture->display, picture->window, picture->gc, x, y, (unsigned)side,
                   (unsigned)side);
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
