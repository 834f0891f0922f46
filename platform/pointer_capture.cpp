// SPDX-License-Identifier: MIT
#include "platform/pointer_capture.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <memory>
#include <xcb/xcb.h>

namespace kroui::platform {
namespace {

xcb_connection_t* Connection() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 != nullptr ? x11->connection() : nullptr;
}

template <typename T> using Reply = std::unique_ptr<T, decltype(&std::free)>;

// Core button numbers: 1 left, 2 middle, 3 right, 4 to 7 the wheels, 8 and 9 the side buttons.
constexpr int NoButton = -1;
int ButtonOf(xcb_button_t detail) {
    switch (detail) {
    case 1:
        return 0;
    case 2:
        return 2;
    case 3:
        return 1;
    case 8:
        return 3;
    case 9:
        return 4;
    default:
        return NoButton;
    }
}

constexpr int Notch = 120;

// An event that the server made after it carried out the request numbered `sequence`.
bool After(std::uint16_t event, std::uint16_t sequence) {
    return static_cast<std::uint16_t>(event - sequence) < 0x8000;
}

} // namespace

PointerCapture::~PointerCapture() {
    Stop();
}

bool PointerCapture::Start(std::uintptr_t window, QPoint centre, int reach, Sink sink) {
    Stop();
    xcb_connection_t* c = Connection();
    if (c == nullptr || window == 0)
        return false;
    const auto id = static_cast<xcb_window_t>(window);
    const Reply<xcb_translate_coordinates_reply_t> place(
        xcb_translate_coordinates_reply(
            c,
            xcb_translate_coordinates(c, id, xcb_setup_roots_iterator(xcb_get_setup(c)).data->root,
                                      static_cast<std::int16_t>(centre.x()),
                                      static_cast<std::int16_t>(centre.y())),
            nullptr),
        &std::free);
    const Reply<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(c, xcb_get_geometry(c, id), nullptr), &std::free);
    if (!place || !geometry)
        return false;
    m_Root = geometry->root;
    // A cursor of one transparent pixel hides the pointer wherever the grab takes it.
    const xcb_pixmap_t empty = xcb_generate_id(c);
    xcb_create_pixmap(c, 1, empty, m_Root, 1, 1);
    m_Cursor = xcb_generate_id(c);
    xcb_create_cursor(c, m_Cursor, empty, empty, 0, 0, 0, 0, 0, 0, 0, 0);
    xcb_free_pixmap(c, empty);
    const std::uint16_t mask =
        XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE | XCB_EVENT_MASK_POINTER_MOTION;
    const Reply<xcb_grab_pointer_reply_t> grab(
        xcb_grab_pointer_reply(c,
                               xcb_grab_pointer(c, 0, id, mask, XCB_GRAB_MODE_ASYNC,
                                                XCB_GRAB_MODE_ASYNC, id, m_Cursor,
                                                XCB_CURRENT_TIME),
                               nullptr),
        &std::free);
    if (!grab || grab->status != XCB_GRAB_STATUS_SUCCESS) {
        xcb_free_cursor(c, m_Cursor);
        m_Cursor = 0;
        xcb_flush(c);
        return false;
    }
    m_Window = window;
    m_Centre = QPoint(place->dst_x, place->dst_y);
    m_Reach = std::max(reach, 1);
    m_Sink = std::move(sink);
    QCoreApplication::instance()->installNativeEventFilter(this);
    WarpToCentre();
    return true;
}

void PointerCapture::Stop() {
    if (m_Window == 0)
        return;
    QCoreApplication::instance()->removeNativeEventFilter(this);
    if (xcb_connection_t* c = Connection()) {
        xcb_ungrab_pointer(c, XCB_CURRENT_TIME);
        xcb_free_cursor(c, m_Cursor);
        xcb_flush(c);
    }
    m_Window = 0;
    m_Cursor = 0;
    m_WarpPending = false;
    m_Sink = nullptr;
}

void PointerCapture::WarpToCentre() {
    xcb_connection_t* c = Connection();
    const xcb_void_cookie_t warp =
        xcb_warp_pointer(c, XCB_NONE, m_Root, 0, 0, 0, 0, static_cast<std::int16_t>(m_Centre.x()),
                         static_cast<std::int16_t>(m_Centre.y()));
    xcb_flush(c);
    m_WarpSequence = static_cast<std::uint16_t>(warp.sequence);
    m_WarpPending = true;
}

// Every pointer event is ours while the grab lasts; motion counts from the last place seen, or
// from the centre for events the server made after the warp (the toolkit drops motion events
// that a later one follows, so the warp's own event may never be seen).
bool PointerCapture::nativeEventFilter(const QByteArray& type, void* message, qintptr*) {
    if (m_Window == 0 || type != "xcb_generic_event_t")
        return false;
    auto* event = static_cast<xcb_generic_event_t*>(message);
    switch (event->response_type & ~0x80) {
    case XCB_MOTION_NOTIFY: {
        const auto* motion = reinterpret_cast<xcb_motion_notify_event_t*>(event);
        if (motion->event != m_Window)
            return false;
        if (m_WarpPending && After(motion->sequence, m_WarpSequence)) {
            m_WarpPending = false;
            m_Last = m_Centre;
        }
        const QPoint at(motion->root_x, motion->root_y);
        const QPoint delta = at - m_Last;
        m_Last = at;
        if (!delta.isNull() && m_Sink)
            m_Sink({PointerReport::Kind::Motion, delta.x(), delta.y()});
        // The sink may have ended the capture (right Ctrl).
        if (m_Window != 0 && !m_WarpPending && (at - m_Centre).manhattanLength() > m_Reach)
            WarpToCentre();
        return true;
    }
    case XCB_BUTTON_PRESS:
    case XCB_BUTTON_RELEASE: {
        const auto* button = reinterpret_cast<xcb_button_press_event_t*>(event);
        if (button->event != m_Window)
            return false;
        const bool press = (event->response_type & ~0x80) == XCB_BUTTON_PRESS;
        // Wheel notches come as press and release of buttons 4 to 7; the press counts.
        const int wheelY = button->detail == 4 ? Notch : button->detail == 5 ? -Notch : 0;
        const int wheelX = button->detail == 7 ? Notch : button->detail == 6 ? -Notch : 0;
        if (wheelX != 0 || wheelY != 0) {
            if (press && m_Sink)
                m_Sink({PointerReport::Kind::Wheel, wheelX, wheelY});
        } else if (const int number = ButtonOf(button->detail); number != NoButton && m_Sink)
            m_Sink({PointerReport::Kind::Button, number, press ? 1 : 0});
        return true;
    }
    default:
        return false;
    }
}

} // namespace kroui::platform
