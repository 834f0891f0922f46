// SPDX-License-Identifier: MIT
// A stand-in host for widget tests: the library is initialised for real, callbacks record what
// they receive and answer as the test says. The one fixture family of the unit tests: the
// settings-dialog tests build on it (env_config_form_fixture.h).
#pragma once

#include <kroui/kroui.h>

#include <QMessageBox>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace kroui {
class MainForm;
}

namespace kroui::test {

// One callback as the host received it. The string of the two text events (the MIDI device and
// the capture folder) is copied into `text` while it is valid and its pointer argument recorded
// as 0; the dialog handle of the sound re-initialisation is set aside (ReinitHandles) and
// recorded as 0.
struct Event {
    int slot;
    int code;
    std::intptr_t a1, a2, a3, a4;
    std::string text{};
    friend bool operator==(const Event&, const Event&) = default;
};
void PrintTo(const Event& event, std::ostream* out);

// Shorthands for the events the main window raises.
Event Command(int sub, std::intptr_t value);
Event Geometry(int what);
Event Disk(int drive, int position);
Event StatusClick(int indicator);

// The dialog handles of the sound re-initialisations, in order.
std::vector<std::intptr_t>& ReinitHandles();

// What a message box showed before it was answered.
struct SeenBox {
    QString text;
    QString title;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    QString yesText; // the captions of the Yes and No buttons, when the box has them
    QString noText;
    bool shown = false;
};

// Answers the next message box from inside its own modal loop by clicking `answer`, noting what
// it showed in `seen` (or for HostRecorder::AnsweredBoxText). Delete the returned timer when no
// box came.
QPointer<QTimer> AnswerNextBox(QMessageBox::StandardButton answer, SeenBox* seen = nullptr);

class HostRecorder : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    MainForm& Form();
    // Fills the given slots with the recording callback (slot 0, 1, 3 and 4 by default).
    void Attach(std::initializer_list<int> slots = {0, 1, 3, 4});
    void DetachAll();

    // Every answer is 0 unless the test says otherwise; sub-code -1 answers all commands.
    void Answer(KROLIB_RESULT result);
    void AnswerCommand(int sub, KROLIB_RESULT result);
    // Runs inside the next callbacks, after recording, before answering.
    void DuringCallback(std::function<void(const Event&)> action);

    std::vector<Event> Events() const;
    std::vector<Event> Commands() const; // code 0 only
    void ClearEvents();

    // Whether a box answered by AnswerNextBox without a SeenBox of its own came since the last
    // call: its title and text.
    QString AnsweredBoxText();
};

} // namespace kroui::test
