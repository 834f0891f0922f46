// SPDX-License-Identifier: MIT
// The dialog's control tree: every page, group and control at its place. Positions are given
// for a dialog font with a 6 x 12 pixel character cell and scale with the actual font.
#include "settingsdialog/env_config_form.h"

#include "platform/ui_font.h"
#include "platform/window_frame.h"
#include "settings/env_config.h"
#include "settingsdialog/env_config_switch.h"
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

#include <optional>
#include <variant>
#include <vector>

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

// One control of the pages. The member's type says what it is: a page of the outer tabs, a group
// (on the page), or a control on the group above it, or on the page itself when onPage is set.
// Text is UTF-8; positions are design coordinates. A check box over a stored switch carries
// that setting: the box is loaded and applied from this row alone.
using Form = EnvConfigForm;
using Member = std::variant<QWidget * Form::*, QGroupBox * Form::*, QLabel * Form::*,
                            QCheckBox * Form::*, QPushButton * Form::*, QComboBox * Form::*,
                            QRadioButton * Form::*, QLineEdit * Form::*>;
// The controls with a shape of their own: built by a function at their place in the order.
using Builder = void (*)(Form&, const PagePlacer&, QWidget* group);

struct ControlRow {
    Member member{};
    const char* name = nullptr; // the member's name, also the object name
    const char* text = nullptr;
    int x = 0, y = 0, w = 0, h = 0;
    bool wrapped = false; // a label that wraps at width w
    bool onPage = false;
    Builder build = nullptr; // instead of a member
    SwitchSetting setting{};
};

// The member and its object name, written once.
#define KROUI_CONTROL(m) .member = &Form::m, .name = #m

// Ten-key placeholders, one per digit at its keypad place; Init puts the real buttons there.
void BuildTenkeys(Form& f, const PagePlacer& p, QWidget* group) {
    for (int d = 0; d < 10; ++d) {
        auto* key = new QPushButton(group);
        key->setObjectName(QStringLiteral("Tenkey%1Button").arg(d));
        key->setFont(platform::UiFont(12));
        // Not a tab stop, yet a click gives it the keys it is to capture.
        key->setFocusPolicy(Qt::ClickFocus);
        p.At(key, TenkeyPlaces[d][0], TenkeyPlaces[d][1], 50, 50);
        f.TenkeyPlaceholder[d] = key;
    }
}

// The inner tabs of the two pads, each a panel with its twenty button placeholders.
void BuildJoypads(Form& f, const PagePlacer& p, QWidget* group) {
    f.JoypadTab = Named(p.At(new QTabWidget(group), 6, 69, 428, 232), "JoypadTab");
    MouseOnlyScrollArrows(f.JoypadTab);
    f.Joypad1Page = AddPage(f.JoypadTab, "Joypad1Page", QStringLiteral("ゲームパッド1"));
    f.Joypad2Page = AddPage(f.JoypadTab, "Joypad2Page", QStringLiteral("ゲームパッド2"));
    const std::array<QWidget*, 2> padPages{f.Joypad1Page, f.Joypad2Page};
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
        f.JoypadShadowPanel[pad] = shadow;
        f.JoypadPanel[pad] = panel;
        for (int b = 0; b < 10; ++b) {
            auto* button = new QPushButton(panel);
            button->setObjectName(
                QStringLiteral("Joypad%1%2").arg(pad + 1).arg(QLatin1String(JoypadPlaces[b].name)));
            button->setFont(platform::UiFont());
            button->setFocusPolicy(Qt::ClickFocus);
            p.At(button, JoypadPlaces[b].x, JoypadPlaces[b].y, 40, 40);
            f.JoypadPlaceholder[pad * 10 + b] = button;
        }
    }
}

// The two banks of eight boxes, each box above its number.
void BuildDipSwitches(Form& f, const PagePlacer& p, QWidget* page) {
    const std::array<QString, 2> titles{QStringLiteral("ディップスイッチ１"),
                                        QStringLiteral("ディップスイッチ２")};
    for (int bank = 0; bank < 2; ++bank) {
        auto* group = p.Group(page, titles[bank], 48 + bank * 71, 65);
        group->setObjectName(QStringLiteral("DipSwitch%1Group").arg(bank + 1));
        f.DipSwitchGroup[bank] = group;
        for (int i = 0; i < 8; ++i) {
            auto* box = new QCheckBox(group);
            box->setObjectName(QStringLiteral("Dip%1CheckBox%2").arg(bank + 1).arg(i));
            p.At(box, DipBoxX[i], DipBoxY[bank], 15, 14);
            f.DipCheckBox[bank][i] = box;
            auto* label = p.Label(group, QString::number(i + 1), DipLabelX[i], DipLabelY);
            label->setObjectName(QStringLiteral("Dip%1Label%2").arg(bank + 1).arg(i + 1));
        }
    }
}

// Every page in tab order, and on each page its controls in focus order. A new switch of the
// dialog is one check-box row here with its .setting.
constexpr int ResetX = 323, ResetY = 8, ResetW = 120, ResetH = 23;
#define KROUI_RESET(m)                                                                             \
    KROUI_CONTROL(m), .text = "初期状態に戻す", .x = ResetX, .y = ResetY, .w = ResetW,             \
                      .h = ResetH, .onPage = true

const ControlRow PageRows[] = {
    {KROUI_CONTROL(SystemPage), .text = "システム設定"},
    {KROUI_RESET(ResetSystemButton)},
    {KROUI_CONTROL(SystemRunGroup), .text = "動作", .y = 35, .h = 98},
    {KROUI_CONTROL(BackgroundRunCheckBox), .text = "バックグラウンド時も動作します。", .x = 15,
     .y = 24, .setting = {&setting::BackgroundRun}},
    {KROUI_CONTROL(ResetFDSelectCheckBox),
     .text = "リセット時にフロッピーディスクの選択を初期設定に戻します。", .x = 15, .y = 50,
     .setting = {&setting::ResetFDSelect}},

    {KROUI_CONTROL(GraphicsPage), .text = "グラフィック設定"},
    {KROUI_RESET(ResetGraphicsButton)},
    {KROUI_CONTROL(GraphicsFullscreenModeGroup), .text = "フルスクリーン", .y = 35, .h = 88},
    {KROUI_CONTROL(GraphicsFullscreenModeCommentLabel),
     .text = "フルスクリーン時の画面設定を行います。", .x = 15, .y = 24},
    {KROUI_CONTROL(GraphicsFullscreenModeComboBox), .x = 15, .y = 50, .w = 191},

    {KROUI_CONTROL(SoundPage), .text = "サウンド設定"},
    {KROUI_RESET(ResetSoundButton)},
    {KROUI_CONTROL(SoundQualityGroup), .text = "音質", .y = 35, .h = 74},
    {KROUI_CONTROL(SoundQualityCommentLabel), .text = "BGMや効果音の音質を変更します。", .x = 15,
     .y = 21},
    {KROUI_CONTROL(SoundQualityHighRadioButton), .text = "高", .x = 30, .y = 45},
    {KROUI_CONTROL(SoundQualityMiddleRadioButton), .text = "中", .x = 90, .y = 45},
    {KROUI_CONTROL(SoundQualityLowRadioButton), .text = "低", .x = 150, .y = 45},
    {KROUI_CONTROL(SoundQualityNoneRadioButton), .text = "なし", .x = 210, .y = 45},
    {KROUI_CONTROL(SoundVolumeGroup), .text = "音量", .y = 115, .h = 60},
    {KROUI_CONTROL(SoundVolumeCommentLabel), .text = "ゲーム全体の音量を変更します。", .x = 15,
     .y = 27},
    {KROUI_CONTROL(SoundVolumeButton), .text = "音量の変更", .x = 306, .y = 22, .w = 120, .h = 23},
    {KROUI_CONTROL(SoundSourceGroup), .text = "音源", .y = 181, .h = 97},
    {.member = &Form::SoundSourceCommentLabel,
     .name = "SoundSourceCommnetLabel",
     .text = "BGMを再生する音源の設定を行います。",
     .x = 15,
     .y = 24},
    {KROUI_CONTROL(SoundSourceBeepCheckBox), .text = "BEEP", .x = 30, .y = 57,
     .setting = {&setting::SoundSourceBeep}},
    {KROUI_CONTROL(SoundSourceFMCheckBox), .text = "FM音源", .x = 100, .y = 57,
     .setting = {&setting::SoundSourceFM}},
    {KROUI_CONTROL(SoundSourceMidiCheckBox), .text = "MIDI音源", .x = 180, .y = 57,
     .setting = {&setting::SoundSourceMidi, MidiChanged}},
    {KROUI_CONTROL(SoundSourceMidiDeviceComboBox), .x = 268, .y = 55, .w = 162},
    {KROUI_CONTROL(SoundFMMixerGroup), .text = "FMミキサー", .y = 284, .h = 60},
    {KROUI_CONTROL(SoundFMMixerCommentLabel), .text = "FM音源、PSGなどのバランスを変更します。",
     .x = 15, .y = 27},
    {KROUI_CONTROL(SoundFMMixerButton), .text = "バランスの変更", .x = 306, .y = 22, .w = 120,
     .h = 23},
    {KROUI_CONTROL(FDDSeekSoundCheckBox), .text = "フロッピーディスクのシーク音を再生します。",
     .x = 15, .y = 355, .onPage = true, .setting = {&setting::SoundFddSeek}},

    {KROUI_CONTROL(TenkeyPage), .text = "仮想テンキー設定"},
    {KROUI_RESET(ResetTenkeyButton)},
    {KROUI_CONTROL(TenkeyGroup), .text = "仮想テンキーの割り当て", .y = 35, .h = 344},
    {KROUI_CONTROL(TenkeyCommentLabel),
     .text = "仮想テンキー機能は、ノートパソコンなどテンキーを持たないパソコン向けの機能です。下の"
             "テンキーをマウスでクリックし、割り当てたいキーを押してください。",
     .x = 15, .y = 20, .w = 400, .h = 24, .wrapped = true},
    {.build = &BuildTenkeys},

    {KROUI_CONTROL(JoypadPage), .text = "ゲームパッド設定"},
    {KROUI_CONTROL(JoypadGroup), .text = "全般", .y = 6, .h = 60},
    {KROUI_CONTROL(EnableJoypadCheckBox), .text = "ゲームパッドを使用します。", .x = 15, .y = 24,
     .setting = {&setting::Joypad}},
    {KROUI_CONTROL(ResetJoypadButton), .text = "初期状態に戻す", .x = 303, .y = 20, .w = 120,
     .h = 23},
    {KROUI_CONTROL(JoypadButtonGroup), .text = "ゲームパッドのボタン設定", .y = 72, .h = 307},
    {KROUI_CONTROL(JoypadButtonCommentLabel),
     .text =
         "ゲームパッドのキーアサインを変更します。\r\n変更したい項目をマウスでクリックし、そこに"
         "割り当てたいゲームパッドのキーやボタンを押してください。",
     .x = 15, .y = 16, .w = 400, .h = 36, .wrapped = true},
    {.build = &BuildJoypads},

    {KROUI_CONTROL(DipSwitchPage), .text = "ディップスイッチ設定"},
    {KROUI_CONTROL(DipSwitchLabel),
     .text = "ディップスイッチの機能については、ゲーム付属のマニュアルをご確認下さい", .x = 15,
     .y = 21},
    {.build = &BuildDipSwitches},

    {KROUI_CONTROL(MiscPage), .text = "その他設定"},
    {KROUI_RESET(ResetMiscButton)},
    {KROUI_CONTROL(QuickSaveGroup), .text = "クイックセーブ設定", .y = 35, .h = 60},
    {KROUI_CONTROL(EnableQuickSaveCheckBox), .text = "クイックセーブを使用します。", .x = 15,
     .y = 27, .setting = {.declared = &setting::QuickSave, .announce = &Form::QuickSaveChanged}},
    {KROUI_CONTROL(ResetQuickSaveButton), .text = "クイックセーブの初期化", .x = 296, .y = 22,
     .w = 130, .h = 23},
    {KROUI_CONTROL(ScreenCaptureGroup), .text = "スクリーンキャプチャ設定", .y = 101, .h = 117},
    {KROUI_CONTROL(ScreenCaptureCommentLabel), .text = "ゲーム画面を静止画で保存します。", .x = 15,
     .y = 21},
    {KROUI_CONTROL(ScreenCaptureShortcutLabel), .text = "キャプチャボタン", .x = 30, .y = 46},
    {KROUI_CONTROL(ScreenCaptureShortcutButton), .x = 198, .y = 41, .w = 119, .h = 23},
    {KROUI_CONTROL(ScreenCaptureConfigButton), .text = "静止画の設定", .x = 323, .y = 41, .w = 100,
     .h = 23},
    {KROUI_CONTROL(ScreenCapturePathLabel), .text = "保存先", .x = 30, .y = 82},
    {KROUI_CONTROL(ScreenCapturePathTextBox), .x = 69, .y = 79, .w = 298, .h = 19},
    {KROUI_CONTROL(ScreenCapturePathButton), .text = "変更", .x = 373, .y = 77, .w = 50, .h = 23},
};

#undef KROUI_RESET
#undef KROUI_CONTROL

// Builds one row under the page and group built last.
struct RowBuilder {
    Form& form;
    const PagePlacer& p;
    const ControlRow& row;
    QWidget*& page;
    QWidget*& group;

    QWidget* Parent() const { return row.onPage || group == nullptr ? page : group; }
    QString Text() const { return row.text ? QString::fromUtf8(row.text) : QString(); }

    void operator()(QWidget* Form::*member) const {
        page = form.*member = AddPage(form.Tab, row.name, Text());
        group = nullptr;
    }
    void operator()(QGroupBox* Form::*member) const {
        group = form.*member = Named(p.Group(page, Text(), row.y, row.h), row.name);
    }
    void operator()(QLabel* Form::*member) const {
        form.*member = Named(row.wrapped ? p.Wrapped(Parent(), Text(), row.x, row.y, row.w, row.h)
                                         : p.Label(Parent(), Text(), row.x, row.y),
                             row.name);
    }
    void operator()(QCheckBox* Form::*member) const {
        form.*member = Named(p.Check(Parent(), Text(), row.x, row.y), row.name);
    }
    void operator()(QPushButton* Form::*member) const {
        form.*member = Named(p.Button(Parent(), Text(), row.x, row.y, row.w, row.h), row.name);
    }
    void operator()(QComboBox* Form::*member) const {
        form.*member = Named(p.List(Parent(), row.x, row.y, row.w), row.name);
    }
    void operator()(QRadioButton* Form::*member) const {
        form.*member = Named(p.At(new QRadioButton(Text(), Parent()), row.x, row.y), row.name);
    }
    void operator()(QLineEdit* Form::*member) const {
        form.*member = Named(p.At(new QLineEdit(Parent()), row.x, row.y, row.w, row.h), row.name);
    }
};

void BuildPages(Form& form, const PagePlacer& p) {
    QWidget* page = nullptr;
    QWidget* group = nullptr;
    for (const ControlRow& row : PageRows) {
        if (row.build != nullptr)
            row.build(form, p, row.onPage || group == nullptr ? page : group);
        else
            std::visit(RowBuilder{form, p, row, page, group}, row.member);
    }
}

} // namespace

// A box's place follows the rule BuildPages builds by: the last group, or the page.
std::span<const SwitchBox> SwitchBoxes() {
    static const std::vector<SwitchBox> boxes = [] {
        std::vector<SwitchBox> found;
        SwitchPlace page;
        std::optional<SwitchPlace> group;
        for (const ControlRow& row : PageRows) {
            if (row.build != nullptr)
                continue;
            if (const auto* p = std::get_if<QWidget * Form::*>(&row.member)) {
                page = *p;
                group.reset();
            } else if (const auto* g = std::get_if<QGroupBox * Form::*>(&row.member)) {
                group = *g;
            } else if (const auto* box = std::get_if<QCheckBox * Form::*>(&row.member);
                       box != nullptr && row.setting.declared != nullptr) {
                found.push_back({*box, row.onPage || !group ? page : *group, row.setting});
            }
        }
        return found;
    }();
    return boxes;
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
    m_Scale = fontPixels > 0 ? double(fontPixels) / DesignFontPixels : 1.0;
    const PagePlacer p(m_Scale);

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

    BuildPages(*this, p);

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
            [this] { ResetAllTenkeyButton(TenkeyAssignButtons); });
    connect(ResetJoypadButton, &QPushButton::clicked, this,
            &EnvConfigForm::ResetJoypadButton_Click);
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
