// EnvConfigForm: the environment settings dialog.
#pragma once

#include <QDialog>

namespace kroui {

class EnvConfigForm : public QDialog {
    Q_OBJECT

public:
    // Builds the layout and loads it from UI::Config; owner is the main window.
    explicit EnvConfigForm(QWidget* owner);
    ~EnvConfigForm() override;

    // The host relayed Print Screen while the dialog is open.
    void PressPrintScreenKey();
};

} // namespace kroui
