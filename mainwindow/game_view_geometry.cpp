// SPDX-License-Identifier: MIT
#include "mainwindow/game_view_geometry.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

namespace kroui::geometry {

// Plain arithmetic from sizes to rectangles and positions, with no state kept between calls.
// DeviceGameView picks the layout: LetterBoxed on the device size in full screen, otherwise
// BetweenBars with edges scaled by ToDevice. SizeGridBase searches with that same rounding, so its
// bases agree with the sizes ToDevice gives. PlaceDialog stands apart and uses none of the others.
int Magnified(int size, float ratio) {
    const double product =
        std::trunc(static_cast<double>(ratio) * static_cast<double>(static_cast<float>(size)));
    // A product beyond the 32-bit range saturates: converting it would be undefined.
    return static_cast<int>(std::clamp(product, double{INT_MIN}, double{INT_MAX}));
}

ViewRect LetterBoxed(QSize client, QSize game) {
    const ViewRect whole{0, 0, client.width(), client.height()};
    if (game.width() == 0 || game.height() == 0)
        return whole;
    // 64-bit products: a large picture times a tall client would overflow 32 bits.
    const std::int64_t cw = client.width();
    const std::int64_t ch = client.height();
    // The width the game's aspect asks for at full client height. A 640 x 400 game on 1920 x 1080
    // gives 1728, so 96 pixels go on each side; on 1280 x 1024 it gives 1638, too wide, and the
    // height is fitted instead: 800, with margins of 112.
    const std::int64_t fitWidth = game.width() * ch / game.height();
    if (cw > fitWidth) {
        const int margin = static_cast<int>((cw - fitWidth) / 2);
        return {margin, 0, client.width() - margin, client.height()};
    }
    if (cw < fitWidth) {
        const std::int64_t fitHeight = game.height() * cw / game.width();
        const int margin = static_cast<int>((ch - fitHeight) / 2);
        return {0, margin, client.width(), client.height() - margin};
    }
    return whole;
}

ViewRect BetweenBars(QSize client, int topBarsHeight, int statusBarHeight) {
    return {0, topBarsHeight, client.width(), client.height() - statusBarHeight};
}

int ToDevice(int logical, qreal ratio) {
    const double device = std::round(static_cast<double>(logical) * ratio);
    return static_cast<int>(std::clamp(device, double{INT_MIN}, double{INT_MAX}));
}

QSize ToDevice(QSize logical, qreal ratio) {
    return {ToDevice(logical.width(), ratio), ToDevice(logical.height(), ratio)};
}

int SizeGridBase(int logical, qreal ratio) {
    const int step = ToDevice(1, ratio);
    // With a step of one device pixel every size is on the grid already.
    if (step <= 1)
        return 0;
    // At ratio 1.5 the step is 2; a logical 643 becomes 965, remainder 1. Bases 0 and 1 give 0 and
    // 2, remainder 0; base 2 gives 3 and is returned.
    const int wanted = ToDevice(logical, ratio) % step;
    // Consecutive logical bases take every remainder within a few steps.
    for (int base = 0; base <= 2 * step; ++base)
        if (ToDevice(base, ratio) % step == wanted)
            return base;
    return 0;
}

QSize SizeGridBase(QSize logical, qreal ratio) {
    return {SizeGridBase(logical.width(), ratio), SizeGridBase(logical.height(), ratio)};
}

ViewRect DeviceGameView(bool fullScreen, QSize logicalClient, QSize deviceClient, int topBarsHeight,
                        int statusBarHeight, QSize game, qreal ratio) {
    if (fullScreen)
        return LetterBoxed(deviceClient, game);
    // The edge is scaled as a position, not the bar as a height: 485 - 22 at 1.5 gives 695, while
    // a scaled bar of 33 under a 727-pixel client would end at 694. BetweenBars subtracts the
    // difference again and lands on this edge.
    const int bottomEdge = ToDevice(logicalClient.height() - statusBarHeight, ratio);
    return BetweenBars(deviceClient, ToDevice(topBarsHeight, ratio),
                       deviceClient.height() - bottomEdge);
}

Placement PlaceDialog(QSize client, QMargins frame, QRect owner, QSize screen) {
    QRect outer(QPoint(0, 0), client.grownBy(frame));
    const bool cut = outer.width() > screen.width() || outer.height() > screen.height();
    if (cut) {
        // Each dimension is cut on its own, so one that fits keeps its size.
        outer.setSize(outer.size().boundedTo(screen));
        outer.moveTo((screen.width() - outer.width()) / 2, (screen.height() - outer.height()) / 2);
    } else {
        // Here the outer size fits the screen, so the clamp's upper bounds below cannot fall under
        // 0, which std::clamp requires.
        outer.moveTo(owner.x() + (owner.width() - outer.width()) / 2,
                     owner.y() + (owner.height() - outer.height()) / 2);
        // The title bar stays where the player can take hold of it.
        outer.moveTo(std::clamp(outer.x(), 0, screen.width() - outer.width()),
                     std::clamp(outer.y(), 0, screen.height() - outer.height()));
    }
    // A frame larger than the cut window would leave a negative client size; it becomes 0.
    return {outer.size().shrunkBy(frame).expandedTo(QSize(0, 0)), outer.topLeft()};
}

} // namespace kroui::geometry
