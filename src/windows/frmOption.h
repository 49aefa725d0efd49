#pragma once
// The options window "オプション": six pages showing the run's options (data/Options).
// Shown modally by the console's "設定...", left through "OK" (which reports okClicked, so
// that the options are applied to the panel, and hides the window).
//
// The window keeps the page buttons, "OK" and its frame; each page (windows/options/) owns
// its controls, loads them from the options and writes every change of them straight
// back, where the operations read it. The pages are built when the window is first shown
// (or first asked for), so that a run whose options are never opened starts without some
// three hundred controls.

#include <QDialog>
#include <QPushButton>
#include <array>

#include "data/Options.h"
#include "platform/CheckBoxValue.h"
#include "windows/Companion.h"
#include "windows/options/DigitsPage.h"
#include "windows/options/FoldersPage.h"
#include "windows/options/PanelPage.h"
#include "windows/options/PreviewPage.h"
#include "windows/options/SoundPage.h"
#include "windows/options/StopNamePage.h"

namespace zarumina {

class IClock;
class IFolderOpener;
class ISoundPlayer;

class frmOption : public QDialog {
    Q_OBJECT
public:
    // clock: today's date of the load; companion: the pickers' dialogs and the digit
    // settings of the preview digit; sound: the sound page's play buttons; folders: the
    // file manager of "エクスプローラで開く"; customColors: the run's custom-colour table,
    // which every colour button hands to the colour dialog (it outlives the window).
    // options: the run's options, which the window shows and writes (they outlive it).
    frmOption(Options& options, IClock& clock, ICompanion& companion, ISoundPlayer& sound,
              IFolderOpener& folders, CustomColorTable& customColors, QWidget* parent = nullptr);

    // The run's options, which the window shows.
    Options& options() const { return options_; }

    // The window's load (the options' Form_Load on today's date): lists of cells and
    // columns, the numbering list, today's date.
    void Form_Load();

    // Check box value as stored: 0 off, 1 on, 2 greyed.
    static int value(const QCheckBox* box) { return checkBoxValue(box); }
    static void setValue(QCheckBox* box, int v) { setCheckBoxValue(box, v); }

    // Showing the window builds its controls first.
    void setVisible(bool visible) override;

    void Option1_Click(int index);  // brings page Frame1(index) to the front
    void Command4_Click();          // "OK": okClicked, then hide

    // No close box: Escape and the window manager's close do nothing; "OK" leaves.
    void reject() override {}

    // The window's controls, for its own code and for tests that use them as a user
    // does: the page buttons, the pages, "OK", and every page's controls under their own
    // names (taken from the pages when they are built). Other layers read and set the
    // options (data/Options).
    struct Ui : FoldersPage::Ui,
                PanelPage::Ui,
                DigitsPage::Ui,
                StopNamePage::Ui,
                SoundPage::Ui,
                PreviewPage::Ui {
        // The page buttons are checkable push buttons, one group, so that they look
        // pressed while their page is in front.
        std::array<QPushButton*, 6> Option1{};
        std::array<QGroupBox*, 6> Frame1{};  // the pages below, in the order of the buttons
        QPushButton* Command4 = nullptr;     // "OK"
        FoldersPage* foldersPage = nullptr;
        PanelPage* panelPage = nullptr;
        DigitsPage* digitsPage = nullptr;
        StopNamePage* stopNamePage = nullptr;
        SoundPage* soundPage = nullptr;
        PreviewPage* previewPage = nullptr;
    };
    // Whether the controls have been built.
    bool isBuilt() const { return ui.Command4 != nullptr; }
    // The controls, built now if they are not yet.
    Ui& controls();

signals:
    // "OK" was pressed: the options are to be applied before the window hides.
    void okClicked();
    // "..." of the ticket plugin (Command1) was pressed.
    void pluginButtonClicked();

protected:
    void showEvent(QShowEvent* e) override;

private:
    // Builds the page buttons, "OK" and the pages, each showing the options.
    void build();
    Options& options_;
    IClock& clock_;
    OptionsPageServices services_;
    Ui ui;
};

}  // namespace zarumina
