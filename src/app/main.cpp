// zarumina: the fare display of a route bus, its console and its options.
//
//   zarumina [--settings FILE]
//
// FILE: the settings file read at start and written at the end (a FILE that does not
// exist yet loads nothing). Without it, "<program>.in4" beside the program when one lies
// there, else ~/.config/zarumina/<program>.in4.
#include "app/Zarumina.h"
#include "platform/CommandLine.h"
#include "platform/FolderOpener.h"
#include "platform/Fonts.h"
#include "platform/MessageBox.h"
#include "platform/SaveFileDialog.h"
#include "platform/Timing.h"
#include "sound/AudioMixer.h"
#include "sound/SpeechEngine.h"
#include "sound/mdlSndAPI.h"
#include "windows/Companion.h"
#include "windows/SpeechSettingsDialog.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QFileInfo>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    zarumina::setProgramIdentity(QStringLiteral("zarumina"));
    QApplication::setStyle(QStringLiteral("Fusion"));
    // The program ends through the console's confirmed close, never because a window
    // went away.
    QApplication::setQuitOnLastWindowClosed(false);
    zarumina::installFontSubstitutions();

    QCommandLineParser cli;
    cli.setApplicationDescription(
        QStringLiteral("The fare display of a route bus, its console and its options."));
    const QCommandLineOption settingsFile(
        QStringLiteral("settings"),
        QStringLiteral("The settings file, read at start and written at the end."),
        QStringLiteral("FILE"));
    cli.addOption(settingsFile);
    if (const auto status = zarumina::processCommandLine(cli, QCoreApplication::arguments()))
        return *status;
    if (!cli.positionalArguments().isEmpty())
        return zarumina::commandLineError(
            QStringLiteral("unexpected argument '%1'").arg(cli.positionalArguments().constFirst()));
    const QString settingsPath =
        cli.isSet(settingsFile)
            ? QFileInfo(cli.value(settingsFile)).absoluteFilePath()
            : zarumina::mdlIniIoEx::defaultLocation(QCoreApplication::applicationFilePath());

    zarumina::QtMessageBox messages;
    zarumina::RealSleeper sleeper;
    zarumina::SystemClock clock;
    zarumina::AudioMixer mixer;  // first, so that it is released last
    zarumina::mdlSndAPI sound(mixer, sleeper);
    zarumina::SpeechEngine speech(mixer);
    zarumina::SpeechSettingsUi speechSettings(speech);
    zarumina::Companion companion;
    zarumina::DesktopFolderOpener folders;
    zarumina::QtSaveFileDialog saveFiles;
    const zarumina::Services services{&messages,       &sleeper,   &clock,   &sound,    &speech,
                                      &speechSettings, &companion, &folders, &saveFiles};

    zarumina::Zarumina run(services, QCoreApplication::applicationFilePath(), settingsPath);
    run.start();
    return QApplication::exec();
}
