// Placeholder bodies until the main window lands; the public interface above is the contract.
#include "mainwindow/main_form.h"

namespace kroui {

MainForm::MainForm() { setObjectName(QStringLiteral("MainForm")); }
MainForm::~MainForm() = default;
std::uintptr_t MainForm::WindowHandle() { return static_cast<std::uintptr_t>(winId()); }
void MainForm::ShowForm() { show(); }
void MainForm::HideForm() { hide(); }
void MainForm::SetTitle(const QString& title) { setWindowTitle(title); }
bool MainForm::SetGameViewSize(int width, int height) { return width != 0 && height != 0; }
bool MainForm::GetGameViewRect(KROLIB_UI_RECT* rect) { return rect != nullptr; }
bool MainForm::IsFullScreen() const { return false; }
KROLIB_UI_MENU_WINDOW_TYPE MainForm::WindowType() const { return KROLIB_UI_WINDOW_X1; }
void MainForm::CheckFullScreenMenu() {}
void MainForm::CheckWindowVGAMenu() {}
void MainForm::CheckWindowSVGAMenu() {}
void MainForm::CheckWindowXGAMenu() {}
KROLIB_UI_MENU_FRAME_TYPE MainForm::Frame() const { return KROLIB_UI_FRAME_AUTO; }
void MainForm::CheckFrameAutoMenu() {}
void MainForm::CheckFrameLowMenu() {}
void MainForm::CheckFrameMiddleMenu() {}
void MainForm::CheckFrameHighMenu() {}
KROLIB_UI_MENU_GAMESPEED_TYPE MainForm::GameSpeed() const { return KROLIB_UI_GAMESPEED_X1; }
void MainForm::CheckGSpeedX_5Menu() {}
void MainForm::CheckGSpeedX1Menu() {}
void MainForm::CheckGSpeedX2Menu() {}
void MainForm::CheckGSpeedX4Menu() {}
void MainForm::SetQuickMenu(int, const std::int64_t*) {}
void MainForm::EnableQuickMenu(bool) {}
void MainForm::EnableMouseMenu(bool) {}
void MainForm::SelectDrive(int, int) {}
void MainForm::SetDriveList(int, const char* const*) {}
void MainForm::AddDriveList(int, const char*) {}
void MainForm::SetDriveStatus(int, int) {}
void MainForm::SetDriveLabel(int, const char*) {}
void MainForm::SwapDrive() {}
void MainForm::SetStatus(int, int) {}
void MainForm::PressPrintScreenKey() {}

} // namespace kroui
