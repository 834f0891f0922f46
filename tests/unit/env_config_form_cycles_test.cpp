// SPDX-License-Identifier: MIT
// Many openings of the dialog, each used and closed like the player would: in the sanitizer
// build LeakSanitizer checks at exit that no allocation of them is lost. Widgets stay
// reachable through the toolkit's own list even when leaked, so that list is counted here.
#include "api/host_text.h"
#include "env_config_form_fixture.h"

#include <QCheckBox>
#include <QTabWidget>
#include <QTest>

namespace kroui::test {
namespace {

class CyclesTest : public DialogTest {};

TEST_F(CyclesTest, TwoHundredOpenAndCloseCycles) {
    Settle(Store());
    Store().DipEnableSet(1);
    const char* const devices[] = {"Synth A", "Synth B", nullptr};
    Store().SoundSourceMidiDeviceNameList(HostStringList(devices));
    MainForm& main = *UI::Main;
    const auto widgetsBefore = QApplication::allWidgets().size();
    for (int cycle = 0; cycle < 200; ++cycle) {
        auto* form = new EnvConfigForm(&main, Store());
        form->show();
        form->Tab->setCurrentIndex(cycle % form->Tab->count());
        QTest::mouseClick(form->ApplyButton, Qt::LeftButton);
        if (cycle % 10 == 0)
            QTest::mouseClick(form->ScreenCapturePathButton, Qt::LeftButton);
        form->BackgroundRunCheckBox->setChecked(cycle % 2 == 0);
        QTest::mouseClick(cycle % 3 == 0 ? form->OKButton : form->CancelButton, Qt::LeftButton);
        ASSERT_FALSE(form->isVisible());
        delete form;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_EQ(QApplication::allWidgets().size(), widgetsBefore);
}

} // namespace
} // namespace kroui::test
