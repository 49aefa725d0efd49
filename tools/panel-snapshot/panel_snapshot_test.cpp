// Runs the built panel-snapshot binary on fare files that are regular files and on ones
// that are not: those are refused at once, before the run could wait on or read them.
#include "data/FareFile.h"
#include "platform/Cp932.h"

#include <gtest/gtest.h>

#include "support/RowNames.h"
#include "support/SpecialFiles.h"
#include "support/ToolProcess.h"

#include <QCoreApplication>
#include <QFile>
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
                         [](const auto& info) { return std::string(info.param.name); });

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

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
