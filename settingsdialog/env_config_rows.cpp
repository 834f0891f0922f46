// SPDX-License-Identifier: MIT
// The dialog's settings as one table: each row names the control that holds the pending value,
// the declared setting (settings/env_config.h: store getter and setter, configuration item, reset
// value), and the sound re-initialisation it asks for; the event is the declared item's. The
// check boxes over declared switches name theirs in their layout row; a Switches row here takes
// those of one group or page at its place. Loading
// runs every row; Apply runs them in table order, which is the order the host hears of the
// changes (not the layout's: the DIP page comes before the misc page but is applied last). A row
// whose pending value equals the stored one does nothing; otherwise the store is written first,
// then the event is raised (a host that reads the setting back from its callback sees the new
// value).
#include "events/events.h"
#include "platform/text_codec.h"
#include "settings/env_config.h"
#include "settingsdialog/env_config_form.h"
#include "settingsdialog/env_config_rules.h"
#include "settingsdialog/env_config_switch.h"
#include "settingsdialog/hotkey_button.h"
#include "settingsdialog/ss_config_form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>

#include <array>
#include <optional>
#include <variant>

namespace kroui {
namespace {

using Form = EnvConfigForm;

// The switch boxes of one group or page, in layout order.
struct Switches {
    SwitchPlace on;
};

// A declared number held by a control that is not a plain box; pending() is empty when the
// control has no value to apply (a list without a selection). The page's reset loads the
// declaration's reset value.
template <typename T> struct Number {
    std::optional<T> (*pending)(const Form&);
    void (*load)(Form&, T value);
    const Setting<T>* declared;
    QWidget* Form::*page;
    std::uint32_t reinit = 0;
};

// A text; an unset stored text differs from every pending one, the empty one included. The
// event carries the text in the host's codeset.
struct Text {
    std::optional<QString> (*pending)(const Form&);
    void (*load)(Form&, const EnvConfig::Text& stored);
    const EnvConfig::Text& (EnvConfig::*get)() const;
    void (EnvConfig::*set)(const QString&);
    Answer (*report)(const QByteArray&);
    std::uint32_t reinit = 0;
};

// Settings with a rule of their own: the indexed ones, the capture key (no event), and the
// sound re-initialisation, raised once after the sound rows when any of them asked for it.
struct Step {
    void (*load)(Form&, const EnvConfig&);
    void (*apply)(Form&, EnvConfig&, std::uint32_t& reinit);
};

// A setting the still-image options dialog holds, on the misc page.
template <typename T, int (SSConfigForm::*get)() const, void (SSConfigForm::*set)(int)>
constexpr Number<T> StillImageOption(const Setting<T>& declared) {
    return {
        .pending = [](const Form& f) -> std::optional<T> {
            return static_cast<T>((f.ScreenCaptureOptCfg->*get)());
        },
        .load = [](Form& f, T value) { (f.ScreenCaptureOptCfg->*set)(static_cast<int>(value)); },
        .declared = &declared,
        .page = &Form::MiscPage};
}

using Row = std::variant<Switches, Number<int>, Number<std::uint32_t>, Text, Step>;

void Load(Form& form, const EnvConfig& store, const Switches& row) {
    for (const SwitchBox& b : SwitchBoxes()) {
        if (b.place == row.on)
            (form.*b.box)->setChecked((store.*b.setting.declared->get)());
    }
}
template <typename T> void Load(Form& form, const EnvConfig& store, const Number<T>& row) {
    row.load(form, (store.*row.declared->get)());
}
void Load(Form& form, const EnvConfig& store, const Text& row) {
    row.load(form, (store.*row.get)());
}
void Load(Form& form, const EnvConfig& store, const Step& row) {
    if (row.load != nullptr)
        row.load(form, store);
}

void Apply(Form& form, EnvConfig& store, const SwitchBox& b, std::uint32_t& reinit) {
    const SwitchSetting& s = b.setting;
    const bool on = (form.*b.box)->isChecked();
    if (on == (store.*s.declared->get)())
        return;
    if (s.announce != nullptr)
        (form.*s.announce)(on);
    reinit |= s.reinit;
    (store.*s.declared->set)(on);
    ReportChange(s.declared->key, on);
}
void Apply(Form& form, EnvConfig& store, const Switches& row, std::uint32_t& reinit) {
    for (const SwitchBox& b : SwitchBoxes()) {
        if (b.place == row.on)
            Apply(form, store, b, reinit);
    }
}
template <typename T>
void Apply(Form& form, EnvConfig& store, const Number<T>& row, std::uint32_t& reinit) {
    const std::optional<T> value = row.pending(form);
    if (!value || *value == (store.*row.declared->get)())
        return;
    reinit |= row.reinit;
    (store.*row.declared->set)(*value);
    ReportChange(row.declared->key, static_cast<std::intptr_t>(*value));
}
void Apply(Form& form, EnvConfig& store, const Text& row, std::uint32_t& reinit) {
    const std::optional<QString> text = row.pending(form);
    if (!text || (store.*row.get)() == *text)
        return;
    reinit |= row.reinit;
    (store.*row.set)(*text);
    row.report(platform::EncodeNarrow(*text));
}
void Apply(Form& form, EnvConfig& store, const Step& row, std::uint32_t& reinit) {
    row.apply(form, store, reinit);
}

} // namespace

struct EnvConfigForm::Rows {
    static const auto& All() {
        static const auto rows = std::to_array<Row>({
            // System.
            Switches{&Form::SystemRunGroup},
            // Graphics: a mode outside the list selects nothing and is left alone.
            Number<int>{.pending = [](const Form& f) -> std::optional<int> {
                            const int mode = f.GraphicsFullscreenModeComboBox->currentIndex();
                            return mode >= 0 ? std::optional(mode) : std::nullopt;
                        },
                        .load =
                            [](Form& f, int mode) {
                                QComboBox* list = f.GraphicsFullscreenModeComboBox;
                                list->setCurrentIndex(mode >= 0 && mode < list->count() ? mode
                                                                                        : -1);
                            },
                        .declared = &setting::FullScreenMode,
                        .page = &Form::GraphicsPage},
            // Sound.
            Number<int>{.pending = [](const Form& f) -> std::optional<int> {
                            return f.PendingSoundQuality();
                        },
                        .load =
                            [](Form& f, int quality) {
                                if (const auto button = envconfig::SoundQualityButton(quality))
                                    f.SoundQualityButtons()[*button]->setChecked(true);
                            },
                        .declared = &setting::SoundQuality,
                        .page = &Form::SoundPage,
                        .reinit = QualityChanged},
            Switches{&Form::SoundSourceGroup},
            // The stored device, or the first one when none is stored; a name not in the list
            // selects nothing and is left alone.
            Text{.pending = [](const Form& f) -> std::optional<QString> {
                     const QComboBox* list = f.SoundSourceMidiDeviceComboBox;
                     return list->currentIndex() >= 0 ? std::optional(list->currentText())
                                                      : std::nullopt;
                 },
                 .load =
                     [](Form& f, const EnvConfig::Text& name) {
                         QComboBox* list = f.SoundSourceMidiDeviceComboBox;
                         list->setCurrentIndex(name ? list->findText(*name) : 0);
                     },
                 .get = &EnvConfig::SoundSourceMidiDeviceName,
                 .set = &EnvConfig::SoundSourceMidiDeviceName,
                 .report = &events::MidiDeviceChanged,
                 .reinit = MidiChanged},
            Switches{&Form::SoundPage}, // the seek-sound box
            Step{.load = nullptr,
                 .apply =
                     [](Form& f, EnvConfig&, std::uint32_t& reinit) {
                         if (reinit != 0)
                             events::SoundReinit(reinit, std::uintptr_t(f.winId()));
                     }},
            // Ten-key.
            Step{.load =
                     [](Form& f, const EnvConfig& c) {
                         for (int d = 0; d < EnvConfig::TenkeyCount; ++d)
                             f.TenkeyAssignButtons[d]->KeyCode(std::int32_t(c.Tenkey(d)));
                     },
                 .apply =
                     [](Form& f, EnvConfig& c, std::uint32_t&) {
                         for (int d = 0; d < EnvConfig::TenkeyCount; ++d) {
                             const auto code = std::uint32_t(f.TenkeyAssignButtons[d]->KeyCode());
                             if (code != c.Tenkey(d)) {
                                 c.Tenkey(d, code);
                                 events::TenkeyChanged(d, code);
                             }
                         }
                     }},
            // Gamepads: both pads, whatever the number of pages shown.
            Switches{&Form::JoypadGroup},
            Step{.load = &LoadJoypadAssignments, .apply = &ApplyJoypadAssignments},
            // Miscellaneous.
            Switches{&Form::QuickSaveGroup},
            // The host hears of the capture key when the dialog closes.
            Step{.load =
                     [](Form& f, const EnvConfig& c) {
                         f.ScreenCaptureHotkey->Hotkey(c.ScreenCaptureKeyCode());
                     },
                 .apply =
                     [](Form& f, EnvConfig& c, std::uint32_t&) {
                         if (f.ScreenCaptureHotkey->Hotkey() != c.ScreenCaptureKeyCode())
                             c.ScreenCaptureKeyCode(f.ScreenCaptureHotkey->Hotkey());
                     }},
            StillImageOption<int, &SSConfigForm::GrpType, &SSConfigForm::GrpType>(
                setting::ScreenCaptureFileType),
            StillImageOption<std::uint32_t, &SSConfigForm::PngCompLevel,
                             &SSConfigForm::PngCompLevel>(setting::ScreenCapturePngOption),
            StillImageOption<std::uint32_t, &SSConfigForm::JpegQuality, &SSConfigForm::JpegQuality>(
                setting::ScreenCaptureJpegOption),
            // The store ignores an empty path, so an emptied box is reported at every Apply.
            Text{.pending = [](const Form& f) -> std::optional<QString> {
                     return f.ScreenCapturePathTextBox->text();
                 },
                 .load =
                     [](Form& f, const EnvConfig::Text& path) {
                         f.ScreenCapturePathTextBox->setText(path.value_or(QString()));
                     },
                 .get = &EnvConfig::ScreenCapturePath,
                 .set = &EnvConfig::ScreenCapturePath,
                 .report = &events::ScreenCapturePathChanged},
            // DIP switches, only while the host has them on.
            Step{.load = &LoadDipSwitches, .apply = &ApplyDipSwitches},
        });
        return rows;
    }

    static void LoadJoypadAssignments(Form& f, const EnvConfig& c) {
        for (int pad = 0; pad < EnvConfig::JoypadCount; ++pad)
            for (int b = 0; b < EnvConfig::JoypadButtonCount; ++b)
                f.JoypadAssignButtons[pad * 10 + b]->Load(
                    c.JoypadAssignType(pad, b), std::int32_t(c.JoypadAssignOption1(pad, b)),
                    std::int32_t(c.JoypadAssignOption2(pad, b)));
    }

    // A button whose type or either option differs writes all three, then reports all three.
    static void ApplyJoypadAssignments(Form& f, EnvConfig& c, std::uint32_t&) {
        for (int pad = 0; pad < EnvConfig::JoypadCount; ++pad) {
            for (int b = 0; b < EnvConfig::JoypadButtonCount; ++b) {
                const JoypadButton& button = *f.JoypadAssignButtons[pad * 10 + b];
                const auto type = button.AssignType();
                const auto option1 = std::uint32_t(button.AssignOption1());
                const auto option2 = std::uint32_t(button.AssignOption2());
                if (type == c.JoypadAssignType(pad, b) &&
                    option1 == c.JoypadAssignOption1(pad, b) &&
                    option2 == c.JoypadAssignOption2(pad, b))
                    continue;
                c.JoypadAssignType(pad, b, type);
                c.JoypadAssignOption1(pad, b, option1);
                c.JoypadAssignOption2(pad, b, option2);
                events::JoypadAssignTypeChanged(pad, b, type);
                events::JoypadAssignOption1Changed(pad, b, option1);
                events::JoypadAssignOption2Changed(pad, b, option2);
            }
        }
    }

    static void LoadDipSwitches(Form& f, const EnvConfig& c) {
        if (c.DipEnableGet() == 0) {
            f.DipSwitchPage->setEnabled(false);
            f.Tab->removeTab(f.Tab->indexOf(f.DipSwitchPage));
            return;
        }
        for (int bank = 0; bank < 2; ++bank) {
            const auto values = envconfig::DipBankBoxes(c.DipGet(bank));
            const auto enabled = envconfig::DipBankBoxes(c.DipMaskGet(bank));
            for (int i = 0; i < 8; ++i) {
                f.DipCheckBox[bank][i]->setChecked(values[i]);
                f.DipCheckBox[bank][i]->setEnabled(enabled[i]);
            }
        }
    }

    // Bits above the eight boxes become 0 when a bank is written.
    static void ApplyDipSwitches(Form& f, EnvConfig& c, std::uint32_t&) {
        if (c.DipEnableGet() == 0)
            return;
        for (int bank = 0; bank < 2; ++bank) {
            std::array<bool, 8> checked{};
            for (int i = 0; i < 8; ++i)
                checked[i] = f.DipCheckBox[bank][i]->isChecked();
            const int value = envconfig::DipBankValue(checked);
            if (value != c.DipGet(bank)) {
                c.DipSet(bank, value);
                events::DipChanged(bank, value);
            }
        }
    }
};

void EnvConfigForm::LoadSettings() {
    for (const Row& row : Rows::All())
        std::visit([this](const auto& r) { Load(*this, m_Store, r); }, row);
}

// Every box and number on the page goes back to its declaration's reset value.
void EnvConfigForm::ResetDeclared(QWidget* EnvConfigForm::*page) {
    const QWidget* on = this->*page;
    for (const SwitchBox& b : SwitchBoxes()) {
        if (on->isAncestorOf(this->*b.box))
            (this->*b.box)->setChecked(b.setting.declared->ResetValue());
    }
    for (const Row& row : Rows::All())
        std::visit(
            [this, page](const auto& r) {
                if constexpr (requires { r.declared->ResetValue(); })
                    if (r.page == page)
                        r.load(*this, r.declared->ResetValue());
            },
            row);
}

void EnvConfigForm::Apply() {
    std::uint32_t reinit = 0;
    for (const Row& row : Rows::All())
        std::visit([this, &reinit](const auto& r) { kroui::Apply(*this, m_Store, r, reinit); },
                   row);
}

} // namespace kroui
