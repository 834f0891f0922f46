// The dialog's control tree: every page, group and control at its place. Positions are given
// for a dialog font with a 6 x 12 pixel character cell and scale with the actual font.
#include "settingsdialog/env_config_form.h"

#include "platform/ui_font.h"
#include "platform/window_frame.h"
#include "settingsdialog/group_frame.h"
#include "settingsdialog/placer.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QFontInfo>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>

namespace kroui {
namespace {

constexpr int DesignWidth = 484;
constexpr int DesignHeight = 464;
constexpr int GroupX = 6;
constexpr int GroupWidth = 440;

struct JoypadPlace {
    const char* name; // after "Joypad1" / "Joypad2"
    int x;
    int y;
    int tabIndex;
};

// Index = logical button: up, down, left, right, 1..6.
constexpr std::array<JoypadPlace, 10> JoypadPlaces{{
    {"UpButton", 77, 20, 0},
    {"DownButton", 77, 98, 3},
    {"LeftButton", 38, 59, 1},
    {"RightButton", 116, 59, 2},
    {"Button1", 208, 98, 7},
    {"Button2", 254, 98, 8},
    {"Button3", 300, 98, 9},
    {"Button4", 208, 52, 4},
    {"Button5", 254, 52, 5},
    {"Button6", 300, 52, 6},
}};

// Keypad places of digits 0..9: column x, row y.
constexpr std::array<std::array<int, 2>, 10> TenkeyPlaces{{
    {145, 246},
    {145, 196},
    {195, 196},
    {245, 196},
    {145, 146},
    {195, 146},
    {245, 146},
    {145, 96},
    {195, 96},
    {245, 96},
}};
// Digits in tab order.
constexpr std::array<int, 10> TenkeyTabOrder{7, 8, 9, 4, 5, 6, 1, 2, 3, 0};

constexpr std::array<int, 8> DipBoxX{34, 55, 76, 97, 118, 139, 160, 180};
constexpr std::array<int, 8> DipLabelX{32, 53, 74, 95, 116, 137, 158, 178};
constexpr std::array<int, 2> DipBoxY{18, 24};
constexpr int DipLabelY = 45;

// The Placer with the controls the settings pages are made of.
class PagePlacer : public Placer {
public:
    using Placer::Placer;

    QGroupBox* Group(QWidget* page, const QString& title, int top, int height) const {
        auto* group = CaptionOnFrame(new QGroupBox(title, page));
        group->setFocusPolicy(Qt::NoFocus);
        return At(group, GroupX, top, GroupWidth, height);
    }
    QLabel* Label(QWidget* parent, const QString& text, int x, int y) const {
        return At(new QLabel(text, parent), x, y);
    }
    QCheckBox* Check(QWidget* parent, const QString& text, int x, int y) const {
        return At(new QCheckBox(text, parent), x, y);
    }
    // A caption wider than the design size grows the button to the left, keeping its right
    // edge, so no text is cut.
    QPushButton* Button(QWidget* parent, const QString& text, int x, int y, int w, int h) const {
        auto* button = At(new QPushButton(text, parent), x, y, w, h);
        const int needed = button->fontMetrics().horizontalAdvance(text) + S(12);
        if (needed > button->width())
            button->setGeometry(button->x() + button->width() - needed, button->y(), needed,
                                button->height());
        return button;
    }
    // A fixed-width label that wraps; at least as tall as its text needs in the actual font,
    // whose line spacing may exceed the design cell.
    QLabel* Wrapped(QWidget* parent, const QString& text, int x, int y, int width,
                    int height) const {
        auto* label = new QLabel(text, parent);
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        label->setGeometry(S(x), S(y), S(width),
                           std::max(S(height), label->heightForWidth(S(width))));
        return label;
    }
    QComboBox* List(QWidget* parent, int x, int y, int width) const {
        auto* list = new QComboBox(parent);
        list->setEditable(false);
        return At(list, x, y, width, 20);
    }
};

// A tab page whose children are placed by hand.
QWidget* AddPage(QTabWidget* tabs, const char* name, const QString& caption) {
    auto* page = new QWidget;
    page->setObjectName(QLatin1String(name));
    page->setAutoFillBackground(true);
    tabs->addTab(page, caption);
    return page;
}

// Captions that overflow the tab bar bring scroll arrows; those are for the mouse, not Tab.
void MouseOnlyScrollArrows(QTabWidget* tabs) {
    for (QTabBar* bar : tabs->findChildren<QTabBar*>(Qt::FindDirectChildrenOnly)) {
        for (QToolButton* arrow : bar->findChildren<QToolButton*>())
            arrow->setFocusPolicy(Qt::NoFocus);
    }
}

} // namespace

QPushButton* EnvConfigForm::AddResetButton(QWidget* page) {
    return PagePlacer(_Scale).Button(page, QStringLiteral("初期状態に戻す"), 323, 8, 120, 23);
}

void EnvConfigForm::InitializeComponent() {
    setObjectName(QStringLiteral("EnvConfigForm"));
    setWindowTitle(QStringLiteral("環境設定"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setSizeGripEnabled(false);
    platform::KeepFixedDialogFrame(this);
    setFont(platform::UiFont());
    const int fontPixels = QFontInfo(font()).pixelSize();
    _Scale = fontPixels > 0 ? double(fontPixels) / DesignFontPixels : 1.0;
    const PagePlacer p(_Scale);

    // Everything sits on one canvas that scrolls when the window is made smaller than it.
    Content = Named(new QScrollArea(this), "Content");
    Content->setFrameShape(QFrame::NoFrame);
    Content->setFocusPolicy(Qt::NoFocus);
    Content->setWidgetResizable(false);
    Canvas = Named(new QWidget, "Canvas");
    Canvas->setFixedSize(p.S(DesignWidth), p.S(DesignHeight));
    Content->setWidget(Canvas);
    Content->setGeometry(0, 0, p.S(DesignWidth), p.S(DesignHeight));
    // Not resizable by the player; on a screen smaller than the layout the main window may
    // still shrink the dialog to the screen, and the canvas then scrolls.
    const QSize layout(p.S(DesignWidth), p.S(DesignHeight));
    QSize smallest = layout;
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        smallest = smallest.boundedTo(screen->size());
    setMinimumSize(smallest);
    setMaximumSize(layout);
    resize(layout);

    Tab = Named(p.At(new QTabWidget(Canvas), 12, 12, 460, 411), "Tab");
    MouseOnlyScrollArrows(Tab);
    OKButton = Named(p.Button(Canvas, QStringLiteral("OK"), 235, 429, 75, 23), "OKButton");
    CancelButton =
        Named(p.Button(Canvas, QStringLiteral("キャンセル"), 316, 429, 75, 23), "CancelButton");
    ApplyButton = Named(p.Button(Canvas, QStringLiteral("適用"), 397, 429, 75, 23), "ApplyButton");

    // System.
    SystemPage = AddPage(Tab, "SystemPage", QStringLiteral("システム設定"));
    ResetSystemButton = Named(AddResetButton(SystemPage), "ResetSystemButton");
    SystemRunGroup = Named(p.Group(SystemPage, QStringLiteral("動作"), 35, 98), "SystemRunGroup");
    BackgroundRunCheckBox =
        Named(p.Check(SystemRunGroup, QStringLiteral("バックグラウンド時も動作します。"), 15, 24),
              "BackgroundRunCheckBox");
    ResetFDSelectCheckBox =
        Named(p.Check(SystemRunGroup,
                      QStringLiteral("リセット時にフロッピーディスクの選択を初期設定に戻します。"),
                      15, 50),
              "ResetFDSelectCheckBox");

    // Graphics.
    GraphicsPage = AddPage(Tab, "GraphicsPage", QStringLiteral("グラフィック設定"));
    ResetGraphicsButton = Named(AddResetButton(GraphicsPage), "ResetGraphicsButton");
    GraphicsFullscreenModeGroup =
        Named(p.Group(GraphicsPage, QStringLiteral("フルスクリーン"), 35, 88),
              "GraphicsFullscreenModeGroup");
    GraphicsFullscreenModeCommentLabel =
        Named(p.Label(GraphicsFullscreenModeGroup,
                      QStringLiteral("フルスクリーン時の画面設定を行います。"), 15, 24),
              "GraphicsFullscreenModeCommentLabel");
    GraphicsFullscreenModeComboBox =
        Named(p.List(GraphicsFullscreenModeGroup, 15, 50, 191), "GraphicsFullscreenModeComboBox");

    // Sound.
    SoundPage = AddPage(Tab, "SoundPage", QStringLiteral("サウンド設定"));
    ResetSoundButton = Named(AddResetButton(SoundPage), "ResetSoundButton");
    SoundQualityGroup =
        Named(p.Group(SoundPage, QStringLiteral("音質"), 35, 74), "SoundQualityGroup");
    SoundQualityCommentLabel =
        Named(p.Label(SoundQualityGroup, QStringLiteral("BGMや効果音の音質を変更します。"), 15, 21),
              "SoundQualityCommentLabel");
    SoundQualityHighRadioButton =
        Named(p.At(new QRadioButton(QStringLiteral("高"), SoundQualityGroup), 30, 45),
              "SoundQualityHighRadioButton");
    SoundQualityMiddleRadioButton =
        Named(p.At(new QRadioButton(QStringLiteral("中"), SoundQualityGroup), 90, 45),
              "SoundQualityMiddleRadioButton");
    SoundQualityLowRadioButton =
        Named(p.At(new QRadioButton(QStringLiteral("低"), SoundQualityGroup), 150, 45),
              "SoundQualityLowRadioButton");
    SoundQualityNoneRadioButton =
        Named(p.At(new QRadioButton(QStringLiteral("なし"), SoundQualityGroup), 210, 45),
              "SoundQualityNoneRadioButton");
    SoundVolumeGroup =
        Named(p.Group(SoundPage, QStringLiteral("音量"), 115, 60), "SoundVolumeGroup");
    SoundVolumeCommentLabel =
        Named(p.Label(SoundVolumeGroup, QStringLiteral("ゲーム全体の音量を変更します。"), 15, 27),
              "SoundVolumeCommentLabel");
    SoundVolumeButton =
        Named(p.Button(SoundVolumeGroup, QStringLiteral("音量の変更"), 306, 22, 120, 23),
              "SoundVolumeButton");
    SoundSourceGroup =
        Named(p.Group(SoundPage, QStringLiteral("音源"), 181, 97), "SoundSourceGroup");
    SoundSourceCommnetLabel = Named(
        p.Label(SoundSourceGroup, QStringLiteral("BGMを再生する音源の設定を行います。"), 15, 24),
        "SoundSourceCommnetLabel");
    SoundSourceBeepCheckBox =
        Named(p.Check(SoundSourceGroup, QStringLiteral("BEEP"), 30, 57), "SoundSourceBeepCheckBox");
    SoundSourceFMCheckBox = Named(p.Check(SoundSourceGroup, QStringLiteral("FM音源"), 100, 57),
                                  "SoundSourceFMCheckBox");
    SoundSourceMidiCheckBox = Named(p.Check(SoundSourceGroup, QStringLiteral("MIDI音源"), 180, 57),
                                    "SoundSourceMidiCheckBox");
    SoundSourceMidiDeviceComboBox =
        Named(p.List(SoundSourceGroup, 268, 55, 162), "SoundSourceMidiDeviceComboBox");
    SoundFMMixerGroup =
        Named(p.Group(SoundPage, QStringLiteral("FMミキサー"), 284, 60), "SoundFMMixerGroup");
    SoundFMMixerCommentLabel =
        Named(p.Label(SoundFMMixerGroup, QStringLiteral("FM音源、PSGなどのバランスを変更します。"),
                      15, 27),
              "SoundFMMixerCommentLabel");
    SoundFMMixerButton =
        Named(p.Button(SoundFMMixerGroup, QStringLiteral("バランスの変更"), 306, 22, 120, 23),
              "SoundFMMixerButton");
    FDDSeekSoundCheckBox = Named(
        p.Check(SoundPage, QStringLiteral("フロッピーディスクのシーク音を再生します。"), 15, 355),
        "FDDSeekSoundCheckBox");

    // Virtual ten-key.
    TenkeyPage = AddPage(Tab, "TenkeyPage", QStringLiteral("仮想テンキー設定"));
    ResetTenkeyButton = Named(AddResetButton(TenkeyPage), "ResetTenkeyButton");
    TenkeyGroup = Named(p.Group(TenkeyPage, QStringLiteral("仮想テンキーの割り当て"), 35, 344),
                        "TenkeyGroup");
    TenkeyCommentLabel = Named(
        p.Wrapped(TenkeyGroup,
                  QStringLiteral("仮想テンキー機能は、ノートパソコンなどテンキーを持たないパソコン"
                                 "向けの機能です。下のテンキーをマウスでクリックし、割り当てたい"
                                 "キーを押してください。"),
                  15, 20, 400, 24),
        "TenkeyCommentLabel");
    for (int d = 0; d < 10; ++d) {
        auto* key = new QPushButton(TenkeyGroup);
        key->setObjectName(QStringLiteral("Tenkey%1Button").arg(d));
        key->setFont(platform::UiFont(12));
        // Not a tab stop, yet a click gives it the keys it is to capture.
        key->setFocusPolicy(Qt::ClickFocus);
        p.At(key, TenkeyPlaces[d][0], TenkeyPlaces[d][1], 50, 50);
        TenkeyPlaceholder[d] = key;
    }

    // Gamepads.
    JoypadPage = AddPage(Tab, "JoypadPage", QStringLiteral("ゲームパッド設定"));
    JoypadGroup = Named(p.Group(JoypadPage, QStringLiteral("全般"), 6, 60), "JoypadGroup");
    EnableJoypadCheckBox =
        Named(p.Check(JoypadGroup, QStringLiteral("ゲームパッドを使用します。"), 15, 24),
              "EnableJoypadCheckBox");
    ResetJoypadButton =
        Named(p.Button(JoypadGroup, QStringLiteral("初期状態に戻す"), 303, 20, 120, 23),
              "ResetJoypadButton");
    JoypadButtonGroup =
        Named(p.Group(JoypadPage, QStringLiteral("ゲームパッドのボタン設定"), 72, 307),
              "JoypadButtonGroup");
    JoypadButtonCommentLabel =
        Named(p.Wrapped(JoypadButtonGroup,
                        QStringLiteral(
                            "ゲームパッドのキーアサインを変更します。\r\n変更したい項目をマウス"
                            "でクリックし、そこに割り当てたいゲームパッドのキーやボタンを押し"
                            "てください。"),
                        15, 16, 400, 36),
              "JoypadButtonCommentLabel");
    JoypadTab = Named(p.At(new QTabWidget(JoypadButtonGroup), 6, 69, 428, 232), "JoypadTab");
    MouseOnlyScrollArrows(JoypadTab);
    Joypad1Page = AddPage(JoypadTab, "Joypad1Page", QStringLiteral("ゲームパッド1"));
    Joypad2Page = AddPage(JoypadTab, "Joypad2Page", QStringLiteral("ゲームパッド2"));
    const std::array<QWidget*, 2> padPages{Joypad1Page, Joypad2Page};
    for (int pad = 0; pad < 2; ++pad) {
        // The dark panel peeks out one pixel right and below the light one: a thin shadow.
        auto* shadow = new QFrame(padPages[pad]);
        shadow->setObjectName(QStringLiteral("Joypad%1ShadowPanel").arg(pad + 1));
        shadow->setFrameShape(QFrame::Box);
        shadow->setBackgroundRole(QPalette::Dark);
        shadow->setAutoFillBackground(true);
        p.At(shadow, 18, 22, 384, 163);
        auto* panel = new QFrame(shadow);
        panel->setObjectName(QStringLiteral("Joypad%1Panel").arg(pad + 1));
        panel->setFrameShape(QFrame::Box);
        panel->setBackgroundRole(QPalette::Light);
        panel->setAutoFillBackground(true);
        panel->setGeometry(-1, -1, p.S(382), p.S(161));
        JoypadShadowPanel[pad] = shadow;
        JoypadPanel[pad] = panel;
        for (int b = 0; b < 10; ++b) {
            auto* button = new QPushButton(panel);
            button->setObjectName(
                QStringLiteral("Joypad%1%2").arg(pad + 1).arg(QLatin1String(JoypadPlaces[b].name)));
            button->setFont(platform::UiFont());
            button->setFocusPolicy(Qt::ClickFocus);
            p.At(button, JoypadPlaces[b].x, JoypadPlaces[b].y, 40, 40);
            JoypadPlaceholder[pad * 10 + b] = button;
        }
    }

    // DIP switches.
    DipSwitchPage = AddPage(Tab, "DipSwitchPage", QStringLiteral("ディップスイッチ設定"));
    DipSwitchLabel =
        Named(p.Label(DipSwitchPage,
                      QStringLiteral(
                          "ディップスイッチの機能については、ゲーム付属のマニュアルをご確認下さい"),
                      15, 21),
              "DipSwitchLabel");
    const std::array<QString, 2> dipTitles{QStringLiteral("ディップスイッチ１"),
                                           QStringLiteral("ディップスイッチ２")};
    for (int bank = 0; bank < 2; ++bank) {
        auto* group = p.Group(DipSwitchPage, dipTitles[bank], 48 + bank * 71, 65);
        group->setObjectName(QStringLiteral("DipSwitch%1Group").arg(bank + 1));
        DipSwitchGroup[bank] = group;
        for (int i = 0; i < 8; ++i) {
            auto* box = new QCheckBox(group);
            box->setObjectName(QStringLiteral("Dip%1CheckBox%2").arg(bank + 1).arg(i));
            p.At(box, DipBoxX[i], DipBoxY[bank], 15, 14);
            DipCheckBox[bank][i] = box;
            auto* label = p.Label(group, QString::number(i + 1), DipLabelX[i], DipLabelY);
            label->setObjectName(QStringLiteral("Dip%1Label%2").arg(bank + 1).arg(i + 1));
        }
    }

    // Miscellaneous.
    MiscPage = AddPage(Tab, "MiscPage", QStringLiteral("その他設定"));
    ResetMiscButton = Named(AddResetButton(MiscPage), "ResetMiscButton");
    QuickSaveGroup =
        Named(p.Group(MiscPage, QStringLiteral("クイックセーブ設定"), 35, 60), "QuickSaveGroup");
    EnableQuickSaveCheckBox =
        Named(p.Check(QuickSaveGroup, QStringLiteral("クイックセーブを使用します。"), 15, 27),
              "EnableQuickSaveCheckBox");
    ResetQuickSaveButton =
        Named(p.Button(QuickSaveGroup, QStringLiteral("クイックセーブの初期化"), 296, 22, 130, 23),
              "ResetQuickSaveButton");
    ScreenCaptureGroup =
        Named(p.Group(MiscPage, QStringLiteral("スクリーンキャプチャ設定"), 101, 117),
              "ScreenCaptureGroup");
    ScreenCaptureCommentLabel = Named(
        p.Label(ScreenCaptureGroup, QStringLiteral("ゲーム画面を静止画で保存します。"), 15, 21),
        "ScreenCaptureCommentLabel");
    ScreenCaptureShortcutLabel =
        Named(p.Label(ScreenCaptureGroup, QStringLiteral("キャプチャボタン"), 30, 46),
              "ScreenCaptureShortcutLabel");
    ScreenCaptureShortcutButton = Named(p.Button(ScreenCaptureGroup, QString(), 198, 41, 119, 23),
                                        "ScreenCaptureShortcutButton");
    ScreenCaptureConfigButton =
        Named(p.Button(ScreenCaptureGroup, QStringLiteral("静止画の設定"), 323, 41, 100, 23),
              "ScreenCaptureConfigButton");
    ScreenCapturePathLabel = Named(p.Label(ScreenCaptureGroup, QStringLiteral("保存先"), 30, 82),
                                   "ScreenCapturePathLabel");
    ScreenCapturePathTextBox =
        Named(p.At(new QLineEdit(ScreenCaptureGroup), 69, 79, 298, 19), "ScreenCapturePathTextBox");
    ScreenCapturePathButton =
        Named(p.Button(ScreenCaptureGroup, QStringLiteral("変更"), 373, 77, 50, 23),
              "ScreenCapturePathButton");

    // Tab order within each page: reset button first, then the groups top to bottom.
    setTabOrder(SoundQualityHighRadioButton, SoundQualityMiddleRadioButton);
    setTabOrder(SoundQualityMiddleRadioButton, SoundQualityLowRadioButton);
    setTabOrder(SoundQualityLowRadioButton, SoundQualityNoneRadioButton);
    setTabOrder(ScreenCaptureShortcutButton, ScreenCaptureConfigButton);
    setTabOrder(ScreenCaptureConfigButton, ScreenCapturePathTextBox);
    setTabOrder(ScreenCapturePathTextBox, ScreenCapturePathButton);
    for (int i = 1; i < 10; ++i)
        setTabOrder(TenkeyPlaceholder[TenkeyTabOrder[i - 1]], TenkeyPlaceholder[TenkeyTabOrder[i]]);
    // The page controls come right after the page tabs; the three buttons close the chain.
    QWidget* lastOnPages = Tab;
    for (QWidget* w = Tab->nextInFocusChain(); w != Tab; w = w->nextInFocusChain()) {
        if (Tab->isAncestorOf(w))
            lastOnPages = w;
    }
    setTabOrder(lastOnPages, OKButton);
    setTabOrder(OKButton, CancelButton);
    setTabOrder(CancelButton, ApplyButton);
    Tab->setCurrentIndex(0);
    JoypadTab->setCurrentIndex(0);

    connect(OKButton, &QPushButton::clicked, this, &EnvConfigForm::OKButton_Click);
    connect(CancelButton, &QPushButton::clicked, this, &EnvConfigForm::CancelButton_Click);
    connect(ApplyButton, &QPushButton::clicked, this, &EnvConfigForm::ApplyButton_Click);
    connect(ResetSystemButton, &QPushButton::clicked, this,
            &EnvConfigForm::ResetSystemButton_Click);
    connect(ResetGraphicsButton, &QPushButton::clicked, this,
            &EnvConfigForm::ResetGraphicsButton_Click);
    connect(ResetSoundButton, &QPushButton::clicked, this, &EnvConfigForm::ResetSoundButton_Click);
    connect(ResetTenkeyButton, &QPushButton::clicked, this,
            [this] { ResetAllTenkeyButton(_TenkeyButton); });
    connect(ResetJoypadButton, &QPushButton::clicked, this, [this] {
        EnableJoypadCheckBox->setChecked(false);
        ResetAllJoypadButton(_JoypadButton);
    });
    connect(ResetMiscButton, &QPushButton::clicked, this, &EnvConfigForm::ResetMiscButton_Click);
    connect(SoundVolumeButton, &QPushButton::clicked, this,
            &EnvConfigForm::SoundVolumeButton_Click);
    connect(ResetQuickSaveButton, &QPushButton::clicked, this,
            &EnvConfigForm::ResetQuickSaveButton_Click);
    connect(ScreenCaptureConfigButton, &QPushButton::clicked, this,
            &EnvConfigForm::ScreenCaptureConfigButton_Click);
    connect(ScreenCapturePathButton, &QPushButton::clicked, this,
            &EnvConfigForm::ScreenCapturePathButton_Click);
}

void EnvConfigForm::resizeEvent(QResizeEvent* event) {
    Content->setGeometry(rect());
    QDialog::resizeEvent(event);
}

void EnvConfigForm::keyPressEvent(QKeyEvent* event) {
    // Skip QDialog's handling, which would click a default button on Enter and reject on Esc.
    QWidget::keyPressEvent(event);
}

} // namespace kroui
