#pragma once
// The options of a run: the six pages of the options window ("オプション") as the settings
// file's records FolderSettings .. PreviewSettings, plus the ticket plugin's abilities and
// comment that its page shows. The one place an option is kept while the program runs:
// the settings file reads into it and writes from it, every operation reads it, and the
// options window loads its controls from it and writes each change of a control straight
// back, so that what is read here at the moment an option acts is what the control shows.
//
// Every setter takes only what its control would take: an option button of a group is
// chosen, never cleared (choosing one clears the others of its group); a check box holds
// 0, 1 or 2 (anything else reads 0); a list holds a position it has, else none (-1), and
// the cell and column lists have no entries until the window's load (Form_Load); a text
// box keeps its first 32767 characters. A setter that changes something reports the page
// it changed (changed), so that a window built meanwhile shows it.
//
// Colours are 0x00BBGGRR, as the file keeps them.

#include <QDate>
#include <QObject>
#include <QString>
#include <QStringList>

#include <cstdint>

#include "data/SettingsFile.h"

namespace zarumina {

// The pages, in the order of the window's page buttons and of the file's records.
enum class OptionsPage { Folders, Panel, Digits, StopName, Sound, Preview };

class Options : public QObject {
    Q_OBJECT
public:
    // The options of a window just made, before its load.
    Options();

    // The records as they stand.
    const FolderSettings& folders() const { return s_.Folders; }
    const PanelSettings& panel() const { return s_.Panel; }
    const DigitSettings& digits() const { return s_.Digits; }
    const StopNameSettings& stopName() const { return s_.StopName; }
    const SoundSettings& sound() const { return s_.Sound; }
    const PreviewSettings& preview() const { return s_.Preview; }

    // ---- The settings file
    // Copies the six records into s; changes nothing else of s.
    void GetOptionInfo(SettingsFile& s) const;
    // Sets the six pages from s, page by page, in the order of the file's sections, each
    // field through its setter (option buttons at 0 choose nothing). Right after the
    // panel page it reports panelPicturesSet; at the end pluginFileSet.
    void SetOptionInfo(const SettingsFile& s);

    // The window's load: the numbering, cell and column lists get their entries (loaded)
    // and choose their first; the fixed print date becomes today's.
    void Form_Load(const QDate& today);
    // Whether the load has filled the lists.
    bool listsFilled() const { return listsFilled_; }

    // ---- Folders and sounds
    QString fareFolder() const { return s_.Folders.FareFolder; }
    QString broadcastFolder() const { return s_.Folders.BroadcastFolder; }
    void setFolder(int i, const QString& path);  // 0 fare data, 1 broadcast data
    // Sound box 0..10 (txtSelectSound). Box 2 does not exist (its place is empty): it
    // names no sound, as any box out of range.
    QString soundFile(int box) const;
    void setSoundFile(int box, const QString& file);
    // The step sound: always box 7, or boxes 8..10 by the value of a fare column (0-based
    // position in Combo1, -1 none); played synchronously or not.
    bool stepSoundAlways() const { return s_.Sound.Option2[0] != 0; }
    int stepSoundColumn() const { return s_.Sound.StepColumn; }
    void setStepSoundColumn(int v);
    bool stepSoundSynchronous() const { return s_.Sound.Option6[0] != 0; }
    // The pre-broadcast sound: always box 3, or boxes 4..6 by the entry's sound flag.
    bool preSoundAlways() const { return s_.Sound.Option2[2] != 0; }
    bool preSoundSynchronous() const { return s_.Sound.Option7[0] != 0; }
    // Option2(index) chosen: 0 / 1 the step sound always / by column, 2 / 3 the
    // pre-broadcast sound always / by flag.
    void chooseSoundOption(int index);
    // Option6(0 or 1): the step sound synchronous or not; Option7 the pre-broadcast sound.
    void chooseStepSoundPlay(int index);
    void choosePreSoundPlay(int index);

    // ---- Panel, ticket-number labels and pictures
    // "整理券番号自動表示機能を使用": 0, 1 or 2 (greyed).
    int ticketLabelsBox() const { return s_.Panel.TicketLabels; }
    void setTicketLabelsBox(int v);
    int16_t numberingMode() const { return s_.Panel.NumberingMode; }
    void setNumberingMode(int v);
    int16_t zeroPadBox() const { return s_.Panel.ZeroPad; }
    void setZeroPadBox(int v);
    // Label colour of backlight state 0 OFF, 1 ON1, 2 ON2.
    uint32_t ticketLabelColour(int state) const;
    void setTicketLabelColour(int state, uint32_t c);
    // "個別に設定する" (or "内蔵しているパネルを自動で割り当てる"), and per state whether its
    // user picture (not the built-in) is chosen.
    bool individualPanels() const { return s_.Panel.IndividualPanels != 0; }
    void chooseIndividualPanels(bool individual);
    bool userPanel(int state) const;
    void chooseUserPanel(int state, bool user);
    QString panelPicturePath(int state) const;
    void setPanelPicturePath(int state, const QString& file);

    // ---- Digits and information digits
    // 0 back colour, 1 unlit segments, 2 lit segments.
    uint32_t digitColour(int i) const;
    void setDigitColour(int i, uint32_t c);
    // Information digit box 0..4 (Check3): its value, and whether it counts as on (1).
    int infoDigitBox(int box) const { return s_.Digits.InfoBoxes[static_cast<size_t>(box)]; }
    bool infoDigitOn(int box) const { return infoDigitBox(box) == 1; }
    void setInfoDigitBox(int box, int v);
    // Position chosen in cell list 0..3 or the column list 4 (Combo4), -1 none.
    int infoDigitList(int list) const { return s_.Digits.InfoLists[static_cast<size_t>(list)]; }
    void setInfoDigitList(int list, int v);

    // ---- Stop names
    // 0 back colour, 1 text colour, 2 colour of "次は".
    uint32_t stopNameColour(int i) const;
    void setStopNameColour(int i, uint32_t c);
    int16_t stopNameFontMode() const { return s_.StopName.FontMode; }
    void setStopNameFontMode(int v);
    bool stopNameBold() const { return s_.StopName.Bold == 1; }
    void setStopNameBoldBox(int v);
    int16_t tsugiwaMode() const { return s_.StopName.TsugiwaMode; }
    void setTsugiwaMode(int v);
    int16_t tsugiwaFontMode() const { return s_.StopName.TsugiwaFontMode; }
    void setTsugiwaFontMode(int v);
    bool tsugiwaBold() const { return s_.StopName.TsugiwaBold == 1; }
    void setTsugiwaBoldBox(int v);

    // ---- Ticket preview
    bool ticketPreviewOn() const { return s_.Preview.UsePreview == 1; }
    void setTicketPreviewBox(int v);
    QString ticketPlugin() const { return s_.Preview.PluginFile; }
    void setTicketPlugin(const QString& file);
    // The print date: 0 today at each ticket, 1 the date of the route setting, 2 fixed.
    int printDateMode() const;
    void choosePrintDate(int mode);
    QString fixedPrintDate() const { return s_.Preview.FixedDate; }
    void setFixedPrintDate(const QString& date);  // a caption: kept whole
    // Where the plugin dialog starts: the folder of the plugin chosen now; without one,
    // "plugins" of the working folder, or the working folder itself.
    QString pluginStartFolder() const;
    // The plugin's abilities (List1, exactly these lines) and its comment.
    QStringList pluginAbilities() const { return abilities_; }
    void setPluginAbilities(const QStringList& lines);
    QString pluginComment() const { return comment_; }
    void setPluginComment(const QString& text);

signals:
    // Form_Load has given the numbering, cell and column lists their entries; their
    // positions follow (changed).
    void loaded();
    // A setter changed an option of this page.
    void changed(OptionsPage page);
    // SetOptionInfo has set the panel page: the console's backlight picture is to be
    // applied again from the pictures now chosen.
    void panelPicturesSet();
    // SetOptionInfo has set the ticket plugin's file: its information is to be read again.
    void pluginFileSet(const QString& file);

private:
    // Stores v in field, reporting page when that changes it.
    template <typename T, typename V>
    void put(OptionsPage page, T& field, const V& v);
    // The option button of a group chosen, the others cleared.
    void choose(OptionsPage page, std::initializer_list<int16_t*> group, int16_t* button);

    SettingsFile s_;
    bool listsFilled_ = false;
    QStringList abilities_;
    QString comment_;
};

}  // namespace zarumina
