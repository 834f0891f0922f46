// SPDX-License-Identifier: MIT
// Placer: puts the dialogs' widgets at their design coordinates, scaled with the font.
#pragma once

#include <QLatin1String>
#include <QtGlobal>

namespace kroui {

// The dialogs are designed for a font with a 12-pixel character cell; positions grow with it.
constexpr int DesignFontPixels = 12;

class Placer {
public:
    explicit Placer(double scale) : m_Scale(scale) {}

    int S(int value) const { return qRound(value * m_Scale); }

    template <typename W> W* At(W* widget, int x, int y, int width, int height) const {
        widget->setGeometry(S(x), S(y), S(width), S(height));
        return widget;
    }
    // Sized to its text.
    template <typename W> W* At(W* widget, int x, int y) const {
        widget->adjustSize();
        widget->move(S(x), S(y));
        return widget;
    }

private:
    double m_Scale;
};

// objectName from the member name, so tests and snapshots can find the control.
template <typename W> W* Named(W* widget, const char* name) {
    widget->setObjectName(QLatin1String(name));
    return widget;
}

} // namespace kroui
