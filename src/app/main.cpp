// zarumina: the fare display of a route bus, its console and its options.
//
//   zarumina [--settings FILE] [--web [ADDRESS:]PORT]
//   zarumina --remote COMMAND [WORDS...]    (zarumina-ctl's commands, to the running one)
//
// FILE: the settings file read at start and written at the end (a FILE that does not
// exist yet loads nothing). Without it, "<program>.in4" beside the program when one lies
// there, else ~/.config/zarumina/<program>.in4; when that does not exist yet either, an
// installed program makes it from its demo settings first. --web turns on the web console
// and the live panel page for this run (docs/remote-control.md); PORT 0 takes a free port,
// which standard error names.
//
// The line is read before the display is opened: --help and --version answer, a wrong
// line ends with status 2 and a start without an X display with status 1, each with its
// message on standard error.
#include "app/FirstStart.h"
#include "app/RemoteBus.h"
#include "app/RemoteClient.h"
#include "app/SettingsLock.h"
#include "app/SoundAhead.h"
#include "app/Zarumina.h"
#include "operations/WebRemote.h"
#include "platform/BackgroundStart.h"
#include "platform/CommandLine.h"
#include "platform/FolderOpener.h"
#include "platform/Fonts.h"
#include "platform/GpsdPositions.h"
#include "platform/MessageBox.h"
#include "platform/Pictures.h"
#include "platform/SaveFileDialog.h"
#include "platform/Timing.h"
#include "platform/Translations.h"
#include "platform/WindowOps.h"
#include "sound/AudioMixer.h"
#include "sound/SpeechEngine.h"
#include "sound/mdlSndAPI.h"
#include "windows/Companion.h"
#include "windows/Form1.h"
#include "windows/SpeechSettingsDialog.h"
#include "windows/frmCtl.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QFileInfo>
#include <QScopeGuard>
#include <QThreadPool>
#include <QTranslator>

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <string_view>

namespace {

// The program's command line, read once before the desktop is reached, so that --help,
// --version and a wrong line answer without a display.
struct CommandLine {
    QCommandLineParser parser;
    QCommandLineOption settingsFile{
        QStringLiteral("settings"),
        QStringLiteral("The settings file, read at start and written at the end."),
        QStringLiteral("FILE")};
    QCommandLineOption remote{
        QStringLiteral("remote"),
        QStringLiteral("Sends COMMAND (with the words after it) to the running program and "
                       "ends, as zarumina-ctl does; 'zarumina --remote --help' lists them."),
        QStringLiteral("COMMAND")};

    QCommandLineOption web{
        QStringLiteral("web"),
        QStringLiteral("The web console and the live panel page on [ADDRESS:]PORT for this run "
                       "(ADDRESS 127.0.0.1 unless given; any other needs the token)."),
        QStringLiteral("[ADDRESS:]PORT")};

    CommandLine() {
        parser.setApplicationDescription(
            QStringLiteral("The fare display of a route bus, its console and its options."));
        parser.addOption(settingsFile);
        parser.addOption(remote);
        parser.addOption(web);
    }
};

// Where "--remote" (or "--remote=COMMAND") stands on the line, outside the value of
// --settings; 0 when it does not.
int remoteAt(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view a(argv[i]);
        if (a == "--settings" || a == "-settings")
            ++i;
        else if (a == "--remote" || a.rfind("--remote=", 0) == 0)
            return i;
    }
    return 0;
}

// "zarumina --remote COMMAND WORDS...": the command line of the remote, without a display.
int remoteCommand(int argc, char** argv, int at) {
    QCoreApplication app(argc, argv);
    zarumina::setProgramIdentity(QStringLiteral("zarumina"));
    QStringList line{QString::fromLocal8Bit(argv[0])};
    const QString option = QString::fromLocal8Bit(argv[at]);
    if (option.contains(u'=')) line << option.section(u'=', 1);
    for (int i = at + 1; i < argc; ++i) line << QString::fromLocal8Bit(argv[i]);
    return zarumina::runRemoteCommand(line);
}

// The options Qt's application object takes for itself out of the line (those of every
// Qt program: -platform, -display, -style...), which the line of the run never sees.
struct QtOption {
    const char* name;
    bool takesValue;
};
constexpr QtOption kQtOptions[] = {
    {"platform", true},
    {"platformpluginpath", true},
    {"platformtheme", true},
    {"plugin", true},
    {"qwindowgeometry", true},
    {"qwindowicon", true},
    {"qwindowtitle", true},
    {"display", true},
    {"geometry", true},
    {"style", true},
    {"stylesheet", true},
    {"session", true},
    {"name", true},
    {"title", true},
    {"visual", true},
    {"reverse", false},
    {"widgetcount", false},
    {"nograb", false},
    {"dograb", false},
    {"sync", false},
};

// The line as the run will read it, with Qt's own options taken out (the value of
// -platform and -display kept, for the check of the display).
struct LineWithoutQt {
    QStringList arguments;
    QString platform, display;
};

LineWithoutQt withoutQtOptions(int argc, char** argv) {
    LineWithoutQt line;
    for (int i = 0; i < argc; ++i) {
        const QString a = QString::fromLocal8Bit(argv[i]);
        const QtOption* qt = nullptr;
        if (i > 0 && a.size() > 1 && a[0] == u'-') {
            // Qt takes -name and --name, its value as the next argument.
            const QString name = a.mid(a.startsWith(u"--") ? 2 : 1);
            for (const QtOption& o : kQtOptions)
                if (name == QLatin1String(o.name)) qt = &o;
        }
        if (qt == nullptr) {
            line.arguments << a;
            continue;
        }
        QString value;
        if (qt->takesValue && i + 1 < argc) value = QString::fromLocal8Bit(argv[++i]);
        if (qstrcmp(qt->name, "platform") == 0) line.platform = value;
        if (qstrcmp(qt->name, "display") == 0) line.display = value;
    }
    return line;
}

// Whether the run would go to an X display and none is named: Qt's X platform would end
// the program with an abort and a hint that reinstalling might help.
bool noXDisplay(const LineWithoutQt& line) {
    const QString platform =
        line.platform.isEmpty() ? qEnvironmentVariable("QT_QPA_PLATFORM") : line.platform;
    // Another platform (offscreen, Wayland, VNC...) answers for itself.
    if (!platform.isEmpty() && !platform.startsWith(u"xcb")) return false;
    if (platform.isEmpty() && !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) return false;
    return line.display.isEmpty() && qEnvironmentVariableIsEmpty("DISPLAY");
}

QString noDisplayText() {
    return QStringLiteral(
        "zarumina: no X display: set DISPLAY, or use panel-snapshot for pictures without "
        "one\n");
}

void writeError(const QString& text) {
    const QByteArray bytes = text.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stderr);
    std::fflush(stderr);
}

// While the application object connects to the display: a display that cannot be reached
// (DISPLAY naming no server) ends the program with our sentence and status 1 instead of
// Qt's abort. Qt's other messages go out as they would.
void startMessages(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type != QtFatalMsg) {
        writeError(qFormatLogMessage(type, context, message) + u'\n');
        return;
    }
    const QString platform = qEnvironmentVariable("QT_QPA_PLATFORM");
    if (platform.isEmpty() || platform.startsWith(u"xcb")) {
        writeError(QStringLiteral("zarumina: cannot open the X display '%1': check DISPLAY, or use "
                                  "panel-snapshot for pictures without one\n")
                       .arg(qEnvironmentVariable("DISPLAY")));
    } else {
        writeError(QStringLiteral("zarumina: ") + message + u'\n');
    }
    std::_Exit(1);
}

// Reads the line before the desktop is reached: --help and --version answer, a wrong
// line is named (status 2), and a start without a display says so (status 1), all
// without a display. Empty when the run goes on, with the settings file the line names
// in settingsFile (empty: none named).
std::optional<int> answerWithoutDisplay(int& argc, char** argv, QString& settingsFile,
                                        std::optional<zarumina::WebRemote::Choice>& web) {
    zarumina::setProgramIdentity(QStringLiteral("zarumina"));
    // --help needs the application object for its usage line; only a line that may ask
    // for it or the version makes one (it costs a plain start about a millisecond). Any
    // option holding h, v or ? (-h, --help, --help-all, -v, --version, also compacted as
    // -hv) may.
    bool mayAsk = false;
    for (int i = 1; i < argc && !mayAsk; ++i) {
        const std::string_view a(argv[i]);
        mayAsk = a.size() > 1 && a[0] == '-' && a.find_first_of("hv?") != std::string_view::npos;
    }
    if (mayAsk) {
        QCoreApplication probe(argc, argv);
        QCommandLineParser look;
        const QCommandLineOption help = look.addHelpOption();
        const QCommandLineOption version = look.addVersionOption();
        look.parse(QCoreApplication::arguments());
        if (look.isSet(help) || look.isSet(QStringLiteral("help-all")) || look.isSet(version)) {
            CommandLine cli;
            return zarumina::processCommandLine(cli.parser, QCoreApplication::arguments());
        }
    }
    const LineWithoutQt line = withoutQtOptions(argc, argv);
    CommandLine cli;
    if (const auto status = zarumina::processCommandLine(cli.parser, line.arguments)) return status;
    if (!cli.parser.positionalArguments().isEmpty())
        return zarumina::commandLineError(QStringLiteral("unexpected argument '%1'")
                                              .arg(cli.parser.positionalArguments().constFirst()));
    if (cli.parser.isSet(cli.web)) {
        web = zarumina::WebRemote::parseListen(cli.parser.value(cli.web));
        if (!web)
            return zarumina::commandLineError(
                QStringLiteral("--web takes [ADDRESS:]PORT, such as 8765 or 0.0.0.0:8765"));
    }
    if (noXDisplay(line)) {
        writeError(noDisplayText());
        return 1;
    }
    if (cli.parser.isSet(cli.settingsFile))
        settingsFile = QFileInfo(cli.parser.value(cli.settingsFile)).absoluteFilePath();
    return std::nullopt;
}

// What the windows need only once they are shown: the program's icon (made with it, each
// window converts and sends its pictures to the X server before it can map). Given once,
// while the window manager maps the windows, or before a message of the start (a refused
// settings file) shows over them.
class AfterShowing {
public:
    void operator()() {
        std::call_once(done_, [] { zarumina::setWindowIcons(); });
    }

private:
    std::once_flag done_;
};

// The run's message boxes, the first of which gives the windows what they wait for.
class RunMessages final : public zarumina::IMessageBox {
public:
    explicit RunMessages(AfterShowing& afterShowing) : afterShowing_(afterShowing) {}
    zarumina::MsgResult show(QWidget* owner, const QString& text, const QString& title,
                             zarumina::MsgButtons buttons, zarumina::MsgIcon icon) override {
        afterShowing_();
        return boxes_.show(owner, text, title, buttons, icon);
    }

private:
    AfterShowing& afterShowing_;
    zarumina::QtMessageBox boxes_;
};

}  // namespace

int main(int argc, char** argv) {
    if (const int at = remoteAt(argc, argv)) return remoteCommand(argc, argv, at);
    QString namedSettings;
    std::optional<zarumina::WebRemote::Choice> web;
    if (const auto status = answerWithoutDisplay(argc, argv, namedSettings, web)) return *status;

    // While the program connects to the display and builds its windows.
    zarumina::BackgroundStart background;
    zarumina::preferX11OnWayland();
    zarumina::sendPixelsThroughTheConnection();
    const QtMessageHandler messagesBefore = qInstallMessageHandler(startMessages);
    QApplication app(argc, argv);
    qInstallMessageHandler(messagesBefore);
    // However main is left, the thread has ended before the application object goes.
    const auto finishBackground = qScopeGuard([&background] { background.finish(); });
    background.applicationReady();
    // Qt splits the drawing of larger pictures over its thread pool, which would otherwise
    // start a thread for every core at the first one (each with its stack and memory
    // arena); the panel's pictures are small, and two share the work well enough.
    QThreadPool::globalInstance()->setMaxThreadCount(2);
    zarumina::setProgramIdentity(QStringLiteral("zarumina"));
    zarumina::setDesktopIdentity();
    QApplication::setStyle(QStringLiteral("Fusion"));
    // The program ends through the console's confirmed close, never because a window
    // went away.
    QApplication::setQuitOnLastWindowClosed(false);
    zarumina::installFontSubstitutions();

    // Qt's own buttons and dialogs in Japanese (はい/いいえ, OK/キャンセル); without the
    // translation installed they stay in English. After the command line, whose
    // messages stay in the English of every tool's.
    QTranslator qtJapanese;
    zarumina::installQtJapanese(qtJapanese);

    const bool named = !namedSettings.isEmpty();
    const QString settingsPath =
        named ? namedSettings
              : zarumina::mdlIniIoEx::defaultLocation(QCoreApplication::applicationFilePath());

    AfterShowing afterShowing;
    RunMessages messages(afterShowing);
    // One program per settings file: a second start asks whether to bring the first to
    // the front or to run read-only.
    zarumina::SettingsLock lock(settingsPath);
    const auto access = lock.acquire(messages, &zarumina::SettingsLock::requestFront);
    if (access == zarumina::SettingsLock::Start::BroughtToFront) return 0;
    const bool readOnly = access == zarumina::SettingsLock::Start::ReadOnly;
    if (!named && !readOnly)
        zarumina::startFromDemoSettings(
            settingsPath, zarumina::installedDemoFolder(QCoreApplication::applicationFilePath()));
    zarumina::RealSleeper sleeper;
    zarumina::SystemClock clock;
    zarumina::AudioMixer mixer;  // first, so that it is released last
    zarumina::mdlSndAPI sound(mixer, sleeper);
    // The speech settings beside the settings file; those that earlier versions kept for
    // every run serve until the run's own are written.
    zarumina::SpeechEngine speech(mixer, zarumina::SpeechEngine::settingsFileBeside(settingsPath),
                                  zarumina::SpeechEngine::formerSettingsFile(), readOnly);
    zarumina::SpeechSettingsUi speechSettings(speech);
    zarumina::Companion companion;
    zarumina::DesktopFolderOpener folders;
    zarumina::QtSaveFileDialog saveFiles;
    zarumina::GpsdPositions positions;
    const zarumina::Services services{&messages,  &sleeper,        &clock,     &sound,
                                      &speech,    &speechSettings, &companion, &folders,
                                      &saveFiles, &positions};

    background.fontsRead();
    zarumina::Zarumina run(
        services, QCoreApplication::applicationFilePath(), settingsPath,
        readOnly ? zarumina::SettingsAccess::ReadOnly : zarumina::SettingsAccess::ReadWrite);
    // A later start on the same settings file asks this run to come to the front: the
    // lock has taken its requests since it became this run's.
    if (!readOnly) lock.frontRequests().listen([&run] { run.bringToFront(); });
    // The audio device and the speech ahead of the first sound or announcement, which
    // would otherwise wait some thirty milliseconds for them, where the run can use them;
    // ended before they go.
    zarumina::SoundAhead soundAhead([&mixer] { mixer.open(); },
                                    [&mixer, &speech] {
                                        speech.prepare();
                                        mixer.open();  // also for a route recorded throughout
                                    });
    // The style's pictures before the start, which paints the console's group boxes while it
    // waits for the window manager's frame: filed in time, they keep the style from loading
    // the image plugins and a JPEG library to read its own picture.
    zarumina::readStylePictures();
    run.start();
    // The web console for this run as the line asks, else as the user left it.
    if (!web) run.webRemote().startAsKept();
    if (web) {
        if (!run.webRemote().listenFor(*web)) {
            writeError(QStringLiteral("zarumina: cannot listen on %1:%2: %3\n")
                           .arg(web->address)
                           .arg(web->port)
                           .arg(run.webRemote().errorString()));
            return 1;
        }
        writeError(
            QStringLiteral("zarumina: web console on port %1\n").arg(run.webRemote().port()));
    }
    // On the session bus once started. A second program (on another settings file) finds
    // the name taken and runs as before, without it.
    zarumina::RemoteBus bus(run.remote());
    switch (bus.registerOn(QDBusConnection::sessionBus())) {
        case zarumina::RemoteBus::Registration::Registered:
            break;
        case zarumina::RemoteBus::Registration::NoBus:
            writeError(
                QStringLiteral("zarumina: no session bus: zarumina-ctl cannot reach this "
                               "program\n"));
            break;
        case zarumina::RemoteBus::Registration::NameTaken:
            writeError(QStringLiteral("zarumina: another zarumina holds %1 on the session bus: "
                                      "zarumina-ctl reaches that one, not this one\n")
                           .arg(QLatin1String(zarumina::kBusName)));
            break;
    }
    afterShowing();
    soundAhead.follow(run.options(), run.tape(), {&run.panel(), &run.console()});
    return QApplication::exec();
}
