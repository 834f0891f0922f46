// SPDX-License-Identifier: MIT
// Accessible names given after a window is built, from small tables keyed by object name, so
// that the tables that build the windows stay as they are.
#pragma once

#include <span>

class QString;
class QWidget;

namespace kroui::platform {

struct AccessibleNameRow {
    const char* object; // object name of a descendant of the root
    const char* name;   // UTF-8
};

// A label whose text names a control: a screen reader hears the label's text as the control's
// name and learns which label belongs to it.
struct LabelRow {
    const char* label;
    const char* control;
};

// Names one control; a drop-down list also gets the name as its description.
void NameControl(QWidget* control, const QString& name);
// Rows whose object is missing are skipped: a page may leave a control out.
void NameChildren(QWidget* root, std::span<const AccessibleNameRow> rows);
void LabelChildren(QWidget* root, std::span<const LabelRow> rows);

} // namespace kroui::platform
