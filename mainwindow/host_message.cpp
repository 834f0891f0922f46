// SPDX-License-Identifier: MIT
#include "mainwindow/host_message.h"

#include <QEvent>
#include <QPainter>
#include <QStyle>
#include <QTextBoundaryFinder>
#include <QTimer>

namespace kroui {

// Reduces a host text to one short line and keeps it in one of two labels until a timer takes it
// away. Show stores the cleaned text, starts or stops Expiry and calls Place, which fills one
// label and empties the other. The event filter calls Place too, so a message moves between the
// bars without restarting its time.
QString MessageText(const QString& text) {
    QString line = text;
    for (QChar& c : line)
        if (c.category() == QChar::Other_Control || c == QChar::LineSeparator ||
            c == QChar::ParagraphSeparator)
            c = QLatin1Char(' ');
    line = line.trimmed();
    if (line.size() <= MessageMaxCharacters)
        return line;
    // At a grapheme boundary: a surrogate pair or a character with its marks stays whole.
    QTextBoundaryFinder boundaries(QTextBoundaryFinder::Grapheme, line);
    // Room for the ellipsis: at most 199 characters plus one make 200.
    boundaries.setPosition(MessageMaxCharacters - 1);
    if (!boundaries.isAtBoundary())
        boundaries.toPreviousBoundary();
    // If the first grapheme alone runs past the limit, nothing of it is kept and the result is
    // just "…".
    const qsizetype cut = boundaries.position() > 0 ? boundaries.position() : 0;
    return line.left(cut).trimmed() + QStringLiteral("…");
}

MessageLabel::MessageLabel(QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText); // host text: "<b>" is four characters, not bold
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    setAccessibleDescription(QStringLiteral("お知らせ"));
}

QSize MessageLabel::minimumSizeHint() const {
    return {0, QLabel::minimumSizeHint().height()};
}

QSize MessageLabel::sizeHint() const {
    // Width 0 keeps the text's length out of the layout; the height still follows the font.
    return {0, QLabel::sizeHint().height()};
}

void MessageLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect area = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    // Cut at each paint, so text() stays whole and a wider label shows more.
    const QString shown = fontMetrics().elidedText(text(), Qt::ElideRight, area.width());
    style()->drawItemText(&painter, area, int(Qt::AlignLeft | Qt::AlignVCenter), palette(),
                          isEnabled(), shown, foregroundRole());
}

HostMessage::HostMessage(QWidget* statusBar, QLabel* inStatusBar, QLabel* inDriveBar,
                         int showMilliseconds)
    : QObject(statusBar), StatusBar(statusBar), InStatusBar(inStatusBar), InDriveBar(inDriveBar),
      Expiry(new QTimer(this)) {
    Expiry->setSingleShot(true);
    Expiry->setInterval(showMilliseconds);
    // Expiry takes the same path as an empty message, clearing the label in use.
    connect(Expiry, &QTimer::timeout, this, [this] { Show(QString()); });
    statusBar->installEventFilter(this);
}

void HostMessage::Show(const QString& text) {
    Shown = MessageText(text);
    if (Shown.isEmpty())
        Expiry->stop();
    else
        Expiry->start(); // the next message starts its own few seconds
    Place();
}

bool HostMessage::eventFilter(QObject* watched, QEvent* event) {
    if (watched == StatusBar &&
        (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent))
        Place();
    // The event is only observed; the status bar still handles it.
    return false;
}

// One label holds the text at a time: a screen reader finds it once, where it is seen.
void HostMessage::Place() {
    if (StatusBar == nullptr || InStatusBar == nullptr || InDriveBar == nullptr)
        return;
    // isHidden() tells of the bar's own hiding: while only the window is not yet shown, the status
    // bar's label is still chosen.
    const bool statusShown = !StatusBar->isHidden();
    InStatusBar->setText(statusShown ? Shown : QString());
    InDriveBar->setText(statusShown ? QString() : Shown);
}

} // namespace kroui
