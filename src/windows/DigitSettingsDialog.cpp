/*
 * Lets the user edit three display settings of a digit control in a modal form and writes them
 * back through the caller's references only on acceptance. The constructor derives the spin box
 * ranges from the digit count and loads the incoming values; the getters read the controls, so
 * they work with or without a running modal loop.
 */
#include "windows/DigitSettingsDialog.h"

#include "platform/DialogButtons.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>

namespace zarumina {

namespace {

// Captions of the zero modes 0..3, each saying what an empty cell, 0 and -1 show.
constexpr const char16_t* kZeroModeCaptions[] = {
    u"0 と空欄は表示しない（消灯）",
    u"0 と空欄は「0」を表示する",
    u"-1 は「0」を表示し、0 と空欄は表示しない",
    u"0、-1 と空欄はすべて「0」を表示する",
};

}  // namespace

int32_t runDigitSettingsDialog(QWidget* owner, int16_t keta, int16_t& zeroMode, int16_t& shift,
                               int16_t& fillZero) {
    DigitSettingsDialog dialog(owner, keta, zeroMode, shift, fillZero);
    if (dialog.exec() != QDialog::Accepted) return 0;
    // Accepting can change values the user never touched, since the spin boxes hold them to their
    // ranges: with keta 4, a shift of 9 comes back as 3.
    zeroMode = dialog.zeroMode();
    shift = dialog.shift();
    fillZero = dialog.fillZero();
    return 1;
}

DigitSettingsDialog::DigitSettingsDialog(QWidget* owner, int16_t keta, int16_t zeroMode,
                                         int16_t shift, int16_t fillZero)
    : QDialog(owner), initialZeroMode_(zeroMode) {
    // The lower bound of 1 keeps the shift range valid: a keta of 0 gives 0..0 instead of 0..-1.
    const int digits = std::clamp<int>(keta, 1, 15);
    setWindowTitle(QStringLiteral("デジタル数字の設定"));
    setModal(true);

    auto* zeroBox = new QGroupBox(QStringLiteral("ゼロの表示"), this);
    auto* zeroLayout = new QVBoxLayout(zeroBox);
    zeroModeGroup_ = new QButtonGroup(this);
    for (int mode = 0; mode < 4; ++mode) {
        auto* button = new QRadioButton(QString::fromUtf16(kZeroModeCaptions[mode]), zeroBox);
        // The mode doubles as the button's id, so checkedId() yields the zero mode directly.
        zeroModeGroup_->addButton(button, mode);
        zeroLayout->addWidget(button);
        zeroModeButtons_[static_cast<size_t>(mode)] = button;
    }
    // Guards the array index; with no button checked, checkedId() stays -1.
    if (zeroMode >= 0 && zeroMode < 4)
        zeroModeButtons_[static_cast<size_t>(zeroMode)]->setChecked(true);

    shiftBox_ = new QSpinBox(this);
    shiftBox_->setRange(0, digits - 1);
    shiftBox_->setValue(shift);
    shiftBox_->setSuffix(QStringLiteral(" 桁"));
    fillZeroBox_ = new QSpinBox(this);
    fillZeroBox_->setRange(0, digits);
    fillZeroBox_->setValue(fillZero);
    fillZeroBox_->setSuffix(QStringLiteral(" 桁"));
    // Shown in place of the number at the minimum, 0; value() still returns 0.
    fillZeroBox_->setSpecialValueText(QStringLiteral("しない"));

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("桁ずらし（数字を左へ寄せる桁数）:"), shiftBox_);
    form->addRow(QStringLiteral("ゼロ埋め（頭に 0 を付けて揃える桁数）:"), fillZeroBox_);

    QDialogButtonBox* buttons = okCancelButtons(this, okButton_, cancelButton_);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(zeroBox);
    layout->addLayout(form);
    layout->addWidget(buttons);
    // Comes last because the size hint depends on the filled layout.
    setFixedSize(sizeHint());
}

int16_t DigitSettingsDialog::zeroMode() const {
    const int checked = zeroModeGroup_->checkedId();
    // A mode of 7, for example, returns as 7 while no button is checked.
    return checked >= 0 ? static_cast<int16_t>(checked) : initialZeroMode_;
}

int16_t DigitSettingsDialog::shift() const { return static_cast<int16_t>(shiftBox_->value()); }

// The narrowing loses nothing, as the box holds at most 15.
int16_t DigitSettingsDialog::fillZero() const {
    return static_cast<int16_t>(fillZeroBox_->value());
}

}  // namespace zarumina
