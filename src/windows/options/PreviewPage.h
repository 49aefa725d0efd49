#pragma once
// Page 5 of the options window, "整理券プレビュー": the ticket preview on or off, the
// ticket plugin with its abilities and comment, and the date the tickets carry.

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <array>

#include "windows/options/OptionsPageFrame.h"

namespace zarumina {

class PreviewPage final : public OptionsPageFrame {
    Q_OBJECT
public:
    PreviewPage(Options& options, const OptionsPageServices& services, QWidget* parent);

    void load(const Options& o) override;

    void chkUseSeiriPrev_Click();  // plugin and date frames shown while the box is on
    void Command7_Click();         // the fixed print date of Label10
    void Command11_Click();        // the cross: forgets the plugin (file, list, comment)

    struct Ui {
        QCheckBox* chkUseSeiriPrev = nullptr;
        QGroupBox* Frame10 = nullptr;
        QLabel* Label2 = nullptr;
        QLineEdit* txtSeiriPlgDir = nullptr;
        QPushButton* Command1 = nullptr;   // "..." choose a plugin file
        QPushButton* Command11 = nullptr;  // cross: forget the plugin
        QLabel* Label11 = nullptr;
        QListWidget* List1 = nullptr;  // the plugin's abilities
        QLabel* Label13 = nullptr;
        QPlainTextEdit* txtPlginComment = nullptr;
        QGroupBox* Frame7 = nullptr;
        std::array<QRadioButton*, 3> Option4{};
        QLabel* Label14 = nullptr;
        QLabel* Label10 = nullptr;  // fixed print date "yyyy/mm/dd"
        QPushButton* Command7 = nullptr;
    };
    const Ui& controls() const { return ui; }

signals:
    // "..." of the ticket plugin (Command1) was pressed.
    void pluginButtonClicked();

private:
    void connectWriteThrough() override;
    void refreshStates() override;
    Ui ui;
};

}  // namespace zarumina
