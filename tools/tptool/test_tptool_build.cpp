// Runs the built tptool binary's build: what it writes, where it stops reading (the limits
// of a broadcast file), and that endless input is refused before it is read.
#include <gtest/gtest.h>

#include "support/RowNames.h"
#include "support/SpecialFiles.h"
#include "support/ToolProcess.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <functional>

namespace {

using zarumina::test::PrintTo;

using zarumina::test::SpecialFiles;
using zarumina::test::ToolRun;

constexpr qsizetype kLine = 64 * 1024;        // a broadcast line, in Shift-JIS bytes
constexpr qsizetype kFile = 4 * 1024 * 1024;  // a broadcast file

// n lines of ASCII text whose broadcast lines (",1,1" and CR LF added) take lineBytes
// each, line end included.
QByteArray lines(int n, qsizetype lineBytes) {
    return (QByteArray(lineBytes - 6, 'x') + ",1,1\n").repeated(n);
}

struct BroadcastCase {
    const char* name;
    // Makes IN in the folder and returns its path.
    std::function<QString(SpecialFiles&)> input;
    const char* error;              // the end of standard error; "" when OUT is written
    qint64 outBytes;                // the size of OUT when written
    const char* written = nullptr;  // and its bytes, when the row gives them
};

class TptoolBuild : public ::testing::TestWithParam<BroadcastCase> {
protected:
    QTemporaryDir dir;
};

TEST_P(TptoolBuild, WritesWholeOrNothing) {
    const BroadcastCase& c = GetParam();
    SpecialFiles special(dir.path());
    const QString in = c.input(special);
    ASSERT_FALSE(in.isEmpty());
    const QString out = special.path("out.csv");
    {
        QFile previous(out);
        ASSERT_TRUE(previous.open(QIODevice::WriteOnly));
        previous.write("previous");
    }
    const ToolRun r = zarumina::test::runTool(QStringLiteral(TPTOOL_PATH), {"build", in, out});
    ASSERT_TRUE(r.finished) << "tptool hangs";
    QFile written(out);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    if (*c.error == '\0') {
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        EXPECT_EQ(written.size(), c.outBytes);
        if (c.written) EXPECT_EQ(written.readAll(), QByteArray(c.written));
        return;
    }
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.endsWith(QString::fromUtf8(c.error) + u'\n')) << r.err.toStdString();
    EXPECT_EQ(written.readAll(), "previous");
}

QString text(SpecialFiles& s, const QByteArray& bytes) {
    QFile f(s.path("in.txt"));
    if (!f.open(QIODevice::WriteOnly)) return {};
    f.write(bytes);
    return f.fileName();
}

INSTANTIATE_TEST_SUITE_P(
    All, TptoolBuild,
    ::testing::Values(
        BroadcastCase{"EmptyLinesSkipped",
                      [](SpecialFiles& s) { return text(s, "\n\"a,b\",1,2\r\n\r\nc,0,0"); }, "", 18,
                      "\"a,b\",1,2\r\nc,0,0\r\n"},
        BroadcastCase{"BadLineNamedByItsInputLine",
                      [](SpecialFiles& s) { return text(s, "a,1,1\r\n\r\nb,x,1\n"); },
                      ":3: step flag is not a 16-bit integer", 0},
        BroadcastCase{"NoLines", [](SpecialFiles& s) { return text(s, "\n\r\n"); },
                      ": no lines: the program reads no empty file", 0},
        // The limits: the longest line and the largest file are written, one byte more
        // is refused
        BroadcastCase{"LineAtTheLimit",
                      [](SpecialFiles& s) { return text(s, lines(1, kLine + 2)); }, "", kLine + 2},
        BroadcastCase{"LineOverTheLimit",
                      [](SpecialFiles& s) { return text(s, lines(1, kLine + 3)); },
                      ":1: line too long", 0},
        BroadcastCase{"FileAtTheLimit", [](SpecialFiles& s) { return text(s, lines(64, kLine)); },
                      "", kFile},
        BroadcastCase{"FileOverTheLimit",
                      [](SpecialFiles& s) { return text(s, lines(64, kLine) + "y,1,1\n"); },
                      ":65: a broadcast file holds at most 4194304 bytes", 0},
        // Endless input is no regular file: refused before anything is read
        BroadcastCase{"DevZeroThroughALink",
                      [](SpecialFiles& s) { return s.link("in.txt", "/dev/zero"); },
                      "通常のファイルではありません（FIFO、ソケットまたはデバイス）。", 0},
        BroadcastCase{"FifoFedWithoutEnd", [](SpecialFiles& s) { return s.fedFifo("in.txt"); },
                      "通常のファイルではありません（FIFO、ソケットまたはデバイス）。", 0}),
    zarumina::test::rowName);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
