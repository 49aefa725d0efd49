#pragma once
// The settings file of a run: read once at start-up and applied to the three windows,
// written once when the program ends (the console's confirmed close).
//
// Loading reads and checks the whole file before it changes anything: a file that a
// control would refuse is applied not at all, kept beside itself as "<name>.bad" and
// reported (moved there, so the save at the end of the run writes a new file in its
// place and never silently replaces what the user had). Saving writes a temporary file beside the
// old one and renames it over it only when complete: a save that fails or is killed leaves the old
// file as it was.

#include <QString>

namespace zarumina {

class ApplyOptions;
class Form1;
class IMessageBox;
class frmCtl;
class Options;
struct Failure;
struct RunState;
struct SettingsFile;

// ReadOnly: the run reads the file but never writes beside it (the tools).
enum class SettingsAccess { ReadWrite, ReadOnly };

class mdlIniIoEx {
public:
    // path: the settings file; empty: the run keeps no settings at all.
    mdlIniIoEx(QString path, SettingsAccess access, RunState& state, Form1& panel, Options& options,
               frmCtl& console, ApplyOptions& apply, IMessageBox& messages)
        : path_(std::move(path)),
          access_(access),
          state_(state),
          panel_(panel),
          options_(options),
          console_(console),
          apply_(apply),
          messages_(messages) {}

    // No file: nothing happens and nothing is shown. Otherwise, in this order: the fare
    // cells' digit settings and colours (each cell then shows unlit segments), the clock
    // fields' colours, the stop-name line's colours and "次は", the options window
    // (SetOptionInfo), the console (SetCtrlDataInfo), the panel's place (SetFormInfo),
    // and SetProp. A file that is not a regular file, cannot be read, or holds a value a
    // control refuses changes nothing and shows "エラー Code:" n CR LF "内容:" ...
    void LoadSettings();
    // Reads the cells, the options window, the console and the panel into the records and
    // writes the whole file. A failure (the folder not writable, a full disk, a text too
    // long for its count, something not a regular file in the file's place) shows the
    // same box and leaves the previous file exactly as it was.
    void SaveSettings();

    // The file of a program: "<base name>.in4" beside the executable when one lies there
    // (a portable install, files users already have), else in the folder "zarumina" of
    // the user's configuration folder (normally ~/.config/zarumina/zarumina.in4), which
    // the first save creates.
    static QString defaultLocation(const QString& programPath);

    const QString& path() const { return path_; }

    // The records of a run as the options, the console and the panel hold them now (what
    // SaveSettings writes).
    SettingsFile collect() const;
    // Applies records as LoadSettings does after its checks.
    void apply(const SettingsFile& s);

private:
    void report(const Failure& f);
    // Moves the refused file to bad; false when that could not be done.
    bool keepAside(const QString& bad);
    QString path_;
    SettingsAccess access_;
    // A refused file that could not be kept aside is not overwritten either.
    bool keepRefusedFile_ = false;
    RunState& state_;
    Form1& panel_;
    Options& options_;
    frmCtl& console_;
    ApplyOptions& apply_;
    IMessageBox& messages_;
};

}  // namespace zarumina
