// SPDX-License-Identifier: MIT
// SSConfigForm: the still-image options dialog (file format of screen captures and its
// quality). It is hidden, never destroyed, when it closes, so the settings dialog reuses it.
#pragma once

#include <kroui/kroui.h>

#include <QDialog>

class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSlider;

namespace kroui {

class SSConfigForm : public QDialog {
    Q_OBJECT

public:
    explicit SSConfigForm(QWidget* owner = nullptr);

    // The getters return the confirmed values; the setters also put them into the controls.
    // A type outside 0..2 selects no format and is kept as it is.
    void GrpType(int type);
    int GrpType() const { return m_GrpType; }
    // Clamped to 0..9.
    void PngCompLevel(int level);
    int PngCompLevel() const { return m_PngCompLevel; }
    // Clamped to 0..100.
    void JpegQuality(int quality);
    int JpegQuality() const { return m_JpegQuality; }

    QRadioButton* BmpRadioButton;
    QRadioButton* PngRadioButton;
    QRadioButton* JpegRadioButton;
    QSlider* PngCmpLvTrackBar;
    QSlider* JpegQuoTrackBar;
    QLabel* PngCmpLvValLabel;
    QLabel* JpegQuoValLabel;
    QPushButton* OKButton;
    QPushButton* CancelButton;

protected:
    // Enter and Escape neither confirm nor cancel; the close box hides without confirming.
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Accessible names of the controls that have no text of their own.
    void NameControls();
    void OKButton_Click();
    void CancelButton_Click();
    void PngCmpLvTrackBar_Scroll();
    void JpegQuoTrackBar_Scroll();

    // Set by the constructor.
    int m_GrpType = 0;
    int m_PngCompLevel = 0;
    int m_JpegQuality = 0;
};

} // namespace kroui
