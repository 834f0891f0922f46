// SPDX-License-Identifier: MIT
// MainForm construction, layout and the window operations of the host.
#include "mainwindow/main_form.h"

#include "events/events.h"
#include "mainwindow/game_view_geometry.h"
#include "mainwindow/host_message.h"
#include "mainwindow/menu_bar_watch.h"
#include "mainwindow/quick_save_stamp.h"
#include "mainwindow/status_items.h"
#include "platform/key_state.h"
#include "platform/mouse_cursor.h"
#include "platform/native_window.h"
#include "platform/screen.h"
#include "platform/text_codec.h"
#include "platform/ui_font.h"
#include "platform/wayland_handles.h"
#include "platform/window_stacking.h"
#include "resources/lamp_pictures.h"
#include "settings/env_config.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QProxyStyle>
#include <QStatusBar>
#include <QStyleOptionMenuItem>
#include <QTimer>
#include <QToolBar>

#include <variant>

namespace kroui {
namespace {

// A drawn menu-bar separator pushes the items after it to the right edge; a tapped Alt enters
// the bar, as on the system the window was designed for.
class MainMenuStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        if (hint == SH_DrawMenuBarSeparator || hint == SH_MenuBar_AltKeyNavigation)
            return 1;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }

    // The bar holds the keyboard (after a tapped Alt, or Escape from a menu) while the game is
    // paused for it: its current title shows as an open one, which the toolkit's own style
    // draws only while a menu is open, so the player sees what holds the game.
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
        const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
        if (element == CE_MenuBarItem && item != nullptr && widget != nullptr &&
            widget->hasFocus() && item->state.testFlag(State_Selected)) {
            QStyleOptionMenuItem shown = *item;
            shown.state |= State_Sunken;
            QProxyStyle::drawControl(element, &shown, painter, widget);
            return;
        }
        QProxyStyle::drawControl(element, option, painter, widget);
    }
};

QLabel* TextLabel(const char* name, const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

LampView* Lamp(const char* name, const resources::ImageList& images, QWidget* parent) {
    auto* lamp = new LampView(images, parent);
    lamp->setObjectName(QString::fromLatin1(name));
    return lamp;
}

DriveListBox* DriveList(const char* name, QObject* keyWatcher, QWidget* parent) {
    auto* list = new DriveListBox(keyWatcher, parent);
    list->setObjectName(QString::fromLatin1(name));
    list->setFrame(false);
    list->setMaxVisibleItems(32);
    list->setFixedSize(180, 23);
    list->setFocusPolicy(Qt::ClickFocus);
    return list;
}

void SetSideMargins(QWidget* item, int leftPadding, int rightPadding = 0) {
    item->setContentsMargins(leftPadding, 0, rightPadding, 0);
}

} // namespace

MainForm::MainForm(EnvConfig& store) : m_Store(store) {
    InitializeComponent();
    Init();
    NameControls();
    Building = false;
}

void MainForm::ReportFirstGeometry() {
    ReportGeometry();
}

MainForm::~MainForm() {
    // Destroying the window emits the toolkit's own focus and hide signals; nothing may raise
    // events into the host from a half-destroyed window.
    if (MenuWatch != nullptr)
        MenuWatch->blockSignals(true);
    // The pieces' hide and resize events of the destruction reach the watcher after MainForm
    // is no longer one.
    delete GameViewWatcher;
    if (MouseCursor.Hiding)
        platform::ShowCursor();
    if (KeysToHost)
        platform::DetectableAutoRepeat(false); // the toolkit's connection outlives the window
}

void MainForm::InitializeComponent() {
    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(QStringLiteral("KRO"));
    // Fixed dialog frame: minimise and close, no maximise.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setAttribute(Qt::WA_InputMethodEnabled, false);
    setFocusPolicy(Qt::StrongFocus);
    setContextMenuPolicy(Qt::NoContextMenu);

    BuildStatus();
    BuildDriveTool();
    BuildMenu();
    Message = new HostMessage(MainStatus, MiscStatus, DriveMessage);

    GameView = new QWidget(this);
    GameView->setObjectName(QStringLiteral("GameView"));
    GameView->setAutoFillBackground(true);
    QPalette black = GameView->palette();
    black.setColor(QPalette::Window, Qt::black);
    GameView->setPalette(black);
    GameView->setMouseTracking(true);
    GameView->setAttribute(Qt::WA_InputMethodEnabled, false);
    GameView->installEventFilter(this);
    setCentralWidget(GameView);
    // The window is sized for the game picture, which may be narrower than the drive bar.
    layout()->setSizeConstraint(QLayout::SetNoConstraint);
    WatchGameView();
    LastReported = {geometry().topLeft(), size(), DeviceClientSize()};
}

// A host draws into a child window of its own at the game view. On X11 the top bars become windows
// too when they first may cover the picture (full screen), so that raised they stay above it.
// Not before: as windows of their own at fractional scales they are placed a device pixel off
// the layout. The game view stays drawn in the main window itself: as a window of its own it
// would lose the pointer moves that pass through the host's window to the main window.
void MainForm::MakeBarsNative() {
    if (MainMenu->testAttribute(Qt::WA_NativeWindow) ||
        QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    const bool siblingsWere =
        QCoreApplication::testAttribute(Qt::AA_DontCreateNativeWidgetSiblings);
    QCoreApplication::setAttribute(Qt::AA_DontCreateNativeWidgetSiblings, true);
    for (QWidget* bar : std::initializer_list<QWidget*>{MainMenu, DriveTool})
        bar->setAttribute(Qt::WA_NativeWindow);
    winId(); // the windows are made now, while siblings stay drawn in their parent
    QCoreApplication::setAttribute(Qt::AA_DontCreateNativeWidgetSiblings, siblingsWere);
}

QMenu* MainForm::AddMenu(QMenu* parent, const char* name, const QString& text) {
    auto* menu = parent ? parent->addMenu(text) : MainMenu->addMenu(text);
    menu->setObjectName(QString::fromLatin1(name));
    menu->menuAction()->setObjectName(QString::fromLatin1(name));
    menu->setFont(platform::UiFont());
    MenuWatch->Watch(menu);
    return menu;
}

// The menu bar as rows in bar order: a menu, an item with what it does, or the separator that
// pushes the items after it to the right edge. The right-hand group is inserted in the order it
// reads: マウス, 一時停止, 終了.
struct MainForm::MenuRow {
    // A mark of a group: asks the host for its value, then moves the mark.
    struct Mark {
        KROLIB_UI_MENU group;
        int value;
    };
    // Only tells the host; its answer changes nothing.
    struct Tell {
        KROLIB_UI_MENU sub;
        int value = 0;
    };
    using Command = std::variant<std::monostate, Mark, Tell, void (MainForm::*)()>;

    QMenu* MainForm::*menu = nullptr;
    QAction* MainForm::*item = nullptr;
    const char* name = nullptr; // the member's name, also the object name
    const char* text = nullptr;
    QMenu* MainForm::*parent = nullptr; // none: the bar itself
    Command command{};
};

QAction* MainForm::AddItem(QMenu* parent, const MenuRow& row) {
    auto* item =
        new QAction(QString::fromUtf8(row.text), parent ? static_cast<QObject*>(parent) : MainMenu);
    item->setObjectName(QString::fromLatin1(row.name));
    if (parent)
        parent->addAction(item);
    else
        MainMenu->addAction(item);
    // Items never check themselves: undo the toolkit's toggle, then leave the bar and run.
    connect(item, &QAction::triggered, this, [this, item, &row](bool checked) {
        if (item->isCheckable())
            item->setChecked(!checked);
        MenuWatch->LeaveNow();
        RunCommand(row);
    });
    return item;
}

void MainForm::RunCommand(const MenuRow& row) {
    if (const auto* mark = std::get_if<MenuRow::Mark>(&row.command))
        ChooseMenuMark(mark->group, mark->value);
    else if (const auto* tell = std::get_if<MenuRow::Tell>(&row.command)) {
        if (events::CommandAttached())
            events::Command(tell->sub, tell->value);
    } else if (const auto* handler = std::get_if<void (MainForm::*)()>(&row.command))
        (this->*(*handler))();
}

// The member and its object name, written once.
#define KROUI_MENU(member) .menu = &MainForm::member, .name = #member
#define KROUI_ITEM(member) .item = &MainForm::member, .name = #member

std::span<const MainForm::MenuRow> MainForm::MenuRows() {
    using F = MainForm;
    using Mark = MenuRow::Mark;
    using Tell = MenuRow::Tell;
    constexpr auto Display = &F::DisplayModeMenuItem, Sizes = &F::WindowMenuItem,
                   Settings = &F::ConfigMenuItem, Frames = &F::FrameMenuItem,
                   Speeds = &F::GSpeedMenuItem, Control = &F::ControlMenuItem;
    // clang-format off
    static const MenuRow rows[] = {
        {KROUI_MENU(DisplayModeMenuItem), .text = "画面モード"},
        {KROUI_ITEM(FullScreenMenuItem), .text = "フルスクリーン", .parent = Display, .command = &F::FullScreenMenuItem_Click},
        {KROUI_MENU(WindowMenuItem), .text = "ウインドウ", .parent = Display},
        {KROUI_ITEM(WindowVGAMenuItem), .text = "標準", .parent = Sizes, .command = Mark{KROLIB_UI_MENU_WINDOW, KROLIB_UI_WINDOW_X1}},
        {KROUI_ITEM(WindowSVGAMenuItem), .text = "拡大(1.25倍)", .parent = Sizes, .command = Mark{KROLIB_UI_MENU_WINDOW, KROLIB_UI_WINDOW_X1_25}},
        {KROUI_ITEM(WindowXGAMenuItem), .text = "拡大(1.6倍)", .parent = Sizes, .command = Mark{KROLIB_UI_MENU_WINDOW, KROLIB_UI_WINDOW_X1_6}},

        {KROUI_MENU(ConfigMenuItem), .text = "設定"},
        {KROUI_MENU(FrameMenuItem), .text = "画面描き換え頻度", .parent = Settings},
        {KROUI_ITEM(FrameAutoMenuItem), .text = "自動", .parent = Frames, .command = Mark{KROLIB_UI_MENU_FRAME, KROLIB_UI_FRAME_AUTO}},
        {KROUI_ITEM(FrameLowMenuItem), .text = "低", .parent = Frames, .command = Mark{KROLIB_UI_MENU_FRAME, KROLIB_UI_FRAME_LOW}},
        {KROUI_ITEM(FrameMiddleMenuItem), .text = "中", .parent = Frames, .command = Mark{KROLIB_UI_MENU_FRAME, KROLIB_UI_FRAME_MIDDLE}},
        {KROUI_ITEM(FrameHighMenuItem), .text = "高", .parent = Frames, .command = Mark{KROLIB_UI_MENU_FRAME, KROLIB_UI_FRAME_HIGH}},
        {KROUI_MENU(GSpeedMenuItem), .text = "ゲームスピード", .parent = Settings},
        {KROUI_ITEM(GSpeedX_5MenuItem), .text = "x0.5", .parent = Speeds, .command = Mark{KROLIB_UI_MENU_GAMESPEED, KROLIB_UI_GAMESPEED_X0_5}},
        {KROUI_ITEM(GSpeedX1MenuItem), .text = "x1", .parent = Speeds, .command = Mark{KROLIB_UI_MENU_GAMESPEED, KROLIB_UI_GAMESPEED_X1}},
        {KROUI_ITEM(GSpeedX2MenuItem), .text = "x2", .parent = Speeds, .command = Mark{KROLIB_UI_MENU_GAMESPEED, KROLIB_UI_GAMESPEED_X2}},
        {KROUI_ITEM(GSpeedX4MenuItem), .text = "x4", .parent = Speeds, .command = Mark{KROLIB_UI_MENU_GAMESPEED, KROLIB_UI_GAMESPEED_X4}},
        {KROUI_ITEM(EnvConfigMenuItem), .text = "環境設定", .parent = Settings, .command = &F::EnvConfigMenuItem_Click},
        {KROUI_ITEM(SaveFileManagerMenuItem), .text = "セーブファイルマネージャ", .parent = Settings, .command = Tell{KROLIB_UI_MENU_SAVEFILEMANAGER}},

        {KROUI_MENU(QuickSaveMenuItem), .text = "クイックセーブ"},
        {KROUI_MENU(QuickLoadMenuItem), .text = "クイックロード"},

        {}, // the separator
        {KROUI_ITEM(MouseMenuItem), .text = "マウス", .command = &F::MouseMenuItem_Click},
        {KROUI_ITEM(PauseMenuItem), .text = "一時停止", .command = &F::PauseMenuItem_Click},
        {KROUI_MENU(ControlMenuItem), .text = "終了"},
        {KROUI_ITEM(RestartMenuItem), .text = "リセットする", .parent = Control, .command = &F::RestartMenuItem_Click},
        {KROUI_ITEM(ExitMenuItem), .text = "ゲーム終了", .parent = Control, .command = &F::ExitMenuItem_Click},
    };
    // clang-format on
    return rows;
}

#undef KROUI_MENU
#undef KROUI_ITEM

void MainForm::BuildMenu() {
    MainMenu = new QMenuBar(this);
    MainMenu->setObjectName(QStringLiteral("MainMenu"));
    auto* style = new MainMenuStyle;
    style->setParent(MainMenu);
    MainMenu->setStyle(style);
    MainMenu->setFont(platform::UiFont());
    MainMenu->setNativeMenuBar(false);
    MenuWatch = new MenuBarWatch(MainMenu);

    for (const MenuRow& row : MenuRows()) {
        QMenu* parent = row.parent ? this->*row.parent : nullptr;
        const QString text = QString::fromUtf8(row.text);
        if (row.menu)
            this->*row.menu = AddMenu(parent, row.name, text);
        else if (row.name) {
            QAction* item = AddItem(parent, row);
            if (row.item)
                this->*row.item = item;
        } else
            MainMenu->addSeparator();
    }
    setMenuBar(MainMenu);
}

void MainForm::BuildDriveTool() {
    DriveTool = new QToolBar(this);
    DriveTool->setObjectName(QStringLiteral("DriveTool"));
    DriveTool->setMovable(false);
    DriveTool->setFloatable(false);
    DriveTool->setFont(platform::UiFont());
    DriveTool->setFocusPolicy(Qt::StrongFocus);
    DriveTool->toggleViewAction()->setVisible(false);
    DriveTool->setContextMenuPolicy(Qt::PreventContextMenu);

    // One row whose items can be re-ordered while keeping their entries and state.
    auto* row = new QWidget(DriveTool);
    row->setObjectName(QStringLiteral("DriveItems"));
    DriveItems = new QHBoxLayout(row);
    DriveItems->setContentsMargins(0, 0, 0, 0);
    DriveItems->setSpacing(0);

    Drive1Label = TextLabel("Drive1Label", QStringLiteral("ドライブ1"), row);
    Drive1Status = Lamp("Drive1Status", resources::DriveStatusImageList(), row);
    Drive1List = DriveList("Drive1List", this, row);
    auto* separator = new QFrame(row);
    separator->setFrameShape(QFrame::VLine);
    separator->setFrameShadow(QFrame::Sunken);
    separator->setFixedSize(6, 23);
    DriveSeparator = separator;
    DriveSeparator->setObjectName(QStringLiteral("DriveSeparator"));
    Drive2Label = TextLabel("Drive2Label", QStringLiteral("ドライブ2"), row);
    Drive2Status = Lamp("Drive2Status", resources::DriveStatusImageList(), row);
    Drive2List = DriveList("Drive2List", this, row);
    for (QLabel* label : {Drive1Label, Drive2Label})
        label->setMinimumSize(46, 25);
    struct Placed {
        QWidget* item;
        QMargins outer;
    };
    for (const Placed& placed :
         {Placed{Drive1Label, {}}, Placed{Drive1Status, {}}, Placed{Drive1List, {5, 2, 3, 3}},
          Placed{DriveSeparator, {0, 1, 0, 4}}, Placed{Drive2Label, {}}, Placed{Drive2Status, {}},
          Placed{Drive2List, {5, 2, 1, 3}}})
        DriveItems->addItem(new MarginItem(placed.item, placed.outer));
    // The free part, where the host's messages show while the status bar is hidden.
    DriveMessage = new MessageLabel(row);
    DriveMessage->setObjectName(QStringLiteral("DriveMessage"));
    DriveItems->addWidget(DriveMessage, 1);
    DriveTool->addWidget(row);
    Drives = {Drive{Drive1Label, Drive1Status, Drive1List, &Tool.Drive1Select},
              Drive{Drive2Label, Drive2Status, Drive2List, &Tool.Drive2Select}};
    addToolBar(Qt::TopToolBarArea, DriveTool);
}

void MainForm::BuildStatus() {
    MainStatus = new QStatusBar(this);
    MainStatus->setObjectName(QStringLiteral("MainStatus"));
    MainStatus->setSizeGripEnabled(false);
    MainStatus->setFont(platform::UiFont());

    // The free part: empty but for the host's messages.
    MiscStatus = new MessageLabel(MainStatus);
    MiscStatus->setObjectName(QStringLiteral("MiscStatus"));
    MainStatus->addWidget(MiscStatus, 1);

    // The indicators form one dark block at the right end.
    auto* block = new QWidget(MainStatus);
    block->setObjectName(QStringLiteral("IndicatorBlock"));
    block->setAutoFillBackground(true);
    block->setBackgroundRole(QPalette::Dark);
    auto* row = new QHBoxLayout(block);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    const auto caption = [block](const char* name, const QString& text) {
        auto* label = new ClickLabel(text, block);
        label->setObjectName(QString::fromLatin1(name));
        return label;
    };
    PauseLabel = caption("PauseLabel", QStringLiteral("PAUSE"));
    PauseStatus = Lamp("PauseStatus", resources::StatusImageList(), block);
    CapsLabel = caption("CapsLabel", QStringLiteral("CAPS"));
    CapsStatus = Lamp("CapsStatus", resources::StatusImageList(), block);
    KanaLabel = caption("KanaLabel", QStringLiteral("カナ"));
    KanaStatus = Lamp("KanaStatus", resources::StatusImageList(), block);
    SetSideMargins(PauseLabel, 6);
    SetSideMargins(CapsLabel, 6);
    SetSideMargins(KanaLabel, 8);
    SetSideMargins(KanaStatus, 0, 6);
    for (QWidget* item : std::initializer_list<QWidget*>{PauseLabel, PauseStatus, CapsLabel,
                                                         CapsStatus, KanaLabel, KanaStatus})
        row->addWidget(item);
    MainStatus->addPermanentWidget(block);

    connect(PauseLabel, &ClickLabel::clicked, this, &MainForm::PauseMenuItem_Click);
    connect(PauseStatus, &LampView::clicked, this, &MainForm::PauseMenuItem_Click);
    connect(CapsLabel, &ClickLabel::clicked, this, &MainForm::CapsStatus_Click);
    connect(CapsStatus, &LampView::clicked, this, &MainForm::CapsStatus_Click);
    connect(KanaLabel, &ClickLabel::clicked, this, &MainForm::KanaStatus_Click);
    connect(KanaStatus, &LampView::clicked, this, &MainForm::KanaStatus_Click);
    setStatusBar(MainStatus);
}

void MainForm::Init() {
    connect(MenuWatch, &MenuBarWatch::entered, this, &MainForm::MainMenu_Active);
    connect(MenuWatch, &MenuBarWatch::left, this, &MainForm::MainMenu_Deactive);
    InitMouseMenu();
    InitQuickMenu();
    // The marks show from the start what the host reads before it sets any.
    CheckMenuMark(KROLIB_UI_MENU_WINDOW, KROLIB_UI_WINDOW_X1);
    CheckMenuMark(KROLIB_UI_MENU_FRAME, KROLIB_UI_FRAME_AUTO);
    CheckMenuMark(KROLIB_UI_MENU_GAMESPEED, KROLIB_UI_GAMESPEED_X1);
    // The bar and its lists never take keys: they are the window's keys (a dropped-down view
    // is watched from its first drop-down).
    for (QObject* keySource : std::initializer_list<QObject*>{DriveTool, Drive1List, Drive2List})
        keySource->installEventFilter(this);
    connect(Drive1List, &QComboBox::currentIndexChanged, this, &MainForm::Drive1List_Select);
    connect(Drive2List, &QComboBox::currentIndexChanged, this, &MainForm::Drive2List_Select);
    Drive1List->setEnabled(false);
    Drive2List->setEnabled(false);
    SetDriveStatusImage(0, KROLIB_UI_DRIVE_INACTIVE);
    SetDriveStatusImage(1, KROLIB_UI_DRIVE_INACTIVE);
    SetStatusImage(KROLIB_UI_STATUS_PAUSE, KROLIB_UI_STATUS_INACTIVE);
    SetStatusImage(KROLIB_UI_STATUS_CAPS, KROLIB_UI_STATUS_INACTIVE);
    SetStatusImage(KROLIB_UI_STATUS_KANA, KROLIB_UI_STATUS_INACTIVE);
    MouseCursor.Timer = new QTimer(this);
    MouseCursor.Timer->setInterval(1000);
    connect(MouseCursor.Timer, &QTimer::timeout, this, &MainForm::MouseTimer);
    SettingsDialog = nullptr;
    Game = {640, 400, geometry::RatioX1};
    SizeForPicture(640, 400);
    SaveFileManagerMenuItem->setVisible(false);
    // Centred on the primary screen, as the window first appears.
    const QSize screen = platform::PrimaryScreenSize();
    if (!screen.isEmpty()) {
        move((screen.width() - width()) / 2, (screen.height() - height()) / 2);
        ReportGeometry();
    }
}

// On Wayland the toolkit's window id is no window anyone can draw into: none.
std::uintptr_t MainForm::WindowHandle() {
    const auto id = static_cast<std::uintptr_t>(winId());
    return platform::OnWayland() ? 0 : id;
}

std::uintptr_t MainForm::WaylandDisplay() {
    return platform::WaylandDisplay();
}

std::uintptr_t MainForm::WaylandSurface() {
    return isVisible() ? platform::WaylandSurface(windowHandle()) : 0;
}

void MainForm::ShowForm() {
    show();
    if (KeptAbove)
        platform::KeepAbove(this, true);
    ReportGeometry();
}

void MainForm::HideForm() {
    ReleaseHostCapture();
    hide();
    ReportGeometry();
}

// The caption goes to the window system in one request, which the X server refuses beyond its
// limit, and the toolkit then ends the process: so it takes only the title's beginning.
void MainForm::SetTitle(const QString& title) {
    setWindowTitle(platform::LeadingCharacters(title, KROLIB_UI_TITLE_MAX));
}

void MainForm::ShowMessage(const QString& text) {
    Message->Show(text);
}

QVariant MainForm::inputMethodQuery(Qt::InputMethodQuery query) const {
    if (query == Qt::ImEnabled)
        return false;
    return QMainWindow::inputMethodQuery(query);
}

// The host sizes its drawing in device pixels.
// The window system's size where there is a native window: a size the player dragged to need
// not be the logical one scaled (964 x 727 at 1.5 is 643 x 485 logical, 965 x 728 scaled back).
// While the window is hidden the toolkit leaves its native window's size as it was: the size
// it takes when shown is the logical one scaled.
QSize MainForm::DeviceClientSize() const {
    const QSize native = isVisible() ? platform::NativeClientSize(windowHandle()) : QSize();
    return native.isEmpty() ? geometry::ToDevice(size(), devicePixelRatioF()) : native;
}

// Moves are those of the client area on the screen: the frame's corner also shifts when the
// window manager hands back or redraws the frame around a window that stayed where it was.
void MainForm::ReportGeometry() {
    ForgetGameView();
    if (QuitConfirmed || Building)
        return;
    const Reported now{geometry().topLeft(), size(), DeviceClientSize()};
    const bool moved = now.Position != LastReported.Position;
    // Either changes the game-view rectangle: a new ratio (another screen) may keep one of them.
    const bool resized =
        now.Client != LastReported.Client || now.DeviceClient != LastReported.DeviceClient;
    // Recorded first: a host that changes the window again from inside the callback gets its
    // own notification from the nested call, and this one is not repeated.
    LastReported = now;
    if (moved)
        events::WindowMoved();
    if (resized)
        events::ClientSizeChanged();
}

void MainForm::AwaitGeometry(const QRect& requested) {
    if (!isVisible())
        return;
    AwaitedGeometry = requested;
    if (AwaitTimer == nullptr) {
        AwaitTimer = new QTimer(this);
        AwaitTimer->setSingleShot(true);
        connect(AwaitTimer, &QTimer::timeout, this, [this] {
            AwaitedGeometry = QRect();
            ReportGeometry();
        });
    }
    AwaitTimer->start(500);
}

bool MainForm::Settling() {
    if (AwaitedGeometry.isNull())
        return false;
    if (geometry() != AwaitedGeometry)
        return true;
    AwaitedGeometry = QRect();
    AwaitTimer->stop();
    return false;
}

void MainForm::moveEvent(QMoveEvent* event) {
    QMainWindow::moveEvent(event);
    if (!Sizing && !Settling())
        ReportGeometry();
}

void MainForm::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    if (!Sizing && !Settling())
        ReportGeometry();
}

} // namespace kroui
