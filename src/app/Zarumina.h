#pragma once
// One run of the program: the three windows, the module state, the operations and the
// devices they use. Nothing of a run lives outside this object, so a test can build a
// fresh run; the devices come in as Services and outlive it.
//
// The run builds each window and each operation with what it uses, then connects the
// windows' signals to the operations in one place (wire()). The road of a request: the
// operator enters a route and a section on the console (frmCtl), "リセット" loads the
// route's broadcast data and fare file into the module state and runs the lamp test
// (RouteSetting), and DispData (StopDisplay) puts the current stop onto the panel's
// cells, labels and stop-name line; "データ送り"/"データ戻し" (Stepping) move the
// current stop and call DispData again. docs/architecture.md draws the layers.

#include "data/Options.h"
#include "data/RunState.h"
#include "operations/mdlIniIoEx.h"

#include <QString>

#include <functional>
#include <memory>

namespace zarumina {

class ApplyOptions;
class Backlight;
class ConsoleCommands;
class Form1;
class IClock;
class ICompanion;
class IFolderOpener;
class IMessageBox;
class IPositionSource;
class ISaveFileDialog;
class ISleeper;
class ISoundPlayer;
class ISpeech;
class ISpeechSettingsUi;
class KeyboardDriving;
class PanelCommands;
class PanelView;
class RemoteCommands;
class RemoteDialog;
class RemoteMessages;
class WebRemote;
class WebServer;
class PluginSelection;
class RouteSetting;
class StartUp;
class Stepping;
class StopDisplay;
class TripDrive;
class DriveCommands;
class DriveWindow;
class frmCtl;
class frmOption;
class mdlK_Tape;

struct Services {
    IMessageBox* messages = nullptr;
    ISleeper* sleeper = nullptr;
    IClock* clock = nullptr;
    ISoundPlayer* sound = nullptr;
    ISpeech* speech = nullptr;
    ISpeechSettingsUi* speechSettings = nullptr;
    ICompanion* companion = nullptr;
    IFolderOpener* folders = nullptr;      // the file manager that shows a folder
    ISaveFileDialog* saveFiles = nullptr;  // where to save a picture (null: never asked)
    IPositionSource* positions = nullptr;  // the GPS receiver (null: none offered)
};

class Zarumina {
public:
    // programPath: the executable; its base name is the model name. settingsPath: the
    // settings file the run loads at start and writes at its end (empty: none; the
    // program passes mdlIniIoEx::defaultLocation or the file named on its command line).
    Zarumina(const Services& services, const QString& programPath, const QString& settingsPath = {},
             SettingsAccess settingsAccess = SettingsAccess::ReadWrite);
    ~Zarumina();
    Zarumina(const Zarumina&) = delete;
    Zarumina& operator=(const Zarumina&) = delete;

    // The start-up sequence (the panel's load): cells, defaults, console, window
    // placement, outline. Shows the windows. The panel's title of a read-only run on a
    // settings file ends in "（読み取り専用）".
    void start();

    Form1& panel() { return *panel_; }
    frmCtl& console() { return *console_; }
    // The run's options, and the window that shows them.
    Options& options() { return options_; }
    frmOption& optionsWindow() { return *optionsWindow_; }
    RunState& state() { return state_; }

    // The operations, as the windows' signals reach them.
    RouteSetting& routeSetting() { return *routeSetting_; }
    StopDisplay& stopDisplay() { return *stopDisplay_; }
    Stepping& stepping() { return *stepping_; }
    Backlight& backlight() { return *backlight_; }
    ApplyOptions& applyOptions() { return *applyOptions_; }
    mdlK_Tape& tape() { return *tape_; }
    mdlIniIoEx& settings() { return *settings_; }
    ConsoleCommands& consoleCommands() { return *consoleCommands_; }
    PanelCommands& panelCommands() { return *panelCommands_; }
    PanelView& panelView() { return *panelView_; }
    PluginSelection& pluginSelection() { return *pluginSelection_; }
    KeyboardDriving& keyboard() { return *keyboard_; }
    TripDrive& drive() { return *drive_; }
    DriveWindow& driveWindow() { return *driveWindow_; }
    // The commands from outside (the session bus, zarumina-ctl, the web console).
    RemoteCommands& remote() { return *remote_; }
    // The web console and the live panel page, their server and their dialog.
    WebRemote& webRemote() { return *webRemote_; }
    WebServer& webServer() { return *webServer_; }
    // The dialog of "リモート操作...", made at its first use.
    RemoteDialog& remoteDialog();

    // The program file's base name: the model name of the title and the version box.
    QString modelName() const;

    // Shows the panel and the console in front of the other windows (a later start on the
    // same settings file asks for it).
    void bringToFront();

    // Ends the program with status 0; the console's confirmed close calls it. Defaults to
    // QCoreApplication::exit(0); tests replace it.
    std::function<void()> endProgram;

private:
    void wire();
    QString programPath_;
    bool readOnly_ = false;  // a run on a settings file that saves nothing
    RunState state_;
    // Every message box of the run goes through it, so that a command from outside gets
    // the box's text instead of a box; first, so that it outlasts what shows boxes.
    std::unique_ptr<RemoteMessages> remoteMessages_;
    std::unique_ptr<Form1> panel_;
    Options options_;
    std::unique_ptr<frmOption> optionsWindow_;
    std::unique_ptr<frmCtl> console_;
    std::unique_ptr<mdlK_Tape> tape_;
    std::unique_ptr<StopDisplay> stopDisplay_;
    std::unique_ptr<RouteSetting> routeSetting_;
    std::unique_ptr<Stepping> stepping_;
    std::unique_ptr<Backlight> backlight_;
    std::unique_ptr<ApplyOptions> applyOptions_;
    std::unique_ptr<mdlIniIoEx> settings_;
    std::unique_ptr<ConsoleCommands> consoleCommands_;
    std::unique_ptr<PanelCommands> panelCommands_;
    std::unique_ptr<PanelView> panelView_;
    std::unique_ptr<PluginSelection> pluginSelection_;
    std::unique_ptr<StartUp> startUp_;
    std::unique_ptr<KeyboardDriving> keyboard_;
    std::unique_ptr<TripDrive> drive_;
    std::unique_ptr<DriveWindow> driveWindow_;
    std::unique_ptr<DriveCommands> driveCommands_;
    std::unique_ptr<RemoteCommands> remote_;
    std::unique_ptr<WebServer> webServer_;
    std::unique_ptr<WebRemote> webRemote_;
    std::unique_ptr<RemoteDialog> remoteDialog_;
};

}  // namespace zarumina
