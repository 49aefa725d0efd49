#pragma once
// The digit settings dialog: zero mode, shift and fill zero of a digit control.
//
// runDigitSettingsDialog() is what the companion's Call_dlg100 shows. The dialog class is
// public so that a test can build it, change its controls and press its buttons without
// running a modal loop.

#include <QDialog>
#include <array>
#include <cstdint>

class QButtonGroup;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace zarumina {

// Modal. Returns 1 and the chosen values on "OK"; 0 and the values unchanged on cancel.
int32_t runDigitSettingsDialog(QWidget* owner, int16_t keta, int16_t& zeroMode, int16_t& shift,
                               int16_t& fillZero);

class DigitSettingsDialog : public QDialog {
    Q_OBJECT
public:
    // keta is the control's digit count (1..15; others are taken as 1 or 15). The shift
    // box offers 0..keta-1 and the fill-zero box 0..keta; a value outside its range shows
    // at the nearer end. A zero mode outside 0..3 selects no button and comes back as it
    // went in unless the user picks one.
    DigitSettingsDialog(QWidget* owner, int16_t keta, int16_t zeroMode, int16_t shift,
                        int16_t fillZero);

    // The values as the controls show them now.
    int16_t zeroMode() const;
    int16_t shift() const;
    int16_t fillZero() const;

    QRadioButton* zeroModeButton(int mode) const { return zeroModeButtons_.at(mode); }
    QSpinBox* shiftBox() const { return shiftBox_; }
    QSpinBox* fillZeroBox() const { return fillZeroBox_; }
    QPushButton* okButton() const { return okButton_; }
    QPushButton* cancelButton() const { return cancelButton_; }

private:
    int16_t initialZeroMode_;
    QButtonGroup* zeroModeGroup_;
    std::array<QRadioButton*, 4> zeroModeButtons_{};
    QSpinBox* shiftBox_;
    QSpinBox* fillZeroBox_;
    QPushButton* okButton_;
    QPushButton* cancelButton_;
};

}  // namespace zarumina
