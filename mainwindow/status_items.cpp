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

LampView::LampView(const resources::ImageList& images, QWidget* parent)
    : QWidget(parent), _Images(images) {}

void LampView::ShowImage(int index) {
    if (index == _Index || index < 0 || index >= _Images.Count())
        return;
    _Index = index;
    update();
}

QSize LampView::sizeHint() const {
    return {resources::LampCell, resources::LampCell};
}

void LampView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QImage& image = _Images.Images[static_cast<std::size_t>(_Index)];
    painter.drawImage((width() - image.width()) / 2, (height() - image.height()) / 2, image);
}

void LampView::mouseReleaseEvent(QMouseEvent* event) {
    if (ReleasedInside(*this, *event))
        Q_EMIT clicked();
}

} // namespace kroui
