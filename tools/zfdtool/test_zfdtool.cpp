// Runs the built zfdtool binary: its command line, exit status, output and files.
#include "data/FareFile.h"
#include "platform/Cp932.h"

#include <gtest/gtest.h>

#include "support/RowNames.h"
#include "support/SpecialFiles.h"
#include "support/ToolProcess.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <tuple>

namespace {

using zarumina::test::PrintTo;

using namespace zarumina;
using test::SpecialFiles;
using test::SpecialKind;
using test::ToolOptions;
using test::ToolRun;

// The address sanitizer reserves terabytes of address space: a limit on it cannot apply.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// The inner test stands on a line of its own because a compiler without __has_feature could not
// parse it in the same condition as defined(). GCC is caught by its macro above, Clang here.
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif
#else
constexpr bool kAddressSanitizer = false;
#endif

// Builds a record from readable values. The name must be one that Shift-JIS can hold, as the
// result of encode() is used unchecked, and there may be no more fares than the array has places.
// Places not given stay 0, which the dump test relies on.
RawFareRecord record(const QString& name, int16_t ticket, std::initializer_list<int16_t> fares) {
    RawFareRecord r;
    r.name = *cp932::encode(name);
    r.ticketNumber = ticket;
    std::copy(fares.begin(), fares.end(), r.fares.begin());
    return r;
}

// A test gets a folder of its own from ToolFolder, whose write(), read() and path() work on names
// inside it, and starts the real program through run().
class Zfdtool : public ::testing::Test, public test::ToolFolder {
public:
    ToolRun run(const QStringList& args, const ToolOptions& options = {}) {
        const ToolRun r = test::runTool(QStringLiteral(ZFDTOOL_PATH), args, options);
        // An EXPECT and not an ASSERT, as the function has to return a result; a run that hangs
        // still fails whichever test called it.
        EXPECT_TRUE(r.finished) << "zfdtool " << args.join(' ').toStdString() << " hangs";
        return r;
    }
    // The smallest route that route setting accepts, with a catch in it: the half-width comma in
    // the first name makes the CSV need quotes and would be turned into a full-width one by a
    // build without --keep-width.
    QByteArray sample() {
        return encodeFareFile(2, {record(QStringLiteral("駅前,北口"), 1, {0, -1}),
                                  record(QStringLiteral("市役所前"), 2, {170, 0})});
    }
};

// Fills a dumped line up to its 150 fares: the sample sets two, so zeros(148) stands for the rest.
QString zeros(int n) { return QStringLiteral(",0").repeated(n); }

using zarumina::test::rowName;

// Compares the whole output, so the quotes are pinned as well: the name with a comma has them, the
// other has none. The order is name, ticket number, then all 150 fares, zeros included.
TEST_F(Zfdtool, DumpWritesOneCsvLinePerRecord) {
    const ToolRun r = run({"dump", write("2.zfd", sample())});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.out,
              "\"駅前,北口\",1,0,-1" + zeros(148) + "\n市役所前,2,170,0" + zeros(148) + "\n");
}

TEST_F(Zfdtool, DumpOfShortFileFailsAfterTheCompleteRecords) {
    // One byte less cuts into the last fare of record 2. Record 1 is still complete and must be
    // printed, and the message must name the second as the one that is short.
    const ToolRun r = run({"dump", write("2.zfd", sample().chopped(1))});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out.count(u'\n'), 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("レコード 2"))) << r.err.toStdString();
}

// With the names kept as they are (the sample's holds a half-width comma).
TEST_F(Zfdtool, DumpThenBuildIsByteIdentical) {
    const ToolRun d = run({"dump", write("2.zfd", sample())});
    ASSERT_EQ(d.exitCode, 0);
    write("2.csv", d.out.toUtf8());
    // Without --keep-width the comma in the sample's name would be written full-width and the copy
    // would differ from the original.
    const ToolRun b = run({"build", path("2.csv"), path("copy.zfd"), "--keep-width"});
    EXPECT_EQ(b.exitCode, 0) << b.err.toStdString();
    EXPECT_EQ(read("copy.zfd"), sample());
}

TEST_F(Zfdtool, BuildReplacesAnExistingOutput) {
    write("out.zfd", "old");
    write("in.csv", "駅,1\n前,2,170\n");
    EXPECT_EQ(run({"build", path("in.csv"), path("out.zfd")}).exitCode, 0);
    // Two bytes of record count, then two records. Each takes 304 bytes besides its name, 300 of
    // them for the 150 fares of 16 bits, and a one-kanji name adds 2 bytes in Shift-JIS. The CSV
    // lines leave out most of the fares, yet the records come out at full length.
    EXPECT_EQ(read("out.zfd").size(), 2 + 2 * (304 + 2));
}

// A refused CSV names its file and line, and leaves OUT as it was (or absent).
struct BadCsv {
    const char* name;
    QByteArray csv;
    // Counted from 1, as the message prints it after the file name.
    int line;
};

class ZfdtoolBuildRefuses : public Zfdtool, public ::testing::WithParamInterface<BadCsv> {};

// Runs the same CSV against an output that exists and one that does not, since the two can go
// wrong in different ways: the first could be emptied, the second left behind half written.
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
    // The two files are in.csv and kept.zfd; a third would be a leftover temporary file.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 2) << "no temporary file left";
}

// Each row puts its fault on a known line, mostly after good ones, so a wrong line count shows.
// The accent in "Café" has no Shift-JIS form, 40000 is above the 32767 of a signed 16-bit number,
// and record 302 is the first past the table. In the last row the 262144 spaces alone reach the
// limit for a line, so the characters around them pass it. The rows with CR LF and lone CR check
// that a line end is counted once whichever form it has.
INSTANTIATE_TEST_SUITE_P(
    All, ZfdtoolBuildRefuses,
    ::testing::Values(BadCsv{"UnwritableName", "駅,1\nCafé,2\n", 2},
                      BadCsv{"NumberPast16Bits", "駅,1\n前,2\n後,3,40000\n", 3},
                      BadCsv{"WrongFieldCount", "駅\n", 1},
                      BadCsv{"InvalidUtf8", "駅,1\n\xff,2\n", 2},
                      // Lines end in LF, CR LF or a lone CR
                      BadCsv{"InvalidUtf8AfterCrLf", "駅,1\r\n前,2\r\n\xff,3\r\n", 3},
                      BadCsv{"InvalidUtf8AfterLoneCrs", "駅,1\r前,2\r\xff,3\r", 3},
                      BadCsv{"ByteOrderMarkOnLineTwo", "駅,1\n\xef\xbb\xbf前,2\n", 2},
                      BadCsv{"Record302", QByteArray("駅,1\n").repeated(302), 302},
                      BadCsv{"RecordTooLong", "駅,1\n駅," + QByteArray(256 * 1024, ' ') + "1\n",
                             2}),
    zarumina::test::rowName);

struct CheckCase {
    const char* name;
    QByteArray file;
    int exitCode;
    const char* output;  // a part of stdout
};

class ZfdtoolCheck : public Zfdtool, public ::testing::WithParamInterface<CheckCase> {};

// The expected text is looked for on standard output, where check reports its problems, and not on
// standard error.
TEST_P(ZfdtoolCheck, ReportsAndExits) {
    const ToolRun r = run({"check", write("f.zfd", GetParam().file)});
    EXPECT_EQ(r.exitCode, GetParam().exitCode);
    EXPECT_TRUE(r.out.contains(QString::fromUtf8(GetParam().output))) << r.out.toStdString();
}

// A file of nothing but its two-byte count. encodeFareFile() writes the count it is given whatever
// the number of records, which is how these tests make files whose count is wrong.
QByteArray count(int16_t n) { return encodeFareFile(n, {}); }

// Numbered stops that all issue ticket 1 and have no fares: enough where a test is about the
// number of records.
std::vector<RawFareRecord> route(int n) {
    std::vector<RawFareRecord> recs;
    for (int k = 1; k <= n; ++k) recs.push_back(record(QStringLiteral("停%1").arg(k), 1, {}));
    return recs;
}

// The text of "Good" runs straight from the count to "ok", so it also shows that no warning comes
// between them for such a route. "TrailingBytesStillUsable" keeps status 0 although a problem is
// reported. "NoHeader" has one byte where the count takes two, and "Short" promises three records
// but holds none.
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
        CheckCase{"NoHeader", QByteArray("\x01"), 1, "no record count"},
        // Records after the 301st are never read: a count of 32767 is no short file
        CheckCase{"CountOf32767", encodeFareFile(32767, route(301)), 1,
                  "records: 32767\nrecord count 32767 outside 2..301: records after 301 do not "
                  "fit the fare table (not read)\n"}),
    zarumina::test::rowName);

struct TimelineCheckCase {
    const char* name;
    QByteArray timeline;
    int exitCode;
    const char* output;  // a part of stdout
};

class ZfdtoolCheckTimeline : public Zfdtool,
                             public ::testing::WithParamInterface<TimelineCheckCase> {};

// The fare file is the two-record sample in every case, so a timeline needs two lines to pass and
// the one-line "StopCount" row fails on the number of stops alone.
TEST_P(ZfdtoolCheckTimeline, ListsTheProblemsByLine) {
    const QString fares = write("2.zfd", sample());
    const QString timeline = write("2tl.csv", GetParam().timeline);
    const ToolRun r = run({"check-timeline", timeline, fares});
    EXPECT_EQ(r.exitCode, GetParam().exitCode) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QString::fromUtf8(GetParam().output))) << r.out.toStdString();
}

// In "Good" the second stop comes after midnight, written 24:05:00, and is later than 23:59:30
// just because hours run on past 24; it has no coordinates, hence one position out of two. In
// "TimesOutOfOrder" both lines are valid by themselves, and the arrival at 08:05:00 is measured
// against the departure of the stop before, 08:11:00.
INSTANTIATE_TEST_SUITE_P(
    All, ZfdtoolCheckTimeline,
    ::testing::Values(
        TimelineCheckCase{"Good", "A,23:59:00,23:59:30,35,139\nB,24:05:00,24:05:00\n", 0,
                          "stops: 2, 23:59:00 to 24:05:00, 1 with a position\nok\n"},
        TimelineCheckCase{"TimesOutOfOrder", "A,08:10:00,08:11:00\nB,08:05:00,08:05:00\n", 1,
                          "2tl.csv:2: arrival 08:05:00 is before the departure 08:11:00 of line 1"},
        TimelineCheckCase{"CoordinatesOutOfRange",
                          "A,08:00:00,08:00:00,95,139\nB,08:05:00,08:05:00\n", 1,
                          "2tl.csv:1: latitude \"95\""},
        TimelineCheckCase{"StopCount", "A,08:00:00,08:00:00\n", 1,
                          "2tl.csv: 1 stops, but the route's fare file has 2"}),
    rowName);

// Ties the demo routes to the checker: each timeline must have as many stops as its fare file has
// records. The files are taken from the demo's build folder, so that has to be built before this
// test runs.
TEST_F(Zfdtool, CheckTimelineOfTheDemoRoutes) {
    for (const char* route : {"1", "12"}) {
        const ToolRun r =
            run({"check-timeline", QStringLiteral(ZARUMINA_DEMO_BUILD_DIR "/%1tl.csv").arg(route),
                 QStringLiteral(ZARUMINA_DEMO_BUILD_DIR "/%1.zfd").arg(route)});
        EXPECT_EQ(r.exitCode, 0) << route << r.out.toStdString() << r.err.toStdString();
    }
}

TEST_F(Zfdtool, DumpStopsAfterThe301stRecord) {
    // The file really holds a 302nd record, so the 301 lines show that reading stops at the
    // table's size and not at the end of the data. The count of 32767 does not make it a short
    // file either.
    const ToolRun r = run({"dump", write("f.zfd", encodeFareFile(32767, route(302)))});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out.count(u'\n'), 301);
    EXPECT_EQ(r.err, path("f.zfd") +
                         ": record count 32767: records after 301 do not fit the fare table and "
                         "are not read\n");
}

TEST_F(Zfdtool, BuildRefusesAFileOverItsLimitBeforeReadingIt) {
    QFile csv(path("in.csv"));
    ASSERT_TRUE(csv.open(QIODevice::WriteOnly));
    // One byte over 64 MiB, the smallest size that must be refused. The message has no line
    // number, as the file is turned down as a whole.
    ASSERT_TRUE(csv.resize(qint64{64} * 1024 * 1024 + 1));  // sparse: nothing to read
    csv.close();
    const ToolRun r = run({"build", path("in.csv"), path("out.zfd")});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, path("in.csv") +
                         ": file larger than 67108864 bytes (64 MiB): nothing is built from it\n");
    EXPECT_FALSE(QFile::exists(path("out.zfd")));
}

// --help states every limit of what the tool reads.
TEST_F(Zfdtool, HelpStatesTheLimits) {
    const ToolRun r = run({"--help"});
    EXPECT_EQ(r.exitCode, 0);
    for (const char* part :
         {"usage: zfdtool dump FILE.zfd", "regular file", "up to its 301st record",
          "at most 67108864 bytes (64 MiB)", "at most 262144 bytes", "at most 301 records",
          "at most 536870912 bytes (512 MiB, --max-file-size)", "at most 300 s (--max-seconds)",
          "--keep-width"})
        EXPECT_TRUE(r.out.contains(QString::fromUtf8(part))) << part << "\n" << r.out.toStdString();
}

// Anything that is not a regular file, also through a link, is refused before it is
// opened: no wait for a FIFO's writer, no endless reading of a device or a fed FIFO.
using NonRegularCase = std::tuple<SpecialKind, const char*>;

class ZfdtoolRefusesNonRegular : public Zfdtool,
                                 public ::testing::WithParamInterface<NonRegularCase> {};

// The input is made first and the command run on it; build alone takes a second path. One message
// is expected for every kind of file, and standard output must stay empty, which shows that
// nothing was read from it.
TEST_P(ZfdtoolRefusesNonRegular, AtOnceWithItsDescription) {
    const auto& [kind, command] = GetParam();
    SpecialFiles special(dir.path());
    const QString input = kind.make(special, QStringLiteral("in"));
    ASSERT_FALSE(input.isEmpty()) << "could not make it";
    QStringList args{QString::fromUtf8(command), input};
    if (args[0] == u"build") args << path("out.zfd");
    const ToolRun r = run(args);
    ASSERT_TRUE(r.finished);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, input + QStringLiteral(": 通常のファイルではありません（FIFO、ソケットまたは"
                                            "デバイス）。\n"));
    EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();
    EXPECT_FALSE(QFile::exists(path("out.zfd")));
}

// Adds a device to the kinds of special file made in the test's folder. It exists already, so both
// arguments are ignored; reading it would not come to an end, which makes it a good proof of the
// refusal.
std::vector<SpecialKind> nonRegularKinds() {
    std::vector<SpecialKind> kinds = test::specialKinds();
    kinds.push_back(
        {"DevZero", [](SpecialFiles&, const QString&) { return QString("/dev/zero"); }});
    return kinds;
}

INSTANTIATE_TEST_SUITE_P(Kinds, ZfdtoolRefusesNonRegular,
                         ::testing::Combine(::testing::ValuesIn(nonRegularKinds()),
                                            ::testing::Values("dump", "check", "build")),
                         [](const auto& info) {
                             // The parameter is a tuple of kind and command, so the test's name is
                             // put together from both, joined by an underscore because GoogleTest
                             // allows no other punctuation in it.
                             return std::string(std::get<0>(info.param).name) + "_" +
                                    std::get<1>(info.param);
                         });

// Other inputs that cannot be opened: the platform's failure, described.
struct OpenFailureCase {
    const char* name;
    // Makes the input in the test's folder and returns its path. It runs inside the test, as the
    // folder does not exist yet when the table of cases is built.
    std::function<QString(SpecialFiles&)> make;
    const char* description;
};

class ZfdtoolOpenFailures : public Zfdtool,
                            public ::testing::WithParamInterface<OpenFailureCase> {};

// The three commands must give the same text, so that a failure to open reads alike whichever was
// called. For build it also shows that a missing input leaves no output behind.
TEST_P(ZfdtoolOpenFailures, AreDescribed) {
    SpecialFiles special(dir.path());
    const QString input = GetParam().make(special);
    for (const char* command : {"dump", "check", "build"}) {
        QStringList args{QString::fromUtf8(command), input};
        if (args[0] == u"build") args << path("out.zfd");
        const ToolRun r = run(args);
        EXPECT_EQ(r.exitCode, 1) << command;
        EXPECT_EQ(r.err, input + ": " + QString::fromUtf8(GetParam().description) + "\n")
            << command;
    }
    EXPECT_FALSE(QFile::exists(path("out.zfd")));
}

INSTANTIATE_TEST_SUITE_P(
    All, ZfdtoolOpenFailures,
    ::testing::Values(OpenFailureCase{"Missing", [](SpecialFiles& s) { return s.path("none"); },
                                      "ファイルが見つかりません。"},
                      OpenFailureCase{"Folder", [](SpecialFiles& s) { return s.folder("sub"); },
                                      "フォルダーです。"},
                      OpenFailureCase{"LinkLoop",
                                      [](SpecialFiles& s) {
                                          // The link b is made while a does not exist yet, which a
                                          // symbolic link allows; the second link then closes the
                                          // circle, and opening a leads from one to the other
                                          // without end.
                                          s.link("b", s.path("a"));
                                          return s.link("a", s.path("b"));
                                      },
                                      "シンボリック リンクが循環しているか、多すぎます。"}),
    rowName);

// build never writes over its own input, whatever path names it; the input is not even
// touched (same bytes, same time of change, no temporary file beside it).
struct SameFileCase {
    const char* name;
    // Returns another way to name the input, or an empty string if it could not be made, which
    // stops the test before the program runs.
    std::function<QString(SpecialFiles&, const QString& input)> output;
};

class ZfdtoolBuildOverItsInput : public Zfdtool,
                                 public ::testing::WithParamInterface<SameFileCase> {};

TEST_P(ZfdtoolBuildOverItsInput, IsRefused) {
    const QByteArray csv = "駅,1\n前,2\n";
    const QString input = write("in.csv", csv);
    const QDateTime changed = QFileInfo(input).lastModified();
    SpecialFiles special(dir.path());
    const QString output = GetParam().output(special, input);
    ASSERT_FALSE(output.isEmpty());
    // Listed after the link or folder of the case has been made, so that the comparison at the end
    // shows what the program itself added. System is included so that special entries are listed
    // as well.
    const QStringList before = QDir(dir.path()).entryList(QDir::AllEntries | QDir::System);
    const ToolRun r = run({"build", input, output});
    EXPECT_EQ(r.exitCode, 1);
    // Names the output as it was typed and the input beside it, as the two paths can look quite
    // different.
    EXPECT_EQ(r.err, output + ": the output is the input " + input + "; nothing is written\n");
    EXPECT_EQ(read("in.csv"), csv);
    EXPECT_EQ(QFileInfo(input).lastModified(), changed);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::System), before);
}

INSTANTIATE_TEST_SUITE_P(
    All, ZfdtoolBuildOverItsInput,
    ::testing::Values(SameFileCase{"SamePath", [](SpecialFiles&, const QString& in) { return in; }},
                      SameFileCase{"AnotherPath",
                                   [](SpecialFiles& s, const QString&) {
                                       // The folder has to exist: the system walks through "sub"
                                       // before "..", and the path would otherwise lead nowhere.
                                       s.folder("sub");
                                       return s.path("sub/.././in.csv");
                                   }},
                      SameFileCase{"SymbolicLink",
                                   [](SpecialFiles& s, const QString& in) {
                                       return s.link("link.zfd", in);
                                   }},
                      SameFileCase{"HardLink",
                                   [](SpecialFiles& s, const QString& in) {
                                       // The hardest case to notice, since both names are equal in
                                       // rank and no path leads from one to the other; the two
                                       // have to be recognised as one file by its identity. If the
                                       // file system refuses hard links, the empty string makes
                                       // the test fail visibly.
                                       const QString p = s.path("hard.zfd");
                                       return ::link(QFile::encodeName(in).constData(),
                                                     QFile::encodeName(p).constData()) == 0
                                                  ? p
                                                  : QString();
                                   }}),
    rowName);

// Under a limit on its memory well below what the input would take if held, every
// command still does its work: reading and writing go record by record.
struct MemoryCase {
    const char* name;
    // Writes the input into the test's folder and returns the command line.
    std::function<QStringList(Zfdtool&)> prepare;
    int exitCode;
    qint64 outBytes;      // the size of the built file or else of standard output; -1: any
    const char* outPart;  // a part of standard output
    int errLines;
};

class ZfdtoolMemory : public Zfdtool, public ::testing::WithParamInterface<MemoryCase> {};

// The program is started through prlimit, which sets the limit of 128 MiB on the address space and
// then runs it. Output goes to files, as one case writes about 59 MB. The time allowed is two
// minutes. Without prlimit the test is skipped, not failed.
TEST_P(ZfdtoolMemory, StaysWithinALimit) {
    if (kAddressSanitizer) GTEST_SKIP() << "no address-space limit under the address sanitizer";
    const QString prlimit = QStandardPaths::findExecutable(QStringLiteral("prlimit"));
    if (prlimit.isEmpty()) GTEST_SKIP() << "prlimit is not installed";
    const MemoryCase& c = GetParam();
    QStringList args = c.prepare(*this);
    args.prepend(QStringLiteral(ZFDTOOL_PATH));
    args.prepend(QStringLiteral("--as=%1").arg(128 * 1024 * 1024));
    ToolOptions options;
    options.guardMs = 120000;
    options.outFile = path("stdout");
    options.errFile = path("stderr");
    const ToolRun r = test::runTool(prlimit, args, options);
    ASSERT_TRUE(r.finished);
    EXPECT_EQ(r.exitCode, c.exitCode) << read("stderr").left(400).toStdString();
    const QString built = path("out.zfd");
    // A command that builds a file is measured by that file, the others by their standard output,
    // so one number in the table serves both.
    if (c.outBytes >= 0)
        EXPECT_EQ(QFileInfo(QFile::exists(built) ? built : path("stdout")).size(), c.outBytes);
    EXPECT_TRUE(read("stdout").contains(c.outPart)) << read("stdout").left(400).toStdString();
    EXPECT_EQ(read("stderr").count('\n'), c.errLines) << read("stderr").left(400).toStdString();
}

// The sizes can be worked out. 1 GiB is 1073741824 bytes, less 2 for the count. A dumped record is
// 196605 bytes of name, 151 numbers of 7 bytes with their commas and a line feed, 197663 in all,
// or 59496563 for 301. The last row gives 2 + 256 * 306 = 78338 bytes.
INSTANTIATE_TEST_SUITE_P(
    All, ZfdtoolMemory,
    ::testing::Values(
        // 1 GiB of zeros (a sparse file): a count of 0 and the rest counted, never read
        MemoryCase{"CheckOfAGibibyte",
                   [](Zfdtool& t) {
                       QFile f(t.path("big.zfd"));
                       f.open(QIODevice::WriteOnly);
                       f.resize(qint64{1} << 30);
                       return QStringList{"check", f.fileName()};
                   },
                   1, -1, "1073741822 bytes after the last record", 0},
        // 301 records with names of 65535 bytes that are not Shift-JIS: each dumps as
        // 65535 U+FFFD (3 bytes each), a ticket and 150 fares of ",-32768", and warns
        // with the name's bytes in hexadecimal
        MemoryCase{"DumpOfTheLargestFile",
                   [](Zfdtool& t) {
                       RawFareRecord r;
                       r.name = QByteArray(65535, '\xff');
                       r.ticketNumber = -32768;
                       r.fares.fill(-32768);
                       const std::vector<RawFareRecord> recs(301, r);
                       return QStringList{"dump", t.write("max.zfd", encodeFareFile(301, recs))};
                   },
                   0, qint64{301} * (65535 * 3 + 151 * 7 + 1), "\xef\xbf\xbd,-32768,", 301},
        // 64 MiB of CSV: 256 records of 256 KiB each (spaces before the ticket number)
        MemoryCase{"BuildAtTheFileLimit",
                   [](Zfdtool& t) {
                       // Two bytes, 262140 spaces and two more make exactly 262144, the limit for
                       // a line, and 256 such lines make exactly the 64 MiB allowed for a file.
                       // Both limits are thus shown to include their own value.
                       const QByteArray line = "a," + QByteArray(256 * 1024 - 4, ' ') + "1\n";
                       return QStringList{"build", t.write("in.csv", line.repeated(256)),
                                          t.path("out.zfd")};
                   },
                   0, 2 + 256 * (304 + 2), "", 0}),  // "a" written full-width: two bytes
    rowName);

// No command, a missing FILE, a missing OUT and an unknown command. Status 2 keeps these apart
// from refused input, which gives 1, and the usage text goes to standard error.
TEST_F(Zfdtool, WrongCommandLineExits2) {
    for (const QStringList& args : {QStringList{}, QStringList{"dump"},
                                    QStringList{"build", "a.csv"}, QStringList{"frob", "x"}}) {
        const ToolRun r = run(args);
        EXPECT_EQ(r.exitCode, 2) << args.join(' ').toStdString();
        EXPECT_TRUE(r.err.contains("usage:"));
    }
}

// The command line is right here, so a missing file is status 1 and not 2. The wording is left to
// the tests of failures to open.
TEST_F(Zfdtool, MissingInputExits1) {
    EXPECT_EQ(run({"dump", path("none.zfd")}).exitCode, 1);
    EXPECT_EQ(run({"check", path("none.zfd")}).exitCode, 1);
    EXPECT_EQ(run({"build", path("none.csv"), path("out.zfd")}).exitCode, 1);
    EXPECT_FALSE(QFile::exists(path("out.zfd")));
}

}  // namespace

// A main of its own, so that a Qt application object stands for as long as the tests run.
// GoogleTest then takes its own flags from the same arguments.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
