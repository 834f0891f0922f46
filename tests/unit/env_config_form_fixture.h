// SPDX-License-Identifier: MIT
// Shared by the settings-dialog tests: a store in UI::Config, a recorder in callback slot 4
// that copies string arguments while they are valid, and a dialog built over that store.
#pragma once

#include "api/ui.h"
#include "events/event_func.h"
#include "input/key_labels.h"
#include "mainwindow/main_form.h"
#include "settings/env_config.h"
#include "settingsdialog/env_config_form.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace kroui::testing {

// One call of the slot-4 callback. `text` holds the string of the two string events.
struct Event {
    int code;
    std::intptr_t a1, a2, a3, a4;
    std::string text;

    bool operator==(const Event&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Event& e) {
    out << "code " << e.code << " (" << e.a1 << ", " << e.a2 << ", ";
    if (!e.text.empty() || e.a3 == -1)
        out << '"' << e.text << '"';
    else
        out << e.a3;
    return out << ", " << e.a4 << ")";
}

// Configuration change (code 4) with numeric arguments.
inline Event Config(std::intptr_t category, std::intptr_t item, std::intptr_t value,
                    std::intptr_t value2 = 0) {
    return {KROLIB_UI_EVENT_CONFIG, category, item, value, value2, {}};
}
// A packed pad address as the events carry it.
constexpr std::intptr_t Pad(int pad, int button) {
    return static_cast<std::intptr_t>(KROLIB_UI_PAD_ADDRESS(pad, button));
}
// The MIDI device and the capture folder carry text; the pointer itself is not compared.
inline Event MidiDevice(const std::string& name) {
    return {KROLIB_UI_EVENT_CONFIG,
            KROLIB_UI_CONFIG_SOUND,
            KROLIB_UI_SOUND_SOURCE,
            KROLIB_UI_SOUND_SOURCE_MIDI_DEVICE,
            0,
            name};
}
inline Event CapturePath(const std::string& path) {
    return {KROLIB_UI_EVENT_CONFIG,
            KROLIB_UI_CONFIG_MISC,
            KROLIB_UI_MISC_SCREENCAPTURE_PATH,
            0,
            0,
            path};
}
// Sound re-initialisation (code 7); the handle is checked separately.
inline Event SoundReinit(std::intptr_t mask) {
    return {KROLIB_UI_EVENT_SOUND_REINIT, mask, 0, 0, 0, {}};
}

inline std::vector<Event>& Recorded() {
    static std::vector<Event> events;
    return events;
}
inline std::vector<std::intptr_t>& ReinitHandles() {
    static std::vector<std::intptr_t> handles;
    return handles;
}

inline KROLIB_RESULT Record(KROLIB_UI_EVENT code, void* a1, void* a2, void* a3, void* a4) {
    Event e{code,
            reinterpret_cast<std::intptr_t>(a1),
            reinterpret_cast<std::intptr_t>(a2),
            reinterpret_cast<std::intptr_t>(a3),
            reinterpret_cast<std::intptr_t>(a4),
            {}};
    if (code == KROLIB_UI_EVENT_SOUND_REINIT) {
        ReinitHandles().push_back(e.a2);
        e.a2 = 0;
    } else if (e.a1 == KROLIB_UI_CONFIG_SOUND && e.a2 == KROLIB_UI_SOUND_SOURCE &&
               e.a3 == KROLIB_UI_SOUND_SOURCE_MIDI_DEVICE) {
        e.text = static_cast<const char*>(a4);
        e.a4 = 0;
    } else if (e.a1 == KROLIB_UI_CONFIG_MISC && e.a2 == KROLIB_UI_MISC_SCREENCAPTURE_PATH) {
        e.text = static_cast<const char*>(a3);
        e.a3 = 0;
    }
    Recorded().push_back(e);
    return KROLIB_OK;
}

// A store whose every value the dialog can show as it is, so that opening and applying
// without edits reports nothing: assignments with labels and a capture folder.
inline void Settle(EnvConfig& config) {
    for (int pad = 0; pad < EnvConfig::JoypadCount; ++pad)
        for (int b = 0; b < EnvConfig::JoypadButtonCount; ++b) {
            config.JoypadAssignType(pad, b, 1);
            config.JoypadAssignOption1(pad, b, pad);
            config.JoypadAssignOption2(pad, b, std::uint32_t(assign_jdef[b]));
        }
    config.ScreenCapturePath("/home/player/capture");
    config.ScreenCaptureFileType(1);
    config.ScreenCapturePngOption(6);
    config.ScreenCaptureJpegOption(80);
}

class DialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_Config = std::make_unique<EnvConfig>();
        UI::Config = m_Config.get();
        UI::Main = nullptr;
        EventFunc[4] = &Record;
        Recorded().clear();
        ReinitHandles().clear();
    }
    void TearDown() override {
        m_Form.reset();
        EventFunc[4] = nullptr;
        UI::Config = nullptr;
    }

    EnvConfig& Store() { return *m_Config; }

    // Builds the dialog over the store as it is now.
    EnvConfigForm& Open() {
        m_Form = std::make_unique<EnvConfigForm>(nullptr, *m_Config);
        return *m_Form;
    }
    EnvConfigForm& Form() { return *m_Form; }

    std::vector<Event> Take() {
        std::vector<Event> events;
        events.swap(Recorded());
        return events;
    }

    std::unique_ptr<EnvConfig> m_Config;
    std::unique_ptr<EnvConfigForm> m_Form;
};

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

// Answers the next message box from inside its own modal loop by clicking `answer`.
// Delete the returned timer when no box came.
inline QPointer<QTimer> AnswerNextBox(QMessageBox::StandardButton answer, SeenBox* seen = nullptr) {
    auto* poll = new QTimer;
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, answer, seen] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        if (seen) {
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
        poll->stop();
        poll->deleteLater();
        box->button(answer)->click();
    });
    poll->start();
    return poll;
}

} // namespace kroui::testing
