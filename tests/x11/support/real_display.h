// SPDX-License-Identifier: MIT
// Waiting on a real X server: the window manager and the server answer in their own time.
#pragma once

#include <QStringList>
#include <QtGui/qwindowdefs.h>
#include <functional>
#include <vector>

namespace kroui::test {

// Runs the event loop until `done` holds or `ms` pass; returns `done` at the end.
bool WaitUntil(const std::function<bool()>& done, int ms = 3000);
// Runs the event loop for `ms`, for changes that nothing can be polled for.
void Settle(int ms = 200);
// Runs xdotool with `args` and fails the test if it fails.
void XDo(const QStringList& args);
// The 32-bit items of a window property as the server holds it now; empty when it is unset.
std::vector<unsigned long> WindowProperty(WId window, const char* name);
// The names of the atoms a property lists (_NET_WM_ALLOWED_ACTIONS, _NET_WM_STATE).
QStringList AtomNames(WId window, const char* name);

} // namespace kroui::test
