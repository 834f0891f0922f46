// SPDX-License-Identifier: MIT
#include "picture_dock.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/shape.h>
#include <algorithm>
#include <glib-unix.h>
#include <glib.h>

namespace msx {

Placement fit_picture(int view_width, int view_height) {
    Placement placement;
    for (int scale = largest_scale; scale > 1; --scale)
        if (picture_width * scale <= view_width && picture_height * scale <= view_height) {
            placement.scale = scale;
            break;
        }
    placement.width = picture_width * placement.scale;
    placement.height = picture_height * placement.scale;
    placement.x = std::max(0, (view_width - placement.width) / 2);
    placement.y = std::max(0, (view_height - placement.height) / 2);
    return placement;
}

namespace {
// Windows come and go under us (openMSX makes a new one on every scale change): a request about
// one that has just gone is no fault.
int ignore_errors(Display*, XErrorEvent*) {
    return 0;
}
} // namespace

PictureDock::~PictureDock() {
    release();
    if (watch_ != 0)
        g_source_remove(watch_);
    if (display_ != nullptr)
        XCloseDisplay(display_);
}

bool PictureDock::open(std::string& error) {
    display_ = XOpenDisplay(nullptr);
    if (display_ == nullptr) {
        error = "no X display: kroui-msx needs X or XWayland";
        return false;
    }
    XSetErrorHandler(ignore_errors);
    root_ = DefaultRootWindow(display_);
    pid_atom_ = XInternAtom(display_, "_NET_WM_PID", False);
    XSelectInput(display_, root_, SubstructureNotifyMask);
    XFlush(display_);
    watch_ = g_unix_fd_add(ConnectionNumber(display_), G_IO_IN, GUnixFDSourceFunc(on_events), this);
    return true;
}

int PictureDock::on_events(int, unsigned, void* self) {
    static_cast<PictureDock*>(self)->pump();
    return G_SOURCE_CONTINUE;
}

void PictureDock::pump() {
    while (XPending(display_) > 0) {
        XEvent event;
        XNextEvent(display_, &event);
        handle(event);
    }
    XFlush(display_);
}

pid_t PictureDock::owner_of(unsigned long window) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* value = nullptr;
    pid_t owner = -1;
    if (XGetWindowProperty(display_, window, pid_atom_, 0, 1, False, XA_CARDINAL, &type, &format,
                           &count, &after, &value) == Success &&
        value != nullptr) {
        if (format == 32 && count == 1)
            owner = pid_t(*reinterpret_cast<unsigned long*>(value));
        XFree(value);
    }
    return owner;
}

void PictureDock::consider(unsigned long window) {
    if (window == window_ || pid_ <= 0)
        return;
    if (owner_of(window) == pid_)
        take(window);
}

void PictureDock::take(unsigned long window) {
    window_ = window;
    withdrawing_ = false;
    XSelectInput(display_, window, StructureNotifyMask | PropertyChangeMask);
    // No input shape: the pointer is never inside it, so X gives the keys (which go to the
    // window under the pointer within the focus window), clicks and dropped files to the kroui
    // window around it, and openMSX never reads the player's keyboard or mouse itself.
    XShapeCombineRectangles(display_, window, ShapeInput, 0, 0, nullptr, 0, ShapeSet, Unsorted);
    put_in_place();
}

void PictureDock::put_in_place() {
    if (window_ == 0 || parent_ == 0)
        return;
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display_, window_, &root, &parent, &children, &count))
        return;
    if (children != nullptr)
        XFree(children);
    if (parent == parent_) {
        XMoveWindow(display_, window_, x_, y_);
    } else if (parent == root_) {
        // Mapped by us in any case: its own request to map it may have gone to the window
        // manager, which lets go of a window that is no longer the root's.
        XReparentWindow(display_, window_, parent_, x_, y_);
        XMapWindow(display_, window_);
        withdrawing_ = false;
        XSync(display_, False);
        if (docked)
            docked(window_);
    } else if (!withdrawing_) {
        // The window manager framed it first: it lets go of a withdrawn window, which then comes
        // back to the root, where the branch above takes it.
        withdrawing_ = true;
        XWithdrawWindow(display_, window_, DefaultScreen(display_));
    }
    XFlush(display_);
}

void PictureDock::handle(const XEvent& event) {
    switch (event.type) {
    case CreateNotify:
        if (event.xcreatewindow.parent == root_ && !event.xcreatewindow.override_redirect) {
            // Told of its properties from now on: the process id may come a moment later.
            XSelectInput(display_, event.xcreatewindow.window, PropertyChangeMask);
            consider(event.xcreatewindow.window);
        }
        break;
    case PropertyNotify:
        if (event.xproperty.atom == pid_atom_)
            consider(event.xproperty.window);
        break;
    case ReparentNotify:
        if (event.xreparent.window == window_ && event.xreparent.parent != parent_)
            put_in_place();
        break;
    case ConfigureNotify:
        if (event.xconfigure.window == window_ && event.xconfigure.event == window_ &&
            (event.xconfigure.x != x_ || event.xconfigure.y != y_))
            put_in_place();
        break;
    case MapNotify:
        if (event.xmap.window == window_)
            put_in_place();
        break;
    case DestroyNotify:
        if (event.xdestroywindow.window == window_)
            window_ = 0;
        break;
    default:
        break;
    }
}

void PictureDock::place(unsigned long parent, int x, int y) {
    if (display_ == nullptr)
        return;
    parent_ = parent;
    x_ = x;
    y_ = y;
    pump();
    put_in_place();
}

void PictureDock::release() {
    if (display_ == nullptr || window_ == 0)
        return;
    XUnmapWindow(display_, window_);
    XReparentWindow(display_, window_, root_, 0, 0);
    XSync(display_, False);
    window_ = 0;
    parent_ = 0;
}

} // namespace msx
