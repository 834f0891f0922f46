// SPDX-License-Identifier: MIT
// Display modes, window sizing, the game-view rectangle and the geometry notifications.
#include "mainwindow/main_form.h"

#include "events/events.h"
#include "mainwindow/game_view_geometry.h"
#include "platform/screen.h"
#include "platform/wayland_handles.h"
#include "platform/window_stacking.h"

#include <QAction>
#include <QLayout>
#include <QMenuBar>
#include <QScopedValueRollback>
#include <QStatusBar>
#include <QToolBar>
#include <QWindow>

#include <climits>

namespace kroui {
namespace {

struct WindowSizeRow {
    KROLIB_UI_MENU_WINDOW_TYPE type;
    float ratio;
};
constexpr WindowSizeRow WindowSizes[] = {{KROLIB_UI_WINDOW_X1, geometry::RatioX1},
                                         {KROLIB_UI_WINDOW_X1_25, geometry::RatioX1_25},
                                         {KROLIB_UI_WINDOW_X1_6, geometry::RatioX1_6}};

// Position in the display-mode group: full screen first, then the three window sizes.
constexpr int FullScreenMark = 0;
int WindowMark(KROLIB_UI_MENU_WINDOW_TYPE type) {
    return 1 + static_cast<int>(type);
}

// The events after which the game view may lie elsewhere, on the window or one of its pieces.
class GameViewWatch : public QObject {
public:
    explicit GameViewWatch(MainForm& form) : QObject(&form), Form(form) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::Resize:
        case QEvent::Move:
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::LayoutRequest:
        case QEvent::ScreenChangeInternal:
        case QEvent::WinIdChange:
        case QEvent::PlatformSurface:
        case QEvent::FontChange:
        case QEvent::StyleChange:
            Form.ForgetGameView();
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    MainForm& Form;
};

} // namespace

std::array<QAction*, 4> MainForm::MarkItems(KROLIB_UI_MENU group) const {
    switch (group) {
    case KROLIB_UI_MENU_FRAME:
        return {FrameAutoMenuItem, FrameLowMenuItem, FrameMiddleMenuItem, FrameHighMenuItem};
    case KROLIB_UI_MENU_GAMESPEED:
        return {GSpeedX_5MenuItem, GSpeedX1MenuItem, GSpeedX2MenuItem, GSpeedX4MenuItem};
    default:
        return {FullScreenMenuItem, WindowVGAMenuItem, WindowSVGAMenuItem, WindowXGAMenuItem};
    }
}

// Only the checked item of a group is checkable, so the others draw no empty check box.
void MainForm::CheckMark(KROLIB_UI_MENU group, int value) {
    ForgetGameView(); // full screen letter-boxes it
    const auto items = MarkItems(group);
    for (int i = 0; i < static_cast<int>(items.size()); ++i) {
        items[i]->setCheckable(i == value);
        items[i]->setChecked(i == value);
    }
}

bool MainForm::IsFullScreen() const {
    return FullScreenMenuItem->isChecked();
}

KROLIB_UI_MENU_WINDOW_TYPE MainForm::WindowType() const {
    if (WindowSVGAMenuItem->isChecked())
        return KROLIB_UI_WINDOW_X1_25;
    if (WindowXGAMenuItem->isChecked())
        return KROLIB_UI_WINDOW_X1_6;
    return KROLIB_UI_WINDOW_X1;
}

int MainForm::MenuMark(KROLIB_UI_MENU group) const {
    switch (group) {
    case KROLIB_UI_MENU_FULLSCREEN:
        return IsFullScreen() ? 1 : 0;
    case KROLIB_UI_MENU_WINDOW:
        return WindowType();
    case KROLIB_UI_MENU_FRAME:
        return FrameType();
    default:
        return GameSpeedType();
    }
}

bool MainForm::CheckMenuMark(KROLIB_UI_MENU group, int value) {
    switch (group) {
    case KROLIB_UI_MENU_FULLSCREEN:
        CheckMark(group, FullScreenMark);
        return true;
    case KROLIB_UI_MENU_WINDOW:
        if (value < 0 || value >= static_cast<int>(std::size(WindowSizes)))
            return false;
        CheckMark(KROLIB_UI_MENU_FULLSCREEN, WindowMark(WindowSizes[value].type));
        return true;
    default:
        if (value < 0 || value >= static_cast<int>(MarkItems(group).size()))
            return false;
        CheckMark(group, value);
        return true;
    }
}

void MainForm::ChooseMenuMark(KROLIB_UI_MENU group, int value) {
    const int count = group == KROLIB_UI_MENU_WINDOW ? static_cast<int>(std::size(WindowSizes))
                                                     : static_cast<int>(MarkItems(group).size());
    if (group == KROLIB_UI_MENU_FULLSCREEN || value < 0 || value >= count)
        return;
    if (group == KROLIB_UI_MENU_WINDOW)
        ChooseWindowSize(static_cast<KROLIB_UI_MENU_WINDOW_TYPE>(value));
    else
        ChooseFrequencyOrSpeed(group, value);
}

// The heights the window's layout gives the bars, laid out now if the toolkit deferred it (it
// does while the window is hidden). A hidden bar keeps the height it was last given.
void MainForm::LayOut() const {
    if (QLayout* bars = layout())
        bars->activate();
}

int MainForm::LaidOutHeight(const QWidget* bar, int& kept) const {
    LayOut();
    // The layout squeezes a hidden bar to nothing; it counts with the height it had.
    if (!bar->isHidden())
        kept = bar->height();
    return kept;
}

int MainForm::MenuHeight() const {
    return LaidOutHeight(MainMenu, KeptHeights.Menu);
}
int MainForm::DriveToolHeight() const {
    return LaidOutHeight(DriveTool, KeptHeights.Drive);
}
int MainForm::StatusHeight() const {
    return LaidOutHeight(MainStatus, KeptHeights.Status);
}

// Before the window's first layout pass the bars are given the heights of their size hints, as
// the layout will give them: sizing the new window need not lay it out. Later the layout says.
int MainForm::BarsHeight() const {
    const bool firstPass = KeptHeights.Menu == 0 && KeptHeights.Drive == 0 &&
                           KeptHeights.Status == 0 && layout() != nullptr &&
                           !layout()->geometry().isValid();
    if (!firstPass || MainMenu->isHidden() || DriveTool->isHidden() || MainStatus->isHidden())
        return MenuHeight() + DriveToolHeight() + StatusHeight();
    const int menu = MainMenu->heightForWidth(width());
    // Kept as the laid-out heights are, for a full screen that hides the bars before any pass.
    KeptHeights = {menu >= 0 ? menu : MainMenu->sizeHint().height(), DriveTool->sizeHint().height(),
                   MainStatus->sizeHint().height()};
    return KeptHeights.Menu + KeptHeights.Drive + KeptHeights.Status;
}

// The fixed frame of the first windowed state: the program sizes it, the player cannot.
void MainForm::SetClientSize(QSize size) {
    if (FrameSizable) {
        MakeSizable(size);
        resize(size);
    } else {
        setFixedSize(size);
    }
}

// At a fractional ratio the window manager would round a size the program chooses down to the
// toolkit's resize increment (an odd 723 device pixels to 722 at 1.5); the base size keeps it.
void MainForm::MakeSizable(QSize size) {
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    setBaseSize(geometry::SizeGridBase(size, devicePixelRatioF()));
}

void MainForm::SetDecoration(bool frameless, bool topmost) {
    KeptAbove = topmost;
    const bool aboveByRequest = platform::KeepsAboveByRequest();
    Qt::WindowFlags flags = Qt::Window;
    if (frameless)
        flags |= Qt::FramelessWindowHint;
    else
        flags |= Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowCloseButtonHint;
    if (topmost && !aboveByRequest)
        flags |= Qt::WindowStaysOnTopHint;
    if (flags != windowFlags()) {
        // Changed on the existing native window: setWindowFlags would re-create it, hiding the
        // window and taking its activation away in the middle of the change.
        if (QWindow* native = windowHandle()) {
            overrideWindowFlags(flags);
            native->setFlags(flags);
        } else {
            setWindowFlags(flags);
        }
    }
    // After the flags, whose change withdraws the request.
    if (aboveByRequest)
        platform::KeepAbove(this, topmost);
}

void MainForm::SetBarsVisible(bool menuAndDrive, bool status) {
    SetTopBarsVisible(menuAndDrive);
    MainStatus->setVisible(status);
}

// Shown over the picture, the bars come above whatever window the host draws it in.
void MainForm::SetTopBarsVisible(bool visible) {
    MainMenu->setVisible(visible);
    DriveTool->setVisible(visible);
    if (visible) {
        MainMenu->raise();
        DriveTool->raise();
    }
}

// The bars are measured at the new width: a narrow window wraps the menu bar onto two rows, so
// the first try is corrected once the layout has seen the new width. One notification at the end.
void MainForm::SizeForPicture(int width, int height) {
    {
        const QScopedValueRollback<bool> quiet(Sizing, true);
        for (int pass = 0; pass < 3; ++pass) {
            const int bars = BarsHeight();
            const QSize wanted(width, height > INT_MAX - bars ? INT_MAX : height + bars);
            if (size() == wanted)
                break;
            const int widthBefore = this->width();
            SetClientSize(wanted);
            layout()->invalidate();
            // The bars' heights follow the width alone: at the same width they are known, and
            // the layout runs when it is next needed.
            if (this->width() == widthBefore)
                break;
        }
    }
    ReportGeometry();
}

void MainForm::EnterFullScreen() {
    PresentedFullScreen = true;
    ReleaseHostKeys();
    MakeBarsNative();
    {
        // A shown window hears of its new size at once; the host hears of the move first.
        const QScopedValueRollback<bool> quiet(Sizing, true);
        SetDecoration(true, true);
        Window.Size = size();
        SetClientSize(platform::PrimaryScreenSize());
        // Placed by its client area: the toolkit would still subtract the frame it just removed.
        setGeometry(QRect(QPoint(0, 0), size()));
        SetBarsVisible(false, false);
    }
    ReportGeometry();
    AwaitGeometry(geometry());
    HideMouseCursor();
}

void MainForm::EnterWindowed() {
    PresentedFullScreen = false;
    ReleaseHostKeys();
    FrameSizable = true;
    SetDecoration(false, false);
    // Client placement: a frame handed back by the window manager may differ from the one left.
    MakeSizable(Window.Size);
    setGeometry(QRect(Window.Location, Window.Size));
    SetBarsVisible(true, true);
    ReportGeometry();
    AwaitGeometry(geometry());
    ShowMouseCursor();
    repaint(); // at once, not at the next paint pass
}

bool MainForm::GetGameViewRect(KROLIB_UI_RECT* rect) {
    if (rect == nullptr)
        return false;
    if (!KnownGameView)
        KnownGameView = WorkOutGameView();
    *rect = *KnownGameView;
    return true;
}

KROLIB_UI_RECT MainForm::WorkOutGameView() {
    // The host draws into the native window, in its device pixels.
    const qreal ratio = devicePixelRatioF();
    const geometry::ViewRect view = geometry::DeviceGameView(
        IsFullScreen(), size(), DeviceClientSize(), MenuHeight() + DriveToolHeight(),
        StatusHeight(), QSize(Game.Width, Game.Height), ratio);
    const QPoint origin = SurfaceOrigin();
    const int dx = geometry::ToDevice(origin.x(), ratio),
              dy = geometry::ToDevice(origin.y(), ratio);
    return {view.left + dx, view.top + dy, view.right + dx, view.bottom + dy};
}

void MainForm::WatchGameView() {
    GameViewWatcher = new GameViewWatch(*this);
    for (QObject* piece :
         std::initializer_list<QObject*>{this, MainMenu, DriveTool, MainStatus, GameView})
        piece->installEventFilter(GameViewWatcher);
}

// On Wayland the host places its subsurface in the coordinates of the window's surface, which
// hold the decorations the toolkit draws itself around the client area.
QPoint MainForm::SurfaceOrigin() const {
    const QWindow* native = windowHandle();
    if (!platform::OnWayland() || native == nullptr)
        return {};
    const QMargins frame = native->frameMargins();
    return {frame.left(), frame.top()};
}

bool MainForm::SetGameViewSize(int width, int height) {
    // A negative size is no picture either; the toolkit would only warn and size nonsense.
    if (width <= 0 || height <= 0)
        return false;
    Game.Width = width;
    Game.Height = height;
    ForgetGameView();
    SizeForPicture(geometry::Magnified(width, Game.Ratio), geometry::Magnified(height, Game.Ratio));
    return true;
}

void MainForm::FullScreenMenuItem_Click() {
    if (IsFullScreen() || !events::CommandAttached())
        return;
    Window.Location = geometry().topLeft();
    // A refusal keeps the old marks; the presentation changes all the same.
    if (events::Command(KROLIB_UI_MENU_FULLSCREEN) == Answer::Accepted)
        CheckMenuMark(KROLIB_UI_MENU_FULLSCREEN);
    EnterFullScreen();
}

void MainForm::ChooseWindowSize(KROLIB_UI_MENU_WINDOW_TYPE type) {
    if (MarkItems(KROLIB_UI_MENU_FULLSCREEN)[WindowMark(type)]->isChecked() ||
        !events::CommandAttached())
        return;
    if (events::Command(KROLIB_UI_MENU_WINDOW, type) != Answer::Accepted)
        return;
    TakeWindowSize(type, IsFullScreen());
}

void MainForm::TakeWindowSize(KROLIB_UI_MENU_WINDOW_TYPE type, bool leaveFullScreen) {
    CheckMark(KROLIB_UI_MENU_FULLSCREEN, WindowMark(type));
    if (leaveFullScreen)
        EnterWindowed();
    Game.Ratio = WindowSizes[type].ratio;
    SizeForPicture(geometry::Magnified(Game.Width, Game.Ratio),
                   geometry::Magnified(Game.Height, Game.Ratio));
}

KROLIB_UI_WINDOW_MODE_TYPE MainForm::WindowMode() const {
    if (PresentedFullScreen)
        return KROLIB_UI_WINDOW_MODE_FULLSCREEN;
    for (const WindowSizeRow& row : WindowSizes)
        if (row.ratio == Game.Ratio)
            return static_cast<KROLIB_UI_WINDOW_MODE_TYPE>(row.type);
    return KROLIB_UI_WINDOW_MODE_X1;
}

// Led by the presentation, not the marks: a mode the host marked alone is still carried out.
// Full screen entered again would keep the screen's size as the one to come back to.
bool MainForm::SetWindowMode(int mode) {
    if (mode == KROLIB_UI_WINDOW_MODE_FULLSCREEN) {
        CheckMark(KROLIB_UI_MENU_FULLSCREEN, FullScreenMark);
        if (!PresentedFullScreen) {
            Window.Location = geometry().topLeft();
            EnterFullScreen();
        }
        return true;
    }
    if (mode < 0 || mode >= static_cast<int>(std::size(WindowSizes)))
        return false;
    TakeWindowSize(WindowSizes[mode].type, PresentedFullScreen);
    return true;
}

} // namespace kroui
