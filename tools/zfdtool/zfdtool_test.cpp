// Runs the built zfdtool binary: its command line, exit status, output and files.
#include "data/FareFile.h"
#include "platform/Cp932.h"

#include <gtest/gtest.h>

#include "support/RowNames.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace {

using zarumina::test::PrintTo;

using namespace zarumina;

// An exitCode of -1 means the tool did not end normally. The tests expect only 0, 1 or 2, so a
// crash cannot pass for a refusal.
struct ToolRun {
    int exitCode = -1;
    QString out;
    QString err;
};

// Builds one raw record. The name must be encodable in CP932, because the result of encode is
// dereferenced unchecked, and the list must not hold more fares than the record has room for.
RawFareRecord record(const QString& name, int16_t ticket, std::initializer_list<int16_t> fares) {
    RawFareRecord r;
    r.name = *cp932::encode(name);
    r.ticketNumber = ticket;
    std::copy(fares.begin(), fares.end(), r.fares.begin());
    return r;
}

class Zfdtool : public ::testing::Test {
protected:
    ToolRun run(const QStringList& args) {
        QProcess p;
        p.start(QStringLiteral(ZFDTOOL_PATH), args);
        // EXPECT rather than ASSERT, since ASSERT can only be used in functions returning void.
        // The wait is bounded at 30 seconds so that a hung tool fails the test.
        EXPECT_TRUE(p.waitForFinished(30000));
        return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
                QString::fromUtf8(p.readAllStandardOutput()),
                QString::fromUtf8(p.readAllStandardError())};
    }
    QString path(const QString& name) const { return dir.filePath(name); }
    // Returns the full path, so a call can stand directly in an argument list. The file is closed
    // on return, which flushes the bytes before the tool starts.
    QString write(const QString& name, const QByteArray& bytes) {
        QFile f(path(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return f.fileName();
    }
    // A missing file and an empty one both give an empty array, so tests for absence use
    // QFile::exists instead.
    QByteArray read(const QString& name) {
        QFile f(path(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // The comma in the first name forces quoting in the CSV, and the -1 checks that a negative
    // fare survives.
    QByteArray sample() {
        return encodeFareFile(2, {record(QStringLiteral("駅前,北口"), 1, {0, -1}),
                                  record(QStringLiteral("市役所前"), 2, {170, 0})});
    }
    // GoogleTest builds a new fixture for each test, so each starts with an empty directory that
    // is removed afterwards.
    QTemporaryDir dir;
};

// Pads a CSV row: two explicit fares plus zeros(148) make 150 fare columns.
QString zeros(int n) { return QStringLiteral(",0").repeated(n); }

TEST_F(Zfdtool, DumpWritesOneCsvLinePerRecord) {
    const ToolRun r = run({"dump", write("2.zfd", sample())});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.out,
              "\"駅前,北口\",1,0,-1" + zeros(148) + "\n市役所前,2,170,0" + zeros(148) + "\n");
}

TEST_F(Zfdtool, DumpOfShortFileFailsAfterTheCompleteRecords) {
    // Dropping the last byte leaves record 2 incomplete while record 1 can still be printed, hence
    // exactly one newline in the output.
    const ToolRun r = run({"dump", write("2.zfd", sample().chopped(1))});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out.count(u'\n'), 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("レコード 2"))) << r.err.toStdString();
}

TEST_F(Zfdtool, DumpThenBuildIsByteIdentical) {
    const ToolRun d = run({"dump", write("2.zfd", sample())});
    // Stops here on failure, since the build step below needs a complete dump as its input.
    ASSERT_EQ(d.exitCode, 0);
    write("2.csv", d.out.toUtf8());
    const ToolRun b = run({"build", path("2.csv"), path("copy.zfd")});
    EXPECT_EQ(b.exitCode, 0) << b.err.toStdString();
    EXPECT_EQ(read("copy.zfd"), sample());
}

TEST_F(Zfdtool, BuildReplacesAnExistingOutput) {
    write("out.zfd", "old");
    // Rows may leave out fares: the first has none and the second has one, yet both become
    // full-sized records, 2 + 2 * 306 = 614 bytes in total.
    write("in.csv", "駅,1\n前,2,170\n");
    EXPECT_EQ(run({"build", path("in.csv"), path("out.zfd")}).exitCode, 0);
    EXPECT_EQ(read("out.zfd").size(), 2 + 2 * (304 + 2));
}

// A refused CSV names its file and line, and leaves OUT as it was (or absent).
struct BadCsv {
    const char* name;
    QByteArray csv;
    // Counted from 1, as it appears in the message after the CSV path.
    int line;
};

class ZfdtoolBuildRefuses : public Zfdtool, public ::testing::WithParamInterface<BadCsv> {};

TEST_P(ZfdtoolBuildRefuses, LeavesOutputUntouched) {
    write("in.csv", GetParam().csv);
    write("kept.zfd", "previous contents");
    for (const char* out : {"kept.zfd", "absent.zfd"}) {
        const ToolRun r = run({"build", path("in.csv"), path(out)});
        EXPECT_EQ(r.exitCode, 1) << out;
        EXPECT_TRUE(
            r.err.startsWith(path("in.csv") + u':' + QString::number(GetParam().line) + u':'))
            << r.err.toStdString();
    }
    EXPECT_EQ(read("kept.zfd"), "previous contents");
    EXPECT_FALSE(QFile::exists(path("absent.zfd")));
    // The two files are in.csv and kept.zfd.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 2) << "no temporary file left";
}

// é has no CP932 encoding, 40000 exceeds the signed 16-bit maximum of 32767, a lone name lacks its
// ticket number, and byte 0xFF never occurs in UTF-8.
INSTANTIATE_TEST_SUITE_P(All, ZfdtoolBuildRefuses,
                         ::testing::Values(BadCsv{"UnwritableName", "駅,1\nCafé,2\n", 2},
                                           BadCsv{"NumberPast16Bits", "駅,1\n前,2\n後,3,40000\n",
                                                  3},
                                           BadCsv{"WrongFieldCount", "駅\n", 1},
                                           BadCsv{"InvalidUtf8", "駅,1\n\xff,2\n", 2}),
                         [](const auto& info) { return std::string(info.param.name); });

struct CheckCase {
    const char* name;
    QByteArray file;
    int exitCode;
    const char* output;  // a part of stdout
};

class ZfdtoolCheck : public Zfdtool, public ::testing::WithParamInterface<CheckCase> {};

TEST_P(ZfdtoolCheck, ReportsAndExits) {
    const ToolRun r = run({"check", write("f.zfd", GetParam().file)});
    EXPECT_EQ(r.exitCode, GetParam().exitCode);
    EXPECT_TRUE(r.out.contains(QString::fromUtf8(GetParam().output))) << r.out.toStdString();
}

// A header with no records behind it. The declared count is passed separately from the records, so
// the two can disagree: count(3) runs short at record 1 of 3.
QByteArray count(int16_t n) { return encodeFareFile(n, {}); }

// Trailing bytes are reported but still exit 0. "One" carries its single record, so it is refused
// for its count alone and not for being short.
INSTANTIATE_TEST_SUITE_P(
    All, ZfdtoolCheck,
    ::testing::Values(
        CheckCase{"Good", encodeFareFile(2, {record("甲", 1, {}), record("乙", 2, {})}), 0,
                  "records: 2\nok\n"},
        CheckCase{"TrailingBytesStillUsable",
                  encodeFareFile(2, {record("甲", 1, {}), record("乙", 2, {})}) + "xx", 0,
                  "2 bytes after the last record"},
        CheckCase{"Zero", count(0), 1, "records: 0\nrecord count 0 outside 2..301"},
        CheckCase{"One", encodeFareFile(1, {record("甲", 1, {})}), 1, "record count 1"},
        CheckCase{"Negative", count(-2), 1, "records: -2"},
        CheckCase{"Short", count(3), 1, "short file: record 1 of 3"},
        CheckCase{"NoHeader", QByteArray("\x01"), 1, "no record count"}),
    [](const auto& info) { return std::string(info.param.name); });

// Covers no command, a missing input, a missing output and an unknown command. Status 2 keeps
// usage errors apart from the 1 given for bad or missing files.
TEST_F(Zfdtool, WrongCommandLineExits2) {
    for (const QStringList& args : {QStringList{}, QStringList{"dump"},
                                    QStringList{"build", "a.csv"}, QStringList{"frob", "x"}}) {
        const ToolRun r = run(args);
        EXPECT_EQ(r.exitCode, 2) << args.join(' ').toStdString();
        EXPECT_TRUE(r.err.contains("usage:"));
    }
}

TEST_F(Zfdtool, MissingInputExits1) {
    EXPECT_EQ(run({"dump", path("none.zfd")}).exitCode, 1);
    EXPECT_EQ(run({"check", path("none.zfd")}).exitCode, 1);
    EXPECT_EQ(run({"build", path("none.csv"), path("out.zfd")}).exitCode, 1);
    // A build that cannot read its input must not leave an output file behind.
    EXPECT_FALSE(QFile::exists(path("out.zfd")));
}

}  // namespace

int main(int argc, char** argv) {
    // QCoreApplication keeps a reference to argc, so both must live until the tests have run.
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
