// Runs the built panel-snapshot binary on fare files that are regular files and on ones
// that are not: those are refused at once, before the run could wait on or read them.
#include "data/FareFile.h"
#include "data/SettingsFile.h"
#include "data/SettingsText.h"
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

// The GIF and the video are handed raw frames through a pipe: they are byte for byte the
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
