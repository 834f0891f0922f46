// SPDX-License-Identifier: MIT
#include "x11/support/real_display.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <gtest/gtest.h>

namespace kroui::test {

// Lets GUI tests act on a live X server and observe it. Waiting pumps Qt events in slices of up to
// 20 ms, input goes through an external process, and property reads use a short-lived Xlib
// connection. The condition here is tested before the first slice and once more after the last, so
// it can run many times.
bool WaitUntil(const std::function<bool()>& done, int ms) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < ms)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

void Settle(int ms) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
}

void XDo(const QStringList& args) {
    // A failed assertion leaves only this function; the calling test goes on.
    ASSERT_EQ(QProcess::execute(QStringLiteral("xdotool"), args), 0)
        << args.join(' ').toStdString();
}

} // namespace kroui::test

// Xlib last: its macros (None, Bool, Status) would break the headers above.
#include <X11/Xlib.h>

namespace kroui::test {
namespace {

// A connection of the test's own, so nothing of the toolkit's is disturbed.
struct Connection {
    Display* display = XOpenDisplay(nullptr);
    ~Connection() {
        if (display != nullptr)
            XCloseDisplay(display);
    }
};

// Reads at most 256 items and ignores the rest. An unset property comes back with format 0, so the
// list stays empty.
std::vector<unsigned long> Read(Display* display, WId window, const char* name) {
    std::vector<unsigned long> values;
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, left = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, static_cast<Window>(window), XInternAtom(display, name, False),
                           0, 256, False, AnyPropertyType, &type, &format, &count, &left,
                           &data) == Success &&
        data != nullptr && format == 32) {
        // Xlib hands 32-bit items over as longs.
        const auto* items = reinterpret_cast<const unsigned long*>(data);
        values.assign(items, items + count);
    }
    // Freed outside the branch above, because a property of another format returns a buffer too.
    if (data != nullptr)
        XFree(data);
    return values;
}

} // namespace

std::vector<unsigned long> WindowProperty(WId window, const char* name) {
    const Connection x;
    return x.display != nullptr ? Read(x.display, window, name) : std::vector<unsigned long>{};
}

QStringList AtomNames(WId window, const char* name) {
    const Connection x;
    QStringList names;
    if (x.display == nullptr)
        return names;
    // Takes each item for an atom, so the property must be an atom list; other numbers can raise a
    // BadAtom error.
    for (unsigned long atom : Read(x.display, window, name)) {
        char* text = XGetAtomName(x.display, static_cast<Atom>(atom));
        if (text != nullptr) {
            names << QString::fromLatin1(text);
            XFree(text);
        }
    }
    return names;
}

} // namespace kroui::test
