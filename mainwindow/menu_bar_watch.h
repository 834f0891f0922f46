// SPDX-License-Identifier: MIT
// Tells when the player enters and leaves the menu bar, which the toolkit has no signal for.
#pragma once

#include <QObject>

class QMenu;
class QMenuBar;

namespace kroui {

// Entered: a menu opening, or the bar taking the focus from Alt. Left: once
// the event loop has settled with no menu open and the bar without focus, so moving from one
// menu to the next (hide, then show at once) is not a leave followed by an enter.
class MenuBarWatch : public QObject {
    Q_OBJECT

public:
    explicit MenuBarWatch(QMenuBar* bar);

    // Every menu of the bar, submenus included, reports its opening and closing.
    void Watch(QMenu* menu);
    bool Inside() const { return m_Inside; }

    // A chosen command closes every menu: the leave comes before the command runs, so that a
    // command with a dialog of its own is not followed by a leave from inside that dialog.
    void LeaveNow();

Q_SIGNALS:
    void entered();
    void left();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Enter();
    void SettleLater();
    void Settle();

    QMenuBar* m_Bar;
    bool m_Inside = false;
    bool m_SettlePending = false;
};

} // namespace kroui
