// SPDX-License-Identifier: MIT
// snapshot <outdir> [ratio]: renders the main window, every page of the settings dialog and the
// still-image options dialog to PNG files, offscreen, over a store filled like a host would.
// With a ratio other than 1 the windows are drawn at that device pixel ratio, as on a HiDPI
// screen, and the files are named with "@<ratio>x".
#include "api/ui.h"
#include "api/host_text.h"
#include "mainwindow/main_form.h"
#include "settings/env_config.h"
#include "settingsdialog/env_config_form.h"
#include "platform/virtual_keys.h"
#include "settingsdialog/ss_config_form.h"

#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QPixmap>
#include <QTabWidget>
#include <QTextStream>
#include <cstdio>
#include <memory>

namespace {

using kroui::EnvConfig;

// Gives both string lists an entry to select, and sets every tenkey digit and both pads' ten
// buttons. main runs this before it builds any form, so the forms are handed a store that already
// holds values.
void FillStore(EnvConfig& config) {
    // The null entry ends the list, since HostStringList is passed no count.
    const char* const modes[] = {"640x480 32bit 60Hz", "800x600 32bit 60Hz", "1024x768 32bit 60Hz",
                                 nullptr};
    const char* const devices[] = {"Microsoft GS Wavetable Synth", "Roland SC-88Pro", nullptr};
    config.Title("KRO Sample");
    config.FullScreenModeList(kroui::HostStringList(modes));
    config.FullScreenMode(1);
    config.SoundSourceMidiDeviceNameList(kroui::HostStringList(devices));
    config.SoundSourceMidiDeviceName("Roland SC-88Pro");
    for (int d = 0; d < 10; ++d)
        config.Tenkey(d, 0x60 + d);
    // Must follow the loop, which gave digit 8 the code 0x68; this replaces it.
    config.Tenkey(8, 0x26); // up arrow
    config.JoypadNum(2);
    config.JoypadButtons(2);
    const std::uint32_t defaults[] = {2, 3, 0, 1, 16, 17, 18, 19, 20, 21};
    for (int pad = 0; pad < 2; ++pad)
        for (int b = 0; b < 10; ++b) {
            config.JoypadAssignType(pad, b, 1);
            // Option 1 carries the pad number and option 2 the table entry: button 2 of pad 1 gets
            // 1 and 0.
            config.JoypadAssignOption1(pad, b, pad);
            config.JoypadAssignOption2(pad, b, defaults[b]);
        }
    config.DipEnableSet(1);
    config.DipMaskSet(0, 0xFF);
    config.DipMaskSet(1, 0x0F);
    config.DipSet(0, 0x05);
    // 0x81 sets bits 0 and 7; mask 0x0F covers only bit 0.
    config.DipSet(1, 0x81);
    config.ScreenCaptureKeyCode(kroui::vk::Snapshot);
    config.ScreenCaptureFileType(1);
    config.ScreenCapturePngOption(6);
    config.ScreenCaptureJpegOption(80);
    config.ScreenCapturePath("/home/player/Documents/KRO/SCREEN/KRO Sample");
}

QString suffix;

// Renders the widget with its children into a pixmap and writes that as PNG. A failure is reported
// on stderr and returned, leaving the caller to go on.
bool Save(QWidget& widget, const QDir& dir, const QString& name) {
    const QString path = dir.filePath(name + suffix + QStringLiteral(".png"));
    if (!widget.grab().save(path)) {
        std::fprintf(stderr, "snapshot: cannot write %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s\n", qPrintable(path));
    return true;
}

} // namespace

int main(int argc, char** argv) {
    const double ratio = argc == 3 ? QByteArray(argv[2]).toDouble() : 1.0;
    if (argc < 2 || argc > 3 || ratio < 1.0 || ratio > 4.0) {
        std::fprintf(stderr, "usage: snapshot <outdir> [ratio from 1 to 4]\n");
        return 2;
    }
    // Qt reads these variables while QApplication is constructed, so they must be set before it.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (ratio != 1.0) {
        qputenv("QT_SCALE_FACTOR", QByteArray::number(ratio));
        suffix = QStringLiteral("@%1x").arg(ratio);
    } else {
        // An inherited factor would scale the pictures while their names carry no ratio.
        qunsetenv("QT_SCALE_FACTOR");
    }
    QApplication app(argc, argv);
    const QDir dir(QString::fromLocal8Bit(argv[1]));
    if (!QDir().mkpath(dir.path())) {
        std::fprintf(stderr, "snapshot: cannot create %s\n", argv[1]);
        return 1;
    }

    auto config = std::make_unique<EnvConfig>();
    FillStore(*config);
    kroui::UI::Config = config.get();
    bool ok = true;
    {
        kroui::MainForm main(*config);
        kroui::UI::Main = &main;
        main.SetTitle(QStringLiteral("KRO Sample"));
        main.show();
        // &= still calls Save after an earlier failure, so one unwritable file does not stop the
        // rest.
        ok &= Save(main, dir, QStringLiteral("main_window"));

        // Declared after main, so it is destroyed first, while the main form it was given still
        // exists.
        kroui::EnvConfigForm dialog(&main, *config);
        dialog.show();
        static const char* const pages[] = {"system", "graphics",  "sound", "tenkey",
                                            "joypad", "dipswitch", "misc"};
        for (int i = 0; i < dialog.Tab->count() && i < 7; ++i) {
            dialog.Tab->setCurrentIndex(i);
            // Lets the page switch's pending layout and paint events run before the grab.
            QCoreApplication::processEvents();
            ok &= Save(dialog, dir, QStringLiteral("settings_%1_%2").arg(i + 1).arg(pages[i]));
        }
        dialog.JoypadTab->setCurrentIndex(1);
        dialog.Tab->setCurrentWidget(dialog.JoypadPage);
        QCoreApplication::processEvents();
        ok &= Save(dialog, dir, QStringLiteral("settings_5_joypad2"));

        dialog.ScreenCaptureOptCfg->show();
        QCoreApplication::processEvents();
        ok &= Save(*dialog.ScreenCaptureOptCfg, dir, QStringLiteral("still_image_options"));
        dialog.ScreenCaptureOptCfg->hide();
        dialog.reject();
        // Cleared before the block ends and destroys the form, so the pointer never dangles.
        kroui::UI::Main = nullptr;
    }
    kroui::UI::Config = nullptr;
    return ok ? 0 : 1;
}
