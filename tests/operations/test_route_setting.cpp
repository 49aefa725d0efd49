// Route setting through the console's "リセット": loading, refusals, failures, lamp test.
#include "data/AppInfo.h"
#include "data/BroadcastData.h"
#include "support/FareFixture.h"
#include "support/RowNames.h"
#include "support/RunFixture.h"
#include "support/Unprivileged.h"

#include "controls/ChimeiCtl_DX.h"

#include <algorithm>
#include "controls/K_Degit.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <QDir>
#include <QFile>

#include <sys/stat.h>
#include <unistd.h>

using namespace zarumina;
using namespace zarumina::test;

namespace {

using zarumina::test::PrintTo;

// These three texts are compared whole, so the dots, the spaces and the line break in them have to
// match the message exactly.
const QString kNoData = QStringLiteral("指定した系統のデータがありません...");
const QString kZero = QStringLiteral("指定した系統はデータの数が0(未登録)の可能性があります...");
const QString kTooFar = QStringLiteral(
    "指定した区間はデータの数よりも多いです...\r\n  解決法：正しい区間を入力して下さい.");

// A fare file that announces n records but contains none, so a test can set the count apart from
// the content.
QByteArray header(int16_t n) { return encodeFareFile(n, {}); }

}  // namespace

using zarumina::test::PrintTo;

// GoogleTest builds a new fixture object for each test, so no route, message or setting carries
// over from one to the next.
class RouteSettingTest : public ::testing::Test {
protected:
    RunFixture f;
};

TEST_F(RouteSettingTest, LoadsTheRouteAndShowsTheStartStop) {
    f.writeRoute(QStringLiteral("3"), numberedRoute(5));
    f.setRoute(QStringLiteral("3"), QStringLiteral("2"));
    EXPECT_TRUE(f.messages.shown.empty());
    EXPECT_EQ(f.state().FareRecordCount, 5);
    // CurrentStop counts from 0 while sections and table rows count from 1: start section 2 is
    // stop 1 and row 2.
    EXPECT_EQ(f.state().CurrentStop, 1);
    EXPECT_EQ(f.state().StartSection, 2);
    EXPECT_EQ(f.panel().ui.ChimeiCtl->text(), QStringLiteral("停留所2"));
    // Fares of row 2 from cell 2 on; cell 1 keeps the 0 of the lamp test's end.
    EXPECT_EQ(f.panel().ui.Degit[1]->Value().toInt(), 0);
    // numberedRoute gives cell k of row 2 the fare 200 + k, so cell 2 must show 202 and cell 18
    // must show 218. A fare shifted by a row or a cell would be visible at once.
    for (int k = 2; k <= 18; ++k)
        EXPECT_EQ(f.panel().ui.Degit[static_cast<size_t>(k)]->Value().toInt(), 200 + k) << k;
    EXPECT_TRUE(f.ctl().ui.Command2[0]->isEnabled());
    EXPECT_TRUE(f.ctl().ui.Command2[1]->isEnabled());
    EXPECT_TRUE(f.ctl().ui.Check1->isEnabled());
}

// The lamp test is over when setRoute returns, so its display can only be examined from inside the
// sleep. The hook does the checking, and the lines after the click confirm that it ran and that
// the prefix mode came back.
TEST_F(RouteSettingTest, LampTestLightsEveryCellForThreeSecondsWithoutPrefix) {
    f.opt().controls().Combo6->setCurrentIndex(1);
    f.panel().ui.ChimeiCtl->setTsugiwaMode(1);
    // Two colours that differ from each other let the pixel scan tell dots of the name from dots
    // of the prefix.
    const Bgr kName = 0x00FF00, kPrefix = 0xFF00FF;
    f.panel().ui.ChimeiCtl->setForeColor(kName);
    f.panel().ui.ChimeiCtl->setTsugiwaColor(kPrefix);
    f.writeRoute(QStringLiteral("1"), numberedRoute(3));
    bool checked = false;
    f.sleeper.onSleep = [&](int ms) {
        // A failed ASSERT leaves only this lambda, not the test. The flag "checked" then stays
        // false, and the check after the click fails too.
        ASSERT_EQ(ms, 3000);
        for (int k = 1; k <= 18; ++k) EXPECT_EQ(f.cell(k), QStringLiteral("8888")) << k;
        const ChimeiCtl_DX& line = *f.panel().ui.ChimeiCtl;
        EXPECT_EQ(line.text(), QStringLiteral("系統選別中"));
        // What the line draws: no dot in the colour of "次は", and the five characters
        // centred in the 432-pixel line, the first from x = 27 on, as without the prefix
        // (with it they would start in the prefix's two 54-pixel cells).
        const QImage& strip = line.stripImage();
        // Starting leftmost at the strip's width means that a line without any dot of the name
        // fails the upper limit below instead of passing unnoticed.
        int prefixDots = 0, leftmost = strip.width();
        for (int y = 0; y < strip.height(); ++y)
            for (int x = 0; x < strip.width(); ++x) {
                // The alpha bits are forced to opaque because QColor::rgb() returns an opaque
                // value; otherwise equal colours could compare as different.
                const QRgb c = strip.pixel(x, y) | 0xFF000000u;
                if (c == toQColor(kPrefix).rgb()) ++prefixDots;
                if (c == toQColor(kName).rgb()) leftmost = std::min(leftmost, x);
            }
        EXPECT_EQ(prefixDots, 0);
        EXPECT_GE(leftmost, 27);
        EXPECT_LT(leftmost, 54);
        checked = true;
    };
    f.setRoute(QStringLiteral("1"), QStringLiteral("1"));
    EXPECT_TRUE(checked);
    // Comparing the whole list shows that there was exactly one pause, of 3000 ms.
    EXPECT_EQ(f.sleeper.sleeps, std::vector<int>{3000});
    // The prefix is only suppressed during the lamp test; the mode chosen before it must be in
    // force again.
    EXPECT_EQ(f.panel().ui.ChimeiCtl->TsugiwaMode(), 1);
}

TEST_F(RouteSettingTest, PlaysTheRouteSettingSoundAndLoadsBroadcastDataFirst) {
    // The fake speech has to be creatable before the engine is started on the next line.
    f.speech.canCreate = true;
    f.run().tape().StartSpeechEngine();
    QTemporaryDir casts;
    // The broadcast file is named with plain 12, while the route is entered below as 00012; the
    // data is found only if the leading zeros are dropped.
    test::writeFile(casts.path(), QStringLiteral("12tp.csv"),
                    encodeBroadcastLine({QStringLiteral("放送"), 0, 0}) + "\r\n");
    f.opt().controls().txtSelectSound[0]->setText(QStringLiteral("route.wav"));
    f.opt().controls().Text2[1]->setText(casts.path());
    // A count of 0 makes the fare file one that is refused, so the broadcast data counted below
    // cannot depend on the fares having loaded.
    f.writeRouteBytes(QStringLiteral("12"), header(0));
    f.setRoute(QStringLiteral("00012"), QStringLiteral("1"));
    // back() on an empty list is undefined, so the test must stop here if no sound was played.
    ASSERT_FALSE(f.sound.played.empty());
    EXPECT_EQ(f.sound.played.back().file, QStringLiteral("route.wav"));
    EXPECT_EQ(f.sound.played.back().channel, QStringLiteral("S1"));
    EXPECT_FALSE(f.sound.played.back().synchronous);
    // A refused route still loads its broadcast data, named without leading zeros.
    EXPECT_EQ(f.run().tape().BroadcastCount(), 1);
    EXPECT_TRUE(f.ctl().ui.grpK_Tape->isEnabled());
    EXPECT_TRUE(f.ctl().ui.cmdTapeNext->isEnabled());
    EXPECT_EQ(f.messages.texts(), QStringList{kZero});
}

// The file is found as 12, without the leading zeros, yet the state keeps the five digits as they
// were typed.
TEST_F(RouteSettingTest, KeepsTheRouteNumberAsEntered) {
    f.writeRoute(QStringLiteral("12"), numberedRoute(3));
    f.setRoute(QStringLiteral("00012"), QStringLiteral("1"));
    EXPECT_TRUE(f.messages.shown.empty());
    EXPECT_EQ(f.state().RouteNumber, QStringLiteral("00012"));
}

TEST_F(RouteSettingTest, ReadsTheDigitListsInListMode) {
    f.writeRoute(QStringLiteral("123"), numberedRoute(8));
    // Each number is the row to select in one digit list, highest digit first: 0, 0, 1, 2, 3 is
    // route 00123 and 0, 0, 5 is section 5.
    const int route[] = {0, 0, 1, 2, 3}, section[] = {0, 0, 5};
    for (size_t i = 0; i < 5; ++i) f.ctl().ui.List2[i]->setCurrentRow(route[i]);
    for (size_t i = 0; i < 3; ++i) f.ctl().ui.List3[i]->setCurrentRow(section[i]);
    // Calls the handler directly, since the digits are already selected in the lists and no text
    // is to be entered for them.
    f.run().routeSetting().Command1_Click(0);
    EXPECT_TRUE(f.messages.shown.empty()) << f.messages.texts().join(u'|').toStdString();
    EXPECT_EQ(f.state().RouteNumber, QStringLiteral("00123"));
    EXPECT_EQ(f.state().StartSection, 5);
}

TEST_F(RouteSettingTest, FolderEndingInSeparatorGetsNoSecondOne) {
    f.writeRoute(QStringLiteral("4"), numberedRoute(3));
    f.opt().controls().Text2[0]->setText(f.fareDir() + u'/');
    f.setRoute(QStringLiteral("4"), QStringLiteral("1"));
    EXPECT_TRUE(f.messages.shown.empty());
}

TEST_F(RouteSettingTest, EmptyFareFolderReadsFromTheWorkingFolder) {
    f.writeRoute(QStringLiteral("4"), numberedRoute(3));
    f.opt().controls().Text2[0]->clear();
    // The working folder belongs to the whole process. It is put back right after the click and
    // before the checks, so that later tests do not run in this fixture's folder.
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(f.fareDir()));
    f.setRoute(QStringLiteral("4"), QStringLiteral("1"));
    QDir::setCurrent(before);
    EXPECT_TRUE(f.messages.shown.empty());
    EXPECT_EQ(f.state().FareRecordCount, 3);
}

// Start section text -> StartSection, on a file of 5 records (sections 1..4 load).
struct SectionCase {
    const char* name;
    const char* section;
    int start;  // expected StartSection when loaded, 0 when refused
};

class SectionRule : public ::testing::TestWithParam<SectionCase> {};

// A start above 0 means that the route loads, and the value is also the section expected in the
// state. A start of 0 means the message about a section too far along.
TEST_P(SectionRule, ClampsAndChecksAgainstTheRecordCount) {
    RunFixture f;
    f.writeRoute(QStringLiteral("5"), numberedRoute(5));
    f.setRoute(QStringLiteral("5"), QString::fromUtf8(GetParam().section));
    if (GetParam().start > 0) {
        EXPECT_TRUE(f.messages.shown.empty());
        EXPECT_EQ(f.state().StartSection, GetParam().start);
        // The stop index is one below the section: section 4 gives stop 3.
        EXPECT_EQ(f.state().CurrentStop, GetParam().start - 1);
    } else {
        EXPECT_EQ(f.messages.texts(), QStringList{kTooFar});
    }
}

// With 5 records the section must be smaller than the count, so 4 loads and 5 is already refused.
// An empty entry and "000" are raised to 1. "999" is lowered to 300, which is still too far for
// this file.
INSTANTIATE_TEST_SUITE_P(Sections, SectionRule,
                         ::testing::Values(SectionCase{"Empty", "", 1},
                                           SectionCase{"Zeros", "000", 1},
                                           SectionCase{"One", "1", 1}, SectionCase{"Four", "4", 4},
                                           SectionCase{"EqualToCount", "5", 0},
                                           SectionCase{"Above", "6", 0},
                                           SectionCase{"ClampedTo300", "999", 0}),
                         zarumina::test::rowName);

// Files that route setting refuses or fails on: the message, and the previous route
// stays loaded and steppable.
struct BadFileCase {
    const char* name;
    std::function<QByteArray()> bytes;  // null: no file at all
    // A predicate rather than a text, because some messages are compared whole and others only
    // searched for the detail that matters.
    std::function<bool(const QString&)> message;
};

class BadFile : public ::testing::TestWithParam<BadFileCase> {};

// Loads a good route and moves it off its start stop before trying the bad file. Falling back to
// the start stop would then be noticed, as would losing the table.
TEST_P(BadFile, IsReportedAndKeepsThePreviousRoute) {
    RunFixture f;
    f.writeRoute(QStringLiteral("7"), numberedRoute(6));
    f.setRoute(QStringLiteral("7"), QStringLiteral("3"));
    ASSERT_TRUE(f.messages.shown.empty());
    // Section 3 started at stop 2; this step forward makes it 3, the value expected after the
    // refusal.
    f.stepping().Command2_Click(1);
    // A copy, not a reference: it has to keep the old rows even if the refused load changed the
    // table in the state.
    const FareTable before = f.state().Table;

    if (GetParam().bytes) f.writeRouteBytes(QStringLiteral("8"), GetParam().bytes());
    f.setRoute(QStringLiteral("8"), QStringLiteral("1"));
    ASSERT_EQ(f.messages.shown.size(), 1u);
    EXPECT_TRUE(GetParam().message(f.messages.shown[0].text))
        << f.messages.shown[0].text.toStdString();
    EXPECT_EQ(f.messages.shown[0].title, kApplicationTitle);
    EXPECT_EQ(f.messages.shown[0].buttons, MsgButtons::Ok);

    EXPECT_TRUE(f.state().Table == before);
    EXPECT_EQ(f.state().FareRecordCount, 6);
    EXPECT_EQ(f.state().CurrentStop, 3);
    EXPECT_EQ(f.state().RouteNumber, QStringLiteral("7"));
    // More steps than there are stops left: from stop 3 the route of six ends at stop 5, and the
    // remaining clicks do nothing. This shows that the old route can still be used, not merely
    // that it is still stored.
    for (int i = 0; i < 10; ++i) f.stepping().Command2_Click(1);
    EXPECT_EQ(f.state().CurrentStop, 5);
    EXPECT_EQ(f.panel().ui.ChimeiCtl->text(), QStringLiteral("停留所6"));
    // The file was closed: it can be replaced and loaded at once.
    f.writeRoute(QStringLiteral("8"), numberedRoute(2));
    // The list still holds the message of the refusal, which would make the next check fail.
    f.messages.shown.clear();
    f.setRoute(QStringLiteral("8"), QStringLiteral("1"));
    EXPECT_TRUE(f.messages.shown.empty());
    EXPECT_EQ(f.state().FareRecordCount, 2);
}

namespace {

using zarumina::test::PrintTo;
// Takes its text by value into the lambda, since the predicate is stored in the table and runs
// long after this call has returned.
auto is(const QString& s) {
    return [s](const QString& t) { return t == s; };
}
auto mentions(const QString& s) {
    return [s](const QString& t) { return t.contains(s); };
}
// Drops bytes from the end of a file image; b is passed by value, so the caller's array is
// untouched.
QByteArray cut(QByteArray b, int drop) {
    b.chop(drop);
    return b;
}
}  // namespace

// The section asked for is 1. Counts of 1 and -4 therefore get the "too far" message, as 1 is not
// smaller than either, while 0 and an empty file get the one for zero records. Cutting 10 bytes
// off the end damages the last of four records, so the message must name record 4. 302 records is
// one more than the 301 that another test loads successfully.
INSTANTIATE_TEST_SUITE_P(
    Files, BadFile,
    ::testing::Values(
        BadFileCase{"Missing", nullptr, is(kNoData)},
        BadFileCase{"Empty", [] { return QByteArray(); }, is(kZero)},
        BadFileCase{"CountZero", [] { return header(0); }, is(kZero)},
        BadFileCase{"CountNegative", [] { return header(-4); }, is(kTooFar)},
        BadFileCase{"CountOne", [] { return encodeFareFile(1, numberedRoute(1)); }, is(kTooFar)},
        BadFileCase{"ShorterThanHeader",
                    [] { return cut(encodeFareFile(4, numberedRoute(4)), 10); },
                    mentions(QStringLiteral("レコード 4"))},
        BadFileCase{"NameLengthPastEnd",
                    [] {
                        // The count promises three records, so the reader goes on to the first one
                        // and meets the false name length there.
                        QByteArray b = header(3);
                        b.append("\xff\x7f", 2);  // a 32767-byte name in a tiny file
                        // A separate literal on purpose: written straight after \x7f, the letters
                        // abc would be read as further digits of the hex escape.
                        b.append("abc");
                        return b;
                    },
                    mentions(QStringLiteral("レコード 1"))},
        BadFileCase{"Records302", [] { return encodeFareFile(302, numberedRoute(302)); },
                    mentions(QStringLiteral("302"))}),
    zarumina::test::rowName);

TEST(RouteSettingFailures, AFolderNamedLikeTheFileIsReported) {
    RunFixture f;
    // The folder takes exactly the name the fare file of route 9 would have, so the path exists
    // but cannot be read as a file.
    QDir(f.fareDir()).mkdir(QStringLiteral("9.zfd"));
    f.setRoute(QStringLiteral("9"), QStringLiteral("1"));
    ASSERT_EQ(f.messages.shown.size(), 1u);
    EXPECT_TRUE(f.messages.shown[0].text.contains(QStringLiteral("フォルダー")));
    // No route was loaded before, so a refused one must leave stepping disabled.
    EXPECT_FALSE(f.ctl().ui.Command2[1]->isEnabled());
}

// What stands where the fare file is expected: only a regular file (also through a link)
// is read; anything else is refused at once, with the platform's failure in Japanese.
struct PathCase {
    const char* name;
    // Makes what stands at path; false when the machine cannot make it.
    std::function<bool(const QString& path, const QString& dir)> make;
    // The first form is completed with the path at run time, as the folder differs from run to
    // run; "whole" marks a text that contains no path.
    const char* failure;  // after "ファイルを開けません（path）：", or the whole message
    bool whole;
};

class FarePath : public ::testing::TestWithParam<PathCase> {};

// Opening a FIFO that has no writer normally blocks, and reading /dev/zero never reaches an end.
// If such a path were simply opened and read, this test would hang rather than fail.
TEST_P(FarePath, IsRefusedWithoutWaitingAndKeepsThePreviousRoute) {
    RunFixture f;
    f.writeRoute(QStringLiteral("7"), numberedRoute(6));
    f.setRoute(QStringLiteral("7"), QStringLiteral("3"));
    ASSERT_TRUE(f.messages.shown.empty());
    const QString path = f.fareDir() + QStringLiteral("/8.zfd");
    // Stops the test when the link or FIFO could not be made; otherwise the result would be that
    // of a missing file.
    ASSERT_TRUE(GetParam().make(path, f.fareDir()));
    f.setRoute(QStringLiteral("8"), QStringLiteral("1"));
    const QString failure = QString::fromUtf8(GetParam().failure);
    ASSERT_EQ(
        f.messages.texts(),
        QStringList{GetParam().whole
                        ? failure
                        : QStringLiteral("ファイルを開けません（%1）：").arg(path) + failure});
    EXPECT_EQ(f.state().FareRecordCount, 6);
    // Still the stop that section 3 gave: the refused route did not move the old one.
    EXPECT_EQ(f.state().CurrentStop, 2);
}

// symlink does not check that its target exists, which the loop and the dangling link below rely
// on. It does fail when something already stands at path. The target comes first, as in the system
// call.
bool makeLink(const QString& target, const QString& path) {
    return ::symlink(QFile::encodeName(target).constData(), QFile::encodeName(path).constData()) ==
           0;
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, FarePath,
    ::testing::Values(
        PathCase{"Fifo",
                 [](const QString& p, const QString&) {
                     return ::mkfifo(QFile::encodeName(p).constData(), 0600) == 0;
                 },
                 "通常のファイルではありません（FIFO、ソケットまたはデバイス）。", false},
        PathCase{"LinkToAnEndlessDevice",
                 [](const QString& p, const QString&) { return makeLink("/dev/zero", p); },
                 "通常のファイルではありません（FIFO、ソケットまたはデバイス）。", false},
        // A loop of links is there, but cannot be read: not "no data".
        PathCase{"LinkLoop",
                 [](const QString& p, const QString& d) {
                     // The first link points to 8.zfd before that exists, and the second closes
                     // the circle: 8.zfd leads to loop and loop leads back to 8.zfd.
                     return makeLink(p, d + "/loop") && makeLink(d + "/loop", p);
                 },
                 "シンボリック リンクが循環しているか、多すぎます。", false},
        PathCase{"DanglingLink",
                 [](const QString& p, const QString& d) { return makeLink(d + "/gone", p); },
                 "指定した系統のデータがありません...", true}),
    zarumina::test::rowName);

// The counterpart of the refused links: what counts is the kind of file at the link's end, here a
// regular one with 6 records.
TEST(RouteSettingFailures, ALinkToAFareFileLoadsIt) {
    RunFixture f;
    f.writeRoute(QStringLiteral("7"), numberedRoute(6));
    ASSERT_TRUE(makeLink(f.fareDir() + "/7.zfd", f.fareDir() + "/8.zfd"));
    f.setRoute(QStringLiteral("8"), QStringLiteral("1"));
    EXPECT_TRUE(f.messages.shown.empty());
    EXPECT_EQ(f.state().FareRecordCount, 6);
}

TEST(RouteSettingFailures, AnUnreadableFileIsReported) {
    // The superuser can read a file whatever its permission bits say, so the refusal can only be
    // seen as an ordinary user.
    if (test::ranUnprivileged()) return;
    RunFixture f;
    f.writeRoute(QStringLiteral("9"), numberedRoute(3));
    // Leaves the owner the right to write but not to read, so the file exists and yet opening it
    // for reading is denied.
    QFile::setPermissions(f.fareDir() + QStringLiteral("/9.zfd"), QFileDevice::WriteOwner);
    f.setRoute(QStringLiteral("9"), QStringLiteral("1"));
    EXPECT_EQ(f.messages.texts(),
              QStringList{QStringLiteral("書き込みできません。アクセスが拒否されました（%1）。")
                              .arg(f.fareDir() + QStringLiteral("/9.zfd"))});
}

TEST(RouteSettingFailures, InvalidShiftJisInANameLoadsWithReplacementCharacters) {
    RunFixture f;
    auto recs = numberedRoute(3);
    // In Shift_JIS 0xFF cannot begin a character, and the final 0x82 is a lead byte with no second
    // byte after it. Such a name must load with U+FFFD in it instead of failing the whole route.
    recs[0].name = QByteArray("\x82\xa0\xff\x82", 4);
    f.writeRoute(QStringLiteral("6"), recs);
    f.setRoute(QStringLiteral("6"), QStringLiteral("1"));
    EXPECT_TRUE(f.messages.shown.empty());
    EXPECT_TRUE(f.state().Table.row(1).StopName.contains(QChar(0xFFFD)));
}

TEST(RouteSettingFailures, AShorterRouteLeavesNoTraceOfALongerOne) {
    RunFixture f;
    f.writeRoute(QStringLiteral("1"), numberedRoute(301));
    f.setRoute(QStringLiteral("1"), QStringLiteral("1"));
    ASSERT_EQ(f.state().FareRecordCount, 301);
    f.writeRoute(QStringLiteral("2"), numberedRoute(2));
    f.setRoute(QStringLiteral("2"), QStringLiteral("1"));
    EXPECT_EQ(f.state().FareRecordCount, 2);
    // Rows 3 to 301 were filled by the longer route and must equal a default record again. ASSERT
    // ends the loop at the first leftover row instead of reporting up to 299 of them.
    for (int r = 3; r <= 301; ++r) ASSERT_EQ(f.state().Table.row(r), FareRecord{}) << r;
}

TEST(RouteSettingDate, CapturesTheDateOrTheFixedText) {
    RunFixture f;
    f.writeRoute(QStringLiteral("1"), numberedRoute(3));
    f.setRoute(QStringLiteral("1"), QStringLiteral("1"));
    EXPECT_EQ(f.ctl().RouteSetDate(), QStringLiteral("12-31-2009"));
    f.opt().controls().Option4[2]->setChecked(true);
    f.options().setFixedPrintDate(QStringLiteral("2008/01/05"));
    // The date is taken when a route is set, so the new option only shows after setting the route
    // again. The fixed text comes back as entered, with its slashes, and is not brought into the
    // 12-31-2009 form.
    f.setRoute(QStringLiteral("1"), QStringLiteral("1"));
    EXPECT_EQ(f.ctl().RouteSetDate(), QStringLiteral("2008/01/05"));
}
