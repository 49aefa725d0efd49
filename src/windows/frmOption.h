#pragma once
// The options window "オプション": six pages holding every option. The operations read
// the options at the moment they act, through the accessors below; nothing else holds an
// option while the program runs. Shown modally by the console's "設定...", left through
// "OK" (which reports okClicked, so that the options are applied to the panel, and hides
// the window).
//
// The window's controls are built when it is first shown (or first asked for): until
// then the options are kept as the settings file's records, changed exactly as the
// controls would change them (an option button of a group is chosen, never cleared; a
// list takes only a position it holds; a text box keeps its first 32767 characters), so
// that a run whose options are never opened starts without some three hundred controls
// and behaves and saves exactly as if they had been there. Once built, the controls are
// the store, as a user changes them.
//
// The "..." buttons, the colour buttons and "日付選択..." ask the companion's dialogs
// (ICompanion) and write what the user chose into their box, button or label; a
// cancelled dialog changes nothing. Nothing chosen or typed is checked here: a missing
// file or folder shows only where it is used.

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

#include "data/SettingsFile.h"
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
    frmOption(IClock& clock, ICompanion& companion, ISoundPlayer& sound, IFolderOpener& folders,
              CustomColorTable& customColors, QWidget* parent = nullptr);

    // The window's load: lists of cells and columns, the numbering list, today's date.
    void Form_Load();
    // Fills Combo2 with the twelve numbering entries and selects entry 0.
    void AddComboItem();
    // The folder dialog "フォルダーを選択してください", starting in the folder start names
    // (or the working folder); the chosen folder, empty when none was chosen.
    QString GetPathString(const QString& start);
    // The colour dialog for one colour button, starting at its colour with the run's
    // custom colours; a taken colour becomes the button's, which it is drawn in.
    void GetBtnColor(ColorButton* button);

    // Check box value as stored: 0 off, 1 on, 2 greyed.
    static int value(const QCheckBox* box) { return checkBoxValue(box); }
    static void setValue(QCheckBox* box, int v) { setCheckBoxValue(box, v); }

    // The options as they stand now, in the settings file's records FolderSettings ..
    // PreviewSettings (the other records are not the options' and stay as made).
    const SettingsFile& pages() const;

    // ---- Folders and sounds
    QString fareFolder() const { return pages().Folders.FareFolder; }
    QString broadcastFolder() const { return pages().Folders.BroadcastFolder; }
    // Sound box 0..10 (txtSelectSound).
    // Box 2 does not exist (its place is empty): it names no sound, as any box out of range.
    QString soundFile(int box) const {
        return box >= 0 && box < 11 && box != 2 ? pages().Sound.Sounds[static_cast<size_t>(box)]
                                                : QString();
    }
    // The step sound: always box 7, or boxes 8..10 by the value of a fare column (0-based
    // position in Combo1, -1 none); played synchronously or not.
    bool stepSoundAlways() const { return pages().Sound.Option2[0] != 0; }
    int stepSoundColumn() const { return pages().Sound.StepColumn; }
    bool stepSoundSynchronous() const { return pages().Sound.Option6[0] != 0; }
    // The pre-broadcast sound: always box 3, or boxes 4..6 by the entry's sound flag.
    bool preSoundAlways() const { return pages().Sound.Option2[2] != 0; }
    bool preSoundSynchronous() const { return pages().Sound.Option7[0] != 0; }

    // ---- Panel, ticket-number labels and pictures
    // "整理券番号自動表示機能を使用": 0, 1 or 2 (greyed).
    int ticketLabelsBox() const { return pages().Panel.TicketLabels; }
    void setTicketLabelsBox(int v);
    int16_t numberingMode() const { return pages().Panel.NumberingMode; }
    int16_t zeroPadBox() const { return pages().Panel.ZeroPad; }
    // Label colour of backlight state 0 OFF, 1 ON1, 2 ON2.
    Bgr ticketLabelColour(int state) const {
        return static_cast<Bgr>(pages().Panel.TicketLabelColors[static_cast<size_t>(state)]);
    }
    void setTicketLabelColour(int state, Bgr c);
    // "個別に設定する", and per state whether its user picture (not the built-in) is chosen.
    bool individualPanels() const { return pages().Panel.IndividualPanels != 0; }
    bool userPanel(int state) const {
        return pages().Panel.UserPicture[static_cast<size_t>(state)] != 0;
    }
    QString panelPicturePath(int state) const {
        return pages().Panel.PictureFiles[static_cast<size_t>(state)];
    }

    // ---- Digits and information digits
    // 0 back colour, 1 unlit segments, 2 lit segments.
    Bgr digitColour(int i) const {
        return static_cast<Bgr>(pages().Digits.Colors[static_cast<size_t>(i)]);
    }
    // The colour button i takes c, as the colour dialog leaves it (the sample follows).
    void setDigitColour(int i, Bgr c);
    // Information digit box 0..4 (Check3) counts as on at 1.
    bool infoDigitOn(int box) const {
        return pages().Digits.InfoBoxes[static_cast<size_t>(box)] == 1;
    }
    // Position chosen in cell list 0..3 or the column list 4 (Combo4), -1 none.
    int infoDigitList(int list) const {
        return pages().Digits.InfoLists[static_cast<size_t>(list)];
    }

    // ---- Stop names
    // 0 back colour, 1 text colour, 2 colour of "次は".
    Bgr stopNameColour(int i) const;
    void setStopNameColour(int i, Bgr c);
    int16_t stopNameFontMode() const { return pages().StopName.FontMode; }
    bool stopNameBold() const { return pages().StopName.Bold == 1; }
    int16_t tsugiwaMode() const { return pages().StopName.TsugiwaMode; }
    int16_t tsugiwaFontMode() const { return pages().StopName.TsugiwaFontMode; }
    bool tsugiwaBold() const { return pages().StopName.TsugiwaBold == 1; }

    // ---- Ticket preview
    bool ticketPreviewOn() const { return pages().Preview.UsePreview == 1; }
    QString ticketPlugin() const { return pages().Preview.PluginFile; }
    // The print date: 0 today at each ticket, 1 the date of the route setting, 2 fixed.
    int printDateMode() const;
    QString fixedPrintDate() const { return pages().Preview.FixedDate; }
    void setTicketPlugin(const QString& file);
    // Where the plugin dialog starts: the folder of the plugin chosen now; without one,
    // "plugins" of the working folder, or the working folder itself.
    QString pluginStartFolder() const;
    // List1 holds exactly these lines.
    void setPluginAbilities(const QStringList& lines);
    QStringList pluginAbilities() const;
    // The plugin's comment, shown read-only in txtPlginComment.
    void setPluginComment(const QString& text);
    QString pluginComment() const;

    // ---- The settings file
    // Copies the six pages into the records FolderSettings .. PreviewSettings of s as the
    // controls report them (option buttons -1 or 0, check boxes 0, 1 or 2, lists their
    // position); changes nothing.
    void GetOptionInfo(SettingsFile& s) const;
    // Sets the six pages from s, page by page, in the order of the file's sections; every
    // change runs the control's own handler as a user's change would (a checked box makes
    // its lists usable, "個別に設定する" shows the picture frames). The values must be ones
    // the controls take (refusedSettings(s) empty). Right after the panel page it reports
    // panelPicturesSet, so that the panel's picture follows the loaded pictures.
    void SetOptionInfo(const SettingsFile& s);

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
    // does. Other layers use the accessors above.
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
    bool isBuilt() const { return built_; }
    // The controls, built now if they are not yet.
    Ui& controls();

signals:
    // "OK" was pressed: the options are to be applied before the window hides.
    void okClicked();
    // SetOptionInfo has set the panel page: the console's backlight picture is to be
    // applied again from the pictures now chosen.
    void panelPicturesSet();
    // SetOptionInfo has set the ticket plugin's file: its information is to be read again.
    void pluginFileSet(const QString& file);
    // "..." of the ticket plugin (Command1) was pressed.
    void pluginButtonClicked();

protected:
    // The caption pieces after the lists belong to their check box: a click on one
    // toggles the box, as a click on its caption does.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* e) override;

private:
    // Builds the controls and shows the options kept until now in them.
    void build();
    // Each page's options into the controls (built) or into pages_ as the controls would
    // take them; the handlers of the changed controls run.
    void setFolderAndPanelPages(const FolderSettings& f, const PanelSettings& p);
    void setDigitsPage(const DigitSettings& d);
    void setStopNamePage(const StopNameSettings& n);
    void setSoundPage(const SoundSettings& o);
    void setPreviewPage(const PreviewSettings& v);
    // The controls into pages_.
    void readControls() const;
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
    IClock& clock_;
    ICompanion& companion_;
    ISoundPlayer& sound_;
    IFolderOpener& folders_;
    CustomColorTable& customColors_;
    bool informationRowsPlaced_ = false;
    bool built_ = false;
    // Form_Load has run: the lists of cells and columns hold their entries.
    bool loaded_ = false;
    Ui ui;
    // The options while the controls are not built; afterwards what they last reported.
    mutable SettingsFile pages_;
    // The plugin's abilities and comment while the controls are not built.
    QStringList abilities_;
    QString comment_;
};

}  // namespace zarumina
