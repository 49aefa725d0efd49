#pragma once
// The options window "オプション": six pages showing the run's options (data/Options).
// Shown modally by the console's "設定...", left through "OK" (which reports okClicked, so
// that the options are applied to the panel, and hides the window).
//
// The window's controls are built when it is first shown (or first asked for), so that a
// run whose options are never opened starts without some three hundred controls. Built,
// they show the options as they stand and follow every later change of them; every change
// of a control (a user's or code's) is written straight into the options, where the
// operations read it.
//
// The "..." buttons, the colour buttons and "日付選択..." ask the companion's dialogs
// (ICompanion) and write what the user chose into the options; a cancelled dialog changes
// nothing. Nothing chosen or typed is checked here: a missing file or folder shows only
// where it is used.

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <array>
#include <optional>

#include "data/Options.h"
#include "platform/CheckBoxValue.h"
#include "platform/ColorButtons.h"
#include "windows/Companion.h"

namespace zarumina {

class IClock;
class IFolderOpener;
class ISoundPlayer;
class K_Degit;

// An option button whose caption wraps inside its rectangle, for the long choices of the
// sound page; the whole rectangle takes the click.
class WrapRadioButton : public QRadioButton {
    Q_OBJECT
public:
    using QRadioButton::QRadioButton;

protected:
    void paintEvent(QPaintEvent*) override;
    bool hitButton(const QPoint& pos) const override;
};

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
    // Fills Combo2 with the twelve numbering entries and selects entry 0.
    void AddComboItem();
    // The folder dialog "フォルダーを選択してください", starting in the folder start names
    // (or the working folder); the chosen folder, empty when none was chosen.
    QString GetPathString(const QString& start);
    // The colour dialog for one colour button, starting at its colour with the run's
    // custom colours: the colour taken, or none when the dialog was cancelled.
    std::optional<Bgr> GetBtnColor(const ColorButton* button);

    // Check box value as stored: 0 off, 1 on, 2 greyed.
    static int value(const QCheckBox* box) { return checkBoxValue(box); }
    static void setValue(QCheckBox* box, int v) { setCheckBoxValue(box, v); }

    // Showing the window builds its controls first.
    void setVisible(bool visible) override;

    // Handlers. Each runs on every change of its control, from the user or from code.
    void Option1_Click(int index);  // brings page Frame1(index) to the front
    void Option5_Click(int index);  // brings sound frame Frame2(index) to the front
    void Check1_Click();            // Frame3 usable exactly while Check1 is on
    void Option3_Click(int index);  // picture frames shown unless "内蔵..." is chosen
    void Check3_Click(int index);   // an information digit's lists usable while its box is on
    void chkUseSeiriPrev_Click();   // plugin and date frames shown while the box is on
    void Command4_Click();          // "OK": okClicked, then hide
    // Pickers. Each starts its dialog in the folder of its box's path, or in the working
    // folder (the demo folder the program runs in) while the box is empty.
    void Command3_Click(int index);        // folder of Text2(index)
    void Command10_Click(int index);       // shows the folder of Text2(index)
    void Command5_Click(int index);        // ticket-number colour
    void Command6_Click(int index);        // panel picture txtSelectPanel(index)
    void Command8_Click(int index);        // digit colour, then the preview follows
    void Command9_Click(int index);        // stop-name colour
    void cmdSelectSound_Click(int index);  // sound file txtSelectSound(index)
    void cmdPlaySound_Click(int index);    // plays txtSelectSound(index) once
    void Command7_Click();                 // the fixed print date of Label10
    void Command11_Click();                // the cross: forgets the plugin (file, list, comment)
    // K_Degit1 takes the three colours of Command8(0..2).
    void updateDegitPreview();

    // No close box: Escape and the window manager's close do nothing; "OK" leaves.
    void reject() override {}

    // The window's controls, for its own code and for tests that use them as a user
    // does. Other layers read and set the options (data/Options).
    struct Ui {
        // Page buttons and pages. The page buttons are checkable push buttons, one group, so
        // that they look pressed while their page is in front.
        std::array<QPushButton*, 6> Option1{};
        std::array<QGroupBox*, 6> Frame1{};
        QPushButton* Command4 = nullptr;  // "OK"

        // Page 0: fare data and broadcast data folders.
        std::array<QLabel*, 2> Label3{};
        std::array<QLineEdit*, 2> Text2{};
        std::array<QPushButton*, 2> Command3{};
        std::array<QPushButton*, 2> Command10{};

        // Page 1: panel and ticket numbers.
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

        // Page 2: digit parts and information digits.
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

        // Page 3: stop names.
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

        // Page 4: sounds.
        // Boxes 0, 1 and 3..10; index 2 has no box (nullptr).
        std::array<QLineEdit*, 11> txtSelectSound{};
        std::array<QPushButton*, 11> cmdSelectSound{};
        // Beside each sound box: plays its file once on the channel no operation uses,
        // so that a user hears a chime before choosing it. Changes no option.
        std::array<QPushButton*, 11> cmdPlaySound{};
        std::array<QLabel*, 12> Label1{};
        std::array<QPushButton*, 2> Option5{};  // sub-page buttons, like Option1
        std::array<QGroupBox*, 2> Frame2{};
        QGroupBox* Frame8 = nullptr;
        QGroupBox* Frame9 = nullptr;
        std::array<QRadioButton*, 2> Option6{};
        std::array<QRadioButton*, 2> Option7{};
        std::array<QRadioButton*, 4> Option2{};
        QComboBox* Combo1 = nullptr;  // fare column for the step sound

        // Page 5: ticket preview.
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
    // The caption pieces after the lists belong to their check box: a click on one
    // toggles the box, as a click on its caption does.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* e) override;

private:
    // Builds the controls and shows the options in them.
    void build();
    // Fills the numbering, cell and column lists (their first entries chosen) and sizes
    // the preview digit, without writing the options.
    void fillLists();
    // One page's controls from the options; a control already showing its option is left
    // as it is (a box being typed in keeps its cursor). The handlers of the changed
    // controls run.
    void loadPage(OptionsPage page);
    void loadFolders();
    void loadPanel();
    void loadDigits();
    void loadStopName();
    void loadSound();
    void loadPreview();
    // Every control's change into the options.
    void connectWriteThrough();
    // The state handlers again, from the controls as they stand.
    void refreshControlStates();
    void setupUi();
    void setupPage0();
    void setupPage1();
    void setupPage2();
    void setupPage3();
    void setupPage4();
    void setupPage5();
    // The information rows of the digits page by their captions' widths (once).
    void placeInformationRows();
    void connectHandlers();
    Options& options_;
    IClock& clock_;
    ICompanion& companion_;
    ISoundPlayer& sound_;
    IFolderOpener& folders_;
    CustomColorTable& customColors_;
    bool informationRowsPlaced_ = false;
    // A control's change is being written into the options: the page it belongs to already
    // shows the change.
    bool writingThrough_ = false;
    Ui ui;
};

}  // namespace zarumina
