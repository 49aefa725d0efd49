#pragma once
// Page 0 of the options window, "運賃データと放送用データ": the folders of the fare data
// and of the broadcast data, each with its folder picker and a button that shows the
// folder in the file manager.

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <array>

#include "windows/options/OptionsPageFrame.h"

namespace zarumina {

class FoldersPage final : public OptionsPageFrame {
    Q_OBJECT
public:
    FoldersPage(Options& options, const OptionsPageServices& services, QWidget* parent);

    void load(const Options& o) override;

    // Pickers. Each starts its dialog in the folder of its box's path, or in the working
    // folder (the demo folder the program runs in) while the box is empty.
    void Command3_Click(int index);   // folder of Text2(index)
    void Command10_Click(int index);  // shows the folder of Text2(index)

    struct Ui {
        std::array<QLabel*, 2> Label3{};
        std::array<QLineEdit*, 2> Text2{};
        std::array<QPushButton*, 2> Command3{};
        std::array<QPushButton*, 2> Command10{};
    };
    const Ui& controls() const { return ui; }

private:
    void connectWriteThrough() override;
    Ui ui;
};

}  // namespace zarumina
