// SPDX-License-Identifier: MIT
// The drive bar (captions, lamps, disk lists) and the status-bar indicators.
#include "mainwindow/main_form.h"

#include "events/events.h"
#include "mainwindow/status_items.h"
#include "platform/text_codec.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QSignalBlocker>
#include <QToolBar>

namespace kroui {

const MainForm::Drive* MainForm::DriveAt(int drive) const {
    return drive == 0 || drive == 1 ? &Drives[static_cast<std::size_t>(drive)] : nullptr;
}

void MainForm::SetDriveLabel(int drive, const char* label) {
    const Drive* d = DriveAt(drive);
    if (d != nullptr && label != nullptr) {
        d->label->setText(platform::DecodeNarrow(label));
        NameDrive(drive);
    }
}

// Appending never selects: the list keeps the selection it had, none included, and the
// toolkit's automatic choice of the first entry of an empty list is neither shown nor reported.
void MainForm::AppendTitles(int drive, const QStringList& titles) {
    const Drive* d = DriveAt(drive);
    if (d == nullptr || titles.isEmpty())
        return;
    if (d->list->count() > 0) {
        d->list->addItems(titles);
    } else {
        const QSignalBlocker quiet(d->list);
        const int selected = d->list->currentIndex();
        d->list->addItems(titles);
        if (d->list->currentIndex() != selected)
            d->list->setCurrentIndex(selected);
    }
    if (!d->list->isEnabled())
        d->list->setEnabled(true);
}

void MainForm::AddDriveList(int drive, const char* title) {
    if (title != nullptr)
        AppendTitles(drive, {platform::DecodeNarrow(title)});
}

void MainForm::SetDriveList(int drive, const char* const* titles) {
    if (titles == nullptr || DriveAt(drive) == nullptr)
        return;
    QStringList decoded;
    for (const char* const* title = titles; *title != nullptr; ++title)
        decoded.append(platform::DecodeNarrow(*title));
    AppendTitles(drive, decoded);
}

void MainForm::SelectDrive(int drive, int index) {
    const Drive* d = DriveAt(drive);
    if (d == nullptr)
        return;
    // Recorded before the list reports the change, so the host hears nothing of its own choice.
    const bool inList = index >= 0 && index < d->list->count();
    *d->select = inList ? index : -1;
    d->list->setCurrentIndex(inList ? index : -1);
}

void MainForm::ListSelected(int drive) {
    const Drive* d = DriveAt(drive);
    const int position = d->list->currentIndex();
    if (position != *d->select) {
        // Recorded before the host hears of it: a host that selects another disk from inside
        // the callback leaves its own choice recorded, not this one.
        *d->select = position;
        events::DiskChosen(drive, position);
    }
    FocusDriveTool();
}

void MainForm::Drive1List_Select() {
    ListSelected(0);
}
void MainForm::Drive2List_Select() {
    ListSelected(1);
}

void MainForm::SetDriveStatus(int drive, int status) {
    SetDriveStatusImage(drive, status);
}

void MainForm::SetDriveStatusImage(int drive, int status) {
    if (const Drive* d = DriveAt(drive))
        d->lamp->ShowImage(status);
}

void MainForm::SwapDrive() {
    const std::initializer_list<QWidget*> order{Drive2Label,    Drive2Status, Drive2List,
                                                DriveSeparator, Drive1Label,  Drive1Status,
                                                Drive1List};
    // The layout items move, so each keeps the margins it was placed with.
    int position = 0;
    for (QWidget* item : order)
        DriveItems->insertItem(position++, DriveItems->takeAt(DriveItems->indexOf(item)));
}

void MainForm::SetStatus(int type, int status) {
    const bool active = status == KROLIB_UI_STATUS_ACTIVE;
    switch (type) {
    case KROLIB_UI_STATUS_CAPS:
        Status.Caps = active;
        break;
    case KROLIB_UI_STATUS_KANA:
        Status.Kana = active;
        break;
    case KROLIB_UI_STATUS_PAUSE:
        Status.Pause = active;
        break;
    default:
        return;
    }
    SetStatusImage(type, status);
}

void MainForm::SetStatusImage(int type, int status) {
    LampView* const lamps[] = {CapsStatus, KanaStatus, PauseStatus};
    if (type >= 0 && type < 3)
        lamps[type]->ShowImage(status);
}

void MainForm::ToggleIndicator(KROLIB_UI_STATUS_TYPE type) {
    if (!events::CommandAttached() || events::StatusClick(type) != Answer::Accepted)
        return;
    bool& flag = type == KROLIB_UI_STATUS_CAPS ? Status.Caps : Status.Kana;
    flag = !flag;
    SetStatusImage(type, flag ? KROLIB_UI_STATUS_ACTIVE : KROLIB_UI_STATUS_INACTIVE);
}

void MainForm::CapsStatus_Click() {
    ToggleIndicator(KROLIB_UI_STATUS_CAPS);
}
void MainForm::KanaStatus_Click() {
    ToggleIndicator(KROLIB_UI_STATUS_KANA);
}

} // namespace kroui
