// SPDX-License-Identifier: MIT
// The rules that size and place the game picture, free of any widget.
#pragma once

#include <QMargins>
#include <QRect>
#include <QSize>

namespace kroui::geometry {

// Left, top, right, bottom in client coordinates; right and bottom exclusive.
struct ViewRect {
    int left;
    int top;
    int right;
    int bottom;
    friend bool operator==(const ViewRect&, const ViewRect&) = default;
};

// The three window magnifications; 1.6 is the float nearest to it, as the host computes it too.
constexpr float RatioX1 = 1.0f;
constexpr float RatioX1_25 = 1.25f;
constexpr float RatioX1_6 = 1.6f;

// trunc(ratio * size), formed in double precision from the float value of the size.
int Magnified(int size, float ratio);

// Full screen: the game's aspect kept inside the client area, bars on the long sides. The spare
// margin is taken from both sides, so an odd remainder widens the picture by one pixel.
ViewRect LetterBoxed(QSize client, QSize game);

// Window modes: the client area between the top bars and the status bar, stretched.
ViewRect BetweenBars(QSize client, int topBarsHeight, int statusBarHeight);

// Logical pixels to the device pixels of a window at `ratio`, rounded as the toolkit rounds
// when it sizes and places native windows.
int ToDevice(int logical, qreal ratio);
QSize ToDevice(QSize logical, qreal ratio);

// The window manager sizes a sizable window in steps of the resize increment the toolkit
// announces, one logical pixel in device pixels (2 at ratio 1.5), counted from the base size.
// The logical base that puts the device size of `logical` on that grid.
int SizeGridBase(int logical, qreal ratio);
QSize SizeGridBase(QSize logical, qreal ratio);

// The game view in the device pixels the host draws in, on a client of `deviceClient` (the
// window system's own size, whose logical size the toolkit rounded). Window modes: the logical
// layout's inner edges scaled, the outer ones the device client's. Full screen: letter-boxed on
// the device pixels themselves, so the integer rule holds for the pixels the host has.
ViewRect DeviceGameView(bool fullScreen, QSize logicalClient, QSize deviceClient, int topBarsHeight,
                        int statusBarHeight, QSize game, qreal ratio);

// Where a dialog opens, counting the frame the window manager puts around it: the whole window
// centred on its owner's window (kept on the screen), or, when it does not fit the screen, cut
// to it and centred on the screen by the same formulas, width first, then height.
struct Placement {
    QSize client;      // the dialog's client area
    QPoint framePlace; // the top-left corner of its frame on the screen
    friend bool operator==(const Placement&, const Placement&) = default;
};
Placement PlaceDialog(QSize client, QMargins frame, QRect owner, QSize screen);

} // namespace kroui::geometry
