// The small preferences files beside the settings file: what QSettings wrote before reads
// the same, a change keeps the other values, and whatever else stands in their place (a
// FIFO, a device, a folder, a file far too large to be ours) gives no values at once and
// is never written over.
#include "data/PreferencesFile.h"

#include <gtest/gtest.h>

#include "support/RowNames.h"
#include "support/Unprivileged.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

#include <functional>

#include <sys/stat.h>

namespace zarumina {
namespace {

using test::PrintTo;

QByteArray bytesOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(PreferencesFile, ReadsWhatQSettingsWroteAndWritesWhatItReads) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("p.ini"));
    {
        QSettings ini(path, QSettings::IniFormat);
        ini.setValue(QStringLiteral("panel/zoom"), 3);
        ini.setValue(QStringLiteral("voice"), QStringLiteral("ja+f3"));
    }
    const PreferencesFile::Values read = PreferencesFile::read(path);
    EXPECT_EQ(read, (PreferencesFile::Values{{QStringLiteral("panel/zoom"), QStringLiteral("3")},
                                             {QStringLiteral("voice"), QStringLiteral("ja+f3")}}));

    ASSERT_TRUE(PreferencesFile::write(path, {{QStringLiteral("rate"), QStringLiteral("200")}}));
    const QSettings again(path, QSettings::IniFormat);
    EXPECT_EQ(again.value(QStringLiteral("panel/zoom")).toInt(), 3);  // kept
    EXPECT_EQ(again.value(QStringLiteral("voice")).toString(), QStringLiteral("ja+f3"));
    EXPECT_EQ(again.value(QStringLiteral("rate")).toInt(), 200);
}

// As every file the program writes: a file its owner made read-only is left as it is, and
// a link is written through (the link stays, its target gets the values).
TEST(PreferencesFile, LeavesAReadOnlyFileAsItIs) {
    if (test::ranUnprivileged()) return;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("p.ini"));
    ASSERT_TRUE(PreferencesFile::write(path, {{QStringLiteral("voice"), QStringLiteral("ja")}}));
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0444), 0);
    const QByteArray before = bytesOf(path);
    EXPECT_FALSE(PreferencesFile::write(path, {{QStringLiteral("voice"), QStringLiteral("en")}}));
    EXPECT_EQ(bytesOf(path), before);
}

TEST(PreferencesFile, WritesThroughALink) {
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("kept/p.ini"));
    const QString link = dir.filePath(QStringLiteral("p.ini"));
    ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("kept"))));
    ASSERT_TRUE(PreferencesFile::write(target, {{QStringLiteral("voice"), QStringLiteral("ja")}}));
    ASSERT_TRUE(QFile::link(target, link));
    ASSERT_TRUE(PreferencesFile::write(link, {{QStringLiteral("rate"), QStringLiteral("200")}}));
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(PreferencesFile::read(target),
              (PreferencesFile::Values{{QStringLiteral("rate"), QStringLiteral("200")},
                                       {QStringLiteral("voice"), QStringLiteral("ja")}}));
}

TEST(PreferencesFile, AValueWithALineBreakIsNotWritten) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("p.ini"));
    ASSERT_TRUE(PreferencesFile::write(path, {{QStringLiteral("voice"), QStringLiteral("ja")}}));
    const QByteArray before = bytesOf(path);
    EXPECT_FALSE(PreferencesFile::write(
        path, {{QStringLiteral("voice"), QStringLiteral("ja\n[panel]\nzoom=4")}}));
    EXPECT_EQ(bytesOf(path), before);
}

struct NotOursCase {
    const char* name;
    // Makes what stands at path.
    std::function<bool(const QString& path)> make;
    bool replacedByAWrite;  // a regular file, ours to replace
};

class NotOurs : public ::testing::TestWithParam<NotOursCase> {};

TEST_P(NotOurs, GivesNoValuesAndIsLeftAlone) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("zarumina-panel.ini"));
    ASSERT_TRUE(GetParam().make(path));
    const QFileInfo before(path);
    // A blocking open of the FIFO would never return: the test would hang here.
    EXPECT_TRUE(PreferencesFile::read(path).empty());
    EXPECT_EQ(PreferencesFile::write(path, {{QStringLiteral("panel/zoom"), QStringLiteral("2")}}),
              GetParam().replacedByAWrite);
    const QFileInfo after(path);
    EXPECT_EQ(after.isSymLink(), before.isSymLink());
    EXPECT_EQ(after.isDir(), before.isDir());
    if (!GetParam().replacedByAWrite) EXPECT_EQ(after.isFile(), before.isFile());
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, NotOurs,
    ::testing::Values(
        NotOursCase{
            "Fifo",
            [](const QString& p) { return ::mkfifo(QFile::encodeName(p).constData(), 0600) == 0; },
            false},
        NotOursCase{"LinkToADevice",
                    [](const QString& p) { return QFile::link(QStringLiteral("/dev/zero"), p); },
                    false},
        NotOursCase{"Folder", [](const QString& p) { return QDir().mkpath(p); }, false},
        // A valid line, then far more than a preferences file holds (sparse: no disk).
        NotOursCase{"FarTooLarge",
                    [](const QString& p) {
                        QFile f(p);
                        return f.open(QIODevice::WriteOnly) && f.write("[panel]\nzoom=3\n") > 0 &&
                               f.resize(qint64{167} << 20);
                    },
                    true}),
    zarumina::test::rowName);

}  // namespace
}  // namespace zarumina
