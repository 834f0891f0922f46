// SPDX-License-Identifier: MIT
#include "platform/window_frame.h"

#include <QEvent>
#include <QGuiApplication>
#include <QObject>
#include <QWidget>

#include <X11/Xlib.h>

namespace kroui::platform {
namespace {

// _MOTIF_WM_HINTS, by the published numbers: flags, functions, decorations, input mode, status.
constexpr unsigned long HintFunctions = 1ul << 0;
constexpr unsigned long HintDecorations = 1ul << 1;
constexpr unsigned long FunctionMove = 1ul << 2;
constexpr unsigned long FunctionClose = 1ul << 5;
constexpr unsigned long DecorationBorder = 1ul << 1;
constexpr unsigned long DecorationTitle = 1ul << 3;

void AskForFrame(QWidget* window) {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (x11 == nullptr || x11->display() == nullptr)
        return;
    Display* display = x11->display();
    const Atom hints = XInternAtom(display, "_MOTIF_WM_HINTS", False);
    // Xlib takes 32-bit items as longs.
    const unsigned long values[5] = {HintFunctions | HintDecorations, FunctionMove | FunctionClose,
                                     DecorationBorder | DecorationTitle, 0, 0};
    XChangeProperty(display, static_cast<Window>(window->winId()), hints, hints, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(values), 5);
    XFlush(display);
}

// The toolkit writes its own hints whenever it creates the native window; ours follow them,
// before the window is mapped.
class FrameKeeper : public QObject {
public:
    explicit FrameKeeper(QWidget* window) : QObject(window) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && watched == parent())
            AskForFrame(static_cast<QWidget*>(watched));
        return false;
    }
};

} // namespace

void KeepFixedDialogFrame(QWidget* window) {
    if (window == nullptr)
        return;
    window->installEventFilter(new FrameKeeper(window));
}

} // namespace kroui::platform
