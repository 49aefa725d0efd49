// Choosing the ticket plugin: the ability lines, the comment, the console's preview size
// and company list, "..." and the cross, and what a file that is not a plugin leaves.
#include "controls/PreviewPicture.h"
#include "support/RowNames.h"
#include "support/RunFixture.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QListWidget>
#include <QPlainTextEdit>

namespace zarumina {
using test::PrintTo;

namespace {

using zarumina::test::rowName;

// Reads List1 from the top row down, so comparing the result checks the order and the number of
// the lines as well as their text.
QStringList listLines(frmOption& o) {
    QStringList lines;
    for (int i = 0; i < o.controls().List1->count(); ++i)
        lines << o.controls().List1->item(i)->text();
    return lines;
}

// Item texts of the console's company list in list order, including what a test put in itself. A
// list that should have been replaced or left alone therefore shows any extra or doubled entry.
QStringList companies(frmCtl& c) {
    QStringList names;
    for (int i = 0; i < c.companyListWindow()->count(); ++i)
        names << c.companyListWindow()->itemText(i);
    return names;
}

// Builds a plugin record from bare numbers, matched to the fields by position in the order of the
// assignments below. Fields left out at the end stay 0, and the list may hold at most 14 values.
// For example {0, 160, 80} gives a preview of 160 x 80 with every flag and count at 0.
PluginInfo record(std::initializer_list<int32_t> fields) {
    int32_t v[14] = {};
    int k = 0;
    for (int32_t f : fields) v[k++] = f;
    PluginInfo i;
    i.Reserved = v[0];
    i.PreviewWidth = v[1];
    i.PreviewHeight = v[2];
    i.PrintsDate = v[3];
    i.PrintsTime = v[4];
    i.PrintsRoute = v[5];
    i.PrintsStopName = v[6];
    i.PrintsBarcode = v[7];
    i.BarcodeCount = v[8];
    i.RouteMax = v[9];
    i.BarcodeRouteScheme = v[10];
    i.StopRangeFrom = v[11];
    i.StopRangeTo = v[12];
    i.CompanyCount = v[13];
    return i;
}

// The lines of List1 for a plugin's record.
struct Lines {
    // Identifies the row in failure output through operator<<, and is the member for rowName to
    // work from.
    const char* name;
    PluginInfo info;
    QStringList expected;
};
// GoogleTest prints a parameter through this operator; without it a failure would show the raw
// bytes of the struct.
std::ostream& operator<<(std::ostream& os, const Lines& r) { return os << r.name; }

class AbilityLines : public ::testing::TestWithParam<Lines> {};

TEST_P(AbilityLines, AreListedInOrder) {
    test::RunFixture f;
    // The fake companion finds a plugin by its path, so the key must be the same text that
    // SetPlgin is given on the next line. The comment and the company names stay empty because
    // only the record matters here.
    f.companion.plugins[QStringLiteral("/p.4SP")] = {GetParam().info, {}, {}};
    EXPECT_NE(f.run().pluginSelection().SetPlgin(QStringLiteral("/p.4SP")), 0);
    EXPECT_EQ(listLines(f.opt()), GetParam().expected);
}

// A PrintsBarcode of 1 adds four lines after the barcode line: count, scheme, route range and stop
// range, which makes ten instead of six. The route range starts at 1 and ends at RouteMax, so 999
// reads "1 ～ 999"; scheme 1 and scheme 2 have a text each. The company line follows another rule
// than the print flags: a CompanyCount of 2 is yes, while a flag of 2 is no. Negative numbers
// appear as they are.
INSTANTIATE_TEST_SUITE_P(
    Table, AbilityLines,
    ::testing::Values(
        Lines{"no_barcode_six_lines",
              record({0, 220, 93, 1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0}),
              {"日付の印字 ---> 可能", "時刻の印字 ---> 不可", "系統番号の印字 ---> 可能",
               "停名の印字 ---> 不可", "バーコード印字 ---> 不可", "社名切り替え:---> 不可"}},
        Lines{"barcode_ten_lines_serial",
              record({0, 220, 93, 1, 1, 1, 1, 1, 2, 999, 1, 1, 99, 3}),
              {"日付の印字 ---> 可能", "時刻の印字 ---> 可能", "系統番号の印字 ---> 可能",
               "停名の印字 ---> 可能", "バーコード印字 ---> 可能", "バーコード本数 ---> 2",
               "バーコード系統方式 ---> 連番式", "設定可能な系統範囲 ---> 1 ～ 999",
               "停留所認識範囲 ---> 1 ～ 99", "社名切り替え:---> 可能"}},
        Lines{"barcode_route_and_flag_negative_numbers",
              record({0, 10, 10, 0, 0, 0, 0, 1, -1, 5, 2, -3, 7, 0}),
              {"日付の印字 ---> 不可", "時刻の印字 ---> 不可", "系統番号の印字 ---> 不可",
               "停名の印字 ---> 不可", "バーコード印字 ---> 可能", "バーコード本数 ---> -1",
               "バーコード系統方式 ---> 系統番号＋往復フラグ", "設定可能な系統範囲 ---> 1 ～ 5",
               "停留所認識範囲 ---> -3 ～ 7", "社名切り替え:---> 不可"}},
        // Only 1 is yes; a barcode value of 2 shows no barcode lines.
        Lines{"two_is_no",
              record({0, 10, 10, 2, 2, 2, 2, 2, 4, 9, 1, 1, 9, 2}),
              {"日付の印字 ---> 不可", "時刻の印字 ---> 不可", "系統番号の印字 ---> 不可",
               "停名の印字 ---> 不可", "バーコード印字 ---> 不可", "社名切り替え:---> 可能"}}),
    rowName);

TEST(PluginSelection, SetsCommentPreviewSizeAndAddsCompanies) {
    test::RunFixture f;
    f.companion.plugins[QStringLiteral("/c.4SP")] = {
        record({0, 160, 80, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2}),
        QStringLiteral("注意\n二行目"),
        {QStringLiteral("甲交通"), QStringLiteral("乙バス")}};
    // An entry that is there beforehand tells adding from replacing: it must still be first after
    // the plugin's two companies have arrived.
    f.ctl().companyListWindow()->addItem(QStringLiteral("前から"));
    EXPECT_NE(f.run().pluginSelection().SetPlgin(QStringLiteral("/c.4SP")), 0);
    EXPECT_EQ(f.opt().controls().txtPlginComment->toPlainText(), QStringLiteral("注意\n二行目"));
    // The record's 160 x 80 must reach both the widget and the picture it holds; checking only one
    // would miss a preview that is resized without a new image.
    EXPECT_EQ(f.ctl().preview().size(), QSize(160, 80));
    EXPECT_EQ(f.ctl().preview().image().size(), QSize(160, 80));
    // SetPlgin itself adds to the list and selects nothing new.
    EXPECT_EQ(companies(f.ctl()), (QStringList{"前から", "甲交通", "乙バス"}));
}

TEST(PluginSelection, NoCompaniesLeavesTheListUntouched) {
    test::RunFixture f;
    // The plugin has a name to give but its record counts 0 companies. The count decides: the name
    // is neither added nor asked for, which the empty companyAsks confirms.
    f.companion.plugins[QStringLiteral("/p.4SP")] = {
        record({0, 100, 50, 1, 0, 0, 0, 0, 0, 1, 1, 1, 1, 0}), {}, {QStringLiteral("unused")}};
    f.ctl().companyListWindow()->addItem(QStringLiteral("前から"));
    EXPECT_NE(f.run().pluginSelection().SetPlgin(QStringLiteral("/p.4SP")), 0);
    EXPECT_EQ(companies(f.ctl()), QStringList{"前から"});
    EXPECT_TRUE(f.companion.companyAsks.isEmpty());
}

// What an empty or refused file leaves: nothing of the list, comment or console changes.
TEST(PluginSelection, EmptyOrInvalidFileChangesNothing) {
    test::RunFixture f;
    f.companion.plugins[QStringLiteral("/good.4SP")] = {
        record({0, 120, 60, 1, 1, 1, 1, 0, 0, 1, 1, 1, 1, 1}),
        QStringLiteral("良い"),
        {QStringLiteral("甲交通")}};
    // Without a plugin loaded first, the checks below would compare empty with empty and prove
    // nothing, so a failure here ends the test.
    ASSERT_NE(f.run().pluginSelection().SetPlgin(QStringLiteral("/good.4SP")), 0);
    const QStringList lines = listLines(f.opt());
    // Two ways to get 0: no path at all, and a path for which the companion has no plugin
    // registered. Both run against the same loaded plugin, so the second pass also shows that the
    // first left nothing behind.
    for (const QString& file : {QString(), QStringLiteral("/bad.4SP")}) {
        EXPECT_EQ(f.run().pluginSelection().SetPlgin(file), 0);
        EXPECT_EQ(listLines(f.opt()), lines);
        EXPECT_EQ(f.opt().controls().txtPlginComment->toPlainText(), QStringLiteral("良い"));
        EXPECT_EQ(f.ctl().preview().size(), QSize(120, 60));
        // Still one entry: a refused file neither empties the list nor adds the good plugin's
        // company a second time.
        EXPECT_EQ(companies(f.ctl()), QStringList{"甲交通"});
    }
    // An empty file is not even asked about.
    EXPECT_EQ(f.companion.infoAsks, (QStringList{"/good.4SP", "/bad.4SP"}));
    EXPECT_TRUE(f.messages.shown.empty());  // SetPlgin itself never reports
}

// "...": the dialog, the company list emptied first, the path or the message.
struct Choice {
    const char* name;
    const char* answer;     // the file dialog's answer ("" cancel)
    const char* comment;    // txtPlginComment afterwards
    const char* fileAfter;  // txtSeiriPlgDir afterwards
    QStringList companies;  // Combo1 afterwards
    bool message;           // the load error is shown
};
std::ostream& operator<<(std::ostream& os, const Choice& r) { return os << r.name; }

class PluginButton : public ::testing::TestWithParam<Choice> {};

// Each row clicks the button twice: first to load the old plugin, then with the row's own answer.
// What the row expects is therefore the change from a known earlier choice, not from an empty
// window.
TEST_P(PluginButton, ChoosesOrReports) {
    const Choice& c = GetParam();
    test::RunFixture f;
    f.companion.plugins[QStringLiteral("/old.4SP")] = {
        record({0, 100, 50, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1}),
        QStringLiteral("古い"),
        {QStringLiteral("旧社")}};
    f.companion.plugins[QStringLiteral("/new.4SP")] = {
        record({0, 150, 70, 1, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2}),
        QStringLiteral("新しい"),
        {QStringLiteral("甲交通"), QStringLiteral("乙バス")}};
    f.opt().controls().chkUseSeiriPrev->click();  // the plugin frame is usable only then
    // The old plugin is chosen first; its company is in the list.
    f.companion.fileAnswer = QStringLiteral("/old.4SP");
    f.opt().controls().Command1->click();
    ASSERT_EQ(f.options().ticketPlugin(), QStringLiteral("/old.4SP"));

    // The empty text of the "cancelled" row becomes an empty path, which is how the fake dialog
    // answers a cancel.
    f.companion.fileAnswer = QString::fromUtf8(c.answer);
    f.opt().controls().Command1->click();

    // The last request belongs to the second click; the first click has left one of its own before
    // it.
    const auto& ask = f.companion.fileAsks.back();
    EXPECT_EQ(ask.owner, &f.opt());
    EXPECT_EQ(ask.title, QStringLiteral("プラグインの選択"));
    // The checks below index the first entry, so a wrong count has to stop the test here.
    ASSERT_EQ(ask.kinds.size(), 1u);
    EXPECT_EQ(ask.kinds[0].description, QStringLiteral("整理券プラグイン(*.4SP)"));
    EXPECT_EQ(ask.kinds[0].pattern, QStringLiteral("*.4SP"));
    EXPECT_EQ(f.options().ticketPlugin(), QString::fromUtf8(c.fileAfter));
    EXPECT_EQ(companies(f.ctl()), c.companies);
    EXPECT_EQ(f.opt().controls().txtPlginComment->toPlainText(), QString::fromUtf8(c.comment));
    if (c.message) {
        ASSERT_EQ(f.messages.shown.size(), 1u);
        EXPECT_EQ(f.messages.shown[0].text,
                  QStringLiteral("指定したファイルはプラグインでないか、内容が不正です"));
        EXPECT_EQ(f.messages.shown[0].title, QStringLiteral("プラグインロードエラー"));
        EXPECT_EQ(f.messages.shown[0].buttons, MsgButtons::Ok);
        EXPECT_EQ(f.messages.shown[0].icon, MsgIcon::Critical);
    } else {
        EXPECT_TRUE(f.messages.shown.empty());
    }
}

// In the "invalid" row nothing is registered for /junk.4SP. The company list has already been
// emptied when the load fails, so "旧社" is gone while path and comment stay those of the old
// plugin. A cancel ends the same way, message included. Choosing the old plugin again gives one
// "旧社", not two, because of that same emptying.
INSTANTIATE_TEST_SUITE_P(
    Table, PluginButton,
    ::testing::Values(
        Choice{"valid", "/new.4SP", "新しい", "/new.4SP", {"甲交通", "乙バス"}, false},
        // the same plugin twice: its companies once
        Choice{"same_again", "/old.4SP", "古い", "/old.4SP", {"旧社"}, false},
        Choice{"invalid", "/junk.4SP", "古い", "/old.4SP", {}, true},
        Choice{"cancelled", "", "古い", "/old.4SP", {}, true}),
    rowName);

TEST(PluginSelection, CrossForgetsThePluginButKeepsPreviewSizeAndCompanies) {
    test::RunFixture f;
    f.companion.plugins[QStringLiteral("/c.4SP")] = {
        record({0, 140, 66, 1, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1}),
        QStringLiteral("説明"),
        {QStringLiteral("甲交通")}};
    f.opt().controls().chkUseSeiriPrev->click();  // the plugin frame is usable only then
    f.companion.fileAnswer = QStringLiteral("/c.4SP");
    f.opt().controls().Command1->click();
    // Makes sure there are ability lines to lose; otherwise the count of 0 after the cross would
    // hold even if the click did nothing.
    ASSERT_FALSE(listLines(f.opt()).isEmpty());

    f.opt().controls().Command11->click();
    EXPECT_EQ(f.options().ticketPlugin(), QString());
    EXPECT_EQ(f.opt().controls().List1->count(), 0);
    EXPECT_EQ(f.opt().controls().txtPlginComment->toPlainText(), QString());
    // 140 x 66 comes from the forgotten plugin's record: the cross clears the options window's
    // fields but does not reset the console.
    EXPECT_EQ(f.ctl().preview().size(), QSize(140, 66));
    EXPECT_EQ(companies(f.ctl()), QStringList{"甲交通"});
    // The cross is drawn, not a character of a symbol font.
    EXPECT_TRUE(f.opt().controls().Command11->text().isEmpty());
    EXPECT_FALSE(f.opt().controls().Command11->icon().isNull());
}

}  // namespace
}  // namespace zarumina
