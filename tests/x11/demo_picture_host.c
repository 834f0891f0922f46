// SPDX-License-Identifier: MIT
/*
 * demo_picture_host.c - the demo host's moving test picture under a real X server: every frame
 * paints the whole game view, so nothing of an earlier frame or of the bare window shows.
 */
#include "host_test.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

/* The demo's own drawing code. */
#include "../../host/test_picture.c"

#define VIEW_WIDTH 640
#define VIEW_HEIGHT 400

/* An undecorated window of its own stands in for the main window the demo draws into. */
static Window open_parent(Display* display) {
    XSetWindowAttributes attributes;
    attributes.override_redirect = True;
    attributes.event_mask = ExposureMask;
    const int screen = DefaultScreen(display);
    Window parent = XCreateWindow(display, RootWindow(display, screen), 0, 0, VIEW_WIDTH + 40,
                                  VIEW_HEIGHT + 40, 0, CopyFromParent, InputOutput, CopyFromParent,
                                  CWOverrideRedirect | CWEventMask, &attributes);
    XMapRaised(display, parent);
    XEvent event;
    XWindowEvent(display, parent, ExposureMask, &event);
    return parent;
}

/* Pixels still in the child's black background: parts the frame did not paint. */
static long unpainted_pixels(TestPicture* picture) {
    XSync(picture->display, False);
    XImage* image = XGetImage(picture->display, picture->window, 0, 0, VIEW_WIDTH, VIEW_HEIGHT,
                              AllPlanes, ZPixmap);
    if (image == NULL)
        return -1;
    long count = 0;
    for (int y = 0; y < VIEW_HEIGHT; ++y)
        for (int x = 0; x < VIEW_WIDTH; ++x)
            count += XGetPixel(image, x, y) == 0;
    XDestroyImage(image);
    return count;
}

int main(void) {
    Display* display = XOpenDisplay(NULL);
    check(display != NULL, "no X display");
    if (display == NULL)
        return finish();
    Window parent = open_parent(display);
    XSync(display, False);

    /* Frames with the colour bars scrolled to the start, a quarter, a half and most of a cycle. */
    static const unsigned frames[] = {0, 81, 162, 300};
    for (size_t i = 0; i < sizeof frames / sizeof frames[0]; ++i) {
        TestPicture* picture = test_picture_open((uintptr_t)parent);
        check(picture != NULL, "test picture not created");
        if (picture == NULL)
            break;
        const KROLIB_UI_RECT view = {20, 20, 20 + VIEW_WIDTH, 20 + VIEW_HEIGHT};
        test_picture_place(picture, &view);
        test_picture_draw(picture, frames[i]);
        check_int(unpainted_pixels(picture), 0, "unpainted pixels in frame %u", frames[i]);
        test_picture_close(picture);
    }
    XDestroyWindow(display, parent);
    XCloseDisplay(display);
    return finish();
}
