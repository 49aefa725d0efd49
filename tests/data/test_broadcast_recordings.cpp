// Which recording stands in for which line: names padded and unpadded, the suffixes in
// any letter case, the order among several files of one line, and what is no recording.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "data/BroadcastRecordings.h"

namespace zarumina {
namespace {

void touch(const QString& path) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write("x");
}

TEST(BroadcastRecordings, FolderIsTheBroadcastFileWithoutItsSuffix) {
    EXPECT_EQ(recordingsFolder(u"/a/12tp.csv"_qs), u"/a/12tp/"_qs);
    EXPECT_EQ(recordingsFolder(u"/a/12Tp.CSV"_qs), u"/a/12Tp/"_qs);
}

TEST(BroadcastRecordings, NamesOfTheLines) {
    QTemporaryDir dir;
    const QString folder = dir.filePath(u"5tp"_qs);
    ASSERT_TRUE(QDir().mkpath(folder));
    struct Case {
        const char* name;  // file made in the folder; nullptr for none
        int line;          // the line it stands in for; 0 for none
    };
    const Case cases[] = {
        {"001.wav", 1},  {"2.OGG", 2},    {"003.flac", 3},  {"004.Mp3", 4},
        {"0005.wav", 0}, {"006.txt", 0},  {"7.wav.bak", 0}, {"008wav", 0},
        {"009.wav", 9},  {"9.ogg", 0},     // the padded name comes first
        {"010.mp3", 0},  {"010.ogg", 10},  // then wav, ogg, flac, mp3
        {"99.wav", 0},                     // beyond the table
    };
    for (const Case& c : cases) touch(folder + u'/' + QString::fromLatin1(c.name));
    ASSERT_TRUE(QDir().mkpath(folder + u"/11.wav"_qs));  // a folder is no recording

    const BroadcastRecordings r = findRecordings(dir.filePath(u"5tp.csv"_qs), 12);
    ASSERT_EQ(r.files.size(), 12u);
    std::vector<QString> expected(12);
    for (const Case& c : cases)
        if (c.line > 0)
            expected[static_cast<size_t>(c.line - 1)] = folder + u'/' + QString::fromLatin1(c.name);
    for (int line = 1; line <= 12; ++line)
        EXPECT_EQ(r.file(line), expected[static_cast<size_t>(line - 1)]) << "line " << line;
    EXPECT_EQ(r.recorded(), 6);
    EXPECT_EQ(r.missing(), (std::vector<int>{5, 6, 7, 8, 11, 12}));
    EXPECT_FALSE(r.all());
    EXPECT_TRUE(r.file(0).isEmpty());
    EXPECT_TRUE(r.file(13).isEmpty());
}

TEST(BroadcastRecordings, AllLinesOrNone) {
    QTemporaryDir dir;
    const QString csv = dir.filePath(u"1tp.csv"_qs);
    const BroadcastRecordings none = findRecordings(csv, 2);  // no folder
    EXPECT_EQ(none.recorded(), 0);
    EXPECT_EQ(none.missing(), (std::vector<int>{1, 2}));
    EXPECT_FALSE(none.all());
    ASSERT_TRUE(QDir().mkpath(dir.filePath(u"1tp"_qs)));
    touch(dir.filePath(u"1tp/001.wav"_qs));
    touch(dir.filePath(u"1tp/2.wav"_qs));
    EXPECT_TRUE(findRecordings(csv, 2).all());
    EXPECT_FALSE(findRecordings(csv, 0).all());
}

}  // namespace
}  // namespace zarumina
