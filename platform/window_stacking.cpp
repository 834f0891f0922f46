// SPDX-License-Identifier: MIT
#include "platform/window_stacking.h"

#include <QGuiApplication>
#include <QWidget>

#include <X11/Xlib.h>

namespace kroui::platform {
namespace {

// _NET_WM_STATE requests, by the published numbers.
constexpr long StateRemove = 0;
constexpr long StateAdd = 1;
constexpr long SourceApplication = 1;

Display* X11Display() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 != nullptr ? x11->display() : nullptr;
}

} // namespace

bool KeepsAboveByRequest() {
    return X11Display() != nullptr;
}

void KeepAbove(QWidget* window, bool above) {
    Display* display = X11Display();
    // A hidden window has nothing to ask yet: the toolkit writes its state as it maps it.
    if (display == nullptr || window == nullptr || !window->isVisible())
        return;
    XEvent message{};
    message.xclient.type = ClientMessage;
    message.xclient.window = static_cast<Window>(window->winId());
    message.xclient.message_type = XInternAtom(display, "_NET_WM_STATE", False);
    message.xclient.format = 32;
    message.xclient.data.l[0] = above ? StateAdd : StateRemove;
    message.xclient.data.l[1] =
        static_cast<long>(XInternAtom(display, "_NET_WM_STATE_ABOVE", False));
    message.xclient.data.l[3] = SourceApplication;
    XSendEvent(display, DefaultRootWindow(display), False,
               SubstructureRedirectMask | SubstructureNotifyMask, &message);
    XFlush(display);
}

} // namespace kroui::platform
