#pragma once
// Page 3 of the options window, "停名の設定": the stop-name line's colours, font and bold,
// and how "次は" is shown before a name (mode, colour, font, bold).

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <array>

#include "windows/options/OptionsPageFrame.h"

namespace zarumina {

class StopNamePage final : public OptionsPageFrame {
    Q_OBJECT
public:
    StopNamePage(Options& options, const OptionsPageServices& services, QWidget* parent);

    void load(const Options& o) override;
    // Stop-name colour picker.
    void Command9_Click(int index);

    struct Ui {
        QGroupBox* Frame11 = nullptr;
        QGroupBox* Frame12 = nullptr;
        std::array<QLabel*, 3> Label8{};
        std::array<ColorButton*, 3> Command9{};
        QLabel* Label9 = nullptr;
        QComboBox* Combo3 = nullptr;  // stop-name font option
        QCheckBox* Check4 = nullptr;  // bold
        QLabel* Label17 = nullptr;
        QComboBox* Combo6 = nullptr;  // "次は" mode
        QLabel* Label16 = nullptr;
        QComboBox* Combo5 = nullptr;  // "次は" font option
        QCheckBox* Check5 = nullptr;  // "次は" bold
    };
    const Ui& controls() const { return ui; }

private:
    void connectWriteThrough() override;
    Ui ui;
};

}  // namespace zarumina
