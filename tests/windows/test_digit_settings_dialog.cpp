// The digit settings dialog: what it shows for a control's values, what OK and
// キャンセル hand back, and the modal path that Call_dlg100 takes.
#include <gtest/gtest.h>

#include "support/RowNames.h"

#include <QApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <functional>

#include "controls/K_Degit.h"
#include "windows/Companion.h"
#include "windows/DigitSettingsDialog.h"

namespace zarumina {
namespace {

using test::PrintTo;

// The arguments after the parent are the cell count, zero mode, shift and zero fill. The count
// sets the upper ends: with 4 cells the shift goes to 4 - 1 = 3 and the fill to 4.
TEST(DigitSettingsDialog, ShowsTheControlsValues) {
    DigitSettingsDialog d(nullptr, 4, 2, 1, 3);
    EXPECT_TRUE(d.zeroModeButton(2)->isChecked());
    EXPECT_EQ(d.shiftBox()->value(), 1);
    EXPECT_EQ(d.fillZeroBox()->value(), 3);
    EXPECT_EQ(d.shiftBox()->maximum(), 3);
    EXPECT_EQ(d.fillZeroBox()->maximum(), 4);
    EXPECT_EQ(d.shiftBox()->minimum(), 0);
    EXPECT_EQ(d.fillZeroBox()->minimum(), 0);
    EXPECT_EQ(d.okButton()->text(), QStringLiteral("OK"));
    EXPECT_EQ(d.cancelButton()->text(), QStringLiteral("キャンセル"));
}

// Four captions stay four after removeDuplicates only if they all differ. One empty caption would
// still count as distinct, hence the separate check for text.
TEST(DigitSettingsDialog, ZeroModesHaveDistinctCaptions) {
    DigitSettingsDialog d(nullptr, 4, 0, 0, 0);
    QStringList captions;
    for (int mode = 0; mode < 4; ++mode) captions << d.zeroModeButton(mode)->text();
    captions.removeDuplicates();
    EXPECT_EQ(captions.size(), 4);
    for (const QString& c : captions) EXPECT_FALSE(c.isEmpty());
}

// The boxes clamp and the zero mode does not: with 4 cells a shift of 9 becomes 3 and a fill of -2
// becomes 0, while mode 7 checks no button and is still handed back as 7.
TEST(DigitSettingsDialog, OutOfRangeValuesShowAtTheNearerEnd) {
    DigitSettingsDialog d(nullptr, 4, 7, 9, -2);
    for (int mode = 0; mode < 4; ++mode) EXPECT_FALSE(d.zeroModeButton(mode)->isChecked());
    EXPECT_EQ(d.zeroMode(), 7);  // kept unless the user picks a mode
    EXPECT_EQ(d.shift(), 3);
    EXPECT_EQ(d.fillZero(), 0);
}

TEST(DigitSettingsDialog, OneCellAllowsNoShift) {
    DigitSettingsDialog d(nullptr, 1, 0, 0, 0);
    EXPECT_EQ(d.shiftBox()->maximum(), 0);
    EXPECT_EQ(d.fillZeroBox()->maximum(), 1);
}

// No event loop runs here: the click by itself ends the dialog and sets result(), and the getters
// still read the edited widgets afterwards.
TEST(DigitSettingsDialog, OkAcceptsWithTheEditedValues) {
    DigitSettingsDialog d(nullptr, 4, 0, 0, 0);
    d.zeroModeButton(3)->setChecked(true);
    d.shiftBox()->setValue(2);
    d.fillZeroBox()->setValue(4);
    d.okButton()->click();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(d.zeroMode(), 3);
    EXPECT_EQ(d.shift(), 2);
    EXPECT_EQ(d.fillZero(), 4);
}

TEST(DigitSettingsDialog, CancelRejects) {
    DigitSettingsDialog d(nullptr, 4, 0, 0, 0);
    d.fillZeroBox()->setValue(2);
    d.cancelButton()->click();
    EXPECT_EQ(d.result(), QDialog::Rejected);
}

// Runs fn on the dialog once it is the active modal window.
void whenShown(std::function<void(DigitSettingsDialog&)> fn) {
    // Call this before the modal call, which blocks its caller: the timer fires inside the
    // dialog's own event loop. It has no parent and frees itself once it has answered.
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, timer, [timer, fn] {
        auto* dialog = qobject_cast<DigitSettingsDialog*>(QApplication::activeModalWidget());
        // No modal window yet, or one of another type: the timer keeps running and looks again 10
        // ms later.
        if (!dialog) return;
        // Stopped before fn runs, so that events handled during the answer can't start it a second
        // time. deleteLater is used because the timer is still emitting.
        timer->stop();
        timer->deleteLater();
        fn(*dialog);
    });
    timer->start(10);
}

// One way to end the dialog, with the return value and the three settings expected after the call.
struct ModalRow {
    const char* name;
    std::function<void(DigitSettingsDialog&)> answer;
    int32_t result;
    int16_t zeroMode, shift, fillZero;
};
// GoogleTest finds this overload through the row's namespace and shows the row's name in a
// failure.
void PrintTo(const ModalRow& r, std::ostream* os) { *os << r.name; }

class ModalDialog : public ::testing::TestWithParam<ModalRow> {};

TEST_P(ModalDialog, HandsBackWhatTheUserChose) {
    const ModalRow& r = GetParam();
    // Each start value differs from the one edit() sets (1, 1, 2 against 2, 3, 0), so every
    // setting shows whether it was written back.
    int16_t zeroMode = 1, shift = 1, fillZero = 2;
    whenShown(r.answer);
    Companion companion;
    EXPECT_EQ(companion.Call_dlg100(nullptr, 4, zeroMode, shift, fillZero), r.result);
    EXPECT_EQ(zeroMode, r.zeroMode);
    EXPECT_EQ(shift, r.shift);
    EXPECT_EQ(fillZero, r.fillZero);
}

// Stays within the ranges for 4 cells, with the shift at its upper end and the fill at its lower.
void edit(DigitSettingsDialog& d) {
    d.zeroModeButton(2)->setChecked(true);
    d.shiftBox()->setValue(3);
    d.fillZeroBox()->setValue(0);
}

// The OK rows expect 1 and the dialog's values; Cancel and Escape expect 0 and the start values,
// although the widgets were edited.
INSTANTIATE_TEST_SUITE_P(
    Answers, ModalDialog,
    ::testing::Values(ModalRow{"OkUnchanged", [](DigitSettingsDialog& d) { d.okButton()->click(); },
                               1, 1, 1, 2},
                      ModalRow{"OkEdited",
                               [](DigitSettingsDialog& d) {
                                   edit(d);
                                   d.okButton()->click();
                               },
                               1, 2, 3, 0},
                      ModalRow{"CancelEdited",
                               [](DigitSettingsDialog& d) {
                                   edit(d);
                                   d.cancelButton()->click();
                               },
                               0, 1, 1, 2},
                      ModalRow{"EscapeEdited",
                               [](DigitSettingsDialog& d) {
                                   edit(d);
                                   QTest::keyClick(&d, Qt::Key_Escape);
                               },
                               0, 1, 1, 2}),
    zarumina::test::rowName);

// The digit control with the real dialog behind it: what the dialog leaves is what the
// cell shows.
TEST(K_DegitWithTheRealDialog, OkSetsTheCellAndRedrawsIt) {
    // Declared before the control that holds its address, so it is destroyed after it.
    Companion companion;
    K_Degit d(&companion);
    d.setDegitSize(2);
    d.setDegitStyle(1);
    d.setValue(0);
    whenShown([](DigitSettingsDialog& dialog) {
        EXPECT_TRUE(dialog.zeroModeButton(0)->isChecked());
        dialog.zeroModeButton(1)->setChecked(true);
        dialog.fillZeroBox()->setValue(3);
        dialog.shiftBox()->setValue(1);
        dialog.okButton()->click();
    });
    EXPECT_EQ(d.ShowSetDlg(), 1);
    EXPECT_EQ(d.ZeroMode(), 1);
    EXPECT_EQ(d.FillZero(), 3);
    EXPECT_EQ(d.Shift(), 1);
    // FillZero 3 gives three zeros, and Shift 1 leaves the last of the four cells blank.
    EXPECT_EQ(d.shownCells(), QStringLiteral("000 "));
}

TEST(K_DegitWithTheRealDialog, CancelChangesNothing) {
    Companion companion;
    K_Degit d(&companion);
    d.setValue(7);
    whenShown([](DigitSettingsDialog& dialog) {
        dialog.fillZeroBox()->setValue(3);
        dialog.cancelButton()->click();
    });
    EXPECT_EQ(d.ShowSetDlg(), 0);
    EXPECT_EQ(d.FillZero(), 0);
    // The fill of 3 stayed in the dialog, so the 7 still stands behind three blanks.
    EXPECT_EQ(d.shownCells(), QStringLiteral("   7"));
}

}  // namespace
}  // namespace zarumina
