// Placeholder until the settings dialog lands; the interface above is the contract.
#include "settingsdialog/env_config_form.h"

namespace kroui {

EnvConfigForm::EnvConfigForm(QWidget* owner) : QDialog(owner) {
    setWindowTitle(QStringLiteral("環境設定"));
}
EnvConfigForm::~EnvConfigForm() = default;
void EnvConfigForm::PressPrintScreenKey() {}

} // namespace kroui
