// SPDX-License-Identifier: MIT
// A stand-in host for widget tests: the library is initialised for real, callbacks record what
// they receive and answer as the test says.
#pragma once

#include <kroui/kroui.h>

#include <QMessageBox>
#include <QString>
#include <cstdint>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace kroui {
class MainForm;
}

namespace kroui::test {

struct Event {
    int slot;
    int code;
    std::intptr_t a1, a2, a3, a4;
    friend bool operator==(const Event&, const Event&) = default;
};
void PrintTo(const Event& event, std::ostream* out);

// Shorthands for the events the main window raises.
Event Command(int sub, std::intptr_t value);
Event Geometry(int what);
Event Disk(int drive, int position);
Event StatusClick(int indicator);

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

    // Answers the next modal message box with the given button once it appears.
    void AnswerNextBox(QMessageBox::StandardButton button);
    // Whether a box was answered since the last call, and its text.
    QString AnsweredBoxText();
};

} // namespace kroui::test
