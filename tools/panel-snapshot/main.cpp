// panel-snapshot: builds the simulator's real windows offscreen, sets a route without
// the lamp test's pause, steps, and prints what the panel shows.
//
//   panel-snapshot [--settings FILE] [--fare-dir DIR] --route R [--section S]
//                  [--forward N] [--back N] [--late-night] [--zoom K] [--cells N]
//                  [--page K] [--png FILE]
//                  [--frames DIR] [--seconds S] [--fps F] [--gif FILE] [--video FILE]
//   panel-snapshot ... --route R [--section S] --timeline FILE [--speed X] [--fps F]
//                  [--video OUT.webm|OUT.mov] [--frames DIR] [--audio OUT.wav]
//                  [--broadcast-dir DIR]
//
// --zoom draws the panel at a whole factor 1..4. --cells gives the panel 18, 24, 30, 36,
// 42 or 48 cells (default: the size kept beside the settings file, else 18). --page draws
// page K (1-based) of a route whose fares come in pages (see the fare data notes); the
// frames of --frames turn the pages at the page time kept beside the settings file (3 s
// unless that says otherwise), from page 1 or K. --frames writes the
// panel while its stop name scrolls at the set speed, from the instant the name appeared, as
// DIR/frame-00000.png, ...: S seconds (default 5) at F frames a second (default 30), the
// time driven by the frames, so every frame is exact and the run is fast (the PNGs are
// encoded on every core). --gif and --video make an animated GIF or a video of those
// frames with ffmpeg, when it is installed (the Debian package ffmpeg), handing it the
// same PNG frames through a pipe.
//
// --timeline drives the route through the trip of a timeline file (the format of
// <route>tl.csv) as "自動運行..." does by the timetable, on the frames' clock: the frames
// run from the first stop's arrival to the terminus's, in the timeline's time or X times
// faster (--speed, a speed of the drive), and show each step where the drive makes it.
// --video then makes a video that keeps the transparency outside the panel's outline (a
// .webm of VP9 with alpha, or a .mov of QuickTime Animation), for laying over ride
// footage; --audio writes the chimes, step sounds and announcements of the drive as a
// wave, mixed at the instants they play, from the instant of frame 0, so both line up.
// The broadcast file and its recordings come from --broadcast-dir (else the settings' or
// the working folder), the sounds from the settings.
//
// --settings applies a settings file as the program's start-up does, before the route;
// the file is only read. --fare-dir and --late-night, when given, then win over it.
//
// Output: a line per cell (18 unless --cells) "k<TAB>label<TAB>shown" (shown: exactly the
// characters cell k lights, an unlit cell as a space), then "stop<TAB>" and the current stop's
// name. A settings file that is missing or refused, or a refused or failed route setting, prints
// its message to standard error and exits 1. A fare file that is not a regular file (a FIFO, socket
// or device, also through a link) is refused before the run opens it.
#include "app/HeadlessServices.h"
#include "app/Zarumina.h"
#include "controls/ChimeiCtl_DX.h"
#include "controls/K_Degit.h"
#include "controls/PreviewPicture.h"
#include "data/RouteRules.h"
#include "operations/PanelView.h"
#include "operations/PluginSelection.h"
#include "operations/RouteSetting.h"
#include "operations/Stepping.h"
#include "operations/StopDisplay.h"
#include "operations/TripDrive.h"
#include "platform/CommandLine.h"
#include "platform/Files.h"
#include "platform/Fonts.h"
#include "platform/OutputFile.h"
#include "windows/Form1.h"
#include "windows/frmCtl.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "ClipOutput.h"
#include "TripClip.h"
#include "common/ImageOutput.h"
#include "common/ToolOutput.h"
#include "panel-snapshot/PanelFrames.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <vector>

#include <malloc.h>

namespace {

using namespace zarumina;

// Qt's own notes ("This plugin does not support raise()" on the offscreen platform, and
// the like) are not the tool's: standard error carries only what the tool says.
void quietQt(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtFatalMsg) std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
}

}  // namespace

int main(int argc, char** argv) {
    // Every frame is a few pictures of the panel's size (11 MB each at 4x), made and freed
    // again: they are kept in the heap for the next frame rather than handed back to the
    // system and faulted in anew, which cost more than drawing them.
    mallopt(M_MMAP_THRESHOLD, 64 << 20);
    mallopt(M_TRIM_THRESHOLD, 512 << 20);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(quietQt);
    QApplication app(argc, argv);
    setProgramIdentity(QStringLiteral("panel-snapshot"));
    QApplication::setStyle(QStringLiteral("Fusion"));
    installFontSubstitutions();

    QCommandLineParser cli;
    cli.setApplicationDescription(
        QStringLiteral("Prints what the fare display shows for a route."));
    const QCommandLineOption fareDir(QStringLiteral("fare-dir"),
                                     QStringLiteral("Fare data folder."), QStringLiteral("DIR"));
    const QCommandLineOption route(QStringLiteral("route"), QStringLiteral("Route number."),
                                   QStringLiteral("R"));
    const QCommandLineOption section(QStringLiteral("section"), QStringLiteral("Start section."),
                                     QStringLiteral("S"), QStringLiteral("1"));
    const QCommandLineOption forward(QStringLiteral("forward"), QStringLiteral("Steps forward."),
                                     QStringLiteral("N"), QStringLiteral("0"));
    const QCommandLineOption back(QStringLiteral("back"), QStringLiteral("Steps back."),
                                  QStringLiteral("N"), QStringLiteral("0"));
    const QCommandLineOption lateNight(QStringLiteral("late-night"),
                                       QStringLiteral("Late-night fares."));
    const QCommandLineOption settings(QStringLiteral("settings"),
                                      QStringLiteral("Settings file applied at start-up."),
                                      QStringLiteral("FILE"));
    const QCommandLineOption png(QStringLiteral("png"), QStringLiteral("Write the panel as PNG."),
                                 QStringLiteral("FILE"));
    const QCommandLineOption plugin(QStringLiteral("ticket-plugin"),
                                    QStringLiteral("Ticket plugin, with the preview on."),
                                    QStringLiteral("FILE"));
    const QCommandLineOption ticketPng(QStringLiteral("ticket-png"),
                                       QStringLiteral("Write the ticket preview as PNG."),
                                       QStringLiteral("FILE"));
    const QCommandLineOption zoom(QStringLiteral("zoom"),
                                  QStringLiteral("Draw the panel at a whole zoom, 1 to 4."),
                                  QStringLiteral("K"), QStringLiteral("1"));
    const QCommandLineOption cells(
        QStringLiteral("cells"),
        QStringLiteral("Give the panel N cells: 18, 24, 30, 36, 42 or 48."), QStringLiteral("N"));
    const QCommandLineOption page(QStringLiteral("page"),
                                  QStringLiteral("Draw page K of a route shown in pages."),
                                  QStringLiteral("K"), QStringLiteral("1"));
    const QCommandLineOption frames(
        QStringLiteral("frames"),
        QStringLiteral("Write the panel while the stop name scrolls, as PNG frames in DIR."),
        QStringLiteral("DIR"));
    const QCommandLineOption seconds(QStringLiteral("seconds"),
                                     QStringLiteral("Length of the frames, in seconds."),
                                     QStringLiteral("S"), QStringLiteral("5"));
    const QCommandLineOption fps(QStringLiteral("fps"), QStringLiteral("Frames a second."),
                                 QStringLiteral("F"), QStringLiteral("30"));
    const QCommandLineOption gif(QStringLiteral("gif"),
                                 QStringLiteral("Make an animated GIF of the frames (ffmpeg)."),
                                 QStringLiteral("FILE"));
    const QCommandLineOption video(QStringLiteral("video"),
                                   QStringLiteral("Make a video of the frames (ffmpeg)."),
                                   QStringLiteral("FILE"));
    const QCommandLineOption timeline(
        QStringLiteral("timeline"),
        QStringLiteral("Drive the route through the trip of this timeline: --video, --frames "
                       "and --audio then hold the whole trip."),
        QStringLiteral("FILE"));
    const QCommandLineOption speed(QStringLiteral("speed"),
                                   QStringLiteral("With --timeline: the drive's speed, 1, 2, 5, "
                                                  "10, 30 or 60 times the timeline's time."),
                                   QStringLiteral("X"), QStringLiteral("1"));
    const QCommandLineOption broadcastDir(QStringLiteral("broadcast-dir"),
                                          QStringLiteral("Broadcast data folder."),
                                          QStringLiteral("DIR"));
    const QCommandLineOption audio(
        QStringLiteral("audio"),
        QStringLiteral("With --timeline: write the drive's sounds and announcements as WAV."),
        QStringLiteral("FILE"));
    cli.addOptions({settings, fareDir, route, section, forward, back, lateNight, png, plugin,
                    ticketPng, zoom, cells, page, frames, seconds, fps, gif, video});
    cli.addOptions({timeline, speed, audio, broadcastDir});
    if (const auto status = processCommandLine(cli, QCoreApplication::arguments())) return *status;
    if (!cli.positionalArguments().isEmpty())
        return commandLineError(
            QStringLiteral("unexpected argument '%1'").arg(cli.positionalArguments().constFirst()));
    if (!cli.isSet(route)) return commandLineError(QStringLiteral("--route is required"));
    auto digitsOnly = [](const QString& s) {
        return !s.isEmpty() && s.size() <= 5 &&
               std::all_of(s.begin(), s.end(), [](QChar c) { return c.isDigit(); });
    };
    const QString routeText = cli.value(route), sectionText = cli.value(section);
    if (!digitsOnly(routeText) || !digitsOnly(sectionText) || sectionText.size() > 3) {
        std::fprintf(stderr,
                     "panel-snapshot: route (up to 5 digits) and section (up to 3) are digits\n");
        return 2;
    }

    bool zoomOk = false;
    const int zoomFactor = cli.value(zoom).toInt(&zoomOk);
    if (!zoomOk || zoomFactor < 1 || zoomFactor > Form1::kMaxUserZoom)
        return commandLineError(QStringLiteral("--zoom takes a whole number from 1 to 4"));
    int cellCount = 0;
    if (cli.isSet(cells)) {
        bool cellsOk = false;
        cellCount = cli.value(cells).toInt(&cellsOk);
        if (!cellsOk || !Form1::isPanelSize(cellCount))
            return commandLineError(QStringLiteral("--cells takes 18, 24, 30, 36, 42 or 48"));
    }
    bool pageOk = false;
    const int pageNumber = cli.value(page).toInt(&pageOk);
    if (!pageOk || pageNumber < 1)
        return commandLineError(QStringLiteral("--page takes a whole number from 1"));
    bool secondsOk = false, fpsOk = false;
    const double frameSeconds = cli.value(seconds).toDouble(&secondsOk);
    const double frameRate = cli.value(fps).toDouble(&fpsOk);
    if (!secondsOk || !(frameSeconds > 0) || frameSeconds > 3600)
        return commandLineError(QStringLiteral("--seconds takes a number above 0, at most 3600"));
    if (!fpsOk || !(frameRate > 0) || frameRate > 240)
        return commandLineError(QStringLiteral("--fps takes a number above 0, at most 240"));
    const bool trip = cli.isSet(timeline);
    int driveSpeed = 1;
    if (trip) {
        bool speedOk = false;
        driveSpeed = cli.value(speed).toInt(&speedOk);
        if (!speedOk || std::find(std::begin(TripDrive::kSpeeds), std::end(TripDrive::kSpeeds),
                                  driveSpeed) == std::end(TripDrive::kSpeeds))
            return commandLineError(QStringLiteral("--speed takes 1, 2, 5, 10, 30 or 60"));
        // The trip gives the clip its start and its length.
        for (const QCommandLineOption* o : {&seconds, &forward, &back, &gif, &page})
            if (cli.isSet(*o))
                return commandLineError(
                    QStringLiteral("--%1 does not go with --timeline").arg(o->names().first()));
        if (!cli.isSet(video) && !cli.isSet(frames) && !cli.isSet(audio))
            return commandLineError(
                QStringLiteral("--timeline needs --video, --frames or --audio"));
        // An overlay keeps the transparency outside the panel's outline.
        const QString suffix = QFileInfo(cli.value(video)).suffix().toLower();
        if (cli.isSet(video) && !tools::FfmpegClip::alphaFormats().contains(suffix))
            return commandLineError(
                QStringLiteral("--video with --timeline makes a video with alpha: .webm (VP9) "
                               "or .mov (QuickTime Animation)"));
    } else {
        for (const QCommandLineOption* o : {&speed, &audio})
            if (cli.isSet(*o))
                return commandLineError(
                    QStringLiteral("--%1 belongs to --timeline").arg(o->names().first()));
    }
    const bool wantFrames = cli.isSet(frames) || cli.isSet(gif) || cli.isSet(video);
    // Without ffmpeg the frames of --frames are still written; the GIF or video is then
    // refused at the end. Without --frames there is nothing to do, and that is said first.
    QString ffmpeg;
    const bool wantEncoding = cli.isSet(gif) || cli.isSet(video);
    auto noFfmpeg = [&] {
        std::fprintf(stderr,
                     "panel-snapshot: --%s needs ffmpeg, which is not installed (Debian "
                     "package ffmpeg)\n",
                     cli.isSet(gif) ? "gif" : "video");
        return 1;
    };
    if (wantEncoding) {
        ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
        if (ffmpeg.isEmpty() && !cli.isSet(frames)) return noFfmpeg();
    }

    // The file route setting will open, as it forms the name.
    QString folder = cli.value(fareDir);
    if (!folder.isEmpty() && !folder.endsWith(u'/') && !folder.endsWith(u'\\')) folder += u'/';
    const QString farePath = folder + routeFileBaseName(routeText) + QStringLiteral(".zfd");
    if (const OpenResult r = checkRegularFile(farePath); r.failure == OpenFailure::NotRegular) {
        std::fprintf(stderr, "panel-snapshot: %s: %s\n", farePath.toUtf8().constData(),
                     r.description.toUtf8().constData());
        return 1;
    }
    const QString settingsFile = cli.value(settings);
    if (cli.isSet(settings) && !QFileInfo::exists(settingsFile)) {
        std::fprintf(stderr, "panel-snapshot: no settings file %s\n",
                     settingsFile.toUtf8().constData());
        return 1;
    }

    HeadlessServices headless;
    Services services = headless.services();
    // A trip's clip runs on its own clock, with its sound and speech rendered.
    tools::ClipClock clipClock;
    tools::ClipAudio clipAudio;
    tools::ClipSound clipSound(clipClock, clipAudio, QString::fromLatin1(kDefaultSoundFont),
                               QStandardPaths::findExecutable(QStringLiteral("ffmpeg")));
    tools::ClipSpeech clipSpeech(
        clipClock, clipAudio, clipSound, cli.isSet(audio),
        settingsFile.isEmpty() ? QString() : SpeechEngine::settingsFileBeside(settingsFile));
    if (trip) {
        services.clock = &clipClock;
        services.sound = &clipSound;
        services.speech = &clipSpeech;
    }
    Zarumina run(services, QCoreApplication::applicationFilePath(), settingsFile,
                 SettingsAccess::ReadOnly);
    run.start();
    if (headless.messages.count > 0) return 1;
    run.panel().setZoom(zoomFactor);
    if (cellCount > 0) run.panelView().setCellCount(cellCount);
    // Pages turn with the frames' time, never the clock's.
    StopDisplay& stops = run.stopDisplay();
    stops.setManualPaging(true);
    // Frames are timed from the instant the stop name appears: the scroll follows them,
    // not the clock.
    std::optional<PanelFrames> recorder;
    if (wantFrames) recorder.emplace(run.panel());
    // Set in the options and on the console as a user's changes would set them.
    if (cli.isSet(fareDir)) run.options().setFolder(0, cli.value(fareDir));
    if (cli.isSet(broadcastDir)) run.options().setFolder(1, cli.value(broadcastDir));
    if (cli.isSet(lateNight)) run.console().setLateNight(true);
    if (cli.isSet(plugin)) {
        run.options().setTicketPreviewBox(1);
        if (run.pluginSelection().SetPlgin(cli.value(plugin)) == 0) {
            std::fprintf(stderr, "panel-snapshot: %s is not a ticket plugin\n",
                         cli.value(plugin).toUtf8().constData());
            return 1;
        }
        run.options().setTicketPlugin(cli.value(plugin));
    }

    // Entered on the keypad as an operator would.
    frmCtl& console = run.console();
    console.CommandButton1_Click(10);
    for (QChar c : routeText) console.CommandButton1_Click(c.digitValue());
    console.CommandButton1_Click(11);
    for (QChar c : sectionText) console.CommandButton1_Click(c.digitValue());
    run.routeSetting().Command1_Click(1);
    if (headless.messages.count > 0) return 1;

    for (int i = cli.value(forward).toInt(); i > 0; --i) run.stepping().Command2_Click(1);
    for (int i = cli.value(back).toInt(); i > 0; --i) run.stepping().Command2_Click(0);
    QCoreApplication::processEvents();
    const auto pageCount = static_cast<int>(stops.shownPages().size());
    if (pageNumber > pageCount) {
        std::fprintf(stderr, "panel-snapshot: the route shows %d page%s at %d cells\n", pageCount,
                     pageCount == 1 ? "" : "s", run.panel().cellCount());
        return 1;
    }
    stops.showPage(pageNumber - 1);

    Form1& panel = run.panel();
    for (int k = 1; k <= panel.cellCount(); ++k)
        tools::out(QStringLiteral("%1\t%2\t%3")
                       .arg(k)
                       .arg(panel.ticketLabel(k).text(), panel.fareCell(k).shownCells()));
    tools::out(QStringLiteral("stop\t") + panel.stopNameLine().text());
    if (!tools::flushed()) return 1;

    // No picture is written over a file the run read.
    const QStringList inputs{farePath, settingsFile, cli.value(plugin), cli.value(timeline)};
    if (cli.isSet(png) && !tools::writePng(cli.value(png), panel.snapshot(), inputs)) return 1;
    if (cli.isSet(ticketPng) &&
        !tools::writePng(cli.value(ticketPng), run.console().preview().image(), inputs))
        return 1;
    if (!wantFrames && !cli.isSet(audio)) return 0;

    // The trip's drive, from its first stop, on the clip's clock.
    TripDrive& drive = run.drive();
    if (trip) {
        const TimelineParse p = readTripTimeline(cli.value(timeline), run.state().FareRecordCount);
        for (const TimelineError& e : p.errors)
            tools::err(describeTimelineError(cli.value(timeline), e));
        if (!p.ok()) return 1;
        drive.setTimeline(p.stops);
        drive.setSpeed(driveSpeed);
        // What the route setting played is not the trip's.
        clipAudio.clear();
        clipClock.setMs(0);
    }

    // The frames go to the folder of --frames only; a GIF or video is made from the same
    // frames handed to ffmpeg directly, each clip by an ffmpeg of its own.
    std::optional<tools::PngFrameFolder> folderOut;
    if (cli.isSet(frames)) {
        if (!QDir().mkpath(cli.value(frames))) {
            std::fprintf(stderr, "panel-snapshot: cannot make %s\n",
                         cli.value(frames).toUtf8().constData());
            return 1;
        }
        folderOut.emplace(cli.value(frames));
    }
    QTemporaryDir encoded;
    std::vector<std::unique_ptr<tools::FfmpegClip>> clips;
    if (!ffmpeg.isEmpty()) {
        if (cli.isSet(gif))
            clips.push_back(std::make_unique<tools::FfmpegClip>(ffmpeg, cli.value(gif),
                                                                tools::FfmpegClip::Kind::Gif,
                                                                frameRate, encoded.path(), inputs));
        if (cli.isSet(video))
            clips.push_back(std::make_unique<tools::FfmpegClip>(
                ffmpeg, cli.value(video),
                trip ? tools::FfmpegClip::Kind::AlphaVideo : tools::FfmpegClip::Kind::Video,
                frameRate, encoded.path(), inputs));
    }
    // Each frame is encoded once; its PNG goes to the folder and to every clip.
    tools::PngFrameEncoder encoder([&](int n, const QByteArray& bytes) {
        if (folderOut && !folderOut->add(n, bytes)) return false;
        for (auto& clip : clips)
            if (!clip->add(bytes)) return false;
        return true;
    });
    if (trip) {
        qint64 endMs = 0;
        std::function<bool(int, const QImage&)> sink;
        if (wantFrames)
            sink = [&](int n, const QImage& picture) { return encoder.add(n, picture); };
        bool drawn = tools::recordTrip(run.panel(), drive, clipClock, frameRate, sink, &endMs);
        drawn = encoder.finish() && drawn;
        if (folderOut && !folderOut->finish()) return 1;
        if (!drawn) return 1;
        if (cli.isSet(audio) && !clipAudio.write(cli.value(audio), endMs, inputs)) return 1;
        if (cli.isSet(video) && ffmpeg.isEmpty()) return noFfmpeg();
        for (auto& clip : clips)
            if (!clip->finish()) return 1;
        return 0;
    }
    const int count = PanelFrames::frameCount(frameSeconds, frameRate);
    bool drawn = recorder->record(count, frameRate, [&](int n, const QImage& picture) {
        if (!encoder.add(n, picture)) return false;
        // The page of the next frame: pages turn every page time from the first frame.
        const int every = run.panel().pageIntervalMs();
        if (pageCount > 1 && every > 0)
            stops.showPage((pageNumber - 1 + PanelFrames::instantMs(n + 1, frameRate) / every) %
                           pageCount);
        return true;
    });
    drawn = encoder.finish() && drawn;
    if (folderOut && !folderOut->finish()) return 1;
    if (!drawn) return 1;
    if (wantEncoding && ffmpeg.isEmpty()) return noFfmpeg();
    for (auto& clip : clips)
        if (!clip->finish()) return 1;
    return 0;
}
