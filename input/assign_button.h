// SPDX-License-Identifier: MIT
// AssignButton: the common face of the ten-key and gamepad assignment buttons. It is armed
// and disarmed by mouse clicks only, paints itself raised when idle and sunken when armed,
// and shows its caption in full with the mnemonic underline.
#pragma once

#include <QFont>
#include <QPushButton>

namespace kroui {

// The font, made smaller until the whole caption fits the area: a label is never cut.
QFont CaptionFont(QFont font, const QString& caption, const QRect& area);

class AssignButton : public QPushButton {
    Q_OBJECT

public:
    explicit AssignButton(QWidget* parent = nullptr);

    bool Pushed() const { return m_Pushed; }
    // Un-arms the button and repaints it before returning.
    void Pull();

    // The logical key the button stands for ("テンキー 7"); a screen reader hears it with the
    // current assignment: "テンキー 7: Home".
    void AccessibleKey(const QString& key);

Q_SIGNALS:
    // A mouse click toggled the button; emitted after the toggle.
    void MouseClick();

protected:
    // Shows the caption without registering its "&" as a keyboard shortcut.
    void SetCaption(const QString& label);

    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void Redraw();
    void UpdateAccessibleName();

    QString m_AccessibleKey;
    bool m_Pushed = false;
    bool m_MousePressed = false;
};

// A group of buttons of one page; null entries are skipped.
template <typename Buttons> void PullAll(const Buttons& buttons) {
    for (AssignButton* button : buttons)
        if (button)
            button->Pull();
}

// After a mouse click on `clicked`: only that button may stay armed.
template <typename Buttons> void PullOthers(const Buttons& buttons, const AssignButton* clicked) {
    for (AssignButton* button : buttons)
        if (button && button != clicked)
            button->Pull();
}

} // namespace kroui
