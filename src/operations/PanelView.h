#pragma once
// What the panel's right-click menu and its keys do: the panel's zoom, kept in the user's
// own preferences; full screen; the LED colour presets, which go through the options as
// the user's own choice would; the panel as a picture on the clipboard or in a PNG file.
//
// The preferences are a small file of ours beside the settings file ("<name>-panel.ini"
// beside "<name>.in4", data/PreferencesFile), never the settings file itself, whose
// layout stays as it is.

#include "operations/mdlIniIoEx.h"

#include <QString>

class QScreen;

namespace zarumina {

class ApplyOptions;
class Form1;
class frmCtl;
class StopDisplay;
class Options;
class IMessageBox;
class ISaveFileDialog;
struct RunState;

class PanelView {
public:
    // preferencesPath: the preferences file (empty: none kept); with SettingsAccess::ReadOnly
    // it is only read. saveFiles may be null where no picture is ever saved.
    PanelView(const RunState& state, Form1& panel, const frmCtl& console, StopDisplay& stopDisplay,
              Options& options, ApplyOptions& apply, IMessageBox& messages,
              ISaveFileDialog* saveFiles, QString preferencesPath, SettingsAccess access)
        : state_(state),
          panel_(panel),
          console_(console),
          stopDisplay_(stopDisplay),
          options_(options),
          apply_(apply),
          messages_(messages),
          saveFiles_(saveFiles),
          preferencesPath_(std::move(preferencesPath)),
          access_(access) {}

    // "<dir>/<name>-panel.ini" for the settings file "<dir>/<name>.<ext>"; empty for none.
    static QString preferencesPath(const QString& settingsPath);

    // The zoom, the panel's size and its page time kept in the preferences, at start-up
    // (1 when no zoom is kept or it is not one of 1..4, the largest that fits the screen
    // when the kept one does not; 18 cells when no size is kept or it is not one of 18,
    // 24, ... 48; 3 seconds when no page time is kept or it is not one of the menu's).
    void restore();
    // The panel at zoom k (1..4), kept for the next start; a zoom that does not fit the
    // screen's available area is refused.
    void setZoom(int k);
    // The panel with n cells (18, 24, 30, 36, 42 or 48), kept for the next start; other
    // sizes are ignored.
    void setCellCount(int n);
    // Pages of fares shown ms each (one of Form1::pageIntervals()), or 0: no paging; kept
    // for the next start. Other times are ignored.
    void setPageInterval(int ms);
    static bool isPageInterval(int ms);
    // The panel's menu "運賃表のサイズ" and its page times: the size or page time set as
    // above, then the panel shows what it showed, in its new cells too: dark while the
    // display is cleared, the current stop from page 1 once a route is set.
    void chooseCellCount(int n);
    void choosePageInterval(int ms);
    // Full screen on screen (null: the panel's own) and back.
    void showFullScreen(QScreen* screen);
    void leaveFullScreen();
    // Preset i of Form1::ledPresets() for the lit segments, the stop name's dots and
    // "次は": set on the options' colour buttons and applied as their "OK" applies them, so
    // that the settings file keeps them; then the current stop's name is drawn again in
    // them, as after "設定..." and "OK".
    void applyLedPreset(int preset);
    // The console's scroll settings: the stop name's scroll speed and its wait before a
    // name starts to scroll (milliseconds).
    void setStopNameScroll(int speed, int startWaitMs);
    // The panel as it is shown, at its zoom, onto the clipboard.
    void copyPicture();
    // Asks for a file and writes the panel there as PNG; a name without a suffix gets
    // ".png". Returns whether a picture was written (a cancelled dialog writes nothing).
    bool savePicture();
    // Writes the panel as PNG to path (replaced as a whole, or left as it was on failure,
    // which is shown). Returns whether it was written.
    bool savePictureTo(const QString& path);

private:
    void keep(const QString& key, int value);

    const RunState& state_;
    Form1& panel_;
    const frmCtl& console_;
    StopDisplay& stopDisplay_;
    Options& options_;
    ApplyOptions& apply_;
    IMessageBox& messages_;
    ISaveFileDialog* saveFiles_;
    QString preferencesPath_;
    SettingsAccess access_;
};

}  // namespace zarumina
