#pragma once
// The companion library: dialogs and the ticket-plugin bridge that the windows call.
// Behind an interface so that tests answer dialogs without opening a window.

#include "controls/K_Degit.h"
#include "data/TicketPlugin.h"
#include "platform/Color.h"

#include <QString>

#include <QDateTime>

#include <array>
#include <cstdint>
#include <vector>

class QComboBox;
class QPaintDevice;
class QWidget;

namespace zarumina {

// One kind of file a file dialog offers: the text the user reads ("Waveサウンド(*.wav)")
// and the pattern that selects its files ("*.wav"; several patterns separated by ';' or
// blanks). Patterns match regardless of letter case, so "*.wav" also shows "CHIME.WAV".
struct FileKind {
    QString description;
    QString pattern;
};

// The date record of the date dialog: eight 16-bit fields of which year, month (1..12)
// and day (1..31) are used. A zeroed record holds no date.
struct DialogDate {
    int16_t Year = 0;
    int16_t Month = 0;
    int16_t DayOfWeek = 0;
    int16_t Day = 0;
    int16_t Hour = 0;
    int16_t Minute = 0;
    int16_t Second = 0;
    int16_t Milliseconds = 0;
};

// The custom colours the colour dialog shows and edits (0x00BBGGRR each).
using CustomColorTable = std::array<int32_t, 17>;

// Call_dlg100, the digit settings dialog, is the digit control's own interface.
class ICompanion : public IDigitSettingsDialog {
public:
    // A modal box showing text (lines split by CR LF); returns when it is closed.
    virtual void Call_dlg110(QWidget* owner, int32_t kind, const QString& text) = 0;

    // The date dialog, modal to owner. Nonzero: a date was chosen and is in date (year,
    // month, day); 0: none was, and date is as it came in. A record holding a valid date
    // is where the dialog starts; a zeroed one starts it at today.
    virtual int32_t Call_dlg111(QWidget* owner, DialogDate& date) = 0;

    // A file dialog titled title, modal to owner, offering the kinds in this order (the
    // first is chosen at first) and starting in startFolder. Returns the full path of the
    // chosen file; empty when none was chosen.
    virtual QString ZrwFileDlg(QWidget* owner, const std::vector<FileKind>& kinds,
                               const QString& startFolder, const QString& title) = 0;

    // A folder dialog with the prompt as its title, modal to owner, starting in
    // startFolder. Returns the chosen folder; empty when none was chosen.
    virtual QString ZrwFolderDlg(QWidget* owner, const QString& prompt,
                                 const QString& startFolder) = 0;

    // The colour dialog, modal to owner, starting at colour. Nonzero: the user took a
    // colour, now in colour; 0: colour is as it came in. The dialog shows the first 16
    // custom colours and leaves there what the user made of them (also when the colour
    // is not taken, as the dialog's custom places change the moment a colour is added);
    // the 17th is never touched.
    virtual int32_t ZrwChooseColor(QWidget* owner, Bgr& colour, CustomColorTable& custom) = 0;

    // Reads the plugin in pluginFile. Nonzero: a valid plugin, its abilities are in info;
    // 0: not a plugin (missing, not a regular file, not a valid description), info as it
    // came in.
    virtual int32_t Zrv_GetPlgInfo(const QString& pluginFile, PluginInfo& info) = 0;

    // Writes the plugin's comment into comment, the text its box shows (emptied when the
    // file is not a plugin).
    virtual void Zrv_SetPlgComment(const QString& pluginFile, QString& comment) = 0;

    // Adds the plugin's company names to list, after what it holds; selects nothing.
    virtual void Zrv_SetCorpAddList(const QString& pluginFile, QComboBox* list) = 0;

    // Draws the numbered ticket of a stop onto target with the plugin in pluginFile.
    // stopName and dateText may be changed by the plugin; the caller takes them back.
    // A file that is not a plugin draws nothing.
    virtual void Zrv_DrawSeiriken(const QString& pluginFile, QPaintDevice* target,
                                  QString& stopName, QString& dateText, const QString& timeText,
                                  int32_t routeNumber, int16_t ticketNumber, int16_t row,
                                  int16_t companyIndex) = 0;
};

// The real library: Qt dialogs of our own. The file, folder and colour dialogs are Qt's
// own widgets rather than the desktop's, so that every desktop filters, lists and keeps
// custom colours the same way. Ticket plugins are read as data (data/TicketPlugin.h) and
// drawn by controls/TicketDrawing.h; the last plugin read is kept while its file holds
// the same bytes, so that stepping through stops does not parse the file at every stop.
class Companion final : public ICompanion {
public:
    int32_t Zrv_GetPlgInfo(const QString& pluginFile, PluginInfo& info) override;
    void Zrv_SetPlgComment(const QString& pluginFile, QString& comment) override;
    void Zrv_SetCorpAddList(const QString& pluginFile, QComboBox* list) override;
    int32_t Call_dlg100(QWidget* owner, int16_t keta, int16_t& zeroMode, int16_t& shift,
                        int16_t& fillZero) override;
    void Call_dlg110(QWidget* owner, int32_t kind, const QString& text) override;
    int32_t Call_dlg111(QWidget* owner, DialogDate& date) override;
    QString ZrwFileDlg(QWidget* owner, const std::vector<FileKind>& kinds,
                       const QString& startFolder, const QString& title) override;
    QString ZrwFolderDlg(QWidget* owner, const QString& prompt,
                         const QString& startFolder) override;
    int32_t ZrwChooseColor(QWidget* owner, Bgr& colour, CustomColorTable& custom) override;
    void Zrv_DrawSeiriken(const QString& pluginFile, QPaintDevice* target, QString& stopName,
                          QString& dateText, const QString& timeText, int32_t routeNumber,
                          int16_t ticketNumber, int16_t row, int16_t companyIndex) override;

private:
    // The plugin in path, read again only when the file's content changed.
    const TicketPluginRead& plugin(const QString& path);
    TicketPluginCache plugins_;
};

// The name filter Qt's file dialog takes for one kind: the description, then the
// patterns in parentheses, blank-separated ("Waveサウンド(*.wav) (*.wav)"). The dialog
// shows only the description.
QString nameFilterOf(const FileKind& kind);

}  // namespace zarumina
