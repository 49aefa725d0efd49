#pragma once
// Page 4 of the options window, "サウンド": the sound files of route setting and the keys,
// and on two sub-pages the step sound and the pre-broadcast sound (always one file, or one
// of three by a value; played synchronously or not). Beside each box its play button and
// its file picker.

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <array>

#include "windows/options/OptionsPageFrame.h"

namespace zarumina {

class SoundPage final : public OptionsPageFrame {
    Q_OBJECT
public:
    SoundPage(Options& options, const OptionsPageServices& services, QWidget* parent);

    void load(const Options& o) override;

    void Option5_Click(int index);  // brings sound frame Frame2(index) to the front
    // The file picker of txtSelectSound(index), starting in the folder of the box's path
    // (or the working folder).
    void cmdSelectSound_Click(int index);
    void cmdPlaySound_Click(int index);  // plays txtSelectSound(index) once

    struct Ui {
        // Boxes 0, 1 and 3..10; index 2 has no box (nullptr).
        std::array<QLineEdit*, 11> txtSelectSound{};
        std::array<QPushButton*, 11> cmdSelectSound{};
        // Beside each sound box: plays its file once on the channel no operation uses,
        // so that a user hears a chime before choosing it. Changes no option.
        std::array<QPushButton*, 11> cmdPlaySound{};
        std::array<QLabel*, 12> Label1{};
        std::array<QPushButton*, 2> Option5{};  // sub-page buttons, like the page buttons
        std::array<QGroupBox*, 2> Frame2{};
        QGroupBox* Frame8 = nullptr;
        QGroupBox* Frame9 = nullptr;
        std::array<QRadioButton*, 2> Option6{};
        std::array<QRadioButton*, 2> Option7{};
        std::array<QRadioButton*, 4> Option2{};
        QComboBox* Combo1 = nullptr;  // fare column for the step sound
    };
    const Ui& controls() const { return ui; }

private:
    void fillLists() override;
    void connectWriteThrough() override;
    Ui ui;
};

}  // namespace zarumina
