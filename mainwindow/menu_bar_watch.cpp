// SPDX-License-Identifier: MIT
#include "mainwindow/menu_bar_watch.h"

#include <QAction>
#include <QApplication>
#include <QFocusEvent>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>

namespace kroui {

MenuBarWatch::MenuBarWatch(QMenuBar* bar) : QObject(bar), m_Bar(bar) {
    bar->installEventFilter(this);
}

void MenuBarWatch::Watch(QMenu* menu) {
    connect(menu, &QMenu::aboutToShow, this, &MenuBarWatch::Enter);
    connect(menu, &QMenu::aboutToHide, this, &MenuBarWatch::SettleLater);
}

bool MenuBarWatch::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_Bar) {
        // A press alone enters nothing: a click on the bar's empty part, on a disabled title or
        // on a command opens no menu, and only an opening menu (or Alt) enters the bar.
        switch (event->type()) {
        case QEvent::FocusIn:
            if (static_cast<QFocusEvent*>(event)->reason() == Qt::MenuBarFocusReason)
                Enter();
            break;
        case QEvent::FocusOut:
            SettleLater();
            break;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}

void MenuBarWatch::Enter() {
    if (m_Inside)
        return;
    m_Inside = true;
    Q_EMIT entered();
}

void MenuBarWatch::LeaveNow() {
    if (!m_Inside)
        return;
    m_Inside = false;
    Q_EMIT left();
}

void MenuBarWatch::SettleLater() {
    if (!m_Inside || m_SettlePending)
        return;
    m_SettlePending = true;
    QTimer::singleShot(0, this, &MenuBarWatch::Settle);
}

void MenuBarWatch::Settle() {
    m_SettlePending = false;
    if (QApplication::activePopupWidget() == nullptr && !m_Bar->hasFocus())
        LeaveNow();
}

} // namespace kroui
