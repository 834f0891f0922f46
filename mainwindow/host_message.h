// SPDX-License-Identifier: MIT
// A short text the host hands the player (a save done, an error): shown in the free part of the
// bars for a few seconds, replaced by the next, read by screen readers like any label.
#pragma once

#include <QLabel>
#include <QObject>
#include <QPointer>

class QTimer;

namespace kroui {

// Longer host texts are cut: a message is a line, not a document.
constexpr qsizetype MessageMaxCharacters = 200;
constexpr int MessageShowMilliseconds = 5000;

// The host's text as one line: control characters become spaces, the blanks around it go, and
// what is longer than MessageMaxCharacters is cut between two characters and ends in "…".
QString MessageText(const QString& text);

// A label that draws its text cut to its width with "…", so that a long message never makes
// the bar, and the window, wider. Its accessible name is the whole text.
class MessageLabel : public QLabel {
    Q_OBJECT
public:
    explicit MessageLabel(QWidget* parent);
    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// Shows each message in the status bar's label, or, while the status bar is hidden (full
// screen), in the drive bar's, which shows whenever the top bars do.
class HostMessage : public QObject {
    Q_OBJECT
public:
    HostMessage(QWidget* statusBar, QLabel* inStatusBar, QLabel* inDriveBar,
                int showMilliseconds = MessageShowMilliseconds);
    // An empty text takes the shown message away.
    void Show(const QString& text);
    QString Text() const { return Shown; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Place();

    QPointer<QWidget> StatusBar;
    QPointer<QLabel> InStatusBar;
    QPointer<QLabel> InDriveBar;
    QTimer* Expiry = nullptr;
    QString Shown;
};

} // namespace kroui
