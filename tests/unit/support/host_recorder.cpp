// SPDX-License-Identifier: MIT
#include "unit/support/host_recorder.h"

#include "api/ui.h"
#include "mainwindow/main_form.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTimer>
#include <map>
#include <ostream>
#include <utility>

namespace kroui::test {
namespace {

// Turns what the library sends to a host into a list of events that tests can compare. The eight
// slot functions all lead into Record, which builds an Event, stores it, runs the test's hook and
// then chooses the answer. The callback signature has no context pointer, so events, answers and
// hook sit in one global State that the fixture's methods read and change. SetUp and TearDown both
// replace it, so nothing carries over between tests. A timer-driven helper answers message boxes
// and leaves what it saw there too, unless the caller passes a place of its own.
struct State {
    std::vector<Event> events;
    KROLIB_RESULT answer = KROLIB_OK;
    std::map<int, KROLIB_RESULT> commandAnswers;
    std::function<void(const Event&)> during;
    SeenBox box;
    std::vector<std::intptr_t> reinitHandles;
};
State state;

KROLIB_RESULT Record(int slot, KROLIB_UI_EVENT code, void* a1, void* a2, void* a3, void* a4) {
    Event event{slot,
                static_cast<int>(code),
                reinterpret_cast<std::intptr_t>(a1),
                reinterpret_cast<std::intptr_t>(a2),
                reinterpret_cast<std::intptr_t>(a3),
                reinterpret_cast<std::intptr_t>(a4)};
    if (code == KROLIB_UI_EVENT_SOUND_REINIT) {
        state.reinitHandles.push_back(event.a2);
        event.a2 = 0;
    } else if (code == KROLIB_UI_EVENT_CONFIG && event.a1 == KROLIB_UI_CONFIG_SOUND &&
               event.a2 == KROLIB_UI_SOUND_SOURCE &&
               event.a3 == KROLIB_UI_SOUND_SOURCE_MIDI_DEVICE) {
        event.text = static_cast<const char*>(a4);
        event.a4 = 0;
    } else if (code == KROLIB_UI_EVENT_CONFIG && event.a1 == KROLIB_UI_CONFIG_MISC &&
               event.a2 == KROLIB_UI_MISC_SCREENCAPTURE_PATH) {
        event.text = static_cast<const char*>(a3);
        event.a3 = 0;
    }
    state.events.push_back(event);
    // The hook gets the local copy, not the list's element, so it may clear the list or set off
    // further callbacks that make it grow.
    if (state.during)
        state.during(event);
    // Looked up after the hook has run, so an answer the hook sets already counts for this call. A
    // match on the sub-code in a1 wins over the general answer.
    if (code == KROLIB_UI_EVENT_COMMAND) {
        if (auto found = state.commandAnswers.find(static_cast<int>(event.a1));
            found != state.commandAnswers.end())
            return found->second;
    }
    return state.answer;
}

// The slot number is not among the arguments a callback receives, so each slot gets a function of
// its own with the number built in.
template <int Slot>
KROLIB_RESULT KROUI_CALL Slot_(KROLIB_UI_EVENT code, void* a1, void* a2, void* a3, void* a4) {
    return Record(Slot, code, a1, a2, a3, a4);
}

const KROLIB_UI_EVENT_FUNC SlotFunctions[KROLIB_UI_EVENT_SLOTS] = {
    Slot_<0>, Slot_<1>, Slot_<2>, Slot_<3>, Slot_<4>, Slot_<5>, Slot_<6>, Slot_<7>};

} // namespace

void PrintTo(const Event& e, std::ostream* out) {
    *out << "{slot " << e.slot << ", code " << e.code << ", (" << e.a1 << ", " << e.a2 << ", "
         << e.a3 << ", " << e.a4 << ")";
    if (!e.text.empty())
        *out << " \"" << e.text << '"';
    *out << "}";
}

std::vector<std::intptr_t>& ReinitHandles() {
    return state.reinitHandles;
}

QPointer<QTimer> AnswerNextBox(QMessageBox::StandardButton answer, SeenBox* seen) {
    auto* poll = new QTimer(qApp); // goes with the application if no box ever comes
    poll->setInterval(5);
    if (seen == nullptr)
        seen = &state.box;
    QObject::connect(poll, &QTimer::timeout, poll, [poll, answer, seen] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        {
            const auto caption = [box](QMessageBox::StandardButton which) {
                const QAbstractButton* button = box->button(which);
                return button ? button->text() : QString();
            };
            *seen = {box->text(),
                     box->windowTitle(),
                     box->icon(),
                     box->standardButtons(),
                     caption(QMessageBox::Yes),
                     caption(QMessageBox::No),
                     true};
        }
        // Stopped before the click, so the timer serves one box only, even if the click leads to
        // another. It is still inside its own signal here, hence deleteLater.
        poll->stop();
        poll->deleteLater();
        box->button(answer)->click();
    });
    poll->start();
    return poll;
}

Event Command(int sub, std::intptr_t value) {
    return {0, 0, sub, value, 0, 0};
}
Event Geometry(int what) {
    return {3, 3, what, 0, 0, 0};
}
Event Disk(int drive, int position) {
    return {1, 1, 0, drive, position, 0};
}
// Status clicks arrive in slot 0 with code 2, so slot and code differ here.
Event StatusClick(int indicator) {
    return {0, 2, indicator, 0, 0, 0};
}

void HostRecorder::SetUp() {
    state = State{};
    // KROUI_Init runs with empty slots, so events raised while the window is built are not
    // recorded; a test sees events only after Attach.
    DetachAll();
    ASSERT_EQ(KROUI_Init(), KROLIB_OK);
    ASSERT_NE(UI::Main, nullptr);
}

void HostRecorder::TearDown() {
    DetachAll();
    KROUI_Term();
    state = State{};
}

MainForm& HostRecorder::Form() {
    return *UI::Main;
}

void HostRecorder::Attach(std::initializer_list<int> slots) {
    for (int slot : slots)
        KROUI_AttachEventFunc(static_cast<KROLIB_UI_EVENT>(slot), SlotFunctions[slot]);
}

void HostRecorder::DetachAll() {
    for (int slot = 0; slot < KROLIB_UI_EVENT_SLOTS; ++slot)
        KROUI_DetachEventFunc(static_cast<KROLIB_UI_EVENT>(slot));
}

void HostRecorder::Answer(KROLIB_RESULT result) {
    state.answer = result;
}
void HostRecorder::AnswerCommand(int sub, KROLIB_RESULT result) {
    state.commandAnswers[sub] = result;
}
void HostRecorder::DuringCallback(std::function<void(const Event&)> action) {
    state.during = std::move(action);
}

std::vector<Event> HostRecorder::Events() const {
    return state.events;
}

std::vector<Event> HostRecorder::Commands() const {
    std::vector<Event> commands;
    for (const Event& e : state.events)
        if (e.code == 0)
            commands.push_back(e);
    return commands;
}

void HostRecorder::ClearEvents() {
    state.events.clear();
}

QString HostRecorder::AnsweredBoxText() {
    // Taking the box out resets it, so a second call without a new box gives an empty string;
    // otherwise the result reads title|text.
    const SeenBox seen = std::exchange(state.box, SeenBox{});
    return seen.shown ? seen.title + QLatin1Char('|') + seen.text : QString();
}

} // namespace kroui::test
