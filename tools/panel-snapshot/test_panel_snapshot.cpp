// Runs the built panel-snapshot binary on fare files that are regular files and on ones
// that are not: those are refused at once, before the run could wait on or read them.
#include "data/FareFile.h"
#include "data/SettingsFile.h"
#include "data/SettingsText.h"
#include "data/SoundFiles.h"
#include "platform/Cp932.h"

#include <gtest/gtest.h>

#include "support/RowNames.h"
#include "support/SpecialFiles.h"
#include "support/ToolProcess.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTime>
#include <QtEndian>

namespace {

using zarumina::test::PrintTo;

using namespace zarumina;
using test::SpecialFiles;
using test::SpecialKind;
using test::ToolOptions;
using test::ToolRun;

class PanelSnapshot : public ::testing::Test {
protected:
    // panel-snapshot --fare-dir DIR --route 1, run in DIR (no broadcast file there).
    ToolRun snapshot() {
        ToolOptions options;
        options.workingDir = dir.path();
        const ToolRun r =
            test::runTool(QStringLiteral(PANEL_SNAPSHOT_PATH),
                          {"--fare-dir", dir.path(), "--route", "1", "--section", "1"}, options);
        EXPECT_TRUE(r.finished) << "panel-snapshot hangs";
        return r;
    }
    QByteArray route() {
        std::vector<RawFareRecord> recs(2);
        recs[0].name = *cp932::encode(QStringLiteral("駅前"));
        recs[1].name = *cp932::encode(QStringLiteral("市役所前"));
        return encodeFareFile(2, recs);
    }
    QTemporaryDir dir;
};

class PanelSnapshotRefuses : public PanelSnapshot,
                             public ::testing::WithParamInterface<SpecialKind> {};

TEST_P(PanelSnapshotRefuses, AFareFileThatIsNotRegular) {
    SpecialFiles special(dir.path());
    const QString fareFile = GetParam().make(special, QStringLiteral("1.zfd"));
    ASSERT_FALSE(fareFile.isEmpty()) << "could not make it";
    const ToolRun r = snapshot();
    ASSERT_TRUE(r.finished);
    EXPECT_EQ(r.exitCode, 1);
    // The platform may warn first (no runtime folder): the refusal is the last line.
    EXPECT_TRUE(r.err.endsWith("panel-snapshot: " + fareFile +
                               QStringLiteral(": 通常のファイルではありません（FIFO、ソケット"
                                              "またはデバイス）。\n")))
        << r.err.toStdString();
    EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Kinds, PanelSnapshotRefuses, ::testing::ValuesIn(test::specialKinds()),
                         zarumina::test::rowName);

// A regular file, also through a link, is set as before: 18 cells and the stop.
TEST_F(PanelSnapshot, SetsARegularFileAlsoThroughALink) {
    QFile real(dir.filePath("route.bin"));
    ASSERT_TRUE(real.open(QIODevice::WriteOnly));
    real.write(route());
    real.close();
    for (const bool linked : {false, true}) {
        SCOPED_TRACE(linked ? "link" : "file");
        QFile::remove(dir.filePath("1.zfd"));
        if (linked)
            ASSERT_TRUE(QFile::link(real.fileName(), dir.filePath("1.zfd")));
        else
            ASSERT_TRUE(QFile::copy(real.fileName(), dir.filePath("1.zfd")));
        const ToolRun r = snapshot();
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        EXPECT_EQ(r.out.count(u'\n'), 19);
        EXPECT_TRUE(r.out.endsWith(QStringLiteral("stop\t駅前\n"))) << r.out.toStdString();
    }
}

// The broadcast file beside it (run in the folder, no broadcast folder set) is looked at
// the same way: one that is not regular is passed over as a missing one, without a wait.
TEST_P(PanelSnapshotRefuses, NothingForABroadcastFileThatIsNotRegular) {
    QFile fare(dir.filePath("1.zfd"));
    ASSERT_TRUE(fare.open(QIODevice::WriteOnly));
    fare.write(route());
    fare.close();
    SpecialFiles special(dir.path());
    ASSERT_FALSE(GetParam().make(special, QStringLiteral("1tp.csv")).isEmpty());
    const ToolRun r = snapshot();
    ASSERT_TRUE(r.finished);
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.endsWith(QStringLiteral("stop\t駅前\n"))) << r.out.toStdString();
}

// ---- Zoom, frames and clips

class PanelSnapshotPictures : public PanelSnapshot {
protected:
    // A route whose first stop needs 9 cells: it scrolls from the right edge.
    void writeLongRoute() {
        std::vector<RawFareRecord> recs(2);
        recs[0].name = *cp932::encode(QStringLiteral("フェリーターミナル"));
        recs[1].name = *cp932::encode(QStringLiteral("灯台下"));
        QFile fare(dir.filePath("1.zfd"));
        ASSERT_TRUE(fare.open(QIODevice::WriteOnly));
        fare.write(encodeFareFile(2, recs));
    }
    ToolRun run(const QStringList& more) {
        ToolOptions options;
        options.workingDir = dir.path();
        const ToolRun r = test::runTool(
            QStringLiteral(PANEL_SNAPSHOT_PATH),
            QStringList{"--fare-dir", dir.path(), "--route", "1", "--section", "1"} + more,
            options);
        EXPECT_TRUE(r.finished) << "panel-snapshot hangs";
        return r;
    }
};

TEST_F(PanelSnapshotPictures, DrawsThePanelAtAZoom) {
    writeLongRoute();
    for (int k : {1, 2, 4}) {
        SCOPED_TRACE(k);
        const QString png = dir.filePath(QStringLiteral("panel-%1.png").arg(k));
        const ToolRun r = run({"--zoom", QString::number(k), "--png", png});
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        const QImage picture(png);
        EXPECT_EQ(picture.size(), QSize(582 * k, 292 * k));
    }
}

TEST_F(PanelSnapshotPictures, WritesTheFramesOfTheScroll) {
    writeLongRoute();
    const QString frames = dir.filePath(QStringLiteral("frames"));
    const ToolRun r = run({"--frames", frames, "--seconds", "2", "--fps", "2"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QStringList written = QDir(frames).entryList(QDir::Files, QDir::Name);
    EXPECT_EQ(written, (QStringList{"frame-00000.png", "frame-00001.png", "frame-00002.png",
                                    "frame-00003.png"}));
    // Speed 5 moves the name 0.025 pixels a millisecond: at 0 s it stands hidden at the
    // right edge; after 1500 steps its left edge is at 432 - 0.025 x 1499 = 394.5, so
    // 37 pixels of it are in view, panel columns 504..540 (the line is 109..540).
    const QImage first(QDir(frames).filePath(written.value(0)));
    const QImage last(QDir(frames).filePath(written.value(3)));
    ASSERT_EQ(first.size(), QSize(582, 292));
    auto lineDiffers = [&](int fromX, int toX) {
        for (int y = 17; y < 73; ++y)
            for (int x = fromX; x <= toX; ++x)
                if (first.pixel(x, y) != last.pixel(x, y)) return true;
        return false;
    };
    EXPECT_FALSE(lineDiffers(109, 503));  // the name has not reached this part
    EXPECT_TRUE(lineDiffers(504, 540));   // the part the name has entered
}

TEST_F(PanelSnapshotPictures, SaysWhenTheToolForClipsIsMissing) {
    writeLongRoute();
    QTemporaryDir noTools;
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", noTools.path().toLocal8Bit());
    const ToolRun gif = run({"--gif", dir.filePath("a.gif")});
    const ToolRun video = run({"--video", dir.filePath("a.mp4")});
    qputenv("PATH", path);
    EXPECT_EQ(gif.exitCode, 1);
    EXPECT_TRUE(gif.err.contains(QStringLiteral("--gif needs ffmpeg, which is not installed")))
        << gif.err.toStdString();
    EXPECT_EQ(video.exitCode, 1);
    EXPECT_TRUE(video.err.contains(QStringLiteral("--video needs ffmpeg")))
        << video.err.toStdString();
    EXPECT_TRUE(gif.out.isEmpty());
}

// Without ffmpeg the frames of --frames are still written; then the GIF is refused.
TEST_F(PanelSnapshotPictures, WritesTheFramesEvenWithoutTheToolForClips) {
    writeLongRoute();
    QTemporaryDir noTools;
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", noTools.path().toLocal8Bit());
    const QString frames = dir.filePath(QStringLiteral("frames"));
    const ToolRun r =
        run({"--frames", frames, "--seconds", "1", "--fps", "2", "--gif", dir.filePath("a.gif")});
    qputenv("PATH", path);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, QStringLiteral("panel-snapshot: --gif needs ffmpeg, which is not installed "
                                    "(Debian package ffmpeg)\n"));
    EXPECT_EQ(QDir(frames).entryList(QDir::Files, QDir::Name),
              (QStringList{"frame-00000.png", "frame-00001.png"}));
    EXPECT_FALSE(QFile::exists(dir.filePath("a.gif")));
}

// The frames are encoded at a fast level on many threads: their pixels are still those of
// the panel as --png writes it (frame 0 is the instant the name appeared, where --png
// takes its picture), and every one of them arrives.
TEST_F(PanelSnapshotPictures, FramesHoldThePixelsOfThePanelPicture) {
    writeLongRoute();
    const QString frames = dir.filePath(QStringLiteral("frames"));
    const QString png = dir.filePath(QStringLiteral("panel.png"));
    const ToolRun r =
        run({"--png", png, "--frames", frames, "--seconds", "2", "--fps", "10", "--zoom", "2"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(QDir(frames).entryList(QDir::Files).size(), 20);
    const QImage panel = QImage(png).convertToFormat(QImage::Format_ARGB32);
    const QImage first =
        QImage(QDir(frames).filePath("frame-00000.png")).convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(panel.size(), QSize(2 * 582, 2 * 292));
    EXPECT_TRUE(first == panel);
}

// A frame that cannot be written stops the run with the writer's message and exit 1,
// whichever thread wrote it.
TEST_F(PanelSnapshotPictures, SaysWhichFrameCouldNotBeWritten) {
    writeLongRoute();
    const QString frames = dir.filePath(QStringLiteral("frames"));
    ASSERT_TRUE(QDir().mkpath(QDir(frames).filePath("frame-00003.png")));
    const ToolRun r = run({"--frames", frames, "--seconds", "1", "--fps", "10"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("frame-00003.png"))) << r.err.toStdString();
    EXPECT_TRUE(QFileInfo(QDir(frames).filePath("frame-00003.png")).isDir());
}

// The GIF and the video are handed the PNG frames through a pipe: they are byte for byte the
// ones ffmpeg makes of the PNG frames themselves, with the arguments written here.
TEST_F(PanelSnapshotPictures, ClipsAreThoseFfmpegMakesOfTheFrames) {
    const QString ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
    if (ffmpeg.isEmpty()) GTEST_SKIP() << "ffmpeg is not installed";
    writeLongRoute();
    const QString frames = dir.filePath(QStringLiteral("frames"));
    const ToolRun r = run({"--frames", frames, "--seconds", "1", "--fps", "24", "--gif",
                           dir.filePath("a.gif"), "--video", dir.filePath("a.mp4")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QStringList input{
        "-y",         "-nostdin", "-loglevel", "error",
        "-framerate", "24",       "-i",        QDir(frames).filePath("frame-%05d.png")};
    const struct {
        const char* made;
        QStringList args;
    } clips[] = {
        {"a.gif", {"-vf", "split[a][b];[a]palettegen=reserve_transparent=0[p];[b][p]paletteuse"}},
        {"a.mp4", {"-pix_fmt", "yuv420p"}},
    };
    for (const auto& clip : clips) {
        SCOPED_TRACE(clip.made);
        const QString reference = dir.filePath(QStringLiteral("reference-") + clip.made);
        QProcess make;
        make.start(ffmpeg, input + clip.args + QStringList{reference});
        ASSERT_TRUE(make.waitForFinished(60000) && make.exitCode() == 0);
        QFile made(dir.filePath(clip.made)), expected(reference);
        ASSERT_TRUE(made.open(QIODevice::ReadOnly) && expected.open(QIODevice::ReadOnly));
        const QByteArray bytes = made.readAll();
        EXPECT_FALSE(bytes.isEmpty());
        EXPECT_TRUE(bytes == expected.readAll());
    }
}

// A clip never replaces a file the run read: here the settings file, named as the GIF.
TEST_F(PanelSnapshotPictures, WritesNoClipOverAFileTheRunRead) {
    if (QStandardPaths::findExecutable(QStringLiteral("ffmpeg")).isEmpty())
        GTEST_SKIP() << "ffmpeg is not installed";
    writeLongRoute();
    const QString settings = dir.filePath(QStringLiteral("settings.gif"));
    QFile text(QStringLiteral(ZARUMINA_SOURCE_DIR "/demo/settings/zarumina.txt"));
    ASSERT_TRUE(text.open(QIODevice::ReadOnly));
    CsvError error;
    const std::optional<SettingsFile> demo =
        parseSettingsText(QString::fromUtf8(text.readAll()), &error);
    ASSERT_TRUE(demo);
    const std::optional<QByteArray> bytes = encodeSettings(*demo);
    ASSERT_TRUE(bytes);
    {
        QFile f(settings);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.write(*bytes) == bytes->size());
    }
    const ToolRun r =
        run({"--settings", settings, "--seconds", "1", "--fps", "2", "--gif", settings});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("nothing is written"))) << r.err.toStdString();
    QFile f(settings);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll() == *bytes);
}

// Standard error is the tool's own: Qt's notes of the platform (no runtime folder, a
// window the offscreen platform cannot raise) are not printed.
TEST_F(PanelSnapshotPictures, PrintsNothingButItsOwnMessagesOnStandardError) {
    writeLongRoute();
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    qunsetenv("XDG_RUNTIME_DIR");
    const ToolRun r = run({"--png", dir.filePath("panel.png")});
    if (!runtime.isNull()) qputenv("XDG_RUNTIME_DIR", runtime);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.err, QString());
    EXPECT_TRUE(r.out.endsWith(QStringLiteral("stop\tフェリーターミナル\n")))
        << r.out.toStdString();
}

TEST_F(PanelSnapshotPictures, RefusesBadZoomsSecondsAndRates) {
    const struct {
        QStringList args;
        const char* names;
    } cases[] = {
        {{"--zoom", "0"}, "--zoom"},        {{"--zoom", "5"}, "--zoom"},
        {{"--zoom", "two"}, "--zoom"},      {{"--frames", "f", "--seconds", "0"}, "--seconds"},
        {{"--seconds", "-1"}, "--seconds"}, {{"--fps", "0"}, "--fps"},
        {{"--fps", "nan"}, "--fps"},        {{"--fps", "1000"}, "--fps"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(u' ').toStdString());
        const ToolRun r = run(c.args);
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_TRUE(r.err.contains(QString::fromLatin1(c.names))) << r.err.toStdString();
    }
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

// ---- The clip of a trip

// Route 1 of four stops driven by its timeline at 10x, with the demo settings: the
// pre-broadcast chime (always, synchronous) and the step sound (always, asynchronous) are
// tones written here, and every announcement is a recording, so that the group is usable
// and the same with or without a speech engine.
class PanelSnapshotTrip : public PanelSnapshotPictures {
protected:
    static constexpr int kChimeMs = 200, kStepMs = 50, kRecordingMs = 300;
    static constexpr int kSpeed = 10, kFps = 10;
    // Arrival and departure of each stop, seconds after 08:00:00.
    struct Times {
        int arrival, departure;
    };
    const std::vector<Times> times{{0, 10}, {20, 40}, {60, 70}, {90, 90}};

    void SetUp() override {
        const QStringList names{"駅前", "本町", "市役所前", "灯台下"};
        std::vector<RawFareRecord> recs(4);
        QByteArray timeline, broadcast;
        for (size_t i = 0; i < recs.size(); ++i) {
            recs[i].name = *cp932::encode(names[static_cast<qsizetype>(i)]);
            const auto at = [](int s) {
                return QTime(8, 0).addSecs(s).toString(QStringLiteral("HH:mm:ss"));
            };
            timeline += (names[static_cast<qsizetype>(i)] + u',' + at(times[i].arrival) + u',' +
                         at(times[i].departure) + u'\n')
                            .toUtf8();
            if (i > 0)
                broadcast += *cp932::encode(
                    QStringLiteral("次は、%1です。,1,2\r\n").arg(names[static_cast<qsizetype>(i)]));
        }
        write("1.zfd", encodeFareFile(4, recs));
        write("1tl.csv", timeline);
        write("1tp.csv", broadcast);
        ASSERT_TRUE(QDir(dir.path()).mkpath("sounds") && QDir(dir.path()).mkpath("1tp"));
        write("sounds/chime.wav", encodeWave(sineTone(880, kChimeMs, 44100, 16000), 44100));
        write("sounds/step.wav", encodeWave(sineTone(440, kStepMs, 22050, 16000), 22050));
        for (const char* line : {"1tp/001.wav", "1tp/002.wav", "1tp/003.wav"})
            write(line, encodeWave(sineTone(660, kRecordingMs, 44100, 16000), 44100));
        // A recording of another kind than 16-bit PCM, which the clip has ffmpeg decode.
        if (!QStandardPaths::findExecutable(QStringLiteral("ffmpeg")).isEmpty())
            write("1tp/002.wav", eightBitWave(sineTone(660, kRecordingMs, 22050, 16000), 22050));
        // The demo settings (its sounds under sounds/, folders "."), as a settings file.
        QFile text(QStringLiteral(ZARUMINA_SOURCE_DIR "/demo/settings/zarumina.txt"));
        ASSERT_TRUE(text.open(QIODevice::ReadOnly));
        CsvError error;
        const auto demo = parseSettingsText(QString::fromUtf8(text.readAll()), &error);
        ASSERT_TRUE(demo);
        write("demo.in4", *encodeSettings(*demo));
    }
    // A mono wave of 8-bit unsigned PCM.
    static QByteArray eightBitWave(const std::vector<int16_t>& samples, int rate) {
        QByteArray data;
        for (int16_t v : samples) data.append(static_cast<char>(128 + v / 256));
        QByteArray h(44, '\0');
        const auto u32 = [&](int at, quint32 v) { qToLittleEndian(v, h.data() + at); };
        const auto u16 = [&](int at, quint16 v) { qToLittleEndian(v, h.data() + at); };
        h.replace(0, 4, "RIFF");
        u32(4, static_cast<quint32>(36 + data.size()));
        h.replace(8, 8, "WAVEfmt ");
        u32(16, 16);
        u16(20, 1);
        u16(22, 1);
        u32(24, static_cast<quint32>(rate));
        u32(28, static_cast<quint32>(rate));
        u16(32, 1);
        u16(34, 8);
        h.replace(36, 4, "data");
        u32(40, static_cast<quint32>(data.size()));
        return h + data;
    }
    void write(const QString& name, const QByteArray& bytes) {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size());
    }
    ToolRun trip(const QStringList& more) {
        return run(QStringList{"--settings", dir.filePath("demo.in4"), "--timeline",
                               dir.filePath("1tl.csv"), "--speed", QString::number(kSpeed), "--fps",
                               QString::number(kFps)} +
                   more);
    }
    // The clip instant (ms) of the departure of stop i: the trip set off at the first
    // arrival.
    qint64 departureMs(size_t i) const {
        return (times[i].departure - times[0].arrival) * 1000LL / kSpeed;
    }
};

// The frames run from the first arrival to the terminus's, one every 1/fps s; the panel
// changes at each departure once the synchronous chime has ended, and only then; outside
// the outline the frames are transparent.
TEST_F(PanelSnapshotTrip, FramesStepWhereTheDriveSteps) {
    const QString frames = dir.filePath("frames");
    const ToolRun r = trip({"--frames", frames});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const qint64 lengthMs = (times.back().arrival - times.front().arrival) * 1000LL / kSpeed;
    const QStringList files = QDir(frames).entryList(QDir::Files, QDir::Name);
    ASSERT_EQ(files.size(), lengthMs * kFps / 1000 + 1);
    std::vector<int> changes, expected;
    for (size_t i = 0; i + 1 < times.size(); ++i)
        expected.push_back(static_cast<int>((departureMs(i) + kChimeMs) * kFps / 1000));
    QImage before(QDir(frames).filePath(files[0]));
    ASSERT_EQ(before.size(), QSize(582, 292));
    EXPECT_EQ(qAlpha(before.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(before.pixel(291, 146)), 255);
    for (int n = 1; n < files.size(); ++n) {
        const QImage now(QDir(frames).filePath(files[n]));
        if (now != before) changes.push_back(n);
        before = now;
    }
    EXPECT_EQ(changes, expected);
    // The same input, the same frames.
    const QString again = dir.filePath("again");
    ASSERT_EQ(trip({"--frames", again}).exitCode, 0);
    for (const QString& f : files) {
        QFile a(QDir(frames).filePath(f)), b(QDir(again).filePath(f));
        ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
        ASSERT_TRUE(a.readAll() == b.readAll()) << f.toStdString();
    }
}

// The sound: 44.1 kHz stereo from the instant of frame 0, each burst starting with the
// chime at a departure (found by energy: a 5-ms window above -30 dB after 100 ms of
// silence), the recording and the step sound after the chime's end.
TEST_F(PanelSnapshotTrip, AudioSoundsAtTheDepartures) {
    const QString wav = dir.filePath("trip.wav");
    const ToolRun r = trip({"--audio", wav});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // The 8-bit recording was decoded, not passed over for the speech.
    EXPECT_FALSE(r.err.contains(QStringLiteral("cannot decode"))) << r.err.toStdString();
    QFile f(wav);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    ASSERT_GT(bytes.size(), 44);
    ASSERT_TRUE(bytes.startsWith("RIFF") && bytes.mid(8, 8) == "WAVEfmt ");
    EXPECT_EQ(qFromLittleEndian<quint16>(bytes.constData() + 22), 2);
    EXPECT_EQ(qFromLittleEndian<quint32>(bytes.constData() + 24), 44100u);
    const auto* samples = reinterpret_cast<const qint16*>(bytes.constData() + 44);
    const qsizetype frames = (bytes.size() - 44) / 4;
    const qint64 lengthMs = (times.back().arrival - times.front().arrival) * 1000LL / kSpeed;
    EXPECT_GE(frames, lengthMs * 44100 / 1000);
    constexpr int kWindow = 44100 / 200;  // 5 ms
    std::vector<qint64> onsets;
    int quietWindows = 1000;
    for (qsizetype w = 0; w + kWindow <= frames; w += kWindow) {
        int peak = 0;
        for (qsizetype i = w; i < w + kWindow; ++i)
            peak = std::max(peak, std::abs(int{samples[2 * i]}));
        if (peak > 1036) {  // -30 dB
            if (quietWindows >= 20) onsets.push_back(w * 1000 / 44100);
            quietWindows = 0;
        } else {
            ++quietWindows;
        }
    }
    ASSERT_EQ(onsets.size(), times.size() - 1);
    for (size_t i = 0; i < onsets.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(onsets[i], departureMs(i), 5);
        // After the chime, the recording goes on: sound until chime + recording.
        const qsizetype late = (departureMs(i) + kChimeMs + kRecordingMs - 20) * 44100 / 1000;
        EXPECT_GT(std::abs(int{samples[2 * late]}) + std::abs(int{samples[2 * late + 2]}) +
                      std::abs(int{samples[2 * late + 4]}),
                  0);
    }
}

// The video keeps its alpha: ffmpeg's VP9 decoder gives it back outside the outline, and
// the video has a frame for each frame of the trip.
TEST_F(PanelSnapshotTrip, VideoKeepsTheTransparency) {
    const QString ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
    if (ffmpeg.isEmpty()) GTEST_SKIP() << "ffmpeg is not installed";
    for (const char* name : {"trip.webm", "trip.mov"}) {
        SCOPED_TRACE(name);
        const QString video = dir.filePath(name);
        const ToolRun r = trip({"--video", video});
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        QProcess decode;
        QStringList args{"-v", "error"};
        if (QString(name).endsWith(u"webm"))
            args << "-c:v"
                 << "libvpx-vp9";  // with alpha
        decode.start(ffmpeg, args << "-i" << video << "-f"
                                  << "rawvideo"
                                  << "-pix_fmt"
                                  << "rgba"
                                  << "-");
        ASSERT_TRUE(decode.waitForFinished(60000) && decode.exitCode() == 0);
        const QByteArray raw = decode.readAllStandardOutput();
        const qsizetype frameBytes = 582 * 292 * 4;
        const qint64 lengthMs = (times.back().arrival - times.front().arrival) * 1000LL / kSpeed;
        EXPECT_EQ(raw.size(), frameBytes * (lengthMs * kFps / 1000 + 1));
        ASSERT_GE(raw.size(), frameBytes);
        EXPECT_LT(static_cast<uchar>(raw[3]), 16);                           // corner
        EXPECT_GT(static_cast<uchar>(raw[(146 * 582 + 291) * 4 + 3]), 240);  // inside
    }
}

// What a trip's clip refuses on the command line.
TEST_F(PanelSnapshotTrip, RefusesWhatATripCannotDo) {
    const struct {
        const char* name;
        QStringList args;
        int exitCode;
        const char* says;
    } cases[] = {
        {"NoOutput", {}, 2, "--timeline needs --video, --frames or --audio"},
        {"AVideoWithoutAlpha", {"--video", "x.mp4"}, 2, ".webm (VP9) or .mov"},
        {"ASpeedTheDriveHasNot", {"--speed", "3", "--audio", "x.wav"}, 2, "--speed takes"},
        {"SecondsOfTheScroll",
         {"--seconds", "3", "--audio", "x.wav"},
         2,
         "--seconds does not go with --timeline"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ToolRun r = trip(c.args);
        EXPECT_EQ(r.exitCode, c.exitCode);
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.says))) << r.err.toStdString();
    }
    // --audio is the trip's.
    const ToolRun noTrip = run({"--audio", dir.filePath("x.wav")});
    EXPECT_EQ(noTrip.exitCode, 2);
    // A timeline of another number of stops than the route's: its error, nothing written.
    write("1tl.csv", "駅前,08:00:00,08:00:10\n灯台下,08:01:30,08:01:30\n");
    const ToolRun wrong = trip({"--audio", dir.filePath("x.wav")});
    EXPECT_EQ(wrong.exitCode, 1);
    EXPECT_TRUE(wrong.err.contains(dir.filePath("1tl.csv"))) << wrong.err.toStdString();
    EXPECT_FALSE(QFile::exists(dir.filePath("x.wav")));
}
