// MainForm: the game window with its menu bar, drive bar and status bar.
#pragma once

#include "api/kroui.h"

#include <QMainWindow>
#include <cstdint>

namespace kroui {

class MainForm : public QMainWindow {
    Q_OBJECT

public:
    MainForm();
    ~MainForm() override;

    // Window (configuration category 0).
    std::uintptr_t WindowHandle();
    void ShowForm();
    void HideForm();
    void SetTitle(const QString& title);
    bool SetGameViewSize(int width, int height);
    bool GetGameViewRect(KROLIB_UI_RECT* rect);

    // Display-mode, frequency and speed marks (category 1).
    bool IsFullScreen() const;
    KROLIB_UI_MENU_WINDOW_TYPE WindowType() const;
    void CheckFullScreenMenu();
    void CheckWindowVGAMenu();
    void CheckWindowSVGAMenu();
    void CheckWindowXGAMenu();
    KROLIB_UI_MENU_FRAME_TYPE Frame() const;
    void CheckFrameAutoMenu();
    void CheckFrameLowMenu();
    void CheckFrameMiddleMenu();
    void CheckFrameHighMenu();
    KROLIB_UI_MENU_GAMESPEED_TYPE GameSpeed() const;
    void CheckGSpeedX_5Menu();
    void CheckGSpeedX1Menu();
    void CheckGSpeedX2Menu();
    void CheckGSpeedX4Menu();
    void SetQuickMenu(int index, const std::int64_t* time);
    void EnableQuickMenu(bool enable);
    void EnableMouseMenu(bool enable);

    // Drive bar (category 2) and indicators (category 3).
    void SelectDrive(int drive, int index);
    void SetDriveList(int drive, const char* const* titles);
    void AddDriveList(int drive, const char* title);
    void SetDriveStatus(int drive, int status);
    void SetDriveLabel(int drive, const char* label);
    void SwapDrive();
    void SetStatus(int type, int status);

    // Print Screen relayed by the host (category 7 item 9).
    void PressPrintScreenKey();
};

} // namespace kroui
