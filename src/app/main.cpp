// zarumina: the fare display of a route bus, its console and its options.
//
//   zarumina [--settings FILE]
//
// FILE: the settings file read at start and written at the end (a FILE that does not
// exist yet loads nothing). Without it, "<program>.in4" beside the program when one lies
// there, else ~/.config/zarumina/<program>.in4; when that does not exist yet either, an
// installed program makes it from its demo settings first.
#include "app/FirstStart.h"
#include "app/WhenShown.h"
#include "app/Zarumina.h"
#include "platform/BackgroundStart.h"
#include "platform/CommandLine.h"
#include "platform/FolderOpener.h"
#include "platform/Fonts.h"
#include "platform/GpsdPositions.h"
#include "platform/MessageBox.h"
#include "platform/SaveFileDialog.h"
#include "platform/Timing.h"
#include "platform/Translations.h"
#include "platform/Widgets.h"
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

#include <mutex>
#include <optional>
#include <string_view>

namespace {

// The program's command line. Built twice: once before the desktop is reached, so that
// --help and --version answer without a display, and once for the run.
struct CommandLine {
    QCommandLineParser parser;
    QCommandLineOption settingsFile{
        QStringLiteral("settings"),
        QStringLiteral("The settings file, read at start and written at the end."),
        QStringLiteral("FILE")};

    CommandLine() {
        parser.setApplicationDescription(
            QStringLiteral("The fare display of a route bus, its console and its options."));
        parser.addOption(settingsFile);
    }
};

// Answers --help and --version before the desktop is reached: a user asking either on a
// terminal without a display gets the answer, not a failure to connect. Empty when the
// line asks neither (Qt's own options, such as -platform, are then left to the
// application to take out before the line is read for the run).
std::optional<int> answerWithoutDisplay(int& argc, char** argv) {
    // Only a line that may ask either is read this way: the probe's application object
    // costs a plain start about a millisecond. Any option holding h, v or ? (-h, --help,
    // --help-all, -v, --version, also compacted as -hv) may.
    bool mayAsk = false;
    for (int i = 1; i < argc && !mayAsk; ++i) {
        const std::string_view a(argv[i]);
        mayAsk = a.size() > 1 && a[0] == '-' && a.find_first_of("hv?") != std::string_view::npos;
    }
    if (!mayAsk) return std::nullopt;
    QCoreApplication probe(argc, argv);
    zarumina::setProgramIdentity(QStringLiteral("zarumina"));
    QCommandLineParser look;
    const QCommandLineOption help = look.addHelpOption();
    const QCommandLineOption version = look.addVersionOption();
    look.parse(QCoreApplication::arguments());
    if (!look.isSet(help) && !look.isSet(QStringLiteral("help-all")) && !look.isSet(version))
        return std::nullopt;
    CommandLine cli;
    return zarumina::processCommandLine(cli.parser, QCoreApplication::arguments());
}

// What the windows need only once they are shown: the program's icon (made with it, each
// window converts and sends its pictures to the X server before it can map) and the style's
// pictures (for the first paint). Given once, while the window manager maps the windows, or
// before a message of the start (a refused settings file) shows over them.
class AfterShowing {
public:
    void operator()() {
        std::call_once(done_, [] {
            zarumina::setWindowIcons();
            zarumina::readStylePictures();
        });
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
    if (const auto status = answerWithoutDisplay(argc, argv)) return *status;

    // While the program connects to the display and builds its windows.
    zarumina::BackgroundStart background;
    zarumina::preferX11OnWayland();
    QApplication app(argc, argv);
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

    CommandLine cli;
    if (const auto status = zarumina::processCommandLine(cli.parser, QCoreApplication::arguments()))
        return *status;
    if (!cli.parser.positionalArguments().isEmpty())
        return zarumina::commandLineError(QStringLiteral("unexpected argument '%1'")
                                              .arg(cli.parser.positionalArguments().constFirst()));
    // Qt's own buttons and dialogs in Japanese (はい/いいえ, OK/キャンセル); without the
    // translation installed they stay in English. After the command line, whose
    // messages stay in the English of every tool's.
    QTranslator qtJapanese;
    zarumina::installQtJapanese(qtJapanese);

    QString settingsPath;
    if (cli.parser.isSet(cli.settingsFile)) {
        settingsPath = QFileInfo(cli.parser.value(cli.settingsFile)).absoluteFilePath();
    } else {
        settingsPath =
            zarumina::mdlIniIoEx::defaultLocation(QCoreApplication::applicationFilePath());
        zarumina::startFromDemoSettings(
            settingsPath, zarumina::installedDemoFolder(QCoreApplication::applicationFilePath()));
    }

    AfterShowing afterShowing;
    RunMessages messages(afterShowing);
    zarumina::RealSleeper sleeper;
    zarumina::SystemClock clock;
    zarumina::AudioMixer mixer;  // first, so that it is released last
    zarumina::mdlSndAPI sound(mixer, sleeper);
    zarumina::SpeechEngine speech(mixer);
    zarumina::SpeechSettingsUi speechSettings(speech);
    zarumina::Companion companion;
    zarumina::DesktopFolderOpener folders;
    zarumina::QtSaveFileDialog saveFiles;
    zarumina::GpsdPositions positions;
    const zarumina::Services services{&messages,  &sleeper,        &clock,     &sound,
                                      &speech,    &speechSettings, &companion, &folders,
                                      &saveFiles, &positions};

    background.fontsRead();
    zarumina::Zarumina run(services, QCoreApplication::applicationFilePath(), settingsPath);
    // The audio device and the speech ahead of the first sound or announcement, which
    // would otherwise wait some thirty milliseconds for them; ended before they go.
    zarumina::WhenShown soundAhead([&mixer, &speech] {
        mixer.open();
        speech.prepare();
    });
    run.start();
    afterShowing();
    soundAhead.watch({&run.panel(), &run.console()});
    return QApplication::exec();
}
