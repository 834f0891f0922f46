// SPDX-License-Identifier: MIT
// The mouse held for the host on X11: the pointer grabbed for one window, confined to it and
// hidden, kept near a point by warping it back, and its motion read from the server's events in
// device pixels.
#pragma once

#include <QAbstractNativeEventFilter>
#include <QPoint>
#include <cstdint>
#include <functional>

namespace kroui::platform {

struct PointerReport {
    enum class Kind { Motion, Button, Wheel } kind;
    int a; // motion dx, the button (0 left, 1 right, 2 middle, 3 and 4 the side buttons), wheel x
    int b; // motion dy, 1 pressed or 0 released, wheel y (1/120 notches, away from the player)
};

class PointerCapture : public QAbstractNativeEventFilter {
public:
    using Sink = std::function<void(const PointerReport&)>;
    ~PointerCapture() override;

    // Grabs the pointer for `window` (an X window of ours) and warps it to `centre`, in the
    // window's device pixels. False off X11 and when the server refuses the grab.
    bool Start(std::uintptr_t window, QPoint centre, int reach, Sink sink);
    void Stop();
    bool Active() const { return m_Window != 0; }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr* result) override;

private:
    void WarpToCentre();

    std::uintptr_t m_Window = 0;
    std::uint32_t m_Root = 0;
    std::uint32_t m_Cursor = 0;
    QPoint m_Centre; // on the root window
    int m_Reach = 0; // how far the pointer may stray before it is brought back
    QPoint m_Last;
    bool m_WarpPending = false;
    std::uint16_t m_WarpSequence = 0;
    Sink m_Sink;
};

} // namespace kroui::platform
