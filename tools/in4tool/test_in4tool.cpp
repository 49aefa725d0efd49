// Runs the built in4tool binary (its command line, exit status, output and files) and
// panel-snapshot with a settings file.
#include "data/FareFile.h"
#include "data/SettingsFile.h"
#include "platform/Cp932.h"

#include <gtest/gtest.h>

#include "support/RowNames.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "support/ToolProcess.h"

#include <functional>

#include <sys/stat.h>

namespace {

using zarumina::test::PrintTo;

using namespace zarumina;

using test::runTool;
using test::ToolRun;

// A file the program applies, with something in each kind of field.
SettingsFile sample() {
    SettingsFile s;
    // The comma here and the double quotes in the next folder make the dump quote both texts, so
    // the expected lines show each kind of CSV escaping.
    s.Folders.FareFolder = QStringLiteral("/運賃,データ");
    s.Folders.BroadcastFolder = QStringLiteral("say \"hi\"");
    s.Panel.TicketLabels = 1;
    // ON1 and ON2 hold the same colour, so when their two lines are swapped the values alone
    // cannot give it away; the build has to notice by field number and name.
    s.Panel.TicketLabelColors = {0x00FFFFFF, 0x00C0FFC0, 0x00C0FFC0};
    s.Panel.NumberingMode = 3;
    s.Panel.ZeroPad = 1;
    s.Panel.BuiltInPanels = -1;
    // Must lie in 1..2000, or the program refuses the whole file; tests that need a refused file
    // set this to 0.
    s.Console.ScrollSpeed = 5;
    s.Console.Top = -30;
    s.Preview.FixedDate = QStringLiteral("2024/05/06");
    // Index 16 is the last custom colour, and cell 17 below is the last cell, so a slip in the
    // layout before them shows up at the end of the dump.
    s.CustomColors[16] = -1;
    s.Cells[17].FillZero = 3;
    return s;
}

// GoogleTest builds a new fixture object for each test, so files written through the folder base
// belong to that test. The tool runs as a separate process and is judged by exit status, output
// and files alone.
class In4tool : public ::testing::Test, public test::ToolFolder {
protected:
    ToolRun run(const QStringList& args) { return runTool(QStringLiteral(IN4TOOL_PATH), args); }
};

TEST_F(In4tool, DumpWritesOneLinePerField) {
    const ToolRun r = run({"dump", write("a.in4", *encodeSettings(sample()))});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    // Silence on standard error means more than success: dump found no missing field or trailing
    // bytes, and encoding the decoded settings again gave the same bytes.
    EXPECT_EQ(r.err, QString());
    const QStringList lines = r.out.split(u'\n', Qt::SkipEmptyParts);
    // 74 fields, 17 custom colours, the count, 18 cells of three.
    EXPECT_EQ(lines.size(), 74 + 17 + 1 + 54);
    // Up to field 74 a line's index is its field number less one. The 17 custom colours all carry
    // number 75 (indexes 74 to 90), so from the cell count on the index is the number plus 15:
    // field 76 is at 91 and field 130 at 145, the last.
    EXPECT_EQ(lines[0], QStringLiteral("1,fare data folder,\"/運賃,データ\""));
    EXPECT_EQ(lines[1], QStringLiteral("2,broadcast data folder,\"say \"\"hi\"\"\""));
    EXPECT_EQ(lines[3], QStringLiteral("4,ticket-number colour OFF,0x00FFFFFF"));
    EXPECT_EQ(lines[6], QStringLiteral("7,numbering mode,3"));
    EXPECT_EQ(lines[8], QStringLiteral("9,built-in panels assigned automatically,-1"));
    EXPECT_EQ(lines[66], QStringLiteral("67,stop-name scroll speed,5"));
    EXPECT_EQ(lines[71], QStringLiteral("72,console top,-30"));
    // The stored -1 is printed as its 32-bit pattern, whereas the plain numbers above keep their
    // sign (-1, -30).
    EXPECT_EQ(lines[90], QStringLiteral("75,custom colour 17,0xFFFFFFFF"));
    EXPECT_EQ(lines[91], QStringLiteral("76,cell count,18"));
    EXPECT_EQ(lines.back(), QStringLiteral("130,cell 18 fill zero,3"));
}

TEST_F(In4tool, DumpThenBuildGivesTheSameBytes) {
    const QByteArray bytes = *encodeSettings(sample());
    const ToolRun d = run({"dump", write("a.in4", bytes)});
    ASSERT_EQ(d.exitCode, 0);
    write("a.txt", d.out.toUtf8());
    const ToolRun b = run({"build", path("a.txt"), path("b.in4")});
    EXPECT_EQ(b.exitCode, 0) << b.err.toStdString();
    EXPECT_EQ(read("b.in4"), bytes);
}

TEST_F(In4tool, DumpOfAShortFileSaysWhereItEnds) {
    // A short file is still dumped with exit status 0, as the missing fields read as 0 or empty;
    // the note goes to standard error and the comparison with the re-encoded bytes is left out.
    const ToolRun r = run({"dump", write("a.in4", encodeSettings(sample())->left(100))});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_TRUE(r.err.contains(QStringLiteral("short file: it ends at field")))
        << r.err.toStdString();
}

// Building refuses text that would put a value into the wrong field, and leaves OUT as
// it was.
struct BadTextCase {
    const char* name;
    // Turns a good dump into the bad text, so each case differs from accepted input by just its
    // own edit.
    std::function<QString(QString)> edit;
    const char* message;
};

class In4toolBuild : public In4tool, public ::testing::WithParamInterface<BadTextCase> {};

TEST_P(In4toolBuild, RefusesBadText) {
    const ToolRun d = run({"dump", write("a.in4", *encodeSettings(sample()))});
    write("a.txt", GetParam().edit(d.out).toUtf8());
    // Old content to compare with afterwards: the tool parses and encodes the text before it opens
    // OUT, so a refusal must leave these bytes in place.
    write("out.in4", "old");
    const ToolRun b = run({"build", path("a.txt"), path("out.in4")});
    EXPECT_EQ(b.exitCode, 1);
    EXPECT_TRUE(b.err.contains(QString::fromUtf8(GetParam().message))) << b.err.toStdString();
    EXPECT_EQ(read("out.in4"), QByteArray("old"));
}

// Matches up to the line feed, so a value that merely begins like the wanted one is not hit. When
// the line is not found the text comes back unchanged, the build then succeeds and the case fails
// on its exit status. An empty replacement leaves a blank line.
QString replaceLine(QString text, const QString& from, const QString& to) {
    return text.replace(from + u'\n', to + u'\n');
}

INSTANTIATE_TEST_SUITE_P(
    Cases, In4toolBuild,
    ::testing::Values(
        BadTextCase{
            "SwappedLines",
            [](QString t) {
                t = replaceLine(t, "5,ticket-number colour ON1,0x00C0FFC0", "SWAP");
                t = replaceLine(t, "6,ticket-number colour ON2,0x00C0FFC0",
                                "5,ticket-number colour ON1,0x00C0FFC0");
                return replaceLine(t, "SWAP", "6,ticket-number colour ON2,0x00C0FFC0");
            },
            ":5: expected field 5 (ticket-number colour ON1), found 6 (ticket-number colour ON2)"},
        BadTextCase{"MissingLastCell",
                    [](QString t) { return replaceLine(t, "130,cell 18 fill zero,3", ""); },
                    "field 130 (cell 18 fill zero) is missing"},
        BadTextCase{"Int16OutOfRange",
                    [](QString t) {
                        // 40000 is a whole number but does not fit the 16-bit field, whose highest
                        // value is 32767.
                        return replaceLine(t, "7,numbering mode,3", "7,numbering mode,40000");
                    },
                    ":7: field 7 (numbering mode): 40000 is outside -32768..32767"},
        BadTextCase{"NotANumber",
                    [](QString t) {
                        return replaceLine(t, "67,stop-name scroll speed,5",
                                           "67,stop-name scroll speed,fast");
                    },
                    "\"fast\" is not a whole number"},
        BadTextCase{"TextShiftJisCannotHold",
                    [](QString t) {
                        // The text is valid UTF-8, so it passes the decoder; what fails is holding
                        // é in Shift-JIS.
                        return replaceLine(t, "65,fixed print date,\"2024/05/06\"",
                                           "65,fixed print date,\"été\"");
                    },
                    "field 65 (fixed print date): Shift-JIS cannot hold \"é\""},
        BadTextCase{"ALineTooMany", [](QString t) { return t + "131,extra,1\n"; },
                    "a line after the last cell"}),
    zarumina::test::rowName);

TEST_F(In4tool, BuildWarnsOfValuesTheProgramRefuses) {
    SettingsFile s = sample();
    // Zero fits the field's storage but not the control's range, so build writes the file, exits 0
    // and only warns; check would exit 1 for the same file.
    s.Console.ScrollSpeed = 0;
    const ToolRun d = run({"dump", write("a.in4", *encodeSettings(s))});
    write("a.txt", d.out.toUtf8());
    const ToolRun b = run({"build", path("a.txt"), path("b.in4")});
    EXPECT_EQ(b.exitCode, 0);
    EXPECT_TRUE(b.err.contains(QStringLiteral(
        "warning: field 67 (stop-name scroll speed): 0 is refused; the control takes 1..2000")))
        << b.err.toStdString();
    EXPECT_EQ(read("b.in4"), *encodeSettings(s));
}

struct CheckCase {
    const char* name;
    // Called inside the test body, so the settings are encoded when the case runs.
    std::function<QByteArray()> bytes;
    int exitCode;
    const char* output;  // a line of the output
};

class In4toolCheck : public In4tool, public ::testing::WithParamInterface<CheckCase> {};

TEST_P(In4toolCheck, SaysWhatTheProgramWouldDo) {
    const ToolRun r = run({"check", write("a.in4", GetParam().bytes())});
    EXPECT_EQ(r.exitCode, GetParam().exitCode);
    // The list holds whole lines, so the expected text must equal a complete line, not just part
    // of one. Check writes its findings to standard output, unlike dump, whose notes go to
    // standard error.
    EXPECT_TRUE(r.out.split(u'\n').contains(QString::fromUtf8(GetParam().output)))
        << r.out.toStdString();
}

// Only refused values decide the exit status: trailing bytes are reported and still give 0, while
// the file cut at 150 bytes gives 1 because its scroll speed reads as 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, In4toolCheck,
    ::testing::Values(
        CheckCase{"Applied", [] { return *encodeSettings(sample()); }, 0,
                  "ok: the program applies it"},
        CheckCase{"TrailingBytes", [] { return *encodeSettings(sample()) + "xyz"; }, 0,
                  "3 bytes after the last cell (never read)"},
        // A file that ends before the console: its scroll speed reads as 0.
        CheckCase{"EndsBeforeTheConsole", [] { return encodeSettings(sample())->left(150); }, 1,
                  "field 67 (stop-name scroll speed): 0 is refused; the control takes 1..2000"},
        CheckCase{
            "CheckBoxOfThree",
            [] {
                SettingsFile s = sample();
                // A check box takes 0, 1 or 2, so 3 is the first value past its range.
                s.Digits.InfoBoxes[4] = 3;
                return *encodeSettings(s);
            },
            1, "field 25 (stop order counted from 0): 3 is refused; the control takes 0, 1 or 2"},
        CheckCase{"ListPastItsEnd",
                  [] {
                      SettingsFile s = sample();
                      s.StopName.TsugiwaMode = 3;
                      return *encodeSettings(s);
                  },
                  1, "refused: the program applies none of it"}),
    zarumina::test::rowName);

TEST_F(In4tool, AFifoIsRefusedWithoutWaiting) {
    // Opening a FIFO for reading normally blocks until a writer appears, and none does here. The
    // tool must therefore look at the file type before opening, or this test would hang.
    ASSERT_EQ(::mkfifo(QFile::encodeName(path("f.in4")).constData(), 0600), 0);
    for (const char* command : {"check", "dump"}) {
        const ToolRun r = run({command, path("f.in4")});
        EXPECT_EQ(r.exitCode, 1) << command;
        EXPECT_TRUE(r.err.contains(QStringLiteral("not a regular file"))) << command;
    }
}

TEST_F(In4tool, WrongCommandLinesExit2) {
    // No command, a command without its argument, and an unknown command: each is status 2, kept
    // apart from status 1 for unusable input.
    for (const QStringList& args : {QStringList{}, QStringList{"dump"}, QStringList{"x", "y"}}) {
        const ToolRun r = run(args);
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_TRUE(r.err.contains("usage:"));
    }
}

// ---- panel-snapshot with a settings file

class PanelSnapshotSettings : public In4tool {
protected:
    ToolRun snapshot(const QStringList& args) {
        return runTool(QStringLiteral(PANEL_SNAPSHOT_PATH), args);
    }
    // Route 1: two stops, fares 100 and 200 in the first columns.
    void writeRoute(const QString& folder) {
        std::vector<RawFareRecord> recs(2);
        for (size_t i = 0; i < 2; ++i) {
            recs[i].name = *cp932::encode(QStringLiteral("停留所%1").arg(i + 1));
            recs[i].ticketNumber = static_cast<int16_t>(i + 1);
            recs[i].fares[0] = 100;
            recs[i].fares[1] = 200;
        }
        // The name is the route number given to --route. The file is closed when this function
        // returns, so its bytes are on disk before the tool starts.
        QFile f(folder + QStringLiteral("/1.zfd"));
        // A failure here leaves only this helper; the calling test runs on and fails at its own
        // checks.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(encodeFareFile(2, recs));
    }
};

// The settings name the fare folder and the numbering: the labels show mode 3 with
// leading zeros, the route comes from the folder of the file.
TEST_F(PanelSnapshotSettings, AppliesTheFileBeforeTheRoute) {
    writeRoute(dir.path());
    SettingsFile s = sample();
    // Replaces the sample's made-up folder, so the route can be found only if the settings are
    // applied before it is loaded.
    s.Folders.FareFolder = dir.path();
    const ToolRun r = snapshot({"--settings", write("s.in4", *encodeSettings(s)), "--route", "1"});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QStringList lines = r.out.split(u'\n');
    // Stops the test before the fixed indexes below, up to 18, could run past the end of a short
    // output.
    ASSERT_GE(lines.size(), 19);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("1\tな し\t"))) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("2\t０２\t"))) << lines[1].toStdString();
    EXPECT_EQ(lines[18], QStringLiteral("stop\t停留所1"));
    // Read only: nothing is written beside the file.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files),
              (QStringList{QStringLiteral("1.zfd"), QStringLiteral("s.in4")}));
}

TEST_F(PanelSnapshotSettings, ARefusedFilePrintsItsMessageAndExits1) {
    SettingsFile s = sample();
    // No route file exists in this test either, so exit status 1 alone would not prove the cause;
    // the messages checked below tie it to field 67.
    s.Console.ScrollSpeed = 0;
    const ToolRun r = snapshot({"--settings", write("s.in4", *encodeSettings(s)), "--route", "1"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("エラー Code:380")));
    EXPECT_TRUE(r.err.contains(QStringLiteral("項目 67（ｽｸﾛｰﾙ速度）の値 0")));
    // Refusing the file must not leave a ".bad" file beside it.
    EXPECT_FALSE(QFile::exists(path("s.in4.bad")));
}

TEST_F(PanelSnapshotSettings, AMissingFileExits1) {
    const ToolRun r = snapshot({"--settings", path("none.in4"), "--route", "1"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("no settings file")));
}

}  // namespace

int main(int argc, char** argv) {
    // Made before the tests and alive until they end, as Qt expects of an application object while
    // child processes are run.
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    // Non-zero when a test failed, which becomes the exit status of this binary.
    return RUN_ALL_TESTS();
}
