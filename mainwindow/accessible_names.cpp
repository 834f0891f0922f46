// SPDX-License-Identifier: MIT
// What a screen reader hears of the main window. Menu items and captions are named by their own
// texts; these are the pieces without a text of their own.
#include "mainwindow/main_form.h"

#include "mainwindow/status_items.h"
#include "platform/accessible_names.h"

#include <QComboBox>
#include <array>

namespace kroui {
namespace {

constexpr std::array<platform::AccessibleNameRow, 5> BarNames{{
    {"MainMenu", "メニューバー"},
    {"DriveTool", "ドライブバー"},
    {"MainStatus", "ステータスバー"},
    {"IndicatorBlock", "状態表示"},
    {"GameView", "ゲーム画面"},
}};

// By lamp picture: inactive, read, write; inactive, active.
QStringList DriveLampStates() {
    return {QStringLiteral("消灯"), QStringLiteral("読み込み中"), QStringLiteral("書き込み中")};
}
QStringList IndicatorLampStates() {
    return {QStringLiteral("消灯"), QStringLiteral("点灯")};
}

} // namespace

void MainForm::NameControls() {
    platform::NameChildren(this, BarNames);
    for (int drive = 0; drive < 2; ++drive) {
        Drives[static_cast<std::size_t>(drive)].lamp->StateNames(DriveLampStates());
        NameDrive(drive);
    }
    const std::array<std::pair<LampView*, QLabel*>, 3> indicators{
        {{PauseStatus, PauseLabel}, {CapsStatus, CapsLabel}, {KanaStatus, KanaLabel}}};
    for (const auto& [lamp, caption] : indicators) {
        lamp->StateNames(IndicatorLampStates());
        lamp->setAccessibleName(caption->text() + QStringLiteral(" ランプ"));
    }
}

// The drive's caption may be changed by the host; the list and the lamp are named after it.
void MainForm::NameDrive(int drive) {
    if (const Drive* d = DriveAt(drive)) {
        platform::NameControl(d->list, d->label->text() + QStringLiteral(" ディスク"));
        d->lamp->setAccessibleName(d->label->text() + QStringLiteral(" アクセスランプ"));
    }
}

} // namespace kroui
