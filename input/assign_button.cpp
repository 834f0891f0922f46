// SPDX-License-Identifier: MIT
#include "input/assign_button.h"

#include "input/key_labels.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>

namespace kroui {

namespace {

constexpr int CaptionMargin = 2;
constexpr int CaptionFlags = Qt::AlignCenter | Qt::TextShowMnemonic;
constexpr qreal SmallestPointSize = 1.0;

// Measures with the same flags the painting uses, so what fits here also fits when drawn. The
// mnemonic flag keeps the "&" itself from counting towards the width.
bool Fits(const QFont& font, const QString& text, const QRect& area) {
    const QRect needed = QFontMetrics(font).boundingRect(area, CaptionFlags, text);
    return needed.width() <= area.width() && needed.height() <= area.height();
}

} // namespace

QFont CaptionFont(QFont font, const QString& caption, const QRect& area) {
    // A font sized in pixels reports a point size of -1. The loop below scales points, so it first
    // needs the real size that QFontInfo resolves.
    if (font.pointSizeF() <= 0)
        font.setPointSizeF(QFontInfo(font).pointSizeF());
    // Each pass takes a tenth off: 10, 9, 8.1 and so on. The clamp to 1.0 ends the loop even for
    // an empty area.
    while (!Fits(font, caption, area) && font.pointSizeF() > SmallestPointSize)
        font.setPointSizeF(std::max(SmallestPointSize, font.pointSizeF() * 0.9));
    return font;
}

AssignButton::AssignButton(QWidget* parent) : QPushButton(parent) {
    // Reached by mouse only; the dialog may change this when it copies its placeholders.
    setFocusPolicy(Qt::ClickFocus);
    setAutoDefault(false);
}

void AssignButton::Pull() {
    m_Pushed = false;
    Redraw();
}

void AssignButton::SetCaption(const QString& label) {
    // setText registers a shortcut from the "&", so the clearing has to come after it on every
    // caption change.
    setText(label);
    // The "&" marks a keypad key for the eye; it must not become an Alt shortcut.
    setShortcut(QKeySequence());
    UpdateAccessibleName();
    Redraw();
}

void AssignButton::AccessibleKey(const QString& key) {
    m_AccessibleKey = key;
    UpdateAccessibleName();
}

// Runs after a change of either the key or the caption, so the two may be set in any order. Until
// a key is given, the accessible name is left alone.
void AssignButton::UpdateAccessibleName() {
    if (!m_AccessibleKey.isEmpty())
        setAccessibleName(AssignmentSpeech(m_AccessibleKey, text()));
}

// Painted before returning, so an armed or pulled face shows at once.
void AssignButton::Redraw() {
    if (isVisible())
        repaint();
    else
        update();
}

void AssignButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    // The style draws only the bevel; the caption follows below in the fitted font. Sunken comes
    // from m_Pushed, not from the mouse being held down.
    option.text.clear();
    option.icon = QIcon();
    option.state &= ~(QStyle::State_Sunken | QStyle::State_Raised | QStyle::State_On);
    option.state |= m_Pushed ? QStyle::State_Sunken : QStyle::State_Raised;
    style()->drawControl(QStyle::CE_PushButtonBevel, &option, &painter, this);

    const QRect area =
        rect().adjusted(CaptionMargin, CaptionMargin, -CaptionMargin, -CaptionMargin);
    painter.setFont(CaptionFont(font(), text(), area));
    style()->drawItemText(&painter, area, CaptionFlags, palette(), isEnabled(), text(),
                          QPalette::ButtonText);
}

void AssignButton::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        m_MousePressed = true;
    QPushButton::mousePressEvent(event);
}

void AssignButton::mouseReleaseEvent(QMouseEvent* event) {
    const bool click = event->button() == Qt::LeftButton && m_MousePressed &&
                       rect().contains(event->position().toPoint());
    if (event->button() == Qt::LeftButton)
        m_MousePressed = false;
    QPushButton::mouseReleaseEvent(event);
    if (!click)
        return;
    // Toggled and repainted before the signal, so a slot already sees the new Pushed().
    m_Pushed = !m_Pushed;
    Redraw();
    Q_EMIT MouseClick();
}

} // namespace kroui
