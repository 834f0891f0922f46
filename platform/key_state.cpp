// SPDX-License-Identifier: MIT
#include "platform/key_state.h"

#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>

namespace kroui::platform {
namespace {

// X keycode of right Ctrl: evdev KEY_RIGHTCTRL (97) + 8.
constexpr unsigned RightControlKeycode = 105;

bool lastSeenDown = false;

} // namespace

void NoteKeyEvent(const QKeyEvent& event) {
    if (event.nativeScanCode() != RightControlKeycode)
        return;
    if (event.type() == QEvent::KeyPress)
        lastSeenDown = true;
    else if (event.type() == QEvent::KeyRelease)
        lastSeenDown = false;
}

void ForgetKeys() {
    lastSeenDown = false;
}

} // namespace kroui::platform

// Xlib defines KeyPress and friends as macros, so it comes after every use of QEvent's names.
#include <X11/XKBlib.h>
#include <X11/Xlib.h>

namespace kroui::platform {

bool RightControlDown() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (x11 != nullptr && x11->display() != nullptr) {
        char keys[32] = {};
        XQueryKeymap(x11->display(), keys);
        return (keys[RightControlKeycode / 8] >> (RightControlKeycode % 8)) & 1;
    }
    return lastSeenDown;
}

void DetectableAutoRepeat(bool on) {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (x11 == nullptr || x11->display() == nullptr)
        return;
    Bool supported = False;
    XkbSetDetectableAutoRepeat(x11->display(), on ? True : False, &supported);
}

} // namespace kroui::platform
