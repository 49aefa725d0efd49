// Runs the built tptool binary: broadcast files from text and back, what it refuses, and
// the check of a readings file.
#include "data/BroadcastData.h"
#include "platform/Cp932.h"

#include <gtest/gtest.h>

#include "support/RowNames.h"
#include "support/ToolProcess.h"

#include <QCoreApplication>
#include <QFile>
#include <QtEndian>

namespace {

using zarumina::test::PrintTo;

using namespace zarumina;
using test::ToolRun;

// ToolFolder's write() gives back the path of the file it wrote, so a call can stand right inside
// the argument list of run().
class Tptool : public ::testing::Test, public test::ToolFolder {
public:
    ToolRun run(const QStringList& args) {
        const ToolRun r = test::runTool(QStringLiteral(TPTOOL_PATH), args);
        // EXPECT, not ASSERT: a fatal assertion returns without a value, which a function
        // returning ToolRun does not allow.
        EXPECT_TRUE(r.finished) << "tptool " << args.join(' ').toStdString() << " hangs";
        return r;
    }
    QByteArray read(const QString& name) {
        QFile f(path(name));
        // A file that cannot be opened reads as empty, so it fails the caller's comparison of
        // contents, and waveSamples() turns it into -1.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

// Text to file: Shift-JIS, CR LF, each text in the form the reader reads back; the
// program's own reader gets the records the text means, and dump gives the text back.
TEST_F(Tptool, BuildsWhatTheProgramReadsAndDumpsItBack) {
    // Five input lines make four records: the line ends are mixed, the empty line is dropped, and
    // blanks around the fields of the fourth line go while the blank inside the fifth stays.
    const QString text = QChar(0xFEFF) + QStringLiteral(  // a byte-order mark first
                                             "次は、市役所前です。,1,2\n"
                                             "\"両替は、1,000円札のみです。\",0,0\r\n"
                                             "\n"
                                             "  \"「\"\"ここ\"\"」です\" , 1 , 3\n"
                                             "次は 中央公園です,1,-1\n");
    const ToolRun b = run({"build", write("in.txt", text.toUtf8()), path("1tp.csv")});
    ASSERT_EQ(b.exitCode, 0) << b.err.toStdString();
    const QByteArray file = read("1tp.csv");
    EXPECT_EQ(file.count("\r\n"), 4);
    EXPECT_EQ(file.count('\n'), 4);  // every line end is CR LF
    const BroadcastParse parse = parseBroadcastData(file);
    ASSERT_TRUE(parse.ok()) << parse.error.toStdString();
    const std::vector<BroadcastRecord> want = {
        {QStringLiteral("次は、市役所前です。"), 1, 2},
        {QStringLiteral("両替は、1,000円札のみです。"), 0, 0},
        {QStringLiteral("「\"ここ\"」です"), 1, 3},
        {QStringLiteral("次は 中央公園です"), 1, -1}};
    // Fatal, because the loop indexes parse.records up to want.size().
    ASSERT_EQ(parse.records.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(parse.records[i].Text, want[i].Text);
        EXPECT_EQ(parse.records[i].StepFlag, want[i].StepFlag);
        EXPECT_EQ(parse.records[i].SoundFlag, want[i].SoundFlag);
    }
    const ToolRun d = run({"dump", path("1tp.csv")});
    ASSERT_EQ(d.exitCode, 0) << d.err.toStdString();
    // Only texts that need quotes get them: the ASCII comma in 1,000 and the inner quotes do, the
    // full-width 、 does not.
    EXPECT_EQ(d.out, QStringLiteral("次は、市役所前です。,1,2\n"
                                    "\"両替は、1,000円札のみです。\",0,0\n"
                                    "\"「\"\"ここ\"\"」です\",1,3\n"
                                    "次は 中央公園です,1,-1\n"));
    // The dump builds the same file again, byte for byte.
    ASSERT_EQ(run({"build", write("again.txt", d.out.toUtf8()), path("again.csv")}).exitCode, 0);
    // The second input has no byte-order mark and no CR, so equal files show that neither reaches
    // the output.
    EXPECT_EQ(read("again.csv"), file);
}

struct RefusedText {
    const char* name;
    QByteArray text;
    const char* says;  // after "in.txt:"
};

// Tptool is already a Test, so the parameter comes in through WithParamInterface; TestWithParam
// would bring in a second Test base.
class TptoolRefuses : public Tptool, public ::testing::WithParamInterface<RefusedText> {};

TEST_P(TptoolRefuses, NamingTheLineAndWritingNothing) {
    const ToolRun r = run({"build", write("in.txt", GetParam().text), path("out.csv")});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains(path("in.txt") + QString::fromUtf8(GetParam().says)))
        << r.err.toStdString();
    // Nothing else in the test makes out.csv, so its mere existence would mean that build had
    // begun to write.
    EXPECT_FALSE(QFile::exists(path("out.csv")));
}

// Empty lines count in the line number: in FlagOutOfRange the bad line is the second with text but
// is named as 3. 40000 is over 32767, the largest signed 16-bit value. Byte 0x82 cannot begin a
// UTF-8 character. Empty is refused as a whole, so its message has no line number.
INSTANTIATE_TEST_SUITE_P(
    Texts, TptoolRefuses,
    ::testing::Values(
        RefusedText{"TwoFields", "ok,1,2\n次は,1\n", ":2: 2 fields instead of 3"},
        RefusedText{"FlagOutOfRange", "ok,1,2\n\nx,40000,1\n", ":3: step flag is not"},
        RefusedText{"Unterminated", "\"次は,1,2\n", ":1: unterminated quote"},
        RefusedText{"NotShiftJis", "ok,1,2\n次は😀です,1,2\n", ":2: character U+1f600"},
        RefusedText{"NotUtf8", "ok,1,2\n\x82\xa0,1,2\n", ":2: not valid UTF-8"},
        RefusedText{"Empty", "\n\n", ": no lines"}),
    zarumina::test::rowName);

// What the program would refuse on reading, dump refuses too, with the line.
TEST_F(Tptool, DumpRefusesWhatTheProgramRefuses) {
    // The empty second line, which build would skip in its input, counts here as a line of one
    // empty field.
    const ToolRun r =
        run({"dump", write("1tp.csv", *cp932::encode(QStringLiteral("ok,1,2\r\n\r\nx,1,2\r\n")))});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, path("1tp.csv") + QStringLiteral(": line 2: 1 fields instead of 3\n"));
    // The good first line is not dumped either.
    EXPECT_TRUE(r.out.isEmpty());
}

TEST_F(Tptool, ReadingsNamesTheLinesItCannotUse) {
    const ToolRun r = run(
        {"readings", write("readings.csv", QByteArray("灯台下,とうだいした\n山田上,yamada\n"))});
    // One bad line is enough for status 1, yet the usable reading is still printed, its hiragana
    // turned into katakana.
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, QStringLiteral("灯台下,トウダイシタ\n"));
    EXPECT_TRUE(r.err.contains(path("readings.csv") + QStringLiteral(": 2行目: ")))
        << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(QStringLiteral("1 readings used, 1 lines not used")));
    EXPECT_EQ(run({"readings", QStringLiteral(ZARUMINA_SOURCE_DIR "/demo/broadcast/readings.csv")})
                  .exitCode,
              0);
}

// The samples of a wave file as the program's recordings need it: RIFF/WAVE, PCM, mono,
// 16 bits; -1 for anything else.
qint64 waveSamples(const QByteArray& w) {
    auto u16 = [&](int at) { return qFromLittleEndian<quint16>(w.constData() + at); };
    auto u32 = [&](int at) { return qFromLittleEndian<quint32>(w.constData() + at); };
    // The size check has to come first: u16 and u32 read at fixed offsets without a bounds check.
    if (w.size() < 44 || !w.startsWith("RIFF") || w.mid(8, 8) != "WAVEfmt ") return -1;
    if (u16(20) != 1 || u16(22) != 1 || u32(24) < 8000 || u16(34) != 16) return -1;
    // The data must start right after a 44-byte header and run to the end of the file. With 1000
    // data bytes the file has 1044, this field says 1000, the RIFF size says 1036, and the result
    // is 500 samples.
    if (w.mid(36, 4) != "data" || u32(40) != quint32(w.size() - 44)) return -1;
    if (u32(4) != quint32(w.size() - 8)) return -1;
    return u32(40) / 2;
}

// One wave a line, named after the line, longer for a longer text; a text with nothing to
// say gets none; the readings beside the file are applied.
TEST_F(Tptool, SpeakWritesTheVoiceOfEachLine) {
    const QString csv = write(
        "12tp.csv",
        *cp932::encode(QStringLiteral("次です,0,0\r\n"
                                      "次は、市役所前です。,1,2\r\n"
                                      "次は、市役所前です。お降りの方はお知らせください。,0,0\r\n"
                                      "「」,0,0\r\n"
                                      "甲,0,0\r\n")));
    const ToolRun r = run({"speak", csv, path("12tp")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.err, csv + QStringLiteral(":4: nothing to say, no file written\n"));
    qint64 lengths[4] = {};
    for (int line = 1; line <= 3; ++line) {
        lengths[line] =
            waveSamples(read(QStringLiteral("12tp/%1.wav").arg(line, 3, 10, QChar(u'0'))));
        EXPECT_GT(lengths[line], lengths[line - 1]) << "line " << line;
    }
    EXPECT_FALSE(QFile::exists(path("12tp/004.wav")));
    // The number is that of the line, not a count of waves: 004 is left out and the fifth line is
    // still 005.
    const qint64 plain = waveSamples(read("12tp/005.wav"));
    EXPECT_GT(plain, 0);

    // Written only after the first run, so that 005.wav exists both without and with the long
    // reading.
    write("readings.csv", QByteArray("甲,ながいながいながいながいよみかたです\n"));
    ASSERT_EQ(run({"speak", csv, path("again")}).exitCode, 0);
    EXPECT_GT(waveSamples(read("again/005.wav")), 2 * plain) << "the reading is spoken";
    EXPECT_EQ(run({"speak", path("none.csv"), path("x")}).exitCode, 1);
}

TEST_F(Tptool, CommandLine) {
    const ToolRun help = run({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    for (const char* part :
         {"usage: tptool build IN.txt OUT.csv", "at most 4194304 bytes", "at most 65536 bytes"})
        EXPECT_TRUE(help.out.contains(QString::fromUtf8(part))) << part;
    // No command, a missing OUT, an unknown command and an unknown option are wrong command lines
    // and give 2; a well-formed line whose file is missing gives 1, as below.
    for (const QStringList& args : {QStringList{}, QStringList{"build", "a"},
                                    QStringList{"frob", "x"}, QStringList{"--frob"}})
        EXPECT_EQ(run(args).exitCode, 2) << args.join(' ').toStdString();
    EXPECT_EQ(run({"dump", path("none.csv")}).exitCode, 1);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
