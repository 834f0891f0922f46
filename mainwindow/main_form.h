// SPDX-License-Identifier: MIT
// MainForm: the game window with its menu bar, drive bar and status bar.
#pragma once

#include "mainwindow/host_keyboard.h"
#include "mainwindow/host_mouse.h"
#include "mainwindow/status_items.h"
#include <kroui/kroui.h>

#include "platform/pointer_capture.h"

#include <QMainWindow>
#include <QPoint>
#include <QSize>
#include <array>
#include <cstdint>
#include <optional>
#include <span>

class QAction;
class QComboBox;
class QHBoxLayout;
class QLabel;
class QMenu;
class QMenuBar;
class QStatusBar;
class QTimer;
class QToolBar;

namespace kroui {

class ClickLabel;
class EnvConfig;
class EnvConfigForm;
class HostMessage;
class LampView;
class MenuBarWatch;

class MainForm : public QMainWindow {
    Q_OBJECT

public:
    // The store outlives the window; the settings dialog edits it.
    explicit MainForm(EnvConfig& store);
    // The window's first place and size, which it takes while it is built, are reported once
    // it is complete and the host can read it: KROUI_Init calls this after it holds the window.
    void ReportFirstGeometry();
    ~MainForm() override;

    // Window (configuration category 0).
    std::uintptr_t WindowHandle();
    std::uintptr_t WaylandDisplay();
    std::uintptr_t WaylandSurface();
    void ShowForm();
    void HideForm();
    void SetTitle(const QString& title);
    void ShowMessage(const QString& text);
    bool SetGameViewSize(int width, int height);
    bool GetGameViewRect(KROLIB_UI_RECT* rect);
    // The mode the window is presented in, and the host's way to put it into one as the
    // player's accepted command does (window item 13); false for a value without a mode.
    KROLIB_UI_WINDOW_MODE_TYPE WindowMode() const;
    bool SetWindowMode(int mode);
    // After anything that may move the game view: the next read works it out again.
    void ForgetGameView() { KnownGameView.reset(); }

    // Display-mode, frequency and speed marks (category 1). A group is the menu item that names
    // it: full screen (no value), window size, refresh frequency or game speed.
    bool IsFullScreen() const;
    KROLIB_UI_MENU_WINDOW_TYPE WindowType() const;
    KROLIB_UI_MENU_FRAME_TYPE FrameType() const;
    KROLIB_UI_MENU_GAMESPEED_TYPE GameSpeedType() const;
    // The full-screen mark as 1 or 0, or the group's checked value.
    int MenuMark(KROLIB_UI_MENU group) const;
    // Checks the group's value and unchecks the rest of its items; false for a value outside it.
    bool CheckMenuMark(KROLIB_UI_MENU group, int value = 0);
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

    // Keys handed on to a host that takes the keyboard (window items 9 and 10).
    bool KeyboardTaken() const { return KeysToHost; }
    void TakeKeyboard(bool take);
    bool ReadKeyState(std::uint8_t* state, std::uint8_t* counts);

    // The captured mouse handed on to a host that takes it (window items 11 and 12).
    bool MouseTaken() const { return MouseToHost; }
    void TakeMouse(bool take);
    bool ReadMouseState(KROLIB_UI_MOUSE_STATE* state);

    // Sizes the window for a game picture of width x height plus the three bars.
    void SizeForPicture(int width, int height);
    void EnterFullScreen();
    void EnterWindowed();

    // Player commands; each asks the host first. A window-size, frequency or speed item asks
    // for its value and moves the mark on acceptance (a window size also resizes).
    void ChooseMenuMark(KROLIB_UI_MENU group, int value);
    void FullScreenMenuItem_Click();
    void EnvConfigMenuItem_Click();
    void QuickSaveMenuItem_Click(QAction* sender);
    void QuickLoadMenuItem_Click(QAction* sender);
    void MouseMenuItem_Click();
    void PauseMenuItem_Click();
    void RestartMenuItem_Click();
    void ExitMenuItem_Click();
    void MainMenu_Active();
    void MainMenu_Deactive();
    void CapsStatus_Click();
    void KanaStatus_Click();
    void Drive1List_Select();
    void Drive2List_Select();

    // Cursor and activation.
    void ShowMouseCursor();
    void HideMouseCursor();
    void MouseTimer();
    void MainForm_Activated();
    void MainForm_Deactivate();
    void MainForm_Closing();

    // Heights of the three bars as the window's layout gives them; a hidden bar keeps its height.
    int MenuHeight() const;
    int DriveToolHeight() const;
    int StatusHeight() const;

    // Location and Size are the client placement saved on entering full screen: the frame is
    // the window manager's, and the windowed state is rebuilt around the client area.
    struct WindowRecord {
        QPoint Location;
        QSize Size;
        bool Pause = false;
        bool Active = false;
    } Window;

    struct MouseCursorRecord {
        bool Hiding = false;
        int HideCnt = 0;
        QTimer* Timer = nullptr;
        struct PositionRecord {
            int X = 0;
            int Y = 0;
        } Position;
        bool Capture = false;
    } MouseCursor;

    struct ToolRecord {
        int Drive1Select = 0;
        int Drive2Select = 0;
    } Tool;

    struct GameRecord {
        int Width = 0;
        int Height = 0;
        float Ratio = 0.0f;
    } Game;

    struct StatusRecord {
        bool Pause = false;
        bool Caps = false;
        bool Kana = false;
    } Status;

    EnvConfigForm* SettingsDialog = nullptr;

    // The controls, named as the toolkit's object names.
    QMenuBar* MainMenu = nullptr;
    QMenu* DisplayModeMenuItem = nullptr;
    QAction* FullScreenMenuItem = nullptr;
    QMenu* WindowMenuItem = nullptr;
    QAction* WindowVGAMenuItem = nullptr;
    QAction* WindowSVGAMenuItem = nullptr;
    QAction* WindowXGAMenuItem = nullptr;
    QMenu* ConfigMenuItem = nullptr;
    QMenu* FrameMenuItem = nullptr;
    QAction* FrameAutoMenuItem = nullptr;
    QAction* FrameLowMenuItem = nullptr;
    QAction* FrameMiddleMenuItem = nullptr;
    QAction* FrameHighMenuItem = nullptr;
    QMenu* GSpeedMenuItem = nullptr;
    QAction* GSpeedX_5MenuItem = nullptr;
    QAction* GSpeedX1MenuItem = nullptr;
    QAction* GSpeedX2MenuItem = nullptr;
    QAction* GSpeedX4MenuItem = nullptr;
    QAction* EnvConfigMenuItem = nullptr;
    QAction* SaveFileManagerMenuItem = nullptr;
    QMenu* QuickSaveMenuItem = nullptr;
    QMenu* QuickLoadMenuItem = nullptr;
    QMenu* ControlMenuItem = nullptr;
    QAction* RestartMenuItem = nullptr;
    QAction* ExitMenuItem = nullptr;
    QAction* PauseMenuItem = nullptr;
    QAction* MouseMenuItem = nullptr;
    std::array<QAction*, 10> QuickSaveItems{};
    std::array<QAction*, 10> QuickLoadItems{};

    QToolBar* DriveTool = nullptr;
    QLabel* Drive1Label = nullptr;
    QLabel* Drive2Label = nullptr;
    LampView* Drive1Status = nullptr;
    LampView* Drive2Status = nullptr;
    DriveListBox* Drive1List = nullptr;
    DriveListBox* Drive2List = nullptr;
    QWidget* DriveSeparator = nullptr;
    QLabel* DriveMessage = nullptr;

    QStatusBar* MainStatus = nullptr;
    QLabel* MiscStatus = nullptr;
    ClickLabel* PauseLabel = nullptr;
    ClickLabel* CapsLabel = nullptr;
    ClickLabel* KanaLabel = nullptr;
    LampView* PauseStatus = nullptr;
    LampView* CapsStatus = nullptr;
    LampView* KanaStatus = nullptr;

    // The client area outside the bars, where the host draws and the pointer is watched.
    QWidget* GameView = nullptr;

Q_SIGNALS:
    // The player quit: the window is done with, though it stays until the library is torn down.
    void Closed();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

private:
    struct Drive {
        QLabel* label;
        LampView* lamp;
        QComboBox* list;
        int* select;
    };
    void InitializeComponent();
    // Accessible names of the pieces that have no text of their own.
    void NameControls();
    void NameDrive(int drive);
    void BuildMenu();
    void BuildDriveTool();
    void BuildStatus();
    void Init();
    void InitMouseMenu();
    void InitQuickMenu();
    QAction* CreateQuickMenu(int index);
    struct MenuRow;
    static std::span<const MenuRow> MenuRows();
    QMenu* AddMenu(QMenu* parent, const char* name, const QString& text);
    QAction* AddItem(QMenu* parent, const MenuRow& row);
    void RunCommand(const MenuRow& row);

    // One notification per change of position and per change of client size, whatever caused
    // it; the toolkit defers these events while the window is hidden, so operations call this.
    void ReportGeometry();
    // After a change of frame the window manager reports the places it passes through on the way
    // to `requested`; the host hears where the window comes to rest, or is after a moment.
    void AwaitGeometry(const QRect& requested);
    bool Settling();
    QSize DeviceClientSize() const;
    QPoint SurfaceOrigin() const;
    // The host reads the game view every frame: it is worked out once after anything that may
    // move it (the window's size, place or screen, the bars' layout, the marks, the picture).
    void WatchGameView();
    KROLIB_UI_RECT WorkOutGameView();
    void SetClientSize(QSize size);
    void MakeSizable(QSize size);
    void SetDecoration(bool frameless, bool topmost);
    void SetBarsVisible(bool menuAndDrive, bool status);
    void SetTopBarsVisible(bool visible);
    void MakeBarsNative();
    // The frame the window manager puts around our windows: this one's while it has one, else
    // the one it had last (full screen has none).
    QMargins WindowFrame();

    void ChooseWindowSize(KROLIB_UI_MENU_WINDOW_TYPE size);
    // The accepted window size: its mark, out of full screen when asked, sized at its ratio.
    void TakeWindowSize(KROLIB_UI_MENU_WINDOW_TYPE size, bool leaveFullScreen);
    void ChooseFrequencyOrSpeed(KROLIB_UI_MENU group, int value);
    // The four items of a mark group: display mode, refresh frequency or game speed.
    std::array<QAction*, 4> MarkItems(KROLIB_UI_MENU group) const;
    void CheckMark(KROLIB_UI_MENU group, int value);
    void AutomaticPause();
    void AutomaticResume();
    void ToggleIndicator(KROLIB_UI_STATUS_TYPE type);
    void SetDriveStatusImage(int drive, int status);
    void SetStatusImage(int type, int status);
    void ListSelected(int drive);
    const Drive* DriveAt(int drive) const;
    void AppendTitles(int drive, const QStringList& titles);
    void FocusDriveTool();

    // A key pressed on the window: consumed, and the Alt commands run.
    void KeyDown(QKeyEvent* event);
    // The same for a key that reached the drive bar or a list: the bar takes the focus first,
    // so the lists never keep it.
    void DriveBarKeyDown(QKeyEvent* event);
    void MouseMove(QPoint position);
    void MouseClick();
    void MainForm_Closed();
    bool KeysGoToHost() const;
    void ReportKeyPress(const QKeyEvent& event);
    void ReportKeyRelease(const QKeyEvent& event);
    // The keyboard goes elsewhere (a menu, a dialog, another window, a change of display mode):
    // every key the host holds is released for it now.
    void ReleaseHostKeys();
    // The host accepted a capture: the pointer is held for it, by a grab where the platform
    // allows one, else by following it over the game view.
    void StartHostCapture();
    // Every held button released for the host, the pointer free and shown.
    void EndHostCapture();
    void ReleaseHostCapture();
    void ReportPointer(const platform::PointerReport& report);
    void FollowGameViewPointer(const QEvent& event);

    void LayOut() const;
    int LaidOutHeight(const QWidget* bar, int& kept) const;
    int BarsHeight() const;
    mutable struct {
        int Menu = 0;
        int Drive = 0;
        int Status = 0;
    } KeptHeights;
    bool Sizing = false;
    bool Building = true;

    EnvConfig& m_Store;
    MenuBarWatch* MenuWatch = nullptr;
    HostMessage* Message = nullptr;
    QHBoxLayout* DriveItems = nullptr;
    std::array<Drive, 2> Drives{};
    bool FrameSizable = false;
    // Frameless over the screen; the marks need not say so (a refused full-screen command, the
    // host's own marks).
    bool PresentedFullScreen = false;
    bool KeptAbove = false; // asked again each time the window is shown
    // The player confirmed the quit: the window stays on the screen for the host's teardown
    // and raises nothing more.
    bool QuitConfirmed = false;
    bool KeysToHost = false;
    HostKeyboard HostKeys;
    bool MouseToHost = false;
    bool HostCapture = false; // the host holds the mouse now
    HostMouse HostPointer;
    platform::PointerCapture Pointer;
    std::optional<QPoint> FollowedAt; // device pixels, without a grab
    QMargins KnownFrame;
    QRect AwaitedGeometry;
    QTimer* AwaitTimer = nullptr;
    std::optional<KROLIB_UI_RECT> KnownGameView;
    QObject* GameViewWatcher = nullptr; // goes first in the destructor: it calls into MainForm
    struct Reported {
        QPoint Position;
        QSize Client;       // logical: the layout, so the bars' share of the game view
        QSize DeviceClient; // what the host draws in
    } LastReported;
};

} // namespace kroui
