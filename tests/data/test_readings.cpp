// The user's readings file: which lines are used, which are named as problems, and how
// the names in a text are replaced before the dictionary.
#include "data/Readings.h"

#include "platform/Cp932.h"
#include "support/RowNames.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

using zarumina::test::PrintTo;

using namespace zarumina;

QString joined(const std::vector<ReadingPiece>& pieces) {
    QString out;
    for (const ReadingPiece& p : pieces) out += p.reading ? u'[' + p.text + u']' : p.text;
    return out;
}

struct ApplyCase {
    const char* name;
    const char* text;
    const char* pieces;  // readings in brackets
};

class ApplyReadings : public ::testing::TestWithParam<ApplyCase> {
protected:
    ReadingsFile file = parseReadings(
        "灯台下,とうだいした\n灯台下行き,トウダイシタユキ\n山田上,やまだかみ\n上,うえ\n");
};

TEST_P(ApplyReadings, ReplacesTheLongestNameFirst) {
    ASSERT_TRUE(file.problems.isEmpty()) << file.problems.join('\n').toStdString();
    EXPECT_EQ(joined(applyReadings(QString::fromUtf8(GetParam().text), file.entries)).toStdString(),
              GetParam().pieces);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ApplyReadings,
    ::testing::Values(
        // The longer name wins where two start at the same place.
        ApplyCase{"LongerNameFirst", "このバスは灯台下行きです",
                  "このバスは[トウダイシタユキ]です"},
        ApplyCase{"ShorterWhereTheLongerDoesNotFit", "次は灯台下です", "次は[トウダイシタ]です"},
        // A name inside a longer one is not taken out of it: 山田上 before 上.
        ApplyCase{"NoSplitInsideALongerName", "山田上と上", "[ヤマダカミ]と[ウエ]"},
        ApplyCase{"EveryOccurrence", "灯台下灯台下", "[トウダイシタ][トウダイシタ]"},
        ApplyCase{"NothingToReplace", "市役所前", "市役所前"}),
    zarumina::test::rowName);

TEST(ReadingsFile, HiraganaAndKatakanaBothGiveKatakana) {
    const ReadingsFile f =
        parseReadings("旭町,あさひまち\n東峠,ヒガシトウゲ\n大池,おおいけ　こうえん\n");
    ASSERT_EQ(f.entries.size(), 3u);
    EXPECT_EQ(f.entries[0].kana, QStringLiteral("アサヒマチ"));
    EXPECT_EQ(f.entries[1].kana, QStringLiteral("ヒガシトウゲ"));
    EXPECT_EQ(f.entries[2].kana,
              QStringLiteral("オオイケ コウエン"));  // folded as the speech folds
    EXPECT_TRUE(f.problems.isEmpty());
}

TEST(ReadingsFile, ABadLineIsNamedAndTheRestUsed) {
    const ReadingsFile f = parseReadings(
        "表記,読み\n"          // the header line: skipped
        "# comment\n"          // skipped
        "山田上,やまだかみ\n"  // 3: used
        "灯台下\n"             // 4: one field
        ",とうだい\n"          // 5: no name
        "大池,Oike\n"          // 6: not kana
        "山田上,やまだうえ\n"  // 7: given twice
        "旭町,あさひまち,x\n"  // 8: three fields
        "\n"
        "旭\"町,あさひまち\n"    // 10: a stray quote
        "東峠,ひがしとうげ\n");  // 11: used
    ASSERT_EQ(f.entries.size(), 2u);
    EXPECT_EQ(f.entries[0].surface, QStringLiteral("山田上"));
    EXPECT_EQ(f.entries[0].kana, QStringLiteral("ヤマダカミ"));
    EXPECT_EQ(f.entries[1].surface, QStringLiteral("東峠"));
    ASSERT_EQ(f.problems.size(), 6) << f.problems.join('\n').toStdString();
    const char* lines[] = {"4行目", "5行目", "6行目", "7行目", "8行目", "10行目"};
    for (int i = 0; i < 6; ++i)
        EXPECT_TRUE(f.problems[i].startsWith(QString::fromUtf8(lines[i])))
            << f.problems[i].toStdString();
    EXPECT_TRUE(f.problems[3].contains(QStringLiteral("3行目"))) << f.problems[3].toStdString();
}

TEST(ReadingsFile, ShiftJisReadsAsUtf8Does) {
    const QString text = QStringLiteral("灯台下,とうだいした\r\n");
    const ReadingsFile utf8 = parseReadings(text.toUtf8());
    const ReadingsFile sjis = parseReadings(*cp932::encode(text));
    ASSERT_EQ(sjis.entries.size(), 1u);
    EXPECT_EQ(sjis.entries[0].surface, utf8.entries[0].surface);
    EXPECT_EQ(sjis.entries[0].kana, QStringLiteral("トウダイシタ"));
}

TEST(ReadingsFile, FoundInTheFolderOrNotAtAll) {
    QTemporaryDir dir;
    const QString folder = dir.path() + u'/';
    const ReadingsFile none = loadReadings(folder);
    EXPECT_TRUE(none.path.isEmpty());
    EXPECT_TRUE(none.entries.empty());
    QFile f(folder + QStringLiteral("readings.csv"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("\xEF\xBB\xBF\"1,000円\",せんえん\n");
    f.close();
    const ReadingsFile got = loadReadings(folder);
    EXPECT_EQ(got.path, folder + QStringLiteral("readings.csv"));
    ASSERT_EQ(got.entries.size(), 1u);
    EXPECT_EQ(got.entries[0].surface, QStringLiteral("1,000円"));
}

}  // namespace
