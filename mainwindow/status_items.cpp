#include "mainwindow/status_items.h"

#include <QMouseEvent>
#include <QPainter>

namespace kroui {
namespace {

bool ReleasedInside(const QWidget& widget, const QMouseEvent& event) {
    return event.button() == Qt::LeftButton && widget.rect().contains(event.position().toPoint());
}

} // namespace

ClickLabel::ClickLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {}

void ClickLabel::mouseReleaseEvent(QMouseEvent* event) {
    if (ReleasedInside(*this, *event))
        Q_EMIT clicked();
}

MarginItem::MarginItem(QWidget* widget, const QMargins& margins)
    : QWidgetItem(widget), _Margins(margins) {}

QSize MarginItem::sizeHint() const {
    return QWidgetItem::sizeHint().grownBy(_Margins);
}

QSize MarginItem::minimumSize() const {
    return QWidgetItem::minimumSize().grownBy(_Margins);
}

QSize MarginItem::maximumSize() const {
    const QSize grown = QWidgetItem::maximumSize().grownBy(_Margins);
    return grown.boundedTo(QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
}

void MarginItem::setGeometry(const QRect& rect) {
    QWidgetItem::setGeometry(rect.marginsRemoved(_Margins));
}

QRect MarginItem::geometry() const {
    return QWidgetItem::geometry().marginsAdded(_Margins);
}

LampView::LampView(const resources::ImageList& images, QWidget* parent)
    : QWidget(parent), _Images(images) {}

void LampView::ShowImage(int index) {
    if (index == _Index || index < 0 || index >= _Images.Count())
        return;
    _Index = index;
    update();
}

QSize LampView::sizeHint() const {
    return QSize(resources::LampCell, resources::LampCell).grownBy(contentsMargins());
}

void LampView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QImage& image = _Images.Images[static_cast<std::size_t>(_Index)];
    const QRect inside = contentsRect();
    painter.drawImage(inside.x() + (inside.width() - image.width()) / 2,
                      inside.y() + (inside.height() - image.height()) / 2, image);
}

void LampView::mouseReleaseEvent(QMouseEvent* event) {
    if (ReleasedInside(*this, *event))
        Q_EMIT clicked();
}

} // namespace kroui
