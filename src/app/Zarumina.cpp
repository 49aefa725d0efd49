#include "app/Zarumina.h"

#include "operations/ApplyOptions.h"
#include "operations/Backlight.h"
#include "operations/ConsoleCommands.h"
#include "operations/DriveCommands.h"
#include "operations/KeyboardDriving.h"
#include "operations/PanelCommands.h"
#include "operations/PanelView.h"
#include "operations/PluginSelection.h"
#include "operations/RemoteCommands.h"
#include "operations/RouteSetting.h"
#include "operations/StartUp.h"
#include "operations/Stepping.h"
#include "operations/StopDisplay.h"
#include "operations/TripDrive.h"
#include "operations/WebRemote.h"
#include "operations/mdlK_Tape.h"
#include "platform/WebServer.h"
#include "windows/Companion.h"
#include "windows/DriveWindow.h"
#include "windows/Form1.h"
#include "windows/RemoteDialog.h"
#include "windows/frmCtl.h"
#include "windows/frmOption.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace zarumina {

Zarumina::Zarumina(const Services& services, const QString& programPath,
                   const QString& settingsPath, SettingsAccess settingsAccess)
    : endProgram([] { QCoreApplication::exit(0); }),
      programPath_(programPath),
      readOnly_(!settingsPath.isEmpty() && settingsAccess == SettingsAccess::ReadOnly),
      remoteMessages_(std::make_unique<RemoteMessages>(*services.messages)) {
    Services s = services;
    s.messages = remoteMessages_.get();
    panel_ = std::make_unique<Form1>(*s.sleeper, *s.clock, *s.companion);
    optionsWindow_ = std::make_unique<frmOption>(options_, *s.clock, *s.companion, *s.sound,
                                                 *s.folders, state_.CustomColors);
    console_ = std::make_unique<frmCtl>(options_, *s.sound);

    Form1& panel = *panel_;
    frmCtl& console = *console_;
    Options& options = options_;
    frmOption& optionsWindow = *optionsWindow_;
    tape_ = std::make_unique<mdlK_Tape>(*s.speech, *s.sound, options, *s.speechSettings, console);
    stopDisplay_ = std::make_unique<StopDisplay>(state_, panel, console, options, *s.companion,
                                                 *s.clock, *s.sleeper);
    routeSetting_ =
        std::make_unique<RouteSetting>(state_, panel, console, options, *s.messages, *s.sleeper,
                                       *s.clock, *s.sound, *tape_, *stopDisplay_);
    stepping_ = std::make_unique<Stepping>(state_, panel, console, options, *s.sound, *tape_,
                                           *stopDisplay_);
    backlight_ = std::make_unique<Backlight>(panel, options, *s.messages, console);
    applyOptions_ = std::make_unique<ApplyOptions>(panel, options, console, *backlight_);
    settings_ = std::make_unique<mdlIniIoEx>(settingsPath, settingsAccess, state_, panel, options,
                                             console, *applyOptions_, *s.messages);
    consoleCommands_ = std::make_unique<ConsoleCommands>(state_, panel, console, optionsWindow,
                                                         *s.messages, *s.sound, *tape_, *settings_,
                                                         *s.companion, *s.clock, modelName());
    panelCommands_ = std::make_unique<PanelCommands>(panel, console);
    panelView_ = std::make_unique<PanelView>(
        state_, panel, console, *stopDisplay_, options, *applyOptions_, *s.messages, s.saveFiles,
        PanelView::preferencesPath(settingsPath), settingsAccess);
    pluginSelection_ = std::make_unique<PluginSelection>(options, optionsWindow, console,
                                                         *s.companion, *s.messages);
    startUp_ = std::make_unique<StartUp>(panel, console, options, *s.clock, *applyOptions_, *tape_,
                                         *settings_, modelName());
    keyboard_ = std::make_unique<KeyboardDriving>(panel, console);
    drive_ = std::make_unique<TripDrive>(state_, console, *tape_, *s.clock);
    driveWindow_ = std::make_unique<DriveWindow>(
        &panel, std::vector<int>(std::begin(TripDrive::kSpeeds), std::end(TripDrive::kSpeeds)));
    driveCommands_ =
        std::make_unique<DriveCommands>(state_, options, *drive_, *driveWindow_, s.positions);
    remote_ = std::make_unique<RemoteCommands>(
        state_, panel, console, *panelView_, *routeSetting_, *consoleCommands_, *tape_, *s.speech,
        *remoteMessages_, *drive_, *driveCommands_, [this] { endProgram(); });
    webServer_ = std::make_unique<WebServer>();
    webRemote_ = std::make_unique<WebRemote>(
        *remote_, *webServer_, PanelView::preferencesPath(settingsPath), settingsAccess);
    wire();
}

Zarumina::~Zarumina() = default;

void Zarumina::wire() {
    Form1* panel = panel_.get();
    frmCtl* console = console_.get();
    frmOption* optionsWindow = optionsWindow_.get();
    Options* options = &options_;
    mdlK_Tape* tape = tape_.get();
    // The windows (or the speech group) are the context of each connection, so that no
    // signal reaches an operation after its window is gone.
    auto on = [](auto* sender, auto signal, auto slot) {
        QObject::connect(sender, signal, sender, slot);
    };

    // Route setting, stepping and display clear.
    RouteSetting& routeSetting = *routeSetting_;
    on(console, &frmCtl::resetClicked, [&routeSetting](int i) { routeSetting.Command1_Click(i); });
    Stepping& stepping = *stepping_;
    on(console, &frmCtl::stepClicked, [&stepping](int i) { stepping.Command2_Click(i); });
    on(console, &frmCtl::displayClearClicked, [&stepping] { stepping.Check1_Click(); });

    // Backlight, the options' OK.
    Backlight& backlight = *backlight_;
    on(console, &frmCtl::backlightClicked, [&backlight](int i) { backlight.Option4_Click(i); });
    ApplyOptions& apply = *applyOptions_;
    on(optionsWindow, &frmOption::okClicked, [&apply] { apply.SetProp(); });
    // Loaded panel settings: the console's backlight state shows the picture now chosen.
    on(options, &Options::panelPicturesSet,
       [&backlight, console] { backlight.Option4_Click(console->backlightState()); });
    PluginSelection& plugins = *pluginSelection_;
    on(optionsWindow, &frmOption::pluginButtonClicked, [&plugins] { plugins.Command1_Click(); });
    // A loaded file names its plugin: read it again, silently (no box at start-up).
    on(options, &Options::pluginFileSet,
       [&plugins](const QString& file) { plugins.SetPlgin(file); });

    // Settings, version, close; a double-click on a fare cell.
    ConsoleCommands& commands = *consoleCommands_;
    on(console, &frmCtl::settingsClicked, [&commands] { commands.Command4_Click(); });
    on(console, &frmCtl::versionClicked, [&commands] { commands.Command8_Click(); });
    // Closing the panel is closing the console: one confirmation, one shut-down.
    auto close = [this, &commands](QCloseEvent* e) {
        if (commands.Form_QueryUnload(e)) endProgram();
    };
    on(console, &frmCtl::closeRequested, close);
    on(panel, &Form1::closeRequested, close);
    PanelCommands& panelCommands = *panelCommands_;
    on(panel, &Form1::cellDoubleClicked,
       [&panelCommands](int i) { panelCommands.Degit_DblClick(i); });

    // The panel's menu and keys: zoom, full screen, LED colours, pictures; the console's
    // scroll settings.
    PanelView& view = *panelView_;
    on(console, &frmCtl::scrollSettingsChanged,
       [&view](int speed, int startWaitMs) { view.setStopNameScroll(speed, startWaitMs); });
    on(panel, &Form1::zoomRequested, [&view](int k) { view.setZoom(k); });
    on(panel, &Form1::pageIntervalRequested, [&view](int ms) { view.choosePageInterval(ms); });
    on(panel, &Form1::cellCountRequested, [&view](int n) { view.chooseCellCount(n); });
    on(panel, &Form1::fullScreenRequested, [&view](QScreen* s) { view.showFullScreen(s); });
    on(panel, &Form1::fullScreenLeaveRequested, [&view] { view.leaveFullScreen(); });
    on(panel, &Form1::ledPresetChosen, [&view](int i) { view.applyLedPreset(i); });
    on(panel, &Form1::copyPictureRequested, [&view] { view.copyPicture(); });
    on(panel, &Form1::savePictureRequested, [&view] { view.savePicture(); });

    // The drive "自動運行...": its window opens on the route as set and presses the
    // console's buttons, so its steps run the handlers above.
    TripDrive& drive = *drive_;
    DriveWindow* driveWindow = driveWindow_.get();
    DriveCommands& driveCommands = *driveCommands_;
    on(panel, &Form1::driveRequested, [&driveCommands] { driveCommands.open(); });
    on(console, &frmCtl::resetClicked, [&driveCommands](int) { driveCommands.routeReset(); });
    on(driveWindow, &DriveWindow::startPauseClicked,
       [&driveCommands] { driveCommands.startPause(); });
    on(driveWindow, &DriveWindow::sourceChosen,
       [&driveCommands](int source, const QString& path, double approach, double radius) {
           driveCommands.chooseSource(source, path, approach, radius);
       });
    on(driveWindow, &DriveWindow::speedChosen, [&drive](int k) { drive.setSpeed(k); });
    on(driveWindow, &DriveWindow::seekRequested, [&drive](qint64 ms) { drive.seek(ms); });
    on(driveWindow, &DriveWindow::lateNightChosen, [&drive](bool on, int from) {
        drive.setLateNightFrom(on ? std::optional<int>(from) : std::nullopt);
    });
    on(&drive, &TripDrive::timeChanged, [driveWindow](qint64 ms) { driveWindow->setTime(ms); });
    on(&drive, &TripDrive::runningChanged, [driveWindow](bool r) { driveWindow->setRunning(r); });

    // The speech group: its buttons, its step requests and what the console shows of it.
    on(console, &frmCtl::tapeNextClicked, [tape] { tape->cmdTapeNext_Click(); });
    on(console, &frmCtl::tapeBackClicked, [tape] { tape->cmdTapeBack_Click(); });
    on(console, &frmCtl::tapeStopClicked, [tape] { tape->cmdTapeStop_Click(); });
    on(console, &frmCtl::tapeSetClicked, [tape] { tape->cmdTapeSet_Click(); });
    on(tape, &mdlK_Tape::stepRequested, [&stepping](int i) { stepping.Command2_Click(i); });
    on(tape, &mdlK_Tape::speechAvailable, [console](bool on) { console->setSpeechAvailable(on); });
    on(tape, &mdlK_Tape::groupUsable,
       [console](bool usable) { console->setSpeechGroupUsable(usable); });

    // The web console and the live panel page: the clients' calls, every change of the
    // state and of the panel's pixels to them, and the dialog of the panel's menu.
    WebRemote& web = *webRemote_;
    WebServer* server = webServer_.get();
    RemoteCommands* remote = remote_.get();
    // The dialog is made at its first showing; while it exists it follows the clients.
    auto showWeb = [this] {
        if (remoteDialog_)
            remoteDialog_->setShownAddress(webRemote_->consoleUrl(), webRemote_->statusText());
    };
    on(server, &WebServer::clientConnected, [&web, showWeb](WebServer::ClientId c) {
        web.clientConnected(c);
        showWeb();
    });
    on(server, &WebServer::clientDisconnected, [&web, showWeb](WebServer::ClientId c) {
        web.clientDisconnected(c);
        showWeb();
    });
    on(server, &WebServer::textReceived,
       [&web](WebServer::ClientId c, const QString& text) { web.textReceived(c, text); });
    on(server, &WebServer::binaryReceived,
       [&web](WebServer::ClientId c) { web.binaryReceived(c); });
    on(remote, &RemoteCommands::stateChanged,
       [&web](const QStringList& changed) { web.stateChanged(changed); });
    on(remote, &RemoteCommands::panelRepainted, [&web] { web.panelRepainted(); });
    on(panel, &Form1::remoteControlRequested, [this, &web, showWeb] {
        RemoteDialog& dialog = remoteDialog();
        const WebRemote::Choice& c = web.choice();
        dialog.setChoice(c.on, c.address, c.port);
        showWeb();
        dialog.show();
        dialog.raise();
        dialog.activateWindow();
    });

    // The keys on the panel and the console press the console's buttons: the same
    // signals as the clicks above.
    keyboard_->install();
}

void Zarumina::start() {
    startUp_->Form_Load();
    // What the user changes in a read-only run is lost at its end: the title says so.
    if (readOnly_)
        panel_->setWindowTitle(panel_->windowTitle() + QStringLiteral("（読み取り専用）"));
    // The panel's size from the user's preferences, once the settings have placed it.
    panelView_->restore();
    // The web console's choice and token as the user left them; the program (main)
    // starts it, a tool never does.
    webRemote_->restore();
}

void Zarumina::bringToFront() {
    for (QWidget* w :
         {static_cast<QWidget*>(panel_.get()), static_cast<QWidget*>(console_.get())}) {
        if (w->isMinimized()) w->showNormal();
        w->raise();
    }
    console_->activateWindow();
}

RemoteDialog& Zarumina::remoteDialog() {
    if (!remoteDialog_) {
        remoteDialog_ = std::make_unique<RemoteDialog>(panel_.get());
        RemoteDialog* dialog = remoteDialog_.get();
        WebRemote& web = *webRemote_;
        auto showWeb = [&web, dialog] {
            dialog->setShownAddress(web.consoleUrl(), web.statusText());
        };
        QObject::connect(dialog, &RemoteDialog::applyClicked, dialog,
                         [&web, showWeb](bool on, const QString& address, int port) {
                             web.apply({on, address, port});
                             showWeb();
                         });
        QObject::connect(dialog, &RemoteDialog::renewTokenClicked, dialog, [&web, showWeb] {
            web.renewToken();
            showWeb();
        });
    }
    return *remoteDialog_;
}

QString Zarumina::modelName() const { return QFileInfo(programPath_).completeBaseName(); }

}  // namespace zarumina
