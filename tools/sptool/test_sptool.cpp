// Runs the built sptool binary: check, info and render on the bundled plugins and a
// broken one.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

namespace {

// Starts the sptool binary as a separate process for each case and judges it from outside, by exit
// status, the two output streams and the PNG it leaves. run() collects these into a ToolRun,
// demo() gives the path of a bundled plugin, and faulty plugins are written to a temporary
// directory that goes away with the test.
struct ToolRun {
    int exitCode = -1;
    QString out, err;
};

// Waits up to 30 seconds. A process that crashed gives -1, which none of the expected statuses
// equals, so it can't pass for an ordinary failure.
ToolRun run(const QStringList& args) {
    QProcess p;
    p.start(QStringLiteral(SPTOOL_PATH), args);
    EXPECT_TRUE(p.waitForFinished(30000));
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

QString demo(const char* name) {
    return QStringLiteral(ZARUMINA_SOURCE_DIR "/demo/plugins/") + QString::fromLatin1(name);
}

TEST(Sptool, CheckAcceptsAValidPluginAndPointsAtAFault) {
    EXPECT_EQ(run({"check", demo("plain.4SP")}).exitCode, 0);
    QTemporaryDir dir;
    const QString bad = dir.filePath("bad.4SP");
    QFile f(bad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("format = 1\n\nformat_version = 2\n");
    // Closing writes out the buffered bytes before the tool opens the file.
    f.close();
    const ToolRun r = run({"check", bad});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains("line 3, column 1")) << r.err.toStdString();
}

TEST(Sptool, InfoPrintsTheListLinesCommentAndCompanies) {
    const ToolRun r = run({"info", demo("companies.4SP")});
    EXPECT_EQ(r.exitCode, 0);
    // Compares the whole output: six ability lines, an empty line, the two-line comment, an empty
    // line and three company names.
    EXPECT_EQ(r.out, QStringLiteral(
                         "日付の印字 ---> 可能\n時刻の印字 ---> 不可\n系統番号の印字 ---> 不可\n"
                         "停名の印字 ---> 不可\nバーコード印字 ---> 不可\n"
                         "社名切り替え:---> 可能\n\n"
                         "社名を切り替えられる整理券です。\n"
                         "集中操作盤の一覧で社名を選んでください。\n\n"
                         "ザルミナ交通\nみなと観光バス\n山の手乗合自動車\n"));
}

TEST(Sptool, RenderWritesTheTicketAtItsSize) {
    QTemporaryDir dir;
    const QString png = dir.filePath("t.png");
    const ToolRun r =
        run({"render", demo("barcode.4SP"), "--png", png, "--stop", "駅前", "--ticket", "5",
             "--route", "12", "--row", "3", "--date", "2009/12/31", "--time", "08:05"});
    // Stops here on failure, since the image checks would then say nothing useful.
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QImage image(png);
    // An unreadable PNG would give a null image of size 0 by 0, so this also proves that the file
    // loads.
    EXPECT_EQ(image.size(), QSize(220, 93));
    // "x" is not a number, which is a command line mistake: status 2, apart from the 1 for a
    // faulty file.
    EXPECT_EQ(run({"render", demo("barcode.4SP"), "--png", png, "--ticket", "x"}).exitCode, 2);
}

// A key of 40,000 parts once overflowed the parser's stack: check and render refuse it
// with its place, as any other fault.
TEST(Sptool, DeepNestingIsRefusedWithItsPlace) {
    QTemporaryDir dir;
    const QString deep = dir.filePath("deep.4SP");
    QFile f(deep);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("format = 1\n[a" + QByteArray(".a").repeated(39999) + "]\n");
    f.close();
    for (const QStringList& args : {QStringList{"check", deep},
                                    QStringList{"render", deep, "--png", dir.filePath("t.png")}}) {
        const ToolRun r = run(args);
        EXPECT_EQ(r.exitCode, 1) << args.join(' ').toStdString();
        EXPECT_TRUE(r.err.contains("line 2, column 2: a key of more than 16 parts"))
            << r.err.toStdString();
    }
    // Loading fails before anything is drawn, so render must leave no PNG behind.
    EXPECT_FALSE(QFile::exists(dir.filePath("t.png")));
}

}  // namespace
