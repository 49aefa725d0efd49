#pragma once
// Page 1 of the options window, "パネルと整理券番号表示": the ticket-number labels of the
// panel (on or off, their colour per backlight state, their numbering, the leading 0) and
// the panel pictures (built in, or a picture of the user's per backlight state).

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <array>

#include "windows/options/OptionsPageFrame.h"

namespace zarumina {

class PanelPage final : public OptionsPageFrame {
    Q_OBJECT
public:
    PanelPage(Options& options, const OptionsPageServices& services, QWidget* parent);

    void load(const Options& o) override;
    // Fills Combo2 with the twelve numbering entries and selects entry 0.
    void AddComboItem();

    // Handlers. Each runs on every change of its control, from the user or from code.
    void Check1_Click();            // Frame3 usable exactly while Check1 is on
    void Option3_Click(int index);  // picture frames shown unless "内蔵..." is chosen
    // Pickers, starting in the folder of the box's path (or the working folder).
    void Command5_Click(int index);  // ticket-number colour
    void Command6_Click(int index);  // panel picture txtSelectPanel(index)

    struct Ui {
        QCheckBox* Check1 = nullptr;  // "整理券番号自動表示機能を使用"
        QFrame* Frame3 = nullptr;
        QLabel* Label15 = nullptr;
        std::array<QLabel*, 6> Label4{};  // 1..5 used
        std::array<ColorButton*, 3> Command5{};
        QComboBox* Combo2 = nullptr;
        QCheckBox* Check2 = nullptr;  // "数字が1桁の番号は頭に0を付け足す"
        QGroupBox* Frame4 = nullptr;
        std::array<QRadioButton*, 8> Option3{};
        std::array<QGroupBox*, 3> Frame6{};
        std::array<QLineEdit*, 3> txtSelectPanel{};
        std::array<QPushButton*, 3> Command6{};
        std::array<QLabel*, 2> Label5{};  // 1 used
        QLabel* Label12 = nullptr;
    };
    const Ui& controls() const { return ui; }

private:
    void fillLists() override;
    void connectWriteThrough() override;
    void refreshStates() override;
    Ui ui;
};

}  // namespace zarumina
