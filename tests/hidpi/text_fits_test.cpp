// SPDX-License-Identifier: MIT
// At the device pixel ratio named by KROUI_TEST_RATIO (QT_SCALE_FACTOR set alike), every text
// of a label and a button in the main window, on every settings page and in the still-image
// options fits the rectangle it is drawn in: fonts are hinted at device resolution, so a layout
// that fits at ratio 1 may cut a glyph at 1.5.
#include "api/ui.h"
#include "input/assign_button.h"
#include "mainwindow/main_form.h"
#include "settings/env_config.h"
#include "settingsdialog/env_config_form.h"
#include "settingsdialog/ss_config_form.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabWidget>
#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace kroui::test {
namespace {

// The text as drawn: a single "&" marks the mnemonic and takes no room.
QString Drawn(QString text) {
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return text;
}

// Where the style draws a button's text, and how much room the text needs there.
QRect ButtonTextArea(const QAbstractButton& button) {
    QStyleOptionButton option;
    option.initFrom(&button);
    option.text = button.text();
    option.icon = button.icon();
    option.iconSize = button.iconSize();
    QStyle::SubElement element = QStyle::SE_PushButtonContents;
    if (qobject_cast<const QCheckBox*>(&button))
        element = QStyle::SE_CheckBoxContents;
    else if (qobject_cast<const QRadioButton*>(&button))
        element = QStyle::SE_RadioButtonContents;
    return button.style()->subElementRect(element, &option, &button);
}

QString Clipped(const QWidget& widget, const QString& text, const QFont& font, const QRect& area,
                int flags) {
    // Width as laid out (advances); height of the ink for one line, since a fallback face's
    // line spacing may exceed the row while its glyphs do not.
    const QFontMetrics metrics(font);
    QRect needed = metrics.boundingRect(area, flags, Drawn(text));
    if (!(flags & Qt::TextWordWrap) && !text.contains(QLatin1Char('\n')))
        needed.setHeight(metrics.tightBoundingRect(Drawn(text)).height());
    if (needed.width() <= area.width() && needed.height() <= area.height())
        return {};
    return QStringLiteral("%1 \"%2\": needs %3x%4, has %5x%6")
        .arg(widget.objectName(), text)
        .arg(needed.width())
        .arg(needed.height())
        .arg(area.width())
        .arg(area.height());
}

// Every visible label and button below `top` whose text does not fit, one line each.
QStringList ClippedList(const QWidget& top) {
    QStringList clipped;
    for (const QLabel* label : top.findChildren<QLabel*>()) {
        if (!label->isVisibleTo(&top) || label->text().isEmpty() ||
            label->textFormat() == Qt::RichText)
            continue;
        const int flags =
            static_cast<int>(label->alignment()) | (label->wordWrap() ? Qt::TextWordWrap : 0);
        const QString fault =
            Clipped(*label, label->text(), label->font(), label->contentsRect(), flags);
        if (!fault.isEmpty())
            clipped << fault;
    }
    for (const QAbstractButton* button : top.findChildren<QAbstractButton*>()) {
        if (!button->isVisibleTo(&top) || button->text().isEmpty())
            continue;
        QString fault;
        if (qobject_cast<const AssignButton*>(button)) {
            // Drawn in a font made smaller until the caption fits, but never below 1 point.
            const QRect area = button->rect().adjusted(2, 2, -2, -2);
            fault =
                Clipped(*button, button->text(), CaptionFont(button->font(), button->text(), area),
                        area, Qt::AlignCenter);
        } else {
            fault = Clipped(*button, button->text(), button->font(), ButtonTextArea(*button),
                            Qt::AlignCenter);
        }
        if (!fault.isEmpty())
            clipped << fault;
    }
    for (const QGroupBox* box : top.findChildren<QGroupBox*>()) {
        if (!box->isVisibleTo(&top) || box->title().isEmpty())
            continue;
        QStyleOptionGroupBox option;
        option.initFrom(box);
        option.text = box->title();
        option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
        if (box->isCheckable())
            option.subControls |= QStyle::SC_GroupBoxCheckBox;
        const QRect area = box->style()->subControlRect(QStyle::CC_GroupBox, &option,
                                                        QStyle::SC_GroupBoxLabel, box);
        const QString fault = Clipped(*box, box->title(), box->font(), area, Qt::AlignLeft);
        if (!fault.isEmpty())
            clipped << fault;
    }
    return clipped;
}

std::string ClippedTexts(const QWidget& top) {
    return ClippedList(top).join(QLatin1Char('\n')).toStdString();
}

class TextFits : public ::testing::Test {
protected:
    void SetUp() override {
        UI::Config = config.get();
        main = std::make_unique<MainForm>(*config);
        UI::Main = main.get();
        main->show();
        QCoreApplication::processEvents();
    }
    void TearDown() override {
        UI::Main = nullptr;
        main.reset();
        UI::Config = nullptr;
    }

    std::unique_ptr<EnvConfig> config = std::make_unique<EnvConfig>();
    std::unique_ptr<MainForm> main;
};

TEST_F(TextFits, AtTheNamedRatio) {
    const double expected = qEnvironmentVariable("KROUI_TEST_RATIO").toDouble();
    ASSERT_GT(expected, 0.0) << "KROUI_TEST_RATIO names the ratio under test";
    ASSERT_DOUBLE_EQ(main->devicePixelRatioF(), expected);

    EXPECT_EQ(ClippedTexts(*main), std::string()) << "main window";

    EnvConfigForm dialog(main.get(), *config);
    dialog.show();
    for (int page = 0; page < dialog.Tab->count(); ++page) {
        dialog.Tab->setCurrentIndex(page);
        for (int pad = 0; pad < (dialog.Tab->currentWidget() == dialog.JoypadPage ? 2 : 1); ++pad) {
            dialog.JoypadTab->setCurrentIndex(pad);
            QCoreApplication::processEvents();
            EXPECT_EQ(ClippedTexts(*dialog.Tab->currentWidget()), std::string())
                << "settings page " << page + 1 << ", gamepad tab " << pad + 1;
        }
    }
    EXPECT_EQ(ClippedTexts(*dialog.findChild<QWidget*>(QStringLiteral("OKButton"))->parentWidget()),
              std::string())
        << "dialog buttons";

    dialog.ScreenCaptureOptCfg->show();
    QCoreApplication::processEvents();
    EXPECT_EQ(ClippedTexts(*dialog.ScreenCaptureOptCfg), std::string()) << "still-image options";
    dialog.ScreenCaptureOptCfg->hide();
    dialog.reject();
}

} // namespace
} // namespace kroui::test
