// SPDX-License-Identifier: MIT
#include "settingsdialog/ss_config_form.h"

#include "platform/ui_font.h"
#include "platform/window_frame.h"
#include "settings/env_config.h"
#include "settingsdialog/group_frame.h"
#include "settingsdialog/placer.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <algorithm>

namespace kroui {

namespace {

// Builds a dialog that chooses a still-image format, a PNG compression level and a JPEG quality,
// and keeps the accepted choice in members apart from what the controls show. The setters GrpType,
// PngCompLevel and JpegQuality write both sides; OKButton_Click copies the controls into the
// members, and CancelButton_Click sends the members back through the setters. Moving a slider
// changes just its label until OK is clicked. The setters use the controls, so the constructor
// calls them after creating these.
constexpr int DesignWidth = 284;
constexpr int DesignHeight = 253;
constexpr int JpegStep = 10;

QSlider* TrackBar(QWidget* parent, int max, int largeStep, int tickEvery) {
    auto* slider = new QSlider(Qt::Horizontal, parent);
    slider->setRange(0, max);
    slider->setSingleStep(1);
    // Page Up and Page Down move by this step, the arrow keys by 1: the JPEG slider passes 10, the
    // PNG slider 1.
    slider->setPageStep(largeStep);
    slider->setTickPosition(QSlider::TicksBelow);
    slider->setTickInterval(tickEvery);
    return slider;
}

QLabel* ValueLabel(QWidget* parent, const QString& text) {
    auto* label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignTop | Qt::AlignRight);
    return label;
}

// A font taller than the design cell would clip the value; grow downwards and leftwards,
// keeping the right edge the text is aligned to.
void FitValueLabel(QLabel* label, const QString& widest) {
    const QFontMetrics metrics(label->font());
    // Font and geometry are both read here, so the label must already have its final place.
    const QRect place = label->geometry();
    const int width = std::max(place.width(), metrics.horizontalAdvance(widest));
    const int height = std::max(place.height(), metrics.height());
    // QRect::right() is left + width - 1, hence the + 1. A label at x 170 and 33 wide that needs
    // 40 moves to x 163 and still ends at 203.
    label->setGeometry(place.right() + 1 - width, place.top(), width, height);
}

} // namespace

SSConfigForm::SSConfigForm(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("SSConfigForm"));
    setWindowTitle(QStringLiteral("静止画の設定"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setSizeGripEnabled(false);
    platform::KeepFixedDialogFrame(this);
    setFont(platform::UiFont());
    // Reads the font set just above, so the order matters. An 18-pixel font gives 1.5 and a dialog
    // 426 wide; a font below 12 pixels gives 1.0, so the layout never shrinks under its design
    // size.
    const Placer p(std::max(1.0, double(QFontInfo(font()).pixelSize()) / DesignFontPixels));
    setFixedSize(p.S(DesignWidth), p.S(DesignHeight));

    // Created in tab order; the PNG and JPEG buttons are raised over the frames they caption.
    auto* format = Named(
        p.At(CaptionOnFrame(new QGroupBox(QStringLiteral("画像形式"), this)), 12, 12, 260, 201),
        "ImageFormatGroupBox");
    // The three radio buttons share one parent because auto-exclusion works among siblings; moving
    // PNG or JPEG into its own frame would let two formats be checked at once.
    BmpRadioButton =
        Named(p.At(new QRadioButton(QStringLiteral("BMP"), format), 19, 27), "BmpRadioButton");
    PngRadioButton =
        Named(p.At(new QRadioButton(QStringLiteral("PNG"), format), 19, 49), "PngRadioButton");
    auto* png = Named(p.At(CaptionOnFrame(new QGroupBox(format)), 19, 50, 222, 62), "PngGroupBox");
    Named(p.At(new QLabel(QStringLiteral("圧縮レベル"), png), 25, 26), "PngCmpLvLabel");
    PngCmpLvTrackBar = Named(p.At(TrackBar(png, KROLIB_UI_PNG_LEVEL_MAX, 1, 1), 89, 22, 80, 20),
                             "PngCmpLvTrackBar");
    PngCmpLvValLabel =
        Named(p.At(ValueLabel(png, QStringLiteral("0")), 170, 26, 23, 12), "PngCmpLvValLabel");
    JpegRadioButton =
        Named(p.At(new QRadioButton(QStringLiteral("JPEG"), format), 19, 119), "JpegRadioButton");
    auto* jpeg =
        Named(p.At(CaptionOnFrame(new QGroupBox(format)), 19, 120, 222, 62), "JpegGroupBox");
    Named(p.At(new QLabel(QStringLiteral("画像品質"), jpeg), 30, 26), "JpegQuoLabel");
    JpegQuoTrackBar =
        Named(p.At(TrackBar(jpeg, KROLIB_UI_JPEG_QUALITY_MAX, JpegStep, JpegStep), 89, 22, 80, 20),
              "JpegQuoTrackBar");
    JpegQuoValLabel =
        Named(p.At(ValueLabel(jpeg, QStringLiteral("0 %")), 170, 26, 33, 12), "JpegQuoValLabel");
    // The widest text is measured, not the current one, so the label need not grow while the
    // slider moves.
    FitValueLabel(PngCmpLvValLabel, QStringLiteral("9"));
    FitValueLabel(JpegQuoValLabel, QStringLiteral("100 %"));
    for (QRadioButton* caption : {PngRadioButton, JpegRadioButton}) {
        caption->setAutoFillBackground(true); // covers the frame line behind its text
        caption->raise();
    }

    OKButton =
        Named(p.At(new QPushButton(QStringLiteral("OK"), this), 116, 219, 75, 23), "OKButton");
    CancelButton =
        Named(p.At(new QPushButton(QStringLiteral("キャンセル"), this), 197, 219, 75, 23),
              "CancelButton");
    for (QPushButton* button : {OKButton, CancelButton}) {
        // Push buttons inside a QDialog are auto-default unless told otherwise, and Enter could
        // then click one.
        button->setAutoDefault(false);
        button->setDefault(false);
    }

    connect(PngCmpLvTrackBar, &QSlider::valueChanged, this, [this] { PngCmpLvTrackBar_Scroll(); });
    connect(JpegQuoTrackBar, &QSlider::valueChanged, this, [this] { JpegQuoTrackBar_Scroll(); });
    connect(OKButton, &QPushButton::clicked, this, [this] { OKButton_Click(); });
    connect(CancelButton, &QPushButton::clicked, this, [this] { CancelButton_Click(); });
    NameControls();
    // Until the settings dialog loads the stored options, those its reset chooses.
    GrpType(setting::ScreenCaptureFileType.ResetValue());
    PngCompLevel(static_cast<int>(setting::ScreenCapturePngOption.ResetValue()));
    JpegQuality(static_cast<int>(setting::ScreenCaptureJpegOption.ResetValue()));
}

void SSConfigForm::GrpType(int type) {
    // Auto-exclusive buttons cannot all be cleared; lift it while clearing.
    for (QRadioButton* button : {BmpRadioButton, PngRadioButton, JpegRadioButton}) {
        button->setAutoExclusive(false);
        button->setChecked(false);
        button->setAutoExclusive(true);
    }
    switch (type) {
    case KROLIB_UI_GRP_BMP:
        BmpRadioButton->setChecked(true);
        break;
    case KROLIB_UI_GRP_PNG:
        PngRadioButton->setChecked(true);
        break;
    case KROLIB_UI_GRP_JPEG:
        JpegRadioButton->setChecked(true);
        break;
    default:
        break;
    }
    // An unlisted type is stored as given with no button checked. Cancel restores that same state,
    // while OK with nothing checked stores BMP.
    m_GrpType = type;
}

void SSConfigForm::PngCompLevel(int level) {
    // Clamped before storing so that the member and the slider, which bounds its own value, hold
    // the same number: -5 becomes 0 in both.
    m_PngCompLevel = std::clamp(level, 0, int{KROLIB_UI_PNG_LEVEL_MAX});
    PngCmpLvTrackBar->setValue(m_PngCompLevel);
    // setValue emits valueChanged only when the value differs, so the label is refreshed here for
    // the unchanged case.
    PngCmpLvTrackBar_Scroll();
}

void SSConfigForm::JpegQuality(int quality) {
    m_JpegQuality = std::clamp(quality, 0, int{KROLIB_UI_JPEG_QUALITY_MAX});
    JpegQuoTrackBar->setValue(m_JpegQuality);
    JpegQuoTrackBar_Scroll();
}

void SSConfigForm::OKButton_Click() {
    // BMP is the fallback, taken when neither of the other two is checked.
    m_GrpType = PngRadioButton->isChecked()    ? KROLIB_UI_GRP_PNG
                : JpegRadioButton->isChecked() ? KROLIB_UI_GRP_JPEG
                                               : KROLIB_UI_GRP_BMP;
    m_PngCompLevel = PngCmpLvTrackBar->value();
    m_JpegQuality = JpegQuoTrackBar->value();
    // Comes last because accept() emits accepted() and ends exec(); code reading the choice from
    // there must find the new values.
    accept();
}

void SSConfigForm::CancelButton_Click() {
    // Puts the last accepted choice back into the controls, so edits dropped here don't show if
    // the same form is opened again.
    GrpType(m_GrpType);
    PngCompLevel(m_PngCompLevel);
    JpegQuality(m_JpegQuality);
    reject();
}

void SSConfigForm::PngCmpLvTrackBar_Scroll() {
    PngCmpLvValLabel->setText(QString::number(PngCmpLvTrackBar->value()));
}

void SSConfigForm::JpegQuoTrackBar_Scroll() {
    // Only %1 is a place marker; the second percent sign stays as text, so 85 shows as "85 %".
    JpegQuoValLabel->setText(QStringLiteral("%1 %").arg(JpegQuoTrackBar->value()));
}

void SSConfigForm::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    // QDialog would answer Escape by calling reject() directly, skipping the restoring done in
    // CancelButton_Click. Enter is swallowed as well, so neither key reaches QDialog's own
    // handling.
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        event->accept();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

} // namespace kroui
