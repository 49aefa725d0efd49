// The options window: design values, the lists its load fills, the page buttons and the
// boxes that make other controls usable.
#include <gtest/gtest.h>

#include <QTest>
#include <functional>
#include <vector>

#include "controls/K_Degit.h"
#include "platform/ColorButtons.h"
#include "platform/Icons.h"
#include "support/Fakes.h"
#include "support/RowNames.h"
#include "support/WindowsFixture.h"
#include "windows/frmOption.h"

namespace zarumina {
namespace {

using test::PrintTo;

// The options window as a run makes it: it holds its design values and has run its load
// once, as at start-up before the defaults are written into it.
class OptionsWindow : public ::testing::Test {
protected:
    // The base makes the window before the test body runs. Form_Load fills the lists here, so a
    // test that calls it again is testing a second load.
    OptionsWindow() : clock(fixture_.clock) { opt().Form_Load(); }
    frmOption& opt() { return fixture_.opt(); }

private:
    // Has to stay declared ahead of clock: members are initialised in declaration order, and clock
    // is bound to a member of this object.
    test::WindowsFixture fixture_;

protected:
    // Refers to the fixture's own clock, so a test can set the time and then call Form_Load again
    // to see what the window makes of it.
    test::FakeClock& clock;
};

// Entries in list order, so comparing the result with an expected list checks the order and the
// count as well as the texts. An empty box gives an empty list.
QStringList itemsOf(const QComboBox* c) {
    QStringList out;
    for (int i = 0; i < c->count(); ++i) out << c->itemText(i);
    return out;
}

// The texts "1" up to last, both ends included: numbers(3) gives "1", "2", "3", and numbers(0)
// gives an empty list.
QStringList numbers(int last) {
    QStringList out;
    for (int n = 1; n <= last; ++n) out << QString::number(n);
    return out;
}

// ---- The window ----

TEST_F(OptionsWindow, IsAFixedGreyDialogWithoutCloseBox) {
    // The size is fixed by making the minimum and the maximum equal, so both are checked; one
    // alone would still let the window be resized in one direction.
    frmOption& o = opt();
    EXPECT_EQ(o.windowTitle(), QStringLiteral("オプション"));
    EXPECT_EQ(o.minimumSize(), QSize(638, 374));
    EXPECT_EQ(o.maximumSize(), QSize(638, 374));
    const Qt::WindowFlags f = o.windowFlags();
    // With CustomizeWindowHint Qt leaves out its default title bar hints, so the bar holds just
    // what is asked for. The three button hints below must therefore stay unset.
    EXPECT_TRUE(f.testFlag(Qt::CustomizeWindowHint));
    EXPECT_TRUE(f.testFlag(Qt::WindowTitleHint));
    EXPECT_FALSE(f.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(f.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(f.testFlag(Qt::WindowMaximizeButtonHint));
    // All three bytes are equal, so this check cannot tell whether red and blue are swapped.
    EXPECT_EQ(toBgr(o.palette().color(QPalette::Window)), 0xC0C0C0u);
    // What is drawn: an empty spot left of the OK button shows the grey face.
    EXPECT_EQ(toBgr(o.grab().toImage().pixelColor(300, 362)), 0xC0C0C0u);
}

// A QDialog normally hides on Escape and on close(), so both have to be refused by the window
// itself. It must be shown first, or isVisible() would be false whatever the keys do.
TEST_F(OptionsWindow, EscapeAndCloseLeaveItOpen) {
    frmOption& o = opt();
    o.show();
    QTest::keyClick(&o, Qt::Key_Escape);
    EXPECT_TRUE(o.isVisible());
    // close() returns false when the window ignores the close event. The visibility check that
    // follows makes sure it did not hide all the same.
    EXPECT_FALSE(o.close());
    EXPECT_TRUE(o.isVisible());
    // hide() sends no close event, so it works on a window that refuses to close.
    o.hide();
}

// Positions the design fixes, in pixels (twips / 15).
struct PlaceCase {
    // Row label. googletest needs the names of parameterised tests to be unique and made of
    // letters, digits and underscores.
    std::string name;
    // A function and not a pointer, because the table is built before any window exists. Each test
    // applies it to its own window.
    std::function<QWidget*(frmOption&)> widget;
    // Relative to the widget's parent, as geometry() is. Two rows with nearby numbers may
    // therefore stand in different frames.
    QRect expected;
};

// Takes the parameter through WithParamInterface, since TestWithParam would bring in a second
// ::testing::Test base beside the one OptionsWindow already has.
class Placement : public OptionsWindow, public ::testing::WithParamInterface<PlaceCase> {};

// The window is not shown here. geometry() returns the rectangle that was set even for a hidden
// widget, so Frame1[5] can be checked while page 0 is in front.
TEST_P(Placement, MatchesTheDesign) {
    EXPECT_EQ(GetParam().widget(opt())->geometry(), GetParam().expected);
}

// Frame1_0 and Frame1_5 expect the same rectangle: the pages lie on top of one another, and which
// of them is seen depends on hiding alone. The page buttons in column x = 6 end at 6 + 83 = 89,
// clear of the pages at 97.
INSTANTIATE_TEST_SUITE_P(
    Design, Placement,
    ::testing::ValuesIn(std::vector<PlaceCase>{
        {"Option1_0", [](frmOption& o) { return o.controls().Option1[0]; }, QRect(6, 3, 83, 55)},
        {"Option1_1", [](frmOption& o) { return o.controls().Option1[1]; }, QRect(6, 60, 83, 55)},
        {"Option1_2", [](frmOption& o) { return o.controls().Option1[2]; }, QRect(6, 116, 83, 55)},
        {"Option1_3", [](frmOption& o) { return o.controls().Option1[3]; }, QRect(6, 172, 83, 55)},
        {"Option1_4", [](frmOption& o) { return o.controls().Option1[4]; }, QRect(6, 228, 83, 55)},
        {"Option1_5", [](frmOption& o) { return o.controls().Option1[5]; }, QRect(6, 284, 83, 55)},
        {"Frame1_0", [](frmOption& o) { return o.controls().Frame1[0]; }, QRect(97, 5, 533, 333)},
        {"Frame1_5", [](frmOption& o) { return o.controls().Frame1[5]; }, QRect(97, 5, 533, 333)},
        {"Command4", [](frmOption& o) { return o.controls().Command4; }, QRect(533, 343, 92, 25)},
        {"txtSeiriPlgDir", [](frmOption& o) { return o.controls().txtSeiriPlgDir; },
         QRect(15, 31, 415, 20)},
        {"Command1", [](frmOption& o) { return o.controls().Command1; }, QRect(431, 31, 35, 20)},
        {"Command11", [](frmOption& o) { return o.controls().Command11; }, QRect(469, 31, 35, 20)},
        {"List1", [](frmOption& o) { return o.controls().List1; }, QRect(6, 68, 301, 100)},
        {"txtPlginComment", [](frmOption& o) { return o.controls().txtPlginComment; },
         QRect(311, 67, 197, 101)},
    }),
    test::rowName);

// ---- Captions ----

struct CaptionCase {
    std::string name;
    // Returns the text and not the widget, so one table can mix window titles, text() and group
    // box title().
    std::function<QString(frmOption&)> text;
    QString expected;
};

// One suite for the captions of the whole window. It is instantiated once per page below, and the
// instantiation name keeps equal row names apart.
class Caption : public OptionsWindow, public ::testing::WithParamInterface<CaptionCase> {};

// Reads the caption straight from the widget, so rows for pages that are hidden at the start need
// no page change.
TEST_P(Caption, IsTheSystemsText) { EXPECT_EQ(GetParam().text(opt()), GetParam().expected); }

// A member of the window's controls or of one page's (which the window's controls hold).
template <typename Controls, typename W>
std::function<QString(frmOption&)> textOf(W* Controls::*member) {
    // Controls is deduced and not written as frmOption::Ui because a pointer to an inherited
    // member has the type of the class that declares it. The .* operator then accepts the derived
    // object.
    return [member](frmOption& o) { return (o.controls().*member)->text(); };
}
// Chosen when the member is an array and an index is given. N is deduced from the array, and i has
// to be below it because operator[] does not check.
template <typename Controls, typename W, size_t N>
std::function<QString(frmOption&)> textOf(std::array<W*, N> Controls::*member, size_t i) {
    // Captures the member pointer and the index by value, so the function stays valid after textOf
    // returns.
    return [member, i](frmOption& o) { return (o.controls().*member)[i]->text(); };
}
// Group boxes need their own helper because QGroupBox has title() and no text().
template <typename Controls, size_t N>
std::function<QString(frmOption&)> titleOf(std::array<QGroupBox*, N> Controls::*member, size_t i) {
    return [member, i](frmOption& o) { return (o.controls().*member)[i]->title(); };
}
// For a group box that stands alone and not in an array, such as Frame4 or Frame11.
template <typename Controls>
std::function<QString(frmOption&)> titleOf(QGroupBox* Controls::*member) {
    return [member](frmOption& o) { return (o.controls().*member)->title(); };
}

// Compared character for character, full-width spaces included: the button Option1_0 has one in
// the middle where the title of its page, Frame1_0, has none.
INSTANTIATE_TEST_SUITE_P(
    Pages, Caption,
    ::testing::ValuesIn(std::vector<CaptionCase>{
        {"Window", [](frmOption& o) { return o.windowTitle(); }, "オプション"},
        {"Command4", textOf(&frmOption::Ui::Command4), "OK"},
        {"Option1_0", textOf(&frmOption::Ui::Option1, 0), "運賃データと　放送用データ"},
        {"Option1_1", textOf(&frmOption::Ui::Option1, 1), "パネルと整理券番号表示"},
        {"Option1_2", textOf(&frmOption::Ui::Option1, 2), "デジタル部品と情報用数字"},
        {"Option1_3", textOf(&frmOption::Ui::Option1, 3), "停名の設定"},
        {"Option1_4", textOf(&frmOption::Ui::Option1, 4), "サウンド"},
        {"Option1_5", textOf(&frmOption::Ui::Option1, 5), "　　整理券　　　プレビュー"},
        {"Frame1_0", titleOf(&frmOption::Ui::Frame1, 0), "運賃データと放送用データ"},
        {"Frame1_1", titleOf(&frmOption::Ui::Frame1, 1), "パネルと整理券番号表示"},
        {"Frame1_2", titleOf(&frmOption::Ui::Frame1, 2), "デジタル部品と情報用数字"},
        {"Frame1_3", titleOf(&frmOption::Ui::Frame1, 3), "停名の設定"},
        {"Frame1_4", titleOf(&frmOption::Ui::Frame1, 4),
         "サウンド（鳴らさなくてもいい項目にはファイル名を入れないで下さい）"},
        {"Frame1_5", titleOf(&frmOption::Ui::Frame1, 5), "整理券プレビュー"},
    }),
    test::rowName);

// Text2_0 is expected to be empty: loading the window by itself puts no folder into the box.
INSTANTIATE_TEST_SUITE_P(Page0, Caption,
                         ::testing::ValuesIn(std::vector<CaptionCase>{
                             {"Label3_0", textOf(&frmOption::Ui::Label3, 0),
                              "運賃データ(*.zfd)のあるフォルダー："},
                             {"Label3_1", textOf(&frmOption::Ui::Label3, 1),
                              "放送用データ(*****Tp.csv)のあるフォルダー："},
                             {"Command3_0", textOf(&frmOption::Ui::Command3, 0), "..."},
                             {"Command3_1", textOf(&frmOption::Ui::Command3, 1), "..."},
                             {"Command10_0", textOf(&frmOption::Ui::Command10, 0),
                              "上記運賃データの場所をエクスプローラで開く"},
                             {"Command10_1", textOf(&frmOption::Ui::Command10, 1),
                              "上記放送用データの場所をエクスプローラで開く"},
                             {"Text2_0", textOf(&frmOption::Ui::Text2, 0), ""},
                         }),
                         test::rowName);

// The numbering of the Option3 pairs is not regular: "内蔵" is 7, 3 and 4, and "ユーザーパネル" is 6, 2 and
// 5. Code that assumes the lower or the odd number means one of them gets a pair wrong. Label12
// has no text and is checked by its colour further down.
INSTANTIATE_TEST_SUITE_P(
    Page1, Caption,
    ::testing::ValuesIn(std::vector<CaptionCase>{
        {"Check1", textOf(&frmOption::Ui::Check1), "整理券番号自動表示機能を使用"},
        {"Label15", textOf(&frmOption::Ui::Label15),
         "※ユーザーパネルに直接番号をデザインしている場合には上記チェックをOFFにしてください。"},
        {"Label4_1", textOf(&frmOption::Ui::Label4, 1), "整理券番号のバックライトカラー(文字色)"},
        {"Label4_2", textOf(&frmOption::Ui::Label4, 2), "OFF："},
        {"Label4_3", textOf(&frmOption::Ui::Label4, 3), "ON1："},
        {"Label4_4", textOf(&frmOption::Ui::Label4, 4), "ON2："},
        {"Label4_5", textOf(&frmOption::Ui::Label4, 5), "整理券番号表示設定"},
        {"Check2", textOf(&frmOption::Ui::Check2), "数字が1桁の番号は頭に0を付け足す"},
        {"Frame4", titleOf(&frmOption::Ui::Frame4), "本体パネル"},
        {"Option3_0", textOf(&frmOption::Ui::Option3, 0), "内蔵しているパネルを自動で割り当てる"},
        {"Option3_1", textOf(&frmOption::Ui::Option3, 1), "個別に設定する"},
        {"Frame6_0", titleOf(&frmOption::Ui::Frame6, 0), "バックライトOFF時の画像："},
        {"Frame6_1", titleOf(&frmOption::Ui::Frame6, 1), "ON1の画像："},
        {"Frame6_2", titleOf(&frmOption::Ui::Frame6, 2), "ON2の画像："},
        {"Option3_7", textOf(&frmOption::Ui::Option3, 7), "内蔵"},
        {"Option3_6", textOf(&frmOption::Ui::Option3, 6), "ユーザーパネル"},
        {"Option3_3", textOf(&frmOption::Ui::Option3, 3), "内蔵"},
        {"Option3_2", textOf(&frmOption::Ui::Option3, 2), "ユーザーパネル"},
        {"Option3_4", textOf(&frmOption::Ui::Option3, 4), "内蔵"},
        {"Option3_5", textOf(&frmOption::Ui::Option3, 5), "ユーザーパネル"},
        {"Command6_0", textOf(&frmOption::Ui::Command6, 0), "..."},
        {"Label5_1", textOf(&frmOption::Ui::Label5, 1),
         "※ユーザーパネルには、現在の機種に対応の画像をご使用ください。大きいパネルの場合、はみ出"
         "た部分（右・下）が切り取られます。逆に小さいパネルの場合は左上から表示され、余白部分は"
         "グレーになりますのでご注意ください。"},
        {"Label12", textOf(&frmOption::Ui::Label12), ""},
    }),
    test::rowName);

// The sentences are cut into pieces: a box such as Check3[0] holds the beginning and check3Tail[0]
// the end. The line of Check3[3] has a third piece, check3ColumnTail, in the middle. Check3[4] is
// complete by itself and has no tail.
INSTANTIATE_TEST_SUITE_P(
    Page2, Caption,
    ::testing::ValuesIn(std::vector<CaptionCase>{
        {"Frame5_0", titleOf(&frmOption::Ui::Frame5, 0),
         "デジタル部品の背景色と文字色（時計つきの場合はこの部分も同色となります）"},
        {"Label6_0", textOf(&frmOption::Ui::Label6, 0), "背景色："},
        {"Label6_1", textOf(&frmOption::Ui::Label6, 1), "未発光時の文字色："},
        {"Label6_2", textOf(&frmOption::Ui::Label6, 2), "発光時の文字色："},
        {"Label6_3", textOf(&frmOption::Ui::Label6, 3), "プレビュー"},
        {"Frame5_1", titleOf(&frmOption::Ui::Frame5, 1), "情報用数字の設定"},
        {"Check3_0", textOf(&frmOption::Ui::Check3, 0), "停留所の順番（区間・個数）を、"},
        {"Check3_0_tail", textOf(&frmOption::Ui::check3Tail, 0), "コマ目に表示する。"},
        {"Check3_4", textOf(&frmOption::Ui::Check3, 4), "0から数える"},
        {"Check3_1", textOf(&frmOption::Ui::Check3, 1), "整理券番号を、"},
        {"Check3_1_tail", textOf(&frmOption::Ui::check3Tail, 1), "コマ目に表示する。"},
        {"Check3_2", textOf(&frmOption::Ui::Check3, 2), "系統番号を、"},
        {"Check3_2_tail", textOf(&frmOption::Ui::check3Tail, 2), "コマ目に表示する。"},
        {"Check3_3", textOf(&frmOption::Ui::Check3, 3), "データの"},
        {"Check3_3_column", textOf(&frmOption::Ui::check3ColumnTail), "列目の値を、"},
        {"Check3_3_tail", textOf(&frmOption::Ui::check3Tail, 3), "コマ目に表示する。"},
        {"Label7", textOf(&frmOption::Ui::Label7),
         "デジタル数字の桁ずらし、ゼロ埋めの設定は各部品をダブルクリックして設定してください。"
         "また、これら情報用数字は運賃の表示よりも優先されます。"},
    }),
    test::rowName);

// Check4 and Check5 have the same caption, so these rows cannot tell the two boxes apart if they
// were exchanged.
INSTANTIATE_TEST_SUITE_P(
    Page3, Caption,
    ::testing::ValuesIn(std::vector<CaptionCase>{
        {"Frame11", titleOf(&frmOption::Ui::Frame11), "停名部分の設定"},
        {"Label8_0", textOf(&frmOption::Ui::Label8, 0), "背景色："},
        {"Label8_1", textOf(&frmOption::Ui::Label8, 1), "文字色："},
        {"Label9", textOf(&frmOption::Ui::Label9), "フォントオプション："},
        {"Check4", textOf(&frmOption::Ui::Check4), "太字（表示の不具合はサポート対象外）"},
        {"Frame12", titleOf(&frmOption::Ui::Frame12),
         "「次は」の表示設定(データの最初は「次は」は表示されません)"},
        {"Label17", textOf(&frmOption::Ui::Label17), "「次は」表示オプション："},
        {"Label8_2", textOf(&frmOption::Ui::Label8, 2), "「次は」の文字色："},
        {"Label16", textOf(&frmOption::Ui::Label16), "フォントオプション："},
        {"Check5", textOf(&frmOption::Ui::Check5), "太字（表示の不具合はサポート対象外）"},
    }),
    test::rowName);

// Index 0 of Option5 and Frame2 is the sound before the announcement, and index 1 the sound for
// moving forward or back. The line breaks in Label1_2 are part of its caption and have to match
// too.
INSTANTIATE_TEST_SUITE_P(
    Page4, Caption,
    ::testing::ValuesIn(std::vector<CaptionCase>{
        {"Label1_0", textOf(&frmOption::Ui::Label1, 0), "系統設定時のサウンド："},
        {"Label1_1", textOf(&frmOption::Ui::Label1, 1), "リセット時のサウンド："},
        {"Option5_1", textOf(&frmOption::Ui::Option5, 1), "送り・戻し時のサウンド..."},
        {"Option5_0", textOf(&frmOption::Ui::Option5, 0), "放送前のサウンド..."},
        {"Frame2_1", titleOf(&frmOption::Ui::Frame2, 1), "送り・戻し時のサウンド"},
        {"Frame8", titleOf(&frmOption::Ui::Frame8), "再生方法"},
        {"Option6_0", textOf(&frmOption::Ui::Option6, 0),
         "同期再生(サウンドが完全に再生された後で運賃切り替え)"},
        {"Option6_1", textOf(&frmOption::Ui::Option6, 1),
         "非同期再生(サウンドを再生しながら運賃切り替え)"},
        {"Option2_0", textOf(&frmOption::Ui::Option2, 0), "常に右記のサウンドを鳴らす"},
        {"Option2_1", textOf(&frmOption::Ui::Option2, 1),
         "運賃データ(*.zfd)の特定の列のデータから判断して、以下の指定したサウンドを鳴らす（指定"
         "した列のデータの内容が1～3以外の場合はサウンドは鳴りません）"},
        {"Label1_2", textOf(&frmOption::Ui::Label1, 2), "運賃データの\n\n\n列目\nのデータが、"},
        {"Label1_3", textOf(&frmOption::Ui::Label1, 3), "「1」の場合"},
        {"Label1_4", textOf(&frmOption::Ui::Label1, 4), "「2」の場合"},
        {"Label1_5", textOf(&frmOption::Ui::Label1, 5), "「3」の場合"},
        {"Frame2_0", titleOf(&frmOption::Ui::Frame2, 0),
         "放送前のサウンド：※音声合成放送機能が有効でない場合は以下の設定は意味を持ちません。"},
        {"Frame9", titleOf(&frmOption::Ui::Frame9), "再生方法"},
        {"Option7_0", textOf(&frmOption::Ui::Option7, 0),
         "同期再生(サウンドが完全に再生された後で放送開始)"},
        {"Option7_1", textOf(&frmOption::Ui::Option7, 1),
         "非同期再生(サウンドを再生しながら放送開始)"},
        {"Option2_2", textOf(&frmOption::Ui::Option2, 2), "常に右記のサウンドを鳴らす"},
        {"Option2_3", textOf(&frmOption::Ui::Option2, 3),
         "放送データ(*.Tp.csv)内のフラグから判断して、以下の指定したサウンドを鳴らす（フラグの"
         "内容が1～3以外の場合はサウンドは鳴りません）"},
        {"Label1_9", textOf(&frmOption::Ui::Label1, 9), "「1」の場合"},
        {"Label1_10", textOf(&frmOption::Ui::Label1, 10), "「2」の場合"},
        {"Label1_11", textOf(&frmOption::Ui::Label1, 11), "「3」の場合"},
        {"Label1_7", textOf(&frmOption::Ui::Label1, 7),
         "「放送前のサウンド」再生時は、停名のスクロールが停止することがありますので、あらかじめ"
         "ご了承ください。"},
        {"cmdSelectSound_10", textOf(&frmOption::Ui::cmdSelectSound, 10), "..."},
    }),
    test::rowName);

// Frame10 and Frame7 are hidden at the start, yet the captions inside them can be read all the
// same.
INSTANTIATE_TEST_SUITE_P(
    Page5, Caption,
    ::testing::ValuesIn(std::vector<CaptionCase>{
        {"chkUseSeiriPrev", textOf(&frmOption::Ui::chkUseSeiriPrev),
         "整理券プレビュー機能を使用する"},
        {"Frame10", titleOf(&frmOption::Ui::Frame10), "整理券プラグイン設定"},
        {"Label2", textOf(&frmOption::Ui::Label2),
         "整理券プラグイン（整理券プレビューを使用しない場合は、何も入れないでください）："},
        {"Command1", textOf(&frmOption::Ui::Command1), "..."},
        {"Label11", textOf(&frmOption::Ui::Label11), "上記プラグインのプロパティ："},
        {"Label13", textOf(&frmOption::Ui::Label13), "上記プラグインの特記事項："},
        {"Frame7", titleOf(&frmOption::Ui::Frame7),
         "日付の設定（整理券プラグインが日付の印字をサポートしているときに有効）"},
        {"Option4_0", textOf(&frmOption::Ui::Option4, 0),
         "システムの日付を使用（整理券印字と同時に日付を更新、デフォルト）"},
        {"Option4_1", textOf(&frmOption::Ui::Option4, 1),
         "システムの日付を使用（系統設定した時点の日付を保持）"},
        {"Label14", textOf(&frmOption::Ui::Label14),
         "系統設定した際の日付が保持され、日付が途中で変わっても次回系統設定するまで整理券の日付"
         "変更を行いません。"},
        {"Option4_2", textOf(&frmOption::Ui::Option4, 2), "右記の日付に固定"},
        {"Command7", textOf(&frmOption::Ui::Command7), "日付選択..."},
    }),
    test::rowName);

// ---- Initial values ----

struct ChoiceCase {
    std::string name;
    // QAbstractButton is enough here, since the test needs nothing but isChecked().
    std::function<QAbstractButton*(frmOption&)> button;
    // The state right after one load, before any click.
    bool selected;
};

class InitialChoice : public OptionsWindow, public ::testing::WithParamInterface<ChoiceCase> {};

// Reads the state without showing the window or clicking, so a row reports the starting choice and
// nothing a handler did later.
TEST_P(InitialChoice, IsAsDesigned) {
    EXPECT_EQ(GetParam().button(opt())->isChecked(), GetParam().selected);
}

// Same idea as textOf, but hands back the button itself. The return type turns the array's own
// element type into QAbstractButton*.
template <typename Controls, typename W, size_t N>
std::function<QAbstractButton*(frmOption&)> at(std::array<W*, N> Controls::*member, size_t i) {
    return [member, i](frmOption& o) { return (o.controls().*member)[i]; };
}

// One array can hold several groups: Option3 is split into 0/1, 2/3, 4/5 and 6/7, and Option2 into
// 0/1 and 2/3. Each of these groups has one row that is true. Option6 starts on its second choice
// and Option7 on its first, although both have the same two kinds of playback.
INSTANTIATE_TEST_SUITE_P(Design, InitialChoice,
                         ::testing::ValuesIn(std::vector<ChoiceCase>{
                             {"Option1_0", at(&frmOption::Ui::Option1, 0), true},
                             {"Option1_1", at(&frmOption::Ui::Option1, 1), false},
                             {"Option1_5", at(&frmOption::Ui::Option1, 5), false},
                             {"Option3_0", at(&frmOption::Ui::Option3, 0), true},
                             {"Option3_1", at(&frmOption::Ui::Option3, 1), false},
                             {"Option3_2", at(&frmOption::Ui::Option3, 2), false},
                             {"Option3_3", at(&frmOption::Ui::Option3, 3), true},
                             {"Option3_4", at(&frmOption::Ui::Option3, 4), true},
                             {"Option3_5", at(&frmOption::Ui::Option3, 5), false},
                             {"Option3_6", at(&frmOption::Ui::Option3, 6), false},
                             {"Option3_7", at(&frmOption::Ui::Option3, 7), true},
                             {"Option2_0", at(&frmOption::Ui::Option2, 0), true},
                             {"Option2_1", at(&frmOption::Ui::Option2, 1), false},
                             {"Option2_2", at(&frmOption::Ui::Option2, 2), true},
                             {"Option2_3", at(&frmOption::Ui::Option2, 3), false},
                             {"Option5_0", at(&frmOption::Ui::Option5, 0), false},
                             {"Option5_1", at(&frmOption::Ui::Option5, 1), true},
                             {"Option6_0", at(&frmOption::Ui::Option6, 0), false},
                             {"Option6_1", at(&frmOption::Ui::Option6, 1), true},
                             {"Option7_0", at(&frmOption::Ui::Option7, 0), true},
                             {"Option7_1", at(&frmOption::Ui::Option7, 1), false},
                             {"Option4_0", at(&frmOption::Ui::Option4, 0), true},
                             {"Option4_1", at(&frmOption::Ui::Option4, 1), false},
                             {"Option4_2", at(&frmOption::Ui::Option4, 2), false},
                         }),
                         test::rowName);

TEST_F(OptionsWindow, CheckBoxesStartAsDesigned) {
    frmOption& o = opt();
    // value() gives a number, not a bool, because a box can also be greyed, which is 2. Check1 is
    // the one box here that starts on, and Frame3 starts usable to match.
    EXPECT_EQ(frmOption::value(o.controls().Check1), 1);
    for (QCheckBox* c : {o.controls().Check2, o.controls().Check3[0], o.controls().Check3[1],
                         o.controls().Check3[2], o.controls().Check3[3], o.controls().Check3[4],
                         o.controls().Check4, o.controls().Check5, o.controls().chkUseSeiriPrev})
        EXPECT_EQ(frmOption::value(c), 0) << c->text().toStdString();
}

TEST_F(OptionsWindow, ColourButtonsAndPreviewStartAsDesigned) {
    frmOption& o = opt();
    // Button and colour stand in pairs, so a wrong colour points at one button. The last two
    // Command9 entries share a colour and would not show an exchange.
    const std::vector<std::pair<ColorButton*, Bgr>> colours = {
        {o.controls().Command5[0], 0x008000}, {o.controls().Command5[1], 0x00C000},
        {o.controls().Command5[2], 0xC0FFC0}, {o.controls().Command8[0], 0x808080},
        {o.controls().Command8[1], 0x969696}, {o.controls().Command8[2], 0x72D2F8},
        {o.controls().Command9[0], 0x808080}, {o.controls().Command9[1], 0x00FFFF},
        {o.controls().Command9[2], 0x00FFFF}};
    for (const auto& [button, colour] : colours) EXPECT_EQ(button->BackColor(), colour);
    // The preview has its own colours, and they have to agree with Command8 before anything is
    // clicked: Command8[0], [1] and [2] hold the same three numbers as the checks below, in that
    // order.
    EXPECT_EQ(o.controls().K_Degit1->Value().toString(), QStringLiteral("123"));
    EXPECT_EQ(o.controls().K_Degit1->DegitSize(), 0);
    EXPECT_EQ(o.controls().K_Degit1->BackColor(), 0x808080u);
    EXPECT_EQ(o.controls().K_Degit1->BaseForeColor(), 0x969696u);
    EXPECT_EQ(o.controls().K_Degit1->DegitForeColor(), 0x72D2F8u);
    EXPECT_EQ(toBgr(o.controls().Label12->palette().color(QPalette::Window)), 0x00FFFFu);
    // A plain QLabel paints its palette's window colour only when it fills its own background.
    // Without this flag the colour checked above would be set but not seen.
    EXPECT_TRUE(o.controls().Label12->autoFillBackground());
}

// Uses three colours that differ from the starting ones and from each other, so a preview that
// kept an old colour or mixed up two buttons would fail.
TEST_F(OptionsWindow, PreviewFollowsTheDigitColourButtons) {
    frmOption& o = opt();
    o.controls().Command8[0]->setBackColor(0x000000);
    o.controls().Command8[1]->setBackColor(0x101010);
    o.controls().Command8[2]->setBackColor(0x0000FF);
    // The update is called directly after all three colours are set, so the test depends on what
    // this method reads from the buttons and not on a signal from setBackColor.
    o.controls().digitsPage->updateDegitPreview();
    EXPECT_EQ(o.controls().K_Degit1->BackColor(), 0x000000u);
    EXPECT_EQ(o.controls().K_Degit1->BaseForeColor(), 0x101010u);
    EXPECT_EQ(o.controls().K_Degit1->DegitForeColor(), 0x0000FFu);
}

TEST_F(OptionsWindow, DependentControlsStartAsDesigned) {
    frmOption& o = opt();
    // Goes with Check1, which starts on. The other controls checked here depend on choices that
    // start off.
    EXPECT_TRUE(o.controls().Frame3->isEnabled());
    for (QGroupBox* g : o.controls().Frame6) {
        // isHidden() and not isVisible(): the window has not been shown, so isVisible() would be
        // false for every control, while isHidden() tells whether the control itself was hidden.
        EXPECT_TRUE(g->isHidden());
        EXPECT_FALSE(g->isEnabled());
    }
    for (QGroupBox* g : {o.controls().Frame10, o.controls().Frame7}) {
        EXPECT_TRUE(g->isHidden());
        EXPECT_FALSE(g->isEnabled());
    }
    // Covers all five lists, including Combo4[4], which chooses a column and not a cell.
    for (QComboBox* c : o.controls().Combo4) EXPECT_FALSE(c->isEnabled());
    EXPECT_FALSE(o.controls().Check3[4]->isEnabled());
    // i != 0 is the expected hidden state: false for page 0 and true for pages 1 to 5.
    for (size_t i = 0; i < 6; ++i) EXPECT_EQ(o.controls().Frame1[i]->isHidden(), i != 0) << i;
    // Goes with Option5[1] being the chosen button: sub-page 1 is in front and sub-page 0 is
    // hidden.
    EXPECT_TRUE(o.controls().Frame2[0]->isHidden());
    EXPECT_FALSE(o.controls().Frame2[1]->isHidden());
    EXPECT_TRUE(o.controls().txtPlginComment->isReadOnly());
}

// ---- Lists ----

TEST_F(OptionsWindow, NumberingListHoldsTheTwelveModes) {
    // The comparison covers order as well as wording, so a new mode put in the middle fails here.
    // That matters wherever a mode is known by its position.
    const QStringList expected = {
        "1,2,3... 18 （既定の表示）", "0,1,2... 17",           "「なし」、1,2... 17",
        "「なし」、2,3... 18",        "「無券」、1,2... 17",   "「無券」、2,3... 18",
        "「券なし」、1,2... 17",      "「券なし」、2,3... 18", "「券無し」、1,2... 17",
        "「券無し」、2,3... 18",      "(無地)、1,2... 17",     "(無地)、2,3... 18"};
    EXPECT_EQ(itemsOf(opt().controls().Combo2), expected);
    // The first entry is the one whose text calls itself the default, so it has to be the one
    // selected.
    EXPECT_EQ(opt().controls().Combo2->currentIndex(), 0);
}

// Entries count from 1 and indexes from 0, so index 0 stands for "1" and index 17 for "18". Code
// that turns an index into a cell or column number has to add 1.
TEST_F(OptionsWindow, LoadFillsCellAndColumnLists) {
    frmOption& o = opt();
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(itemsOf(o.controls().Combo4[i]), numbers(18)) << i;
        EXPECT_EQ(o.controls().Combo4[i]->currentIndex(), 0) << i;
    }
    // Combo4[4] belongs to the same array as the four cell lists but holds columns, so it has 150
    // entries like Combo1 and not 18.
    for (QComboBox* c : {o.controls().Combo1, o.controls().Combo4[4]}) {
        EXPECT_EQ(itemsOf(c), numbers(150));
        EXPECT_EQ(c->currentIndex(), 0);
    }
}

TEST_F(OptionsWindow, LoadingAgainDoesNotRepeatEntries) {
    // This is the second load, as the constructor has already done one. If the load only appended,
    // Combo4[0] would now hold 36 entries and Combo1 300.
    opt().Form_Load();
    EXPECT_EQ(opt().controls().Combo4[0]->count(), 18);
    EXPECT_EQ(opt().controls().Combo1->count(), 150);
    EXPECT_EQ(opt().controls().Combo2->count(), 12);
}

TEST_F(OptionsWindow, FontAndTsugiwaListsStartWithoutSelection) {
    frmOption& o = opt();
    EXPECT_EQ(itemsOf(o.controls().Combo3),
              QStringList({"ゴシック体", "明朝体", "漢字はゴシック、それ以外は明朝",
                           "漢字は明朝、それ以外はゴシック", "英数字はゴシック、それ以外は明朝"}));
    EXPECT_EQ(itemsOf(o.controls().Combo6),
              QStringList({"「次は」表示なし", "「次は」を表示（「は」が小さい）",
                           "「次は」を表示（同じ大きさ）"}));
    EXPECT_EQ(itemsOf(o.controls().Combo5), QStringList({"すべてゴシック体", "「は」だけ明朝体",
                                                         "すべて明朝体", "「は」だけゴシック体"}));
    // QComboBox selects its first entry by itself when an empty box is filled, so -1 means the
    // selection was cleared after filling. Code that reads these lists has to expect -1 until a
    // choice is made.
    for (QComboBox* c : {o.controls().Combo3, o.controls().Combo5, o.controls().Combo6})
        EXPECT_EQ(c->currentIndex(), -1);
}

TEST_F(OptionsWindow, FixedDateIsTodayOfTheRunsClock) {
    // January 5 has one digit for the month and one for the day, so the zeros in "2008/01/05" show
    // that both are padded. One second before midnight shows that the time of day does not move
    // the date on.
    clock.time = QDateTime(QDate(2008, 1, 5), QTime(23, 59, 59));
    // The constructor's load has already used the earlier time, so the new one takes effect only
    // after another load.
    opt().Form_Load();
    EXPECT_EQ(opt().controls().Label10->text(), QStringLiteral("2008/01/05"));
    EXPECT_TRUE(opt().controls().Label10->alignment().testFlag(Qt::AlignRight));
    EXPECT_NE(opt().controls().Label10->frameShape(), QFrame::NoFrame);
}

// ---- Page buttons ----

class PageButton : public OptionsWindow, public ::testing::WithParamInterface<int> {};

TEST_P(PageButton, BringsItsPageToTheFront) {
    frmOption& o = opt();
    const auto page = static_cast<size_t>(GetParam());
    // Page 0 is already chosen at the start, and clicking it again would change nothing. Going to
    // another page first, page 1 for page 0, makes the next click a real change.
    o.controls().Option1[page == 0 ? 1 : 0]->click();
    o.controls().Option1[page]->click();
    // Checks all six pages, so a page left showing under the new one is found and not just the
    // absence of the chosen page.
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(o.controls().Frame1[i]->isHidden(), i != page) << i;
        EXPECT_EQ(o.controls().Option1[i]->isChecked(), i == page) << i;
    }
    // What the mouse meets inside the page area belongs to the chosen page.
    o.show();
    // The point is (97 + 260, 5 + 8) = (357, 13), near the top of the page area. childAt() returns
    // the innermost widget there, so the loop climbs to the direct child of the window. If nothing
    // is hit, the pointer stays null and the comparison fails.
    QWidget* hit = o.childAt(o.controls().Frame1[page]->geometry().topLeft() + QPoint(260, 8));
    while (hit != nullptr && hit->parentWidget() != &o) hit = hit->parentWidget();
    EXPECT_EQ(hit, o.controls().Frame1[page]);
    o.hide();
}

// The end of Range is not included, so this gives pages 0 to 5. Raise it together with the loop
// bound in the test if a page is added.
INSTANTIATE_TEST_SUITE_P(Pages, PageButton, ::testing::Range(0, 6));

TEST_F(OptionsWindow, SoundSubPagesSwitch) {
    frmOption& o = opt();
    // Sub-page 1 is in front at the start, so button 0 is the one that causes a change. click()
    // works here although the sound page is hidden, because it needs an enabled button, not a
    // visible one.
    o.controls().Option5[0]->click();
    EXPECT_FALSE(o.controls().Frame2[0]->isHidden());
    EXPECT_TRUE(o.controls().Frame2[1]->isHidden());
    EXPECT_FALSE(o.controls().Option5[1]->isChecked());
    o.controls().Option5[1]->click();
    EXPECT_TRUE(o.controls().Frame2[0]->isHidden());
    EXPECT_FALSE(o.controls().Frame2[1]->isHidden());
    // The sub-page buttons are a group of their own: the page stays.
    EXPECT_TRUE(o.controls().Option1[0]->isChecked());
}

// ---- Boxes that make other controls usable ----

struct ToggleCase {
    std::string name;
    // QCheckBox, since the test sets the greyed state too, which other buttons do not have.
    std::function<QCheckBox*(frmOption&)> box;
    // Every control that should follow the box. The test looks at these and no others, so a
    // control missing from the list is not checked.
    std::function<std::vector<QWidget*>(frmOption&)> dependents;
    // False for controls that stay in view and are only greyed. True makes expectUsable check
    // hiding as well.
    bool showsToo;  // the dependents are also shown and hidden
};

class Toggle : public OptionsWindow, public ::testing::WithParamInterface<ToggleCase> {
protected:
    // isEnabled() is the effective state: it is also false when a parent is disabled. The class
    // name in the message tells which of several dependents failed.
    void expectUsable(bool on) {
        for (QWidget* w : GetParam().dependents(opt())) {
            EXPECT_EQ(w->isEnabled(), on) << w->metaObject()->className();
            if (GetParam().showsToo) EXPECT_EQ(w->isHidden(), !on);
        }
    }
};

TEST_P(Toggle, DependentsAreUsableExactlyWhileTheBoxIsOn) {
    QCheckBox* box = GetParam().box(opt());
    // Starts each row from off, because Check1 is on after the load and a first click would turn
    // it off.
    frmOption::setValue(box, 0);
    expectUsable(false);
    // Off, on, off by clicks, then the same states through setValue below: both ways must lead to
    // the same update, as restored settings do not come from a click.
    box->click();
    expectUsable(true);
    box->click();
    expectUsable(false);
    // A greyed value restored from the settings file counts as on, as a toggle from the
    // unchecked state would leave it.
    frmOption::setValue(box, 2);
    expectUsable(true);
    // Going from 2 to 1 moves between two states that both count as on, so the dependents have to
    // stay usable. The step to 0 afterwards is the one that switches them off.
    frmOption::setValue(box, 1);
    expectUsable(true);
    frmOption::setValue(box, 0);
    expectUsable(false);
}

// Row names say which box is meant and what it is for. Check3[4] has no row as a box: it is a
// dependent of Check3[0] and controls nothing.
INSTANTIATE_TEST_SUITE_P(
    Boxes, Toggle,
    ::testing::ValuesIn(std::vector<ToggleCase>{
        {"Check3_0_StopOrder", [](frmOption& o) { return o.controls().Check3[0]; },
         [](frmOption& o) {
             // The "count from 0" box goes with the stop order and is greyed together with its
             // cell list.
             return std::vector<QWidget*>{o.controls().Combo4[0], o.controls().Check3[4]};
         },
         false},
        {"Check3_1_TicketNumber", [](frmOption& o) { return o.controls().Check3[1]; },
         [](frmOption& o) { return std::vector<QWidget*>{o.controls().Combo4[1]}; }, false},
        {"Check3_2_Route", [](frmOption& o) { return o.controls().Check3[2]; },
         [](frmOption& o) { return std::vector<QWidget*>{o.controls().Combo4[2]}; }, false},
        {"Check3_3_Column", [](frmOption& o) { return o.controls().Check3[3]; },
         [](frmOption& o) {
             // Two lists for one box: Combo4[3] is the cell to show the value in and Combo4[4] the
             // data column it comes from.
             return std::vector<QWidget*>{o.controls().Combo4[3], o.controls().Combo4[4]};
         },
         false},
        {"Check1_TicketLabels", [](frmOption& o) { return o.controls().Check1; },
         [](frmOption& o) { return std::vector<QWidget*>{o.controls().Frame3}; }, false},
        {"chkUseSeiriPrev_Preview", [](frmOption& o) { return o.controls().chkUseSeiriPrev; },
         [](frmOption& o) {
             // The one row that expects the frames to disappear too, in line with their being
             // hidden at the start.
             return std::vector<QWidget*>{o.controls().Frame10, o.controls().Frame7};
         },
         true},
    }),
    test::rowName);

TEST_F(OptionsWindow, EachInformationBoxLeavesTheOtherListsAlone) {
    frmOption& o = opt();
    // Box 1 is used because its only dependent is Combo4[1], which leaves every other list to be
    // checked for staying off.
    o.controls().Check3[1]->click();
    EXPECT_TRUE(o.controls().Combo4[1]->isEnabled());
    for (size_t i : {0u, 2u, 3u, 4u}) EXPECT_FALSE(o.controls().Combo4[i]->isEnabled()) << i;
    EXPECT_FALSE(o.controls().Check3[4]->isEnabled());
    // Enabled by hand because click() does nothing on a disabled button. Without this line the
    // next check would pass without testing anything.
    o.controls().Check3[4]->setEnabled(true);
    o.controls().Check3[4]->click();  // counting from 0 changes no other control
    EXPECT_FALSE(o.controls().Combo4[0]->isEnabled());
}

TEST_F(OptionsWindow, ClickOnACaptionPieceTogglesItsBox) {
    frmOption& o = opt();
    // Check3[3] appears twice, as its sentence has two labels after the box. Each piece is clicked
    // twice, so the box is back to 0 before the next piece is tried.
    const std::vector<std::pair<QLabel*, QCheckBox*>> pieces = {
        {o.controls().check3Tail[0], o.controls().Check3[0]},
        {o.controls().check3Tail[1], o.controls().Check3[1]},
        {o.controls().check3Tail[2], o.controls().Check3[2]},
        {o.controls().check3Tail[3], o.controls().Check3[3]},
        {o.controls().check3ColumnTail, o.controls().Check3[3]}};
    // The click is a real mouse event, so the window is shown and page 2, which holds these
    // labels, is brought to the front first.
    o.show();
    o.controls().Option1[2]->click();
    for (const auto& [piece, box] : pieces) {
        // With no position given, QTest clicks the middle of the label. A QLabel does nothing with
        // a click by default, so the label has to pass it on to its box.
        QTest::mouseClick(piece, Qt::LeftButton);
        EXPECT_EQ(frmOption::value(box), 1) << piece->text().toStdString();
        QTest::mouseClick(piece, Qt::LeftButton);
        EXPECT_EQ(frmOption::value(box), 0) << piece->text().toStdString();
    }
    o.hide();
}

TEST_F(OptionsWindow, IndividualPicturesShowThePictureFrames) {
    frmOption& o = opt();
    // The frames start hidden and disabled, so this click has to change both states on all three.
    o.controls().Option3[1]->click();
    for (QGroupBox* g : o.controls().Frame6) {
        EXPECT_FALSE(g->isHidden());
        EXPECT_TRUE(g->isEnabled());
    }
    // Choices inside the frames keep them shown...
    o.controls().Option3[6]->click();
    // 6 and 5 are the "ユーザーパネル" choices of two pairs. They are in the same array as 0 and 1, so a
    // handler that took any Option3 click for a change of mode would hide the frames here.
    o.controls().Option3[5]->click();
    for (QGroupBox* g : o.controls().Frame6) EXPECT_FALSE(g->isHidden());
    // ...and "automatic" hides them whatever is chosen inside.
    o.controls().Option3[0]->click();
    for (QGroupBox* g : o.controls().Frame6) {
        EXPECT_TRUE(g->isHidden());
        EXPECT_FALSE(g->isEnabled());
    }
    // Hiding the frames keeps what was chosen inside them, so going back to "個別に設定する" finds the
    // earlier choices.
    EXPECT_TRUE(o.controls().Option3[6]->isChecked());
    EXPECT_TRUE(o.controls().Option3[5]->isChecked());
}

TEST_F(OptionsWindow, OptionGroupsAreIndependent) {
    frmOption& o = opt();
    // Has to come first: Option3[6] is inside a frame that starts disabled, and a click there
    // would do nothing.
    o.controls().Option3[1]->click();
    o.controls().Option3[6]->click();
    // Only the partner of 6 is switched off. 3 and 4 keep their starting choice, and so does the
    // outer choice 1. Without separate groups, radio buttons with the same parent would switch one
    // another off.
    EXPECT_FALSE(o.controls().Option3[7]->isChecked());
    EXPECT_TRUE(o.controls().Option3[3]->isChecked());
    EXPECT_TRUE(o.controls().Option3[4]->isChecked());
    EXPECT_TRUE(o.controls().Option3[1]->isChecked());
    // Now the 2/3 pair changes while 6, chosen before, has to stay.
    o.controls().Option3[2]->click();
    EXPECT_TRUE(o.controls().Option3[6]->isChecked());
    EXPECT_FALSE(o.controls().Option3[3]->isChecked());

    // Tried in both directions: choosing 1 must leave 2 alone, and choosing 3 must then leave 1
    // alone.
    o.controls().Option2[1]->click();
    EXPECT_FALSE(o.controls().Option2[0]->isChecked());
    EXPECT_TRUE(o.controls().Option2[2]->isChecked());
    o.controls().Option2[3]->click();
    EXPECT_TRUE(o.controls().Option2[1]->isChecked());
    EXPECT_FALSE(o.controls().Option2[2]->isChecked());

    // Option7[0] is on from the start, so this shows that choosing in Option6 does not clear it.
    // The next click shows the reverse.
    o.controls().Option6[0]->click();
    EXPECT_TRUE(o.controls().Option7[0]->isChecked());
    o.controls().Option7[1]->click();
    EXPECT_TRUE(o.controls().Option6[0]->isChecked());

    // Turns the preview on first, because Frame10 and Frame7 start disabled and a click on a
    // button in a disabled frame does nothing.
    o.controls().chkUseSeiriPrev->click();
    o.controls().Option4[2]->click();
    EXPECT_TRUE(o.controls().Option4[2]->isChecked());
    EXPECT_FALSE(o.controls().Option4[0]->isChecked());
    EXPECT_FALSE(o.controls().Option4[1]->isChecked());
    // The page and sound sub-page buttons still hold their starting choices after all the clicks
    // above.
    EXPECT_TRUE(o.controls().Option1[0]->isChecked());
    EXPECT_TRUE(o.controls().Option5[1]->isChecked());
}

TEST_F(OptionsWindow, WrappedChoiceTakesClicksOnItsSecondLine) {
    frmOption& o = opt();
    o.show();
    // Brings the sound page to the front, as a mouse click needs the choice laid out and in view.
    o.controls().Option1[4]->click();
    QRadioButton* choice = o.controls().Option2[1];
    // Three pixels above the bottom edge, which is on a lower line of the wrapped caption. A radio
    // button takes a click only where hitButton() accepts it, so that area has to cover the whole
    // text. The choice starts off, so the click alone can have set it.
    QTest::mouseClick(choice, Qt::LeftButton, {},
                      QPoint(choice->width() / 2, choice->height() - 3));
    EXPECT_TRUE(choice->isChecked());
    o.hide();
}

TEST(CheckBoxValue, RoundTripsOffOnAndGreyed) {
    QCheckBox box;
    // The order matters: it goes from on to greyed, greyed to off, off to greyed and greyed to on,
    // so it covers entering and leaving the greyed state both ways. Setting a value that is
    // already there would prove less.
    for (int v : {1, 2, 0, 2, 1}) {
        frmOption::setValue(&box, v);
        EXPECT_EQ(frmOption::value(&box), v);
    }
}

// ---- "OK" ----

TEST(OptionsOkKey, EnterInATextBoxMeansOk) {
    // Uses the fixture directly and not OptionsWindow, so the test itself does no Form_Load before
    // the key is pressed.
    test::WindowsFixture f;
    frmOption& o = f.opt();
    o.show();
    // The text box is on page 0, which has to be in front for the box to take the focus and the
    // key.
    o.controls().Option1[0]->click();
    o.controls().Text2[1]->setFocus();
    QTest::keyClick(o.controls().Text2[1], Qt::Key_Return);
    // Enter closes the window, while Escape and close() are refused in the test further up.
    EXPECT_FALSE(o.isVisible());
}

// The play buttons' picture is drawn, not read from an icon theme: it fills the device
// pixels of any ratio (a triangle on a clear square) and greys when the button is off.
TEST(PlayIcon, IsDrawnAtTheDevicePixelsAndGreysWhenDisabled) {
    // Ratio 1 is a plain screen. 2 and 3 ask for pictures of 32 and 48 pixels, where a picture
    // scaled up from 16 or returned too small would be noticed.
    for (const qreal ratio : {1.0, 2.0, 3.0}) {
        const QImage on = playIcon().pixmap(QSize(16, 16), ratio).toImage();
        // Stops the test on a wrong size, because the pixel positions below are worked out from
        // the picture's size.
        ASSERT_EQ(on.size(), QSize(16, 16) * ratio) << ratio;
        const QPoint centre(on.width() / 2, on.height() / 2);
        EXPECT_EQ(qAlpha(on.pixel(centre)), 255) << ratio;
        // Four clear corners with an opaque centre rule out a filled square, and they also show
        // that the background is transparent and not painted white.
        for (const QPoint corner :
             {QPoint(0, 0), QPoint(on.width() - 1, 0), QPoint(0, on.height() - 1),
              QPoint(on.width() - 1, on.height() - 1)})
            EXPECT_EQ(qAlpha(on.pixel(corner)), 0) << ratio;
        // Right of the centre the tip narrows; the left edge is the triangle's full height.
        const int rows = [&on](int x) {
            // Counts the fully opaque pixels in one column; each comparison adds 0 or 1.
            // Half-transparent pixels at a smoothed edge are left out. The column is 6 for a width
            // of 16, 12 for 32 and 18 for 48, so it stays at the same place in the triangle.
            int n = 0;
            for (int y = 0; y < on.height(); ++y) n += qAlpha(on.pixel(x, y)) == 255;
            return n;
        }(on.width() * 3 / 8);
        // At least half the height: 8 of 16 rows, 16 of 32 or 24 of 48. A small triangle drawn for
        // ratio 1 in the corner of a larger picture would miss this.
        EXPECT_GE(rows, on.height() / 2) << ratio;
        const QImage off = playIcon().pixmap(QSize(16, 16), ratio, QIcon::Disabled).toImage();
        // Compared at the centre because that pixel was found opaque above, so a difference there
        // is a change in the triangle and not in the clear background.
        EXPECT_NE(off.pixel(centre), on.pixel(centre)) << ratio;
    }
}

}  // namespace
}  // namespace zarumina
