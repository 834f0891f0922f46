// SPDX-License-Identifier: MIT
// The small clickable pieces of the status and drive bars.
#pragma once

#include "resources/lamp_pictures.h"

#include <QComboBox>
#include <QLabel>
#include <QLayoutItem>
#include <QMargins>
#include <QWidget>

namespace kroui {

// A text label that reports clicks; a screen reader sees a button that can be pressed.
class ClickLabel : public QLabel {
    Q_OBJECT

public:
    explicit ClickLabel(const QString& text, QWidget* parent = nullptr);

Q_SIGNALS:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};

// A bar item with space kept around it: the outer margins the toolkit's layouts have no setting
// for. The widget's own contents margins stay what it draws inside.
class MarginItem : public QWidgetItem {
public:
    MarginItem(QWidget* widget, const QMargins& margins);

    QSize sizeHint() const override;
    QSize minimumSize() const override;
    QSize maximumSize() const override;
    void setGeometry(const QRect& rect) override;
    QRect geometry() const override;

private:
    QMargins m_Margins;
};

// A lamp: one picture of an image list, inside the lamp's padding (contents margins). Hosts set
// lamps every frame, so showing the picture already shown touches nothing, and a change only
// schedules a repaint.
class LampView : public QWidget {
    Q_OBJECT

public:
    LampView(const resources::ImageList& images, QWidget* parent = nullptr);

    // Out-of-range indexes are ignored.
    void ShowImage(int index);
    int ImageIndex() const { return m_Index; }
    const resources::ImageList& Images() const { return m_Images; }
    // The words for each picture, by index ("消灯", "読み込み中", ...).
    void StateNames(const QStringList& names);
    QString StateName() const { return m_StateNames.value(m_Index); }

    QSize sizeHint() const override;

Q_SIGNALS:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    const resources::ImageList& m_Images;
    int m_Index = 0;
    QStringList m_StateNames;
};

// A drive list whose drop-down view is built only when it first drops down: the toolkit builds
// it on the first font change (every list gets one as the bar takes it in), and it costs more
// than the rest of the list. The key watcher goes on the view then.
class DriveListBox : public QComboBox {
public:
    DriveListBox(QObject* keyWatcher, QWidget* parent);

    // The dropped-down view once it exists, else null; never builds it.
    const QObject* DroppedView() const { return m_View; }

    void showPopup() override;

protected:
    void changeEvent(QEvent* event) override;

private:
    QObject* m_KeyWatcher;
    QObject* m_View = nullptr;
};

} // namespace kroui
