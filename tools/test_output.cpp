// Every file a tool writes, in the places a user may name: a full disk (a file-size limit
// gives the same refused write without filling one), a FIFO, a device node of the test's
// own, a folder, standard output, and the tool's own input. The old file survives every
// failure, which is said; nothing but a regular file is ever replaced. And every tool
// that prints checks that its standard output took it all.
//
// No test writes to a device of the machine: a device node is made in the test's folder
// (as root; other users cannot make one and skip those cases).
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <cstring>
#include <functional>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#include <zip.h>

#include "support/FileBytes.h"
#include "support/RowNames.h"
#include "support/ToolProcess.h"

namespace {

using zarumina::test::readAll;
using zarumina::test::ToolRun;
using zarumina::test::writeAll;

const QString kSource = QStringLiteral(ZARUMINA_SOURCE_DIR);
const QString kDemo = QStringLiteral(ZARUMINA_DEMO_BUILD_DIR);

// The tool runs with writes past limit bytes of any file refused (EFBIG), as on a full
// disk; SIGXFSZ is ignored so that the write fails rather than the process ending.
ToolRun runLimited(const QString& program, const QStringList& args, qint64 limit,
                   const QString& outFile = {}) {
    QStringList wrapped{
        QStringLiteral("-c"),
        QStringLiteral("trap '' XFSZ; exec prlimit --fsize=%1 -- \"$@\"").arg(limit),
        QStringLiteral("sh"), program};
    zarumina::test::ToolOptions options;
    options.outFile = outFile;
    return zarumina::test::runTool(QStringLiteral("sh"), wrapped + args, options);
}

ToolRun runPlain(const QString& program, const QStringList& args) {
    return zarumina::test::runTool(program, args);
}

QString writeFeed(const QString& dir) {
    const QString path = QDir(dir).filePath(QStringLiteral("feed.zip"));
    int code = 0;
    zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!z) return {};
    static const char* const files[][2] = {
        {"stops.txt", "stop_id,stop_name,zone_id\nA,駅前,Z1\nB,本町,Z2\nC,市役所前,Z2\n"},
        {"trips.txt", "route_id,service_id,trip_id\nR,wd,t\n"},
        {"stop_times.txt", "trip_id,stop_id,stop_sequence\nt,A,1\nt,B,2\nt,C,3\n"},
        {"fare_attributes.txt", "fare_id,price\nf170,170\n"},
        {"fare_rules.txt", "fare_id,origin_id,destination_id\nf170,Z1,Z2\nf170,Z2,Z2\n"},
    };
    for (const auto& f : files) {
        zip_source_t* src = zip_source_buffer(z, f[1], std::strlen(f[1]), 0);
        zip_file_add(z, f[0], src, ZIP_FL_ENC_UTF_8);
    }
    return zip_close(z) == 0 ? path : QString();
}

// One file a tool writes. In args "{out}" is the output, "{in}" the input that the tool
// reads (made in the test's folder, so that it may be named as the output too) and
// "{dir}" that folder.
struct Output {
    const char* name;
    const char* program;
    QStringList args;
    // Makes the input in dir; its path, or empty when the command reads no file of its own.
    std::function<QString(const QString& dir)> input;
    bool sameBytesEveryRun = true;  // a picture of the panel holds the clock
};

void PrintTo(const Output& o, std::ostream* os) { *os << o.name; }

QString copyInto(const QString& dir, const QString& from) {
    const QString to = QDir(dir).filePath(QFileInfo(from).fileName());
    return QFile::copy(from, to) ? to : QString();
}

std::function<QString(const QString&)> copyOf(const QString& from) {
    return [from](const QString& dir) { return copyInto(dir, from); };
}

const std::vector<Output>& outputs() {
    static const std::vector<Output> all = {
        {"ZfdtoolBuild",
         ZFDTOOL_PATH,
         {"build", "{in}", "{out}"},
         copyOf(kSource + "/demo/fares/1.csv")},
        {"ZfdtoolFromTable",
         ZFDTOOL_PATH,
         {"from-table", "{in}", "{out}"},
         copyOf(kSource + "/demo/fares/1-table.csv")},
        {"ZfdtoolFromGtfs",
         ZFDTOOL_PATH,
         {"from-gtfs", "{in}", "{out}", "--route", "R"},
         writeFeed},
        {"ZfdtoolFromGtfsBroadcast",
         ZFDTOOL_PATH,
         {"from-gtfs", "{in}", "{in}.zfd", "--route", "R", "--broadcast", "{out}"},
         writeFeed},
        {"TptoolBuild",
         TPTOOL_PATH,
         {"build", "{in}", "{out}"},
         copyOf(kSource + "/demo/broadcast/1tp.txt")},
        {"In4toolBuild",
         IN4TOOL_PATH,
         {"build", "{in}", "{out}"},
         copyOf(kSource + "/demo/settings/zarumina.txt")},
        {"SptoolRender",
         SPTOOL_PATH,
         {"render", "{in}", "--png", "{out}", "--date", "2009/12/31", "--time", "08:05"},
         copyOf(kSource + "/demo/plugins/plain.4SP")},
        {"PanelSnapshotPng",
         PANEL_SNAPSHOT_PATH,
         {"--fare-dir", "{dir}", "--route", "1", "--png", "{out}"},
         copyOf(kDemo + "/1.zfd"),
         false},
    };
    return all;
}

QStringList expand(const QStringList& args, const QString& in, const QString& out) {
    QStringList r;
    for (QString a : args)
        r << a.replace(QStringLiteral("{in}"), in)
                 .replace("{out}", out)
                 .replace("{dir}", QFileInfo(in).absolutePath());
    return r;
}

class ToolOutput : public ::testing::TestWithParam<Output> {
protected:
    void SetUp() override {
        input = GetParam().input(dir.path());
        ASSERT_FALSE(input.isEmpty()) << "the input could not be made";
        // What a good run writes, to compare with.
        const ToolRun r = runPlain(GetParam().program, args(path("reference")));
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        reference = readAll(path("reference"));
        ASSERT_FALSE(reference.isEmpty());
        QFile::remove(path("reference"));
        QFile::remove(input + ".zfd");
    }
    QString path(const QString& name) const { return dir.filePath(name); }
    QStringList args(const QString& out) const { return expand(GetParam().args, input, out); }
    QStringList entries() const {
        return QDir(dir.path())
            .entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
    }
    void expectWritten(const QByteArray& got) const {
        if (GetParam().sameBytesEveryRun)
            EXPECT_EQ(got, reference);
        else
            EXPECT_TRUE(got.startsWith("\x89PNG")) << got.left(16).toHex().toStdString();
    }

    QTemporaryDir dir;
    QString input;
    QByteArray reference;
};

// A full disk in the middle of the write: the old file stays as it was, no temporary
// file is left, the failure names the output, and the exit status is 1.
TEST_P(ToolOutput, OnAFullDiskKeepsTheOldFile) {
    const QString out = path("out");
    writeAll(out, "the old file");
    const QStringList before = entries();
    const ToolRun r = runLimited(GetParam().program, args(out), 16);
    ASSERT_TRUE(r.finished);
    EXPECT_EQ(r.exitCode, 1);
    // (from-gtfs --broadcast meets the full disk at its fare file first)
    EXPECT_TRUE(r.err.contains(QStringLiteral(": write error: File too large")))
        << r.err.toStdString();
    EXPECT_EQ(readAll(out), "the old file");
    EXPECT_EQ(entries(), before);
}

// A FIFO is written into, as cp does, and stays a FIFO.
TEST_P(ToolOutput, WritesIntoAFifoWithoutReplacingIt) {
    const QString fifo = path("fifo");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QProcess reader;
    reader.start(QStringLiteral("sh"),
                 {QStringLiteral("-c"), QStringLiteral("exec cat \"$1\" > \"$2\""),
                  QStringLiteral("sh"), fifo, path("got")});
    ASSERT_TRUE(reader.waitForStarted(10000));
    const ToolRun r = runPlain(GetParam().program, args(fifo));
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    if (!reader.waitForFinished(10000)) reader.kill();
    EXPECT_TRUE(QFileInfo(fifo).isFile() == false && QFileInfo::exists(fifo));
    struct stat st {};
    ASSERT_EQ(::lstat(QFile::encodeName(fifo).constData(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    expectWritten(readAll(path("got")));
}

// A device node (the test's own, like /dev/null) is written into and stays the device.
TEST_P(ToolOutput, WritesIntoADeviceWithoutReplacingIt) {
    const QString node = path("null");
    if (::mknod(QFile::encodeName(node).constData(), S_IFCHR | 0666, makedev(1, 3)) != 0)
        GTEST_SKIP() << "only the superuser makes a device node";
    const ToolRun r = runPlain(GetParam().program, args(node));
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    struct stat st {};
    ASSERT_EQ(::lstat(QFile::encodeName(node).constData(), &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode));
    EXPECT_EQ(st.st_rdev, makedev(1, 3));
}

TEST_P(ToolOutput, RefusesAFolder) {
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder"));
    const ToolRun r = runPlain(GetParam().program, args(path("folder")));
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains(path("folder") + QStringLiteral(": is a folder")))
        << r.err.toStdString();
    EXPECT_TRUE(QFileInfo(path("folder")).isDir());
    EXPECT_TRUE(QDir(path("folder")).isEmpty());
}

// "-" is standard output.
TEST_P(ToolOutput, WritesDashToStandardOutput) {
    zarumina::test::ToolOptions options;
    options.outFile = path("stdout");
    const ToolRun r = zarumina::test::runTool(GetParam().program, args("-"), options);
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(path("-")));
    const QByteArray got = readAll(path("stdout"));
    if (GetParam().sameBytesEveryRun)
        EXPECT_TRUE(got.endsWith(reference)) << got.size();
    else
        EXPECT_TRUE(got.contains("\x89PNG"));
}

// The input named as the output, by its path, through a symbolic link or a hard link:
// refused, the input untouched.
TEST_P(ToolOutput, NeverWritesOverItsInput) {
    const QByteArray original = readAll(input);
    ASSERT_EQ(::symlink(QFile::encodeName(input).constData(),
                        QFile::encodeName(path("symbolic")).constData()),
              0);
    ASSERT_EQ(
        ::link(QFile::encodeName(input).constData(), QFile::encodeName(path("hard")).constData()),
        0);
    for (const QString& out : {input, path("symbolic"), path("hard")}) {
        const ToolRun r = runPlain(GetParam().program, args(out));
        EXPECT_EQ(r.exitCode, 1) << out.toStdString();
        EXPECT_TRUE(r.err.contains(out + QStringLiteral(": the output is the input")))
            << r.err.toStdString();
        EXPECT_EQ(readAll(input), original) << out.toStdString();
    }
    EXPECT_TRUE(QFileInfo(path("symbolic")).isSymLink());
}

// Through a symbolic link the link's target is replaced and the link stays.
TEST_P(ToolOutput, WritesThroughALink) {
    writeAll(path("target"), "the old file");
    ASSERT_EQ(::symlink("target", QFile::encodeName(path("link")).constData()), 0);
    const ToolRun r = runPlain(GetParam().program, args(path("link")));
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(QFileInfo(path("link")).isSymLink());
    expectWritten(readAll(path("target")));
}

INSTANTIATE_TEST_SUITE_P(Every, ToolOutput, ::testing::ValuesIn(outputs()),
                         zarumina::test::rowName);

// demosound writes a folder of sounds: on a full disk every old sound stays whole, the
// failures are said, and the exit status is 1; a folder it cannot make is said too.
TEST(DemosoundOutput, OnAFullDiskKeepsTheOldSounds) {
    QTemporaryDir dir;
    writeAll(dir.filePath("chime.wav"), "an old chime");
    writeAll(dir.filePath("click.mid"), "an old click");
    const ToolRun r = runLimited(DEMOSOUND_PATH, {"sounds", dir.path()}, 16);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains(dir.filePath("chime.wav") + ": write error")) << r.err.toStdString();
    EXPECT_EQ(readAll(dir.filePath("chime.wav")), "an old chime");
    EXPECT_EQ(readAll(dir.filePath("click.mid")), "an old click");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
              (QStringList{"chime.wav", "click.mid"}));
}

TEST(DemosoundOutput, SaysWhenItCannotMakeTheFolder) {
    QTemporaryDir dir;
    writeAll(dir.filePath("file"), "x");
    const ToolRun r = runPlain(DEMOSOUND_PATH, {"sounds", dir.filePath("file/sounds")});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains(dir.filePath("file/sounds"))) << r.err.toStdString();
}

// What a tool prints on standard output is checked before it reports success: a full
// disk under a redirected output fails the run.
struct Printing {
    const char* name;
    const char* program;
    QStringList args;
};

void PrintTo(const Printing& p, std::ostream* os) { *os << p.name; }

class StandardOutput : public ::testing::TestWithParam<Printing> {};

TEST_P(StandardOutput, ThatCannotBeWrittenFailsTheRun) {
    QTemporaryDir dir;
    const ToolRun r =
        runLimited(GetParam().program, GetParam().args, 1, dir.filePath(QStringLiteral("out")));
    ASSERT_TRUE(r.finished);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("standard output: write error")))
        << r.err.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Every, StandardOutput,
    ::testing::Values(
        Printing{"ZfdtoolDump", ZFDTOOL_PATH, {"dump", kDemo + "/1.zfd"}},
        Printing{"ZfdtoolCheck", ZFDTOOL_PATH, {"check", kDemo + "/1.zfd"}},
        Printing{"TptoolDump", TPTOOL_PATH, {"dump", kDemo + "/1tp.csv"}},
        Printing{"TptoolReadings", TPTOOL_PATH, {"readings", kDemo + "/readings.csv"}},
        Printing{"In4toolDump", IN4TOOL_PATH, {"dump", kDemo + "/demo-settings.in4"}},
        Printing{"In4toolCheck", IN4TOOL_PATH, {"check", kDemo + "/demo-settings.in4"}},
        Printing{"SptoolCheck", SPTOOL_PATH, {"check", kDemo + "/plugins/plain.4SP"}},
        Printing{"SptoolInfo", SPTOOL_PATH, {"info", kDemo + "/plugins/plain.4SP"}},
        Printing{"PanelSnapshot", PANEL_SNAPSHOT_PATH, {"--fare-dir", kDemo, "--route", "1"}}),
    zarumina::test::rowName);

}  // namespace
