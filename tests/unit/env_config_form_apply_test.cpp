// SPDX-License-Identifier: MIT
// What the host hears when the player applies the settings dialog, and what the store holds
// afterwards: each case is (store before, player edits, events in order, store after).
#include "api/host_text.h"
#include "env_config_form_fixture.h"

#include "settingsdialog/hotkey_button.h"
#include "settingsdialog/ss_config_form.h"
#include "unit/support/thread_locale.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <array>
#include <set>

namespace kroui::test {
namespace {

// The trailing nullptr marks the end, since the arrays go to HostStringList with no count beside
// them. Index 0 is "Synth A" and index 1 is "Synth B", the numbers that setCurrentIndex uses in
// the rows below.
const char* const TwoDevices[] = {"Synth A", "Synth B", nullptr};
// Modes are reported by index, not by text: picking "800x600" gives the host the value 1.
const char* const TwoModes[] = {"640x480", "800x600", nullptr};

// One row of the table. The parts run in the order they are declared: before changes the store
// while no dialog is open, since the form loads its widgets from the store; edits then works on
// the open form, and after reads the store once Apply has run.
struct ApplyCase {
    // Also becomes part of the test's name, with everything but letters and digits turned into
    // underscores, so two rows must not differ in punctuation alone.
    const char* name;
    // Runs after Settle, so a value set here overrides the settled one.
    std::function<void(EnvConfig&)> before;
    std::function<void(EnvConfigForm&)> edits;
    // The complete list in the order of arrival; an empty list means that Apply must stay silent.
    // The last entry also decides whether the test applies a second time.
    std::vector<Event> expected;
    std::function<void(const EnvConfig&)> after;
};

// googletest finds this overload through the argument's namespace, so it has to stay in the same
// namespace as ApplyCase. Failures then show the row's name instead of a dump of its bytes.
void PrintTo(const ApplyCase& c, std::ostream* out) {
    *out << c.name;
}

// Stands in for a step that a row does not need. An empty std::function would throw
// std::bad_function_call when the test calls it.
void Nothing(EnvConfig&) {}

// Every gamepad assignment as a fresh store holds it: unassigned.
void FreshAssignments(EnvConfig& c) {
    // A default-constructed store supplies the values, so the row follows the defaults of
    // EnvConfig instead of repeating them. It runs after Settle and therefore replaces whatever
    // assignments that left.
    const EnvConfig fresh;
    for (int pad = 0; pad < EnvConfig::JoypadCount; ++pad)
        for (int b = 0; b < EnvConfig::JoypadButtonCount; ++b) {
            // The two-argument overload reads and the three-argument one writes. All three parts
            // are copied because an assignment consists of type, option 1 and option 2 together.
            c.JoypadAssignType(pad, b, fresh.JoypadAssignType(pad, b));
            c.JoypadAssignOption1(pad, b, fresh.JoypadAssignOption1(pad, b));
            c.JoypadAssignOption2(pad, b, fresh.JoypadAssignOption2(pad, b));
        }
}
// Rows with this step show what Apply reports from loading alone, for example when a stored value
// has no counterpart in the widgets.
void NoEdits(EnvConfigForm&) {}
void AnyStore(const EnvConfig&) {}

// The static is built on the first call, so the table exists when the suite asks for its values,
// whatever the order in which globals are initialised.
const std::vector<ApplyCase>& Cases() {
    static const std::vector<ApplyCase> cases = {
        {"untouched dialog reports nothing", Nothing, NoEdits, {}, AnyStore},
        {"system rows",
         Nothing,
         [](EnvConfigForm& f) {
             // An edit counts only if it differs from the store. Setting a box to the state it was
             // loaded with would leave nothing to report, so rows flip boxes away from their
             // settled state.
             f.BackgroundRunCheckBox->setChecked(true);
             f.ResetFDSelectCheckBox->setChecked(true);
         },
         {Config(KROLIB_UI_CONFIG_SYSTEM, KROLIB_UI_SYSTEM_BACKGROUND_RUN, 1),
          Config(KROLIB_UI_CONFIG_SYSTEM, KROLIB_UI_SYSTEM_RESET_FD_SELECT, 1)},
         [](const EnvConfig& c) {
             EXPECT_TRUE(c.BackgroundRun());
             EXPECT_TRUE(c.ResetFDSelect());
         }},
        {"full-screen mode picked from the list",
         [](EnvConfig& c) { c.FullScreenModeList(HostStringList(TwoModes)); },
         [](EnvConfigForm& f) { f.GraphicsFullscreenModeComboBox->setCurrentIndex(1); },
         {Config(KROLIB_UI_CONFIG_GRAPHICS, KROLIB_UI_GRAPHICS_FULLSCREEN_MODE, 1)},
         [](const EnvConfig& c) { EXPECT_EQ(c.FullScreenMode(), 1); }},
        {"stored mode outside the list selects nothing and is left alone",
         [](EnvConfig& c) {
             // The list has indices 0 and 1, so the stored 5 matches no entry. Apply has to treat
             // the missing selection as no change; writing the combo box's own "nothing selected"
             // index would lose the 5.
             c.FullScreenModeList(HostStringList(TwoModes));
             c.FullScreenMode(5);
         },
         NoEdits,
         {},
         [](const EnvConfig& c) { EXPECT_EQ(c.FullScreenMode(), 5); }},
        {"quality only: mask 1",
         Nothing,
         [](EnvConfigForm& f) { f.SoundQualityLowRadioButton->setChecked(true); },
         {Config(KROLIB_UI_CONFIG_SOUND, KROLIB_UI_SOUND_QUALITY, 1), SoundReinit(1)},
         [](const EnvConfig& c) { EXPECT_EQ(c.SoundQuality(), 1); }},
        {"MIDI only: mask 2",
         [](EnvConfig& c) {
             // The name is stored along with the list. With a list alone the dialog would pick the
             // first device, and a device event would join the expected ones.
             c.SoundSourceMidiDeviceNameList(HostStringList(TwoDevices));
             c.SoundSourceMidiDeviceName("Synth A");
         },
         [](EnvConfigForm& f) { f.SoundSourceMidiCheckBox->setChecked(false); },
         {Config(KROLIB_UI_CONFIG_SOUND, KROLIB_UI_SOUND_SOURCE, KROLIB_UI_SOUND_SOURCE_MIDI, 0),
          SoundReinit(2)},
         [](const EnvConfig& c) { EXPECT_FALSE(c.SoundSourceMidi()); }},
        {"quality and MIDI: mask 3 after every sound row",
         Nothing,
         [](EnvConfigForm& f) {
             // Quality contributes 1 to the mask and MIDI contributes 2, so together they give 3.
             // The host gets one re-initialisation after the last sound row, not one for each
             // change, and the beep change adds nothing to the mask.
             f.SoundQualityMiddleRadioButton->setChecked(true);
             f.SoundSourceMidiCheckBox->setChecked(false);
             f.SoundSourceBeepCheckBox->setChecked(false);
         },
         {Config(KROLIB_UI_CONFIG_SOUND, KROLIB_UI_SOUND_QUALITY, 2),
          Config(KROLIB_UI_CONFIG_SOUND, KROLIB_UI_SOUND_SOURCE, KROLIB_UI_SOUND_SOURCE_BEEP, 0),
          Config(KROLIB_UI_CONFIG_SOUND, KROLIB_UI_SOUND_SOURCE, KROLIB_UI_SOUND_SOURCE_MIDI, 0),
          SoundReinit(3)},
         AnyStore},
        {"beep and FM alone need no re-initialisation",
         Nothing,
         [](EnvConfigForm& f) {
             // Both rows belong to the sound category, yet the expected list ends without a
             // SoundReinit: the mask stays 0, and then no such event is sent.
             f.SoundSourceBeepCheckBox->setChecked(false);
             f.SoundSourceFMCheckBox->setChecked(false);
         },
         {Config(KROLIB_UI_CONFIG_SOUND, KROLIB_UI_SOUND_SOURCE, KROLIB_UI_SOUND_SOURCE_BEEP, 0),
          Config(KROLIB_UI_CONFIG_SOUND, KROLIB_UI_SOUND_SOURCE, KROLIB_UI_SOUND_SOURCE_FM, 0)},
         AnyStore},
        {"hidden seek-sound box still applies, without re-initialisation",
         Nothing,
         [](EnvConfigForm& f) { f.FDDSeekSoundCheckBox->setChecked(true); },
         {Config(KROLIB_UI_CONFIG_SOUND, KROLIB_UI_SOUND_FDDSEEK, 1)},
         [](const EnvConfig& c) { EXPECT_TRUE(c.SoundFddSeek()); }},
        {"MIDI switched off and another device: both rows, then mask 2",
         [](EnvConfig& c) {
             // Switching MIDI off and changing the device both set the same mask bit, so the
             // result is one SoundReinit(2), not two events and not a mask of 4.
             c.SoundSourceMidiDeviceNameList(HostStringList(TwoDevices));
             c.SoundSourceMidiDeviceName("Synth A");
         },
         [](EnvConfigForm& f) {
             f.SoundSourceMidiCheckBox->setChecked(false);
             // The device is still compared and stored while the MIDI box is cleared; index 1 is
             // "Synth B".
             f.SoundSourceMidiDeviceComboBox->setCurrentIndex(1);
         },
         {Config(KROLIB_UI_CONFIG_SOUND, KROLIB_UI_SOUND_SOURCE, KROLIB_UI_SOUND_SOURCE_MIDI, 0),
          MidiDevice("Synth B"), SoundReinit(2)},
         [](const EnvConfig& c) {
             EXPECT_EQ(c.SoundSourceMidiDeviceName(), QStringLiteral("Synth B"));
         }},
        {"device list without a name: the first device is stored",
         [](EnvConfig& c) { c.SoundSourceMidiDeviceNameList(HostStringList(TwoDevices)); },
         NoEdits,
         {MidiDevice("Synth A"), SoundReinit(2)},
         [](const EnvConfig& c) {
             // The dialog shows index 0 while the store has no name at all. That is a difference,
             // so Apply writes and reports "Synth A" although the player touched nothing.
             EXPECT_EQ(c.SoundSourceMidiDeviceName(), QStringLiteral("Synth A"));
         }},
        {"stored device not in the list is left alone",
         [](EnvConfig& c) {
             // Here a name is stored but matches no entry, unlike the row above with no name. The
             // first device must not replace it.
             c.SoundSourceMidiDeviceNameList(HostStringList(TwoDevices));
             c.SoundSourceMidiDeviceName("Gone");
         },
         NoEdits,
         {},
         [](const EnvConfig& c) {
             EXPECT_EQ(c.SoundSourceMidiDeviceName(), QStringLiteral("Gone"));
         }},
        {"without a device list the hidden MIDI box still applies",
         Nothing,
         [](EnvConfigForm& f) { f.SoundSourceMidiCheckBox->setChecked(false); },
         {Config(KROLIB_UI_CONFIG_SOUND, KROLIB_UI_SOUND_SOURCE, KROLIB_UI_SOUND_SOURCE_MIDI, 0),
          SoundReinit(2)},
         AnyStore},
        {"quality outside 0-3 selects nothing and is written as none",
         [](EnvConfig& c) { c.SoundQuality(-1); },
         NoEdits,
         {Config(KROLIB_UI_CONFIG_SOUND, KROLIB_UI_SOUND_QUALITY, 0), SoundReinit(1)},
         [](const EnvConfig& c) { EXPECT_EQ(c.SoundQuality(), 0); }},
        {"ten-key digit moved to another key",
         Nothing,
         [](EnvConfigForm& f) { f.TenkeyAssignButtons[5]->KeyCode('J'); },
         {Config(KROLIB_UI_CONFIG_TENKEY, 5, 'J')},
         [](const EnvConfig& c) { EXPECT_EQ(c.Tenkey(5), std::uint32_t('J')); }},
        {"stored ten-key code without a name is replaced by none",
         [](EnvConfig& c) { c.Tenkey(2, 0x70); },
         NoEdits,
         {Config(KROLIB_UI_CONFIG_TENKEY, 2, 0)},
         [](const EnvConfig& c) { EXPECT_EQ(c.Tenkey(2), 0u); }},
        {"right button of pad 1: three events",
         Nothing,
         [](EnvConfigForm& f) { f.JoypadAssignButtons[3]->Assign(1, 0, 13); },
         {Config(KROLIB_UI_CONFIG_JOYPAD, KROLIB_UI_JOYPAD_ASSIGN_TYPE, Pad(0, 3), 1),
          Config(KROLIB_UI_CONFIG_JOYPAD, KROLIB_UI_JOYPAD_ASSIGN_OPTION1, Pad(0, 3), 0),
          Config(KROLIB_UI_CONFIG_JOYPAD, KROLIB_UI_JOYPAD_ASSIGN_OPTION2, Pad(0, 3), 13)},
         [](const EnvConfig& c) { EXPECT_EQ(c.JoypadAssignOption2(0, 3), 13u); }},
        {"right button of pad 2: the packed pair",
         Nothing,
         [](EnvConfigForm& f) { f.JoypadAssignButtons[13]->Assign(0, 'Z', 0); },
         {Config(KROLIB_UI_CONFIG_JOYPAD, KROLIB_UI_JOYPAD_ASSIGN_TYPE, Pad(1, 3), 0),
          Config(KROLIB_UI_CONFIG_JOYPAD, KROLIB_UI_JOYPAD_ASSIGN_OPTION1, Pad(1, 3), 'Z'),
          Config(KROLIB_UI_CONFIG_JOYPAD, KROLIB_UI_JOYPAD_ASSIGN_OPTION2, Pad(1, 3), 0)},
         [](const EnvConfig& c) {
             // Button index 13 is pad 1, button 3, both counted from zero: ten buttons a pad, so 1
             // * 10 + 3. The row's name counts pads from one and calls it pad 2, while the host
             // gets the pair packed by Pad(1, 3).
             EXPECT_EQ(c.JoypadAssignType(1, 3), 0u);
             EXPECT_EQ(c.JoypadAssignOption1(1, 3), std::uint32_t('Z'));
         }},
        {"one pad shown: the hidden pad still applies",
         [](EnvConfig& c) { c.JoypadNum(1); },
         [](EnvConfigForm& f) { f.JoypadAssignButtons[10]->Assign(1, 1, 5); },
         {Config(KROLIB_UI_CONFIG_JOYPAD, KROLIB_UI_JOYPAD_ASSIGN_TYPE, Pad(1, 0), 1),
          Config(KROLIB_UI_CONFIG_JOYPAD, KROLIB_UI_JOYPAD_ASSIGN_OPTION1, Pad(1, 0), 1),
          Config(KROLIB_UI_CONFIG_JOYPAD, KROLIB_UI_JOYPAD_ASSIGN_OPTION2, Pad(1, 0), 5)},
         AnyStore},
        {"no pad page: both pads still apply",
         [](EnvConfig& c) { c.JoypadNum(0); },
         [](EnvConfigForm& f) {
             // Indices 0 and 19 are the two ends of the array: pad 0 button 0, and pad 1 button 9.
             // A changed button is reported as type, option 1 and option 2 even if an option
             // stayed the same; a later row assigns (1, 0, 0) over (0, 0, 0) and still expects
             // both zero options.
             f.JoypadAssignButtons[0]->Assign(1, 0, 0);
             f.JoypadAssignButtons[19]->Assign(1, 1, 16);
         },
         {Config(KROLIB_UI_CONFIG_JOYPAD, KROLIB_UI_JOYPAD_ASSIGN_TYPE, Pad(0, 0), 1),
          Config(KROLIB_UI_CONFIG_JOYPAD, KROLIB_UI_JOYPAD_ASSIGN_OPTION1, Pad(0, 0), 0),
          Config(KROLIB_UI_CONFIG_JOYPAD, KROLIB_UI_JOYPAD_ASSIGN_OPTION2, Pad(0, 0), 0),
          Config(KROLIB_UI_CONFIG_JOYPAD, KROLIB_UI_JOYPAD_ASSIGN_TYPE, Pad(1, 9), 1),
          Config(KROLIB_UI_CONFIG_JOYPAD, KROLIB_UI_JOYPAD_ASSIGN_OPTION1, Pad(1, 9), 1),
          Config(KROLIB_UI_CONFIG_JOYPAD, KROLIB_UI_JOYPAD_ASSIGN_OPTION2, Pad(1, 9), 16)},
         AnyStore},
        {"fresh store: unassigned buttons show empty and stay unassigned",
         FreshAssignments,
         [](EnvConfigForm& f) {
             // The labels are checked in the edit step because that is where the loaded form is at
             // hand before Apply runs. The object name tells which button failed.
             for (const JoypadButton* button : f.JoypadAssignButtons)
                 EXPECT_TRUE(button->text().isEmpty()) << button->objectName().toStdString();
         },
         {},
         [](const EnvConfig& c) {
             // Reads back each part of each button: an empty label must not make Apply write
             // something else over the unassigned state.
             for (int pad = 0; pad < EnvConfig::JoypadCount; ++pad)
                 for (int b = 0; b < EnvConfig::JoypadButtonCount; ++b) {
                     EXPECT_EQ(c.JoypadAssignType(pad, b), 0u);
                     EXPECT_EQ(c.JoypadAssignOption1(pad, b), 0u);
                     EXPECT_EQ(c.JoypadAssignOption2(pad, b), 0u);
                 }
         }},
        {"stored assignment without a label is kept as the host set it",
         [](EnvConfig& c) {
             // Type 0 with this option 1 has no label, so the button cannot show it, and Apply
             // must not take that for a cleared button. The ten-key rows differ: there the code
             // 0x70 without a name is replaced by 0 and reported.
             c.JoypadAssignType(1, 4, 0);
             c.JoypadAssignOption1(1, 4, 0x7C); // F13
             c.JoypadAssignOption2(1, 4, 0);
         },
         NoEdits,
         {},
         [](const EnvConfig& c) { EXPECT_EQ(c.JoypadAssignOption1(1, 4), 0x7Cu); }},
        {"unassigned button the player assigns is reported",
         FreshAssignments,
         [](EnvConfigForm& f) { f.JoypadAssignButtons[2]->Assign(1, 0, 0); },
         {Config(6, 1, 2, 1), Config(6, 2, 2, 0), Config(6, 3, 2, 0)},
         [](const EnvConfig& c) { EXPECT_EQ(c.JoypadAssignType(0, 2), 1u); }},
        {"gamepad reset also switches gamepads off",
         [](EnvConfig& c) { c.Joypad(true); },
         [](EnvConfigForm& f) { f.ResetJoypadButton->click(); },
         {Config(KROLIB_UI_CONFIG_JOYPAD, KROLIB_UI_JOYPAD_ENABLE, 0)},
         [](const EnvConfig& c) { EXPECT_FALSE(c.Joypad()); }},
        {"quick save hidden: box disabled yet loaded; the misc reset clears it",
         [](EnvConfig& c) {
             // Hiding quick save disables the box but does not stop it from being loaded, so the
             // stored true has to show up as a checked box.
             c.HideQuickSave(true);
             c.QuickSave(true);
             c.ScreenCaptureKeyCode(0x2C);
         },
         [](EnvConfigForm& f) {
             // Both checks come before the reset click, which clears the box.
             EXPECT_FALSE(f.EnableQuickSaveCheckBox->isEnabled());
             EXPECT_TRUE(f.EnableQuickSaveCheckBox->isChecked());
             f.ResetMiscButton->click();
             // Done after the click so that, whatever the reset leaves in the folder box, the text
             // equals the settled folder again and no folder event joins the expected list.
             f.ScreenCapturePathTextBox->setText(QStringLiteral("/home/player/capture"));
         },
         {Config(KROLIB_UI_CONFIG_MISC, KROLIB_UI_MISC_QUICKSAVE, 0)},
         [](const EnvConfig& c) { EXPECT_FALSE(c.QuickSave()); }},
        {"still-image options from the options dialog",
         Nothing,
         [](EnvConfigForm& f) {
             // The options dialog keeps these values itself and need not be shown. They reach the
             // store and the host when the main form applies, in the order type, PNG, JPEG.
             f.ScreenCaptureOptCfg->GrpType(2);
             f.ScreenCaptureOptCfg->PngCompLevel(9);
             f.ScreenCaptureOptCfg->JpegQuality(55);
         },
         {Config(KROLIB_UI_CONFIG_MISC, KROLIB_UI_MISC_SCREENCAPTURE_TYPE, 2),
          Config(KROLIB_UI_CONFIG_MISC, KROLIB_UI_MISC_SCREENCAPTURE_PNG, 9),
          Config(KROLIB_UI_CONFIG_MISC, KROLIB_UI_MISC_SCREENCAPTURE_JPEG, 55)},
         [](const EnvConfig& c) { EXPECT_EQ(c.ScreenCaptureJpegOption(), 55u); }},
        {"capture key is stored but not reported by Apply",
         Nothing,
         [](EnvConfigForm& f) { f.ScreenCaptureHotkey->Hotkey(0x0353); },
         {},
         [](const EnvConfig& c) { EXPECT_EQ(c.ScreenCaptureKeyCode(), 0x0353u); }},
        {"new capture folder",
         Nothing,
         [](EnvConfigForm& f) {
             // Differs from the settled folder, /home/player/capture, which is why it is reported.
             f.ScreenCapturePathTextBox->setText(QStringLiteral("/srv/shots"));
         },
         {CapturePath("/srv/shots")},
         [](const EnvConfig& c) {
             EXPECT_EQ(c.ScreenCapturePath(), QStringLiteral("/srv/shots"));
         }},
        {"emptied folder box: reported, the store keeps its folder",
         Nothing,
         [](EnvConfigForm& f) { f.ScreenCapturePathTextBox->clear(); },
         {CapturePath("")},
         [](const EnvConfig& c) {
             // The host hears an empty path but the store does not take it. Box and store
             // therefore still differ after Apply, and the same event would be sent again next
             // time.
             EXPECT_EQ(c.ScreenCapturePath(), QStringLiteral("/home/player/capture"));
         }},
        {"DIP disabled: the boxes are not read",
         Nothing,
         [](EnvConfigForm& f) { f.DipCheckBox[0][0]->setChecked(true); },
         {},
         [](const EnvConfig& c) { EXPECT_EQ(c.DipGet(0), 0); }},
        {"DIP box above label 3 is bit 2",
         [](EnvConfig& c) { c.DipEnableSet(1); },
         [](EnvConfigForm& f) { f.DipCheckBox[0][2]->setChecked(true); },
         {Config(KROLIB_UI_CONFIG_DIPSWITCH, 0, 4)},
         [](const EnvConfig& c) { EXPECT_EQ(c.DipGet(0), 4); }},
        {"DIP bits above 7 are dropped on the first Apply",
         [](EnvConfig& c) {
             // The DIP boxes are read only while the page is enabled; without this line the stored
             // bits would stay as they are and nothing would be reported.
             c.DipEnableSet(1);
             // 0x1FF is 511, nine bits set. The eight boxes of a bank hold bits 0 to 7, so reading
             // them back gives 255, which differs from 511 and is reported without an edit.
             c.DipSet(0, 0x1FF);
         },
         NoEdits,
         {Config(KROLIB_UI_CONFIG_DIPSWITCH, 0, 255)},
         [](const EnvConfig& c) { EXPECT_EQ(c.DipGet(0), 0xFF); }},
        {"second bank switches 1 and 8, a disabled box counting like any other",
         [](EnvConfig& c) {
             // The mask on bit 0 disables the box of switch 1, and the stored 0x80 checks that of
             // switch 8. Qt's setChecked also works on a disabled box, so Apply adds 1 and 128 and
             // reports 129.
             c.DipEnableSet(1);
             c.DipMaskSet(1, 0x01);
             c.DipSet(1, 0x80);
         },
         [](EnvConfigForm& f) { f.DipCheckBox[1][0]->setChecked(true); },
         {Config(KROLIB_UI_CONFIG_DIPSWITCH, 1, 129)},
         [](const EnvConfig& c) { EXPECT_EQ(c.DipGet(1), 129); }},
        {"every row at once, in the fixed order",
         [](EnvConfig& c) {
             // These settings make the later edits count: DIP boxes are read only when enabled,
             // index 1 needs a mode list and a device list to select from, and the stored name
             // makes "Synth B" a real change.
             c.DipEnableSet(1);
             c.FullScreenModeList(HostStringList(TwoModes));
             c.SoundSourceMidiDeviceNameList(HostStringList(TwoDevices));
             c.SoundSourceMidiDeviceName("Synth A");
         },
         [](EnvConfigForm& f) {
             // The edits run in exactly the reverse of the expected order. If Apply reported
             // changes in the order they were made, or sorted them only in part, the comparison
             // would fail.
             f.DipCheckBox[1][7]->setChecked(true);
             f.DipCheckBox[0][0]->setChecked(true);
             f.ScreenCapturePathTextBox->setText(QStringLiteral("/p"));
             f.ScreenCaptureOptCfg->JpegQuality(1);
             f.ScreenCaptureOptCfg->PngCompLevel(1);
             f.ScreenCaptureOptCfg->GrpType(0);
             f.EnableQuickSaveCheckBox->setChecked(true);
             // Index 12 is pad 1, button 2, reported as Pad(1, 2) after pad 0 although it is
             // assigned first.
             f.JoypadAssignButtons[12]->Assign(1, 1, 4);
             f.JoypadAssignButtons[0]->Assign(1, 0, 5);
             f.EnableJoypadCheckBox->setChecked(true);
             f.TenkeyAssignButtons[9]->KeyCode('9');
             f.TenkeyAssignButtons[0]->KeyCode('0');
             f.FDDSeekSoundCheckBox->setChecked(true);
             f.SoundSourceMidiDeviceComboBox->setCurrentIndex(1);
             f.SoundSourceMidiCheckBox->setChecked(false);
             f.SoundSourceFMCheckBox->setChecked(false);
             f.SoundSourceBeepCheckBox->setChecked(false);
             // Quality None is the value 0. Together with the MIDI changes it gives the mask 3,
             // sent after the seek-sound row as the last of the sound events.
             f.SoundQualityNoneRadioButton->setChecked(true);
             f.GraphicsFullscreenModeComboBox->setCurrentIndex(1);
             f.ResetFDSelectCheckBox->setChecked(true);
             f.BackgroundRunCheckBox->setChecked(true);
         },
         {Config(KROLIB_UI_CONFIG_SYSTEM, KROLIB_UI_SYSTEM_BACKGROUND_RUN, 1),
          Config(KROLIB_UI_CONFIG_SYSTEM, KROLIB_UI_SYSTEM_RESET_FD_SELECT, 1),
          Config(KROLIB_UI_CONFIG_GRAPHICS, KROLIB_UI_GRAPHICS_FULLSCREEN_MODE, 1),
          Config(KROLIB_UI_CONFIG_SOUND, KROLIB_UI_SOUND_QUALITY, 0),
          Config(KROLIB_UI_CONFIG_SOUND, KROLIB_UI_SOUND_SOURCE, KROLIB_UI_SOUND_SOURCE_BEEP, 0),
          Config(KROLIB_UI_CONFIG_SOUND, KROLIB_UI_SOUND_SOURCE, KROLIB_UI_SOUND_SOURCE_FM, 0),
          Config(KROLIB_UI_CONFIG_SOUND, KROLIB_UI_SOUND_SOURCE, KROLIB_UI_SOUND_SOURCE_MIDI, 0),
          MidiDevice("Synth B"),
          Config(KROLIB_UI_CONFIG_SOUND, KROLIB_UI_SOUND_FDDSEEK, 1),
          SoundReinit(3),
          Config(KROLIB_UI_CONFIG_TENKEY, 0, '0'),
          Config(KROLIB_UI_CONFIG_TENKEY, 9, '9'),
          Config(KROLIB_UI_CONFIG_JOYPAD, KROLIB_UI_JOYPAD_ENABLE, 1),
          Config(KROLIB_UI_CONFIG_JOYPAD, KROLIB_UI_JOYPAD_ASSIGN_TYPE, Pad(0, 0), 1),
          Config(KROLIB_UI_CONFIG_JOYPAD, KROLIB_UI_JOYPAD_ASSIGN_OPTION1, Pad(0, 0), 0),
          Config(KROLIB_UI_CONFIG_JOYPAD, KROLIB_UI_JOYPAD_ASSIGN_OPTION2, Pad(0, 0), 5),
          Config(KROLIB_UI_CONFIG_JOYPAD, KROLIB_UI_JOYPAD_ASSIGN_TYPE, Pad(1, 2), 1),
          Config(KROLIB_UI_CONFIG_JOYPAD, KROLIB_UI_JOYPAD_ASSIGN_OPTION1, Pad(1, 2), 1),
          Config(KROLIB_UI_CONFIG_JOYPAD, KROLIB_UI_JOYPAD_ASSIGN_OPTION2, Pad(1, 2), 4),
          Config(KROLIB_UI_CONFIG_MISC, KROLIB_UI_MISC_QUICKSAVE, 1),
          Config(KROLIB_UI_CONFIG_MISC, KROLIB_UI_MISC_SCREENCAPTURE_TYPE, 0),
          Config(KROLIB_UI_CONFIG_MISC, KROLIB_UI_MISC_SCREENCAPTURE_PNG, 1),
          Config(KROLIB_UI_CONFIG_MISC, KROLIB_UI_MISC_SCREENCAPTURE_JPEG, 1),
          CapturePath("/p"),
          Config(KROLIB_UI_CONFIG_DIPSWITCH, 0, 1),
          Config(KROLIB_UI_CONFIG_DIPSWITCH, 1, 128)},
         AnyStore},
    };
    return cases;
}

// WithParamInterface adds the parameter without a second googletest base class; DialogTest already
// brings one, so TestWithParam could not be used beside it.
class ApplyTable : public DialogTest, public ::testing::WithParamInterface<ApplyCase> {};

// Runs one row twice over: the first click must report exactly the expected events, the second
// must find store and widgets in agreement.
TEST_P(ApplyTable, ReportsTheDifferencesInOrder) {
    const ApplyCase& c = GetParam();
    // Gives each row the same known starting point. It comes first because the row's own step may
    // override parts of it.
    Settle(Store());
    c.before(Store());
    EnvConfigForm& form = Open();
    // Opening the dialog itself sends events for the capture keys. Take hands over what was
    // recorded and empties the record, so this call drops them before the edits.
    Take();
    c.edits(form);
    // A real click instead of a call to Apply, so the button's connection is covered too.
    QTest::mouseClick(form.ApplyButton, Qt::LeftButton);
    // Comparing whole vectors checks number, order and arguments at once; a missing, extra or
    // swapped event fails the row.
    EXPECT_EQ(Take(), c.expected);
    c.after(Store());
    // Each Apply reports the differences from the store as it is now: nothing is left.
    if (c.expected.empty() || c.expected.back() != CapturePath("")) {
        // Left out only for a row that ends in an empty folder path, because that difference
        // remains after Apply. The condition tests for an empty list first, since back() on an
        // empty vector is undefined.
        QTest::mouseClick(form.ApplyButton, Qt::LeftButton);
        EXPECT_EQ(Take(), std::vector<Event>{}) << "second Apply";
    }
}

INSTANTIATE_TEST_SUITE_P(Dialog, ApplyTable, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<ApplyCase>& info) {
                             std::string name;
                             // googletest accepts only letters, digits and underscores in test
                             // names, so "quality only: mask 1" becomes "quality_only__mask_1".
                             // The cast matters because std::isalnum is undefined for negative
                             // char values.
                             for (const char* p = info.param.name; *p; ++p)
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return name;
                         });

// Every check box over a stored switch, both ways: loaded from the store, then reported once
// when toggled, with the store written. A new switch of the dialog gets its row here.
struct SwitchCase {
    const char* name;
    // A pointer to the member, not to a box: the form does not exist yet when the table is built.
    // The test binds it to the open form with form.*c.box.
    QCheckBox* EnvConfigForm::*box;
    // Getter and setter share one name in EnvConfig. The types of this field and the next pick the
    // right overload, which is why the rows can name the same function twice.
    bool (EnvConfig::*get)() const;
    void (EnvConfig::*set)(bool);
    // Takes the state after the toggle, 1 or 0, and returns the whole list expected from that
    // Apply. The lambdas in the table capture nothing, so they convert to a plain function
    // pointer.
    std::vector<Event> (*reported)(int on);
};

// The host item differs from row to row, but the check is the same, so a row needs only its box,
// its accessors and its events.
const SwitchCase SwitchCases[] = {
    {"BackgroundRun", &EnvConfigForm::BackgroundRunCheckBox, &EnvConfig::BackgroundRun,
     &EnvConfig::BackgroundRun,
     [](int on) {
         return std::vector{Config(KROLIB_UI_CONFIG_SYSTEM, KROLIB_UI_SYSTEM_BACKGROUND_RUN, on)};
     }},
    {"ResetFDSelect", &EnvConfigForm::ResetFDSelectCheckBox, &EnvConfig::ResetFDSelect,
     &EnvConfig::ResetFDSelect,
     [](int on) {
         return std::vector{Config(KROLIB_UI_CONFIG_SYSTEM, KROLIB_UI_SYSTEM_RESET_FD_SELECT, on)};
     }},
    {"SoundSourceBeep", &EnvConfigForm::SoundSourceBeepCheckBox, &EnvConfig::SoundSourceBeep,
     &EnvConfig::SoundSourceBeep,
     [](int on) {
         return std::vector{Config(KROLIB_UI_CONFIG_SOUND, KROLIB_UI_SOUND_SOURCE,
                                   KROLIB_UI_SOUND_SOURCE_BEEP, on)};
     }},
    {"SoundSourceFM", &EnvConfigForm::SoundSourceFMCheckBox, &EnvConfig::SoundSourceFM,
     &EnvConfig::SoundSourceFM,
     [](int on) {
         return std::vector{
             Config(KROLIB_UI_CONFIG_SOUND, KROLIB_UI_SOUND_SOURCE, KROLIB_UI_SOUND_SOURCE_FM, on)};
     }},
    {"SoundSourceMidi", &EnvConfigForm::SoundSourceMidiCheckBox, &EnvConfig::SoundSourceMidi,
     &EnvConfig::SoundSourceMidi,
     [](int on) {
         // The one row with a second event: a MIDI change in either direction also asks for
         // re-initialisation with mask 2.
         return std::vector{Config(KROLIB_UI_CONFIG_SOUND, KROLIB_UI_SOUND_SOURCE,
                                   KROLIB_UI_SOUND_SOURCE_MIDI, on),
                            SoundReinit(2)};
     }},
    {"SoundFddSeek", &EnvConfigForm::FDDSeekSoundCheckBox, &EnvConfig::SoundFddSeek,
     &EnvConfig::SoundFddSeek,
     [](int on) {
         return std::vector{Config(KROLIB_UI_CONFIG_SOUND, KROLIB_UI_SOUND_FDDSEEK, on)};
     }},
    {"Joypad", &EnvConfigForm::EnableJoypadCheckBox, &EnvConfig::Joypad, &EnvConfig::Joypad,
     [](int on) {
         return std::vector{Config(KROLIB_UI_CONFIG_JOYPAD, KROLIB_UI_JOYPAD_ENABLE, on)};
     }},
    {"QuickSave", &EnvConfigForm::EnableQuickSaveCheckBox, &EnvConfig::QuickSave,
     &EnvConfig::QuickSave,
     [](int on) {
         return std::vector{Config(KROLIB_UI_CONFIG_MISC, KROLIB_UI_MISC_QUICKSAVE, on)};
     }},
};

void PrintTo(const SwitchCase& c, std::ostream* out) {
    *out << c.name;
}

class SwitchRows : public DialogTest, public ::testing::WithParamInterface<SwitchCase> {};

// Covers both directions, because a box that ignores the store would still pass in the direction
// that matches its default.
TEST_P(SwitchRows, LoadThenReportAToggleOnce) {
    const SwitchCase& c = GetParam();
    for (const bool stored : {false, true}) {
        // googletest has already called SetUp and will call TearDown after the body. Tearing down
        // first and setting up again keeps the calls paired and gives each round its own store and
        // dialog, so the second does not see the first one's toggle.
        TearDown();
        SetUp();
        Settle(Store());
        (Store().*c.set)(stored);
        EnvConfigForm& form = Open();
        Take();
        QCheckBox* box = form.*c.box;
        // Checks loading on its own, before the toggle could hide a box that came up in the wrong
        // state.
        EXPECT_EQ(box->isChecked(), stored) << c.name;
        box->setChecked(!stored);
        // Calls Apply directly; the click on the button is covered by the table above.
        form.Apply();
        EXPECT_EQ(Take(), c.reported(!stored)) << c.name;
        EXPECT_EQ((Store().*c.get)(), !stored) << c.name;
        // If Apply reported the toggle without storing it, the difference would still be there and
        // show up now.
        form.Apply();
        EXPECT_EQ(Take(), std::vector<Event>{}) << c.name << " second Apply";
    }
}

INSTANTIATE_TEST_SUITE_P(Dialog, SwitchRows, ::testing::ValuesIn(SwitchCases),
                         [](const ::testing::TestParamInfo<SwitchCase>& info) {
                             return std::string(info.param.name);
                         });

class ApplyTest : public DialogTest {};

TEST_F(ApplyTest, SoundReinitCarriesTheDialogHandle) {
    Settle(Store());
    EnvConfigForm& form = Open();
    form.SoundQualityLowRadioButton->setChecked(true);
    form.Apply();
    // Has to be an ASSERT, since the lines below index element 0.
    ASSERT_EQ(ReinitHandles().size(), 1u);
    // The handle must be that of this very dialog. The check against 0 that follows rules out a
    // match between two missing handles.
    EXPECT_EQ(ReinitHandles()[0], std::intptr_t(form.winId()));
    EXPECT_NE(ReinitHandles()[0], 0);
}

// Every check box of the pages but the DIP switches holds a setting and has its place in the
// apply order: flipped on its own, it is reported once, by an item of its own, and the store
// keeps it (a second Apply finds nothing to report).
TEST_F(ApplyTest, EveryCheckBoxIsASettingThatApplyReports) {
    Settle(Store());
    EnvConfigForm& form = Open();
    Take();
    // Holds category, item and sub-item of the settings seen so far; -1 fills the third place
    // where an item has no sub-item.
    std::set<std::array<std::intptr_t, 3>> items;
    // Finds the boxes at run time through all levels below the tab widget, so a box added to a
    // page is checked without a change here. DIP boxes are skipped because the eight of a bank
    // share one item.
    for (QCheckBox* box : form.Tab->findChildren<QCheckBox*>()) {
        if (form.DipSwitchPage->isAncestorOf(box))
            continue;
        const std::string name = box->objectName().toStdString();
        // The flip is not undone. Later boxes rely on Apply having stored it, otherwise it would
        // be reported again along with theirs.
        box->setChecked(!box->isChecked());
        form.Apply();
        // Keeps only setting changes, so the re-initialisation that follows the MIDI box does not
        // count as a second one.
        std::vector<Event> changes;
        for (const Event& e : Take())
            if (e.code == KROLIB_UI_EVENT_CONFIG)
                changes.push_back(e);
        // Stops the test here, because the next line reads the first change and an empty list has
        // none.
        ASSERT_EQ(changes.size(), 1u) << name << " is not applied as a setting of its own";
        const Event& e = changes[0];
        // A sub-item's number is the third argument; the value follows it.
        const bool sub = e.a1 == KROLIB_UI_CONFIG_SOUND && e.a2 == KROLIB_UI_SOUND_SOURCE;
        // insert returns false in second when the key is already there, which means that two boxes
        // report the same item. The value is left out of the key on purpose: for a plain item a3
        // is the value, so -1 replaces it.
        EXPECT_TRUE(items.insert({e.a1, e.a2, sub ? e.a3 : -1}).second)
            << name << " reports another box's item";
        EXPECT_EQ(sub ? e.a4 : e.a3, box->isChecked() ? 1 : 0) << name;
        form.Apply();
        EXPECT_TRUE(Take().empty()) << name << " is not kept by the store";
    }
    // Guards against a search that finds no boxes, with which the loop would pass without checking
    // anything. Eight is also the number of rows in SwitchCases.
    EXPECT_GE(items.size(), 8u);
}

// Settle is not called here, so the store has no folder at all and the box opens empty.
TEST_F(ApplyTest, UnsetFolderWithEmptyBoxIsReportedAtEveryApply) {
    EnvConfigForm& form = Open();
    Take();
    for (int round = 0; round < 2; ++round) {
        form.Apply();
        const auto events = Take();
        // Searches the list instead of comparing all of it, since a store that was not settled may
        // have other differences to report.
        EXPECT_NE(std::find(events.begin(), events.end(), CapturePath("")), events.end()) << round;
        // The empty text must not be stored as a folder: the setting stays without a value, which
        // is why the second round reports it again.
        EXPECT_FALSE(Store().ScreenCapturePath()) << round;
    }
}

// The host may read the setting back from inside its callback.
std::vector<std::string>* g_Seen = nullptr;
// The host callback is a plain function and cannot capture the test's vector, so it writes through
// g_Seen. That pointer must be set whenever one of the watched items can be reported.
KROLIB_RESULT ReadBack(KROLIB_UI_EVENT code, void* a1, void* a2, void*, void*) {
    // The event arguments arrive as pointers but carry integers here, so they are cast back and
    // not dereferenced.
    const auto category = reinterpret_cast<std::intptr_t>(a1);
    const auto item = reinterpret_cast<std::intptr_t>(a2);
    const EnvConfig& c = *UI::Config;
    if (code == KROLIB_UI_EVENT_CONFIG && category == KROLIB_UI_CONFIG_SYSTEM &&
        item == KROLIB_UI_SYSTEM_BACKGROUND_RUN)
        g_Seen->push_back(c.BackgroundRun() ? "background on" : "background off");
    // The type event is the first of an assignment's three. Reading option 2 at this point shows
    // that the whole assignment is stored before any of its events goes out.
    if (code == KROLIB_UI_EVENT_CONFIG && category == KROLIB_UI_CONFIG_JOYPAD &&
        item == KROLIB_UI_JOYPAD_ASSIGN_TYPE)
        g_Seen->push_back("option2 " + std::to_string(c.JoypadAssignOption2(0, 4)));
    if (code == KROLIB_UI_EVENT_CONFIG && category == KROLIB_UI_CONFIG_SOUND &&
        item == KROLIB_UI_SOUND_SOURCE)
        g_Seen->push_back("device " + c.SoundSourceMidiDeviceName().value_or("none").toStdString());
    // Refuses each event, so that the test can show the store is not rolled back.
    return KROLIB_FAILED;
}

TEST_F(ApplyTest, StoreIsWrittenBeforeTheEventAndARefusalUndoesNothing) {
    Settle(Store());
    // A list without a stored name makes Apply store the first device, which supplies the sound
    // event without an edit.
    Store().SoundSourceMidiDeviceNameList(HostStringList(TwoDevices));
    EnvConfigForm& form = Open();
    std::vector<std::string> seen;
    g_Seen = &seen;
    // Installed after Open, so the callback hears what Apply sends and nothing from opening.
    EventFunc[4] = &ReadBack;
    form.BackgroundRunCheckBox->setChecked(true);
    // Index 4 is pad 0, button 4, the pair that the callback reads back.
    form.JoypadAssignButtons[4]->Assign(1, 0, 20);
    form.Apply();
    g_Seen = nullptr;
    // The entries follow the apply order of system, sound and gamepad, and each already holds the
    // new value.
    EXPECT_EQ(seen, (std::vector<std::string>{"background on", "device Synth A", "option2 20"}));
    EXPECT_TRUE(Store().BackgroundRun());
}

TEST_F(ApplyTest, WithoutACallbackTheStoreStillChanges) {
    Settle(Store());
    // Set before Open, so opening, applying and closing all have to cope with a missing callback.
    EventFunc[4] = nullptr;
    EnvConfigForm& form = Open();
    form.SoundQualityLowRadioButton->setChecked(true);
    form.DipCheckBox[0][1]->setChecked(true);
    form.Apply();
    // Closing normally announces the capture keys, so this covers that path without a callback as
    // well.
    form.reject();
    EXPECT_EQ(Store().SoundQuality(), 1);
    EXPECT_EQ(Store().DipGet(0), 0); // DIP page off by default
    EXPECT_TRUE(Events().empty());
}

TEST_F(ApplyTest, NarrowStringsFollowTheHostsCodeset) {
    // Must be in place before the host strings are converted, since the meaning of their bytes
    // depends on the codeset, and must last until Apply has converted the text back.
    const ThreadLocale utf8("C.UTF-8");
    ASSERT_TRUE(utf8.ok());
    Settle(Store());
    const char* const devices[] = {"音源モジュール", nullptr};
    Store().SoundSourceMidiDeviceNameList(HostStringList(devices));
    EnvConfigForm& form = Open();
    Take();
    form.ScreenCapturePathTextBox->setText(QStringLiteral("/ホーム/画像"));
    form.Apply();
    // The list came without a stored name, so the first device is reported along with mask 2; the
    // folder follows because its row comes later in the fixed order.
    EXPECT_EQ(Take(), (std::vector<Event>{MidiDevice("音源モジュール"), SoundReinit(2),
                                          CapturePath("/ホーム/画像")}));
    EXPECT_EQ(Store().ScreenCapturePath(), QStringLiteral("/ホーム/画像"));
}

// Text the host's codeset cannot hold reaches the host with "?" once; the store keeps the text
// as shown, so the next Apply reports nothing.
TEST_F(ApplyTest, TextOutsideTheHostsCodesetIsReportedOnce) {
    // The plain C locale covers ASCII only, so neither the device name nor the folder below can be
    // passed on unchanged.
    const ThreadLocale ascii("C");
    ASSERT_TRUE(ascii.ok());
    Settle(Store());
    const char* const devices[] = {"Synth \xE9", nullptr};
    Store().SoundSourceMidiDeviceNameList(HostStringList(devices));
    EnvConfigForm& form = Open();
    Take();
    form.ScreenCapturePathTextBox->setText(QStringLiteral("/ホーム"));
    form.Apply();
    // Taken before the second Apply, otherwise both rounds would end up in one list.
    const std::vector<Event> first = Take();
    form.Apply();
    const std::vector<Event> second = Take();
    EXPECT_EQ(first,
              (std::vector<Event>{MidiDevice("Synth ?"), SoundReinit(2), CapturePath("/???")}));
    EXPECT_EQ(second, std::vector<Event>{});
}

// Opening and closing tell the host there are no capture keys, then the stored ones.
struct CloseCase {
    const char* name;
    std::function<void(EnvConfigForm&)> close;
    // 0x2C where the pending edit is dropped, 0x0353 where an Apply took place before the dialog
    // closed.
    std::uint32_t screenKeyAfter;
};

class CloseTable : public DialogTest, public ::testing::WithParamInterface<CloseCase> {};

// Follows the two keys through a whole session: zero to the host on opening, the stored codes on
// closing, with the store itself untouched by the zeros.
TEST_P(CloseTable, ReannouncesBothCaptureKeys) {
    Settle(Store());
    // Two different codes, neither of them 0, so that swapped keys or a leftover zero would be
    // noticed.
    Store().ScreenCaptureKeyCode(0x2C);
    Store().MovieCaptureKeyCode(0x0451);
    EnvConfigForm& form = Open();
    EXPECT_EQ(Take(), (std::vector<Event>{
                          Config(KROLIB_UI_CONFIG_MISC, KROLIB_UI_MISC_SCREENCAPTURE_KEY, 0),
                          Config(KROLIB_UI_CONFIG_MISC, KROLIB_UI_MISC_MOVIECAPTURE_KEY, 0)}));
    // The zeros went to the host alone. If opening wrote them to the store, there would be nothing
    // left to announce on closing.
    EXPECT_EQ(Store().ScreenCaptureKeyCode(), 0x2Cu);
    EXPECT_EQ(Store().MovieCaptureKeyCode(), 0x0451u);
    form.show();
    // An edit left pending: whether it survives depends on how the row closes the dialog.
    form.ScreenCaptureHotkey->Hotkey(0x0353);
    GetParam().close(form);
    EXPECT_FALSE(form.isVisible());
    // The codes come from the store, not from the widget, so a cancelled edit is announced as the
    // old 0x2C. Apply itself adds no event for the key, hence just these two.
    EXPECT_EQ(Take(), (std::vector<Event>{
                          Config(KROLIB_UI_CONFIG_MISC, KROLIB_UI_MISC_SCREENCAPTURE_KEY,
                                 GetParam().screenKeyAfter),
                          Config(KROLIB_UI_CONFIG_MISC, KROLIB_UI_MISC_MOVIECAPTURE_KEY, 0x0451)}));
    EXPECT_EQ(Store().MovieCaptureKeyCode(), 0x0451u);
}

INSTANTIATE_TEST_SUITE_P(
    Dialog, CloseTable,
    ::testing::Values(
        CloseCase{"Cancel",
                  [](EnvConfigForm& f) { QTest::mouseClick(f.CancelButton, Qt::LeftButton); },
                  0x2C},
        CloseCase{"CloseBox", [](EnvConfigForm& f) { f.close(); }, 0x2C},
        CloseCase{"OK", [](EnvConfigForm& f) { QTest::mouseClick(f.OKButton, Qt::LeftButton); },
                  0x0353},
        CloseCase{"ApplyThenCancel",
                  [](EnvConfigForm& f) {
                      // Apply has already put the new key in the store, so the Cancel that follows
                      // does not bring the old one back and announces 0x0353.
                      QTest::mouseClick(f.ApplyButton, Qt::LeftButton);
                      QTest::mouseClick(f.CancelButton, Qt::LeftButton);
                  },
                  0x0353}),
    [](const ::testing::TestParamInfo<CloseCase>& info) { return std::string(info.param.name); });

TEST_F(ApplyTest, OKAppliesThenCloses) {
    Settle(Store());
    EnvConfigForm& form = Open();
    form.show();
    // Drops the two zero events from opening, which would look just like the two expected at the
    // end.
    Take();
    form.FDDSeekSoundCheckBox->setChecked(true);
    QTest::mouseClick(form.OKButton, Qt::LeftButton);
    // The setting has to arrive before the capture keys, which shows that OK applies first and
    // closes second. Both keys are 0 because no capture key is stored.
    EXPECT_EQ(Take(), (std::vector<Event>{
                          Config(KROLIB_UI_CONFIG_SOUND, KROLIB_UI_SOUND_FDDSEEK, 1),
                          Config(KROLIB_UI_CONFIG_MISC, KROLIB_UI_MISC_SCREENCAPTURE_KEY, 0),
                          Config(KROLIB_UI_CONFIG_MISC, KROLIB_UI_MISC_MOVIECAPTURE_KEY, 0)}));
    EXPECT_EQ(form.result(), QDialog::Accepted);
}

// A plain QDialog reacts to these keys by itself: Enter presses the default button and Esc
// rejects.
TEST_F(ApplyTest, EnterAndEscDoNotCloseTheDialog) {
    EnvConfigForm& form = Open();
    form.show();
    // The page has to be the current one for the box on it to be visible and take the focus.
    form.Tab->setCurrentWidget(form.SystemPage);
    form.BackgroundRunCheckBox->setFocus();
    // Qt has separate codes for the main Return key and the Enter key of the number pad, so both
    // are tried.
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
        QTest::keyClick(form.BackgroundRunCheckBox, key);
        EXPECT_TRUE(form.isVisible()) << key;
    }
}

// Waiting assignment buttons stop waiting on Apply and on a page change.
struct PullCase {
    const char* name;
    // Page and button are looked up by functions because the form does not exist until the test
    // runs.
    std::function<QWidget*(EnvConfigForm&)> page;
    // Returns the common base class, so ten-key and gamepad buttons go through the same test.
    std::function<AssignButton*(EnvConfigForm&)> button;
    std::function<void(EnvConfigForm&)> action;
};

void ClickApply(EnvConfigForm& f) {
    QTest::mouseClick(f.ApplyButton, Qt::LeftButton);
}
// The Misc page is neither of the two pages under test. Selecting the page that is already current
// would not be a change at all.
void ChangePage(EnvConfigForm& f) {
    f.Tab->setCurrentWidget(f.MiscPage);
}
QWidget* TenkeyPage(EnvConfigForm& f) {
    return f.TenkeyPage;
}
QWidget* JoypadPage(EnvConfigForm& f) {
    return f.JoypadPage;
}
// The array element converts to its base class here, which lets the table store one function type
// for both kinds of button.
AssignButton* TenkeySeven(EnvConfigForm& f) {
    return f.TenkeyAssignButtons[7];
}
AssignButton* PadOneUp(EnvConfigForm& f) {
    return f.JoypadAssignButtons[0];
}

class PullTable : public DialogTest, public ::testing::WithParamInterface<PullCase> {};

TEST_P(PullTable, UnarmsTheWaitingButton) {
    Settle(Store());
    EnvConfigForm& form = Open();
    form.show();
    // Brings up the page that holds the button first, so that the click lands on a visible widget.
    form.Tab->setCurrentWidget(GetParam().page(form));
    AssignButton* button = GetParam().button(form);
    QTest::mouseClick(button, Qt::LeftButton);
    // Without a button that is really waiting, the final check would pass for nothing, so the test
    // stops here.
    ASSERT_TRUE(button->Pushed());
    GetParam().action(form);
    EXPECT_FALSE(button->Pushed());
}

// Two pages times two actions. A new kind of assignment page needs a row for Apply and another for
// the page change.
INSTANTIATE_TEST_SUITE_P(
    Dialog, PullTable,
    ::testing::Values(PullCase{"TenkeyOnApply", TenkeyPage, TenkeySeven, ClickApply},
                      PullCase{"TenkeyOnPageChange", TenkeyPage, TenkeySeven, ChangePage},
                      PullCase{"JoypadOnApply", JoypadPage, PadOneUp, ClickApply},
                      PullCase{"JoypadOnPageChange", JoypadPage, PadOneUp, ChangePage}),
    [](const ::testing::TestParamInfo<PullCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace kroui::test
