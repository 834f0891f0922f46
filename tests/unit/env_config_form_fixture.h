// SPDX-License-Identifier: MIT
// Shared by the settings-dialog tests: the library initialised for real (HostRecorder), the
// recorder in callback slot 4, and a dialog built over the library's store.
#pragma once

#include "api/ui.h"
#include "events/event_func.h"
#include "input/key_labels.h"
#include "mainwindow/main_form.h"
#include "settings/env_config.h"
#include "settingsdialog/env_config_form.h"
#include "unit/support/host_recorder.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kroui::test {

// The dialog's events all go through slot 4.
constexpr int ConfigSlot = 4;

// Configuration change (code 4) with numeric arguments.
inline Event Config(std::intptr_t category, std::intptr_t item, std::intptr_t value,
                    std::intptr_t value2 = 0) {
    return {ConfigSlot, KROLIB_UI_EVENT_CONFIG, category, item, value, value2};
}
// A packed pad address as the events carry it.
constexpr std::intptr_t Pad(int pad, int button) {
    return static_cast<std::intptr_t>(KROLIB_UI_PAD_ADDRESS(pad, button));
}
// The MIDI device and the capture folder carry text; the pointer itself is not compared.
inline Event MidiDevice(const std::string& name) {
    return {ConfigSlot,
            KROLIB_UI_EVENT_CONFIG,
            KROLIB_UI_CONFIG_SOUND,
            KROLIB_UI_SOUND_SOURCE,
            KROLIB_UI_SOUND_SOURCE_MIDI_DEVICE,
            0,
            name};
}
inline Event CapturePath(const std::string& path) {
    return {ConfigSlot,
            KROLIB_UI_EVENT_CONFIG,
            KROLIB_UI_CONFIG_MISC,
            KROLIB_UI_MISC_SCREENCAPTURE_PATH,
            0,
            0,
            path};
}
// Sound re-initialisation (code 7); the handle is checked separately (ReinitHandles).
inline Event SoundReinit(std::intptr_t mask) {
    return {ConfigSlot, KROLIB_UI_EVENT_SOUND_REINIT, mask, 0, 0, 0};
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

class DialogTest : public HostRecorder {
protected:
    void SetUp() override {
        HostRecorder::SetUp();
        Attach({ConfigSlot});
    }
    void TearDown() override {
        m_Form.reset();
        HostRecorder::TearDown();
    }

    EnvConfig& Store() { return *UI::Config; }

    // Builds the dialog over the store as it is now.
    EnvConfigForm& Open() {
        m_Form = std::make_unique<EnvConfigForm>(nullptr, *UI::Config);
        return *m_Form;
    }
    EnvConfigForm& Form() { return *m_Form; }

    // The events since the last call.
    std::vector<Event> Take() {
        std::vector<Event> events = Events();
        ClearEvents();
        return events;
    }

    std::unique_ptr<EnvConfigForm> m_Form;
};

} // namespace kroui::test
