// SPDX-License-Identifier: MIT
#include "mainwindow/status_items.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QMouseEvent>
#include <QPainter>

namespace kroui {
namespace {

// Implements the bar items' mouse handling, drawing, spacing and accessibility. A click label and
// a lamp both count a left-button release inside their rectangle as a click, which this test
// decides. Constructing either one installs the accessible factory, whose objects keep no state of
// their own but read the widget when asked. MarginItem adds its margins to the sizes a layout asks
// for and takes them off the rectangle the layout assigns. DriveListBox puts off its view, and the
// font handling that would build it, until the first drop-down.
bool ReleasedInside(const QWidget& widget, const QMouseEvent& event) {
    return event.button() == Qt::LeftButton && widget.rect().contains(event.position().toPoint());
}

// A caption that acts on a click: a button with its text as the name, pressable without a mouse.
class ClickLabelAccessible : public QAccessibleWidget {
public:
    explicit ClickLabelAccessible(ClickLabel* label)
        : QAccessibleWidget(label, QAccessible::Button) {}

    QString text(QAccessible::Text t) const override {
        // A name set explicitly on the widget wins; the label's text stands in only when there is
        // none.
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return Label()->text();
        return QAccessibleWidget::text(t);
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& action) override {
        // Emits the same signal as a mouse click, so listeners need no second path.
        if (action == pressAction())
            Q_EMIT Label()->clicked();
    }

private:
    ClickLabel* Label() const { return static_cast<ClickLabel*>(widget()); }
};

// A lamp: a picture whose value is the one shown, as a number and in words. AT-SPI carries
// numbers only in a value, so the words are the description too.
class LampAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit LampAccessible(LampView* lamp) : QAccessibleWidget(lamp, QAccessible::Graphic) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value || t == QAccessible::Description)
            return Lamp()->StateName();
        return QAccessibleWidget::text(t);
    }
    void* interface_cast(QAccessible::InterfaceType type) override {
        // The cast to the value base comes before the conversion to void*: with two base classes
        // the addresses can differ, and the caller casts the result straight back to that
        // interface.
        if (type == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }
    QVariant currentValue() const override { return Lamp()->ImageIndex(); }
    // The host alone sets a lamp.
    void setCurrentValue(const QVariant&) override {}
    // Indexes start at 0, so a list of four pictures gives the range 0 to 3.
    QVariant maximumValue() const override { return Lamp()->Images().Count() - 1; }
    QVariant minimumValue() const override { return 0; }
    QVariant minimumStepSize() const override { return 1; }

private:
    LampView* Lamp() const { return static_cast<LampView*>(widget()); }
};

// The static casts rest on the class name having matched. Null means the object is not handled
// here and leaves it to the toolkit's other ways of finding an interface.
QAccessibleInterface* StatusItemFactory(const QString& className, QObject* object) {
    if (className == QLatin1String(LampView::staticMetaObject.className()))
        return new LampAccessible(static_cast<LampView*>(object));
    if (className == QLatin1String(ClickLabel::staticMetaObject.className()))
        return new ClickLabelAccessible(static_cast<ClickLabel*>(object));
    return nullptr;
}

// Installed with the first item; removed when the library is unloaded, since the toolkit may
// outlive it in the host's process.
void InstallAccessibleFactory() {
    // A function-local static registers once, however many items call this.
    static const struct Registration {
        Registration() { QAccessible::installFactory(&StatusItemFactory); }
        ~Registration() { QAccessible::removeFactory(&StatusItemFactory); }
    } registration;
}

} // namespace

ClickLabel::ClickLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {
    InstallAccessibleFactory();
}

void ClickLabel::mouseReleaseEvent(QMouseEvent* event) {
    if (ReleasedInside(*this, *event))
        Q_EMIT clicked();
}

MarginItem::MarginItem(QWidget* widget, const QMargins& margins)
    : QWidgetItem(widget), m_Margins(margins) {}

QSize MarginItem::sizeHint() const {
    // With margins of 2 on each side, a widget hint of 40 by 16 is reported as 44 by 20.
    return QWidgetItem::sizeHint().grownBy(m_Margins);
}

QSize MarginItem::minimumSize() const {
    return QWidgetItem::minimumSize().grownBy(m_Margins);
}

QSize MarginItem::maximumSize() const {
    const QSize grown = QWidgetItem::maximumSize().grownBy(m_Margins);
    // A widget without a maximum already reports QWIDGETSIZE_MAX, so adding the margins would go
    // past the toolkit's limit.
    return grown.boundedTo(QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
}

void MarginItem::setGeometry(const QRect& rect) {
    QWidgetItem::setGeometry(rect.marginsRemoved(m_Margins));
}

// The inverse of setGeometry: the layout gets back the outer rectangle, not the widget's.
QRect MarginItem::geometry() const {
    return QWidgetItem::geometry().marginsAdded(m_Margins);
}

// The list is held by reference, not copied, so it must outlive the lamp.
LampView::LampView(const resources::ImageList& images, QWidget* parent)
    : QWidget(parent), m_Images(images) {
    InstallAccessibleFactory();
}

void LampView::ShowImage(int index) {
    // This check keeps m_Index valid for paintEvent, which indexes the pictures unchecked. The
    // index starts at 0, so the list needs at least one picture before the lamp is painted.
    if (index == m_Index || index < 0 || index >= m_Images.Count())
        return;
    // Set before the accessibility events go out, so a reader that queries the lamp in response
    // gets the new number and words.
    m_Index = index;
    update();
    if (QAccessible::isActive()) {
        QAccessibleValueChangeEvent value(this, m_Index);
        QAccessible::updateAccessibility(&value);
        QAccessibleEvent words(this, QAccessible::DescriptionChanged);
        QAccessible::updateAccessibility(&words);
    }
}

void LampView::StateNames(const QStringList& names) {
    m_StateNames = names;
}

QSize LampView::sizeHint() const {
    return QSize(resources::LampCell, resources::LampCell).grownBy(contentsMargins());
}

void LampView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QImage& image = m_Images.Images[static_cast<std::size_t>(m_Index)];
    const QRect inside = contentsRect();
    // Centres the picture in the padding: 20 pixels of room and a 16-pixel picture leave 2 on each
    // side.
    painter.drawImage(inside.x() + (inside.width() - image.width()) / 2,
                      inside.y() + (inside.height() - image.height()) / 2, image);
}

void LampView::mouseReleaseEvent(QMouseEvent* event) {
    if (ReleasedInside(*this, *event))
        Q_EMIT clicked();
}

DriveListBox::DriveListBox(QObject* keyWatcher, QWidget* parent)
    : QComboBox(parent), m_KeyWatcher(keyWatcher) {}

void DriveListBox::showPopup() {
    if (m_View == nullptr) {
        m_View = view();
        // Runs once, at the first drop-down, since m_View is then no longer null.
        m_View->installEventFilter(m_KeyWatcher);
        // The view takes the font changes it missed.
        QEvent fontChange(QEvent::FontChange);
        // Calls the base handler directly to make up for the font changes that changeEvent
        // withheld from it.
        QComboBox::changeEvent(&fontChange);
    }
    QComboBox::showPopup();
}

void DriveListBox::changeEvent(QEvent* event) {
    // Until the view exists a font change goes past QComboBox, whose handling would build the
    // view; other events take the normal path.
    if (event->type() == QEvent::FontChange && m_View == nullptr)
        QWidget::changeEvent(event);
    else
        QComboBox::changeEvent(event);
}

} // namespace kroui
