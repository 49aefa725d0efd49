#pragma once
// Page 2 of the options window, "デジタル部品と情報用数字": the three colours of the digit
// parts with a preview digit, and the information digits (which cell shows the stop's
// order, the ticket number, the route number or a fare-data column's value).

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <array>

#include "windows/options/OptionsPageFrame.h"

namespace zarumina {

class K_Degit;

class DigitsPage final : public OptionsPageFrame {
    Q_OBJECT
public:
    DigitsPage(Options& options, const OptionsPageServices& services, QWidget* parent);

    void load(const Options& o) override;

    // An information digit's lists usable while its box is on; runs on every change of
    // the box, from the user or from code.
    void Check3_Click(int index);
    // Digit colour, then the preview follows.
    void Command8_Click(int index);
    // K_Degit1 takes the three colours of Command8(0..2).
    void updateDegitPreview();
    // The information rows by their captions' widths, once: called when the window is
    // first shown, so that the hidden window measures no text at start.
    void placeInformationRows();

    struct Ui {
        std::array<QGroupBox*, 2> Frame5{};
        std::array<QLabel*, 4> Label6{};
        std::array<ColorButton*, 3> Command8{};
        K_Degit* K_Degit1 = nullptr;
        std::array<QCheckBox*, 5> Check3{};
        std::array<QComboBox*, 5> Combo4{};
        // Caption pieces after the lists: "コマ目に表示する。" of Check3(0..3), and
        // "列目の値を、" between Combo4(4) and Combo4(3).
        std::array<QLabel*, 4> check3Tail{};
        QLabel* check3ColumnTail = nullptr;
        QLabel* Label7 = nullptr;
    };
    const Ui& controls() const { return ui; }

protected:
    // The caption pieces after the lists belong to their check box: a click on one
    // toggles the box, as a click on its caption does.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fillLists() override;
    void connectWriteThrough() override;
    void refreshStates() override;
    Ui ui;
    bool informationRowsPlaced_ = false;
};

}  // namespace zarumina
