// SPDX-License-Identifier: MIT
#include "platform/accessible_names.h"

#include <QComboBox>
#include <QLabel>
#include <QWidget>

namespace kroui::platform {
namespace {

template <typename W> W* Find(QWidget* root, const char* name) {
    return root->findChild<W*>(QLatin1String(name));
}

} // namespace

void NameControl(QWidget* control, const QString& name) {
    control->setAccessibleName(name);
    // On AT-SPI a list's name is its current entry; what it is for goes in the description.
    if (qobject_cast<QComboBox*>(control) != nullptr)
        control->setAccessibleDescription(name);
}

void NameChildren(QWidget* root, std::span<const AccessibleNameRow> rows) {
    for (const AccessibleNameRow& row : rows)
        if (QWidget* widget = Find<QWidget>(root, row.object))
            NameControl(widget, QString::fromUtf8(row.name));
}

// The toolkit takes a label's buddy as the control's name and label relation. Only labels
// whose text has no "&" are given buddies here, so no mnemonic appears or changes the keys.
void LabelChildren(QWidget* root, std::span<const LabelRow> rows) {
    for (const LabelRow& row : rows) {
        auto* label = Find<QLabel>(root, row.label);
        auto* control = Find<QWidget>(root, row.control);
        if (label != nullptr && control != nullptr && !label->text().contains(QLatin1Char('&')))
            label->setBuddy(control);
    }
}

} // namespace kroui::platform
