// Route entry: the keypad's read-outs, the click sounds, the switch between the frames.
#include "support/RowNames.h"
#include "support/WindowsFixture.h"

#include <gtest/gtest.h>

using namespace zarumina;
using namespace zarumina::test;

namespace {

using zarumina::test::PrintTo;

// Keys are given as a string: digits, 'R' for "系統" (10), 'S' for "区間" (11).
struct KeypadCase {
    const char* name;
    const char* keys;
    // Expected texts of Label2[0] and Label2[2] after the keys. The test starts them at "77" and
    // "8", so a row expecting either value says that read-out was left alone.
    const char* route;
    const char* section;
};

class Keypad : public ::testing::TestWithParam<KeypadCase> {};

}  // namespace

using zarumina::test::PrintTo;

TEST_P(Keypad, FillsTheReadOuts) {
    WindowsFixture f;
    f.ctl().ui.Label2[0]->setText(QStringLiteral("77"));
    f.ctl().ui.Label2[2]->setText(QStringLiteral("8"));
    int keys = 0;
    // A character other than R or S is taken as a digit by subtracting '0', so '7' presses button
    // 7. The count kept here is the number of sounds expected below.
    for (const char* k = GetParam().keys; *k; ++k, ++keys)
        f.ctl().CommandButton1_Click(*k == 'R' ? 10 : *k == 'S' ? 11 : *k - '0');
    EXPECT_EQ(f.ctl().ui.Label2[0]->text(), QString::fromUtf8(GetParam().route));
    EXPECT_EQ(f.ctl().ui.Label2[2]->text(), QString::fromUtf8(GetParam().section));
    // Every key plays the key sound, also an ignored digit.
    EXPECT_EQ(f.sound.played.size(), static_cast<size_t>(keys));
}

// Without a mode key, digits are appended to what stands there: "8" and "12" give "812". A mode
// key empties its own read-out first, so in "R12S3R" the last R clears the "12" while the section
// keeps "3".
INSTANTIATE_TEST_SUITE_P(
    Keys, Keypad,
    ::testing::Values(KeypadCase{"DigitsBeforeAnyModeKeyGoToTheSection", "12", "77", "812"},
                      KeypadCase{"RouteKeepsFiveDigits", "R123456", "12345", "8"},
                      KeypadCase{"SectionKeepsThreeDigits", "S1234", "77", "123"},
                      KeypadCase{"RouteKeyTwiceEmptiesTheRouteOnly", "R1R", "", "8"},
                      KeypadCase{"SwitchingTargetsKeepsBoth", "R12S3R", "", "3"},
                      KeypadCase{"LeadingZerosKept", "R00012S000", "00012", "000"}),
    zarumina::test::rowName);

TEST(RouteEntry, ClickSoundsPlayOnS1) {
    WindowsFixture f;
    // Different names in the two slots let the played file show which slot a click used.
    f.options().setSoundFile(0, QStringLiteral("section.wav"));
    f.options().setSoundFile(1, QStringLiteral("key.wav"));
    f.ctl().CommandButton1_Click(3);
    f.ctl().List2_Click(2);
    f.ctl().List3_Click(0);
    // Stops the test on a wrong count, since the lines below index three entries.
    ASSERT_EQ(f.sound.played.size(), 3u);
    EXPECT_EQ(f.sound.played[0].file, QStringLiteral("key.wav"));
    EXPECT_EQ(f.sound.played[1].file, QStringLiteral("key.wav"));
    EXPECT_EQ(f.sound.played[2].file, QStringLiteral("section.wav"));
    for (const auto& s : f.sound.played) {
        EXPECT_EQ(s.channel, QStringLiteral("S1"));
        EXPECT_FALSE(s.synchronous);
        EXPECT_EQ(s.pauseMs, 0);
    }
}

TEST(RouteEntry, DoubleClickSendsTheFrontFrameBehind) {
    WindowsFixture f;
    auto& ctl = f.ctl();
    // childAt returns the innermost widget, perhaps a control within a frame, so the parents are
    // climbed until a frame is met; -1 means neither was.
    auto inFront = [&] {
        // The frame whose centre the console shows.
        QWidget* w = ctl.childAt(ctl.ui.Frame1[0]->geometry().center());
        while (w && w != ctl.ui.Frame1[0] && w != ctl.ui.Frame1[1]) w = w->parentWidget();
        return w == ctl.ui.Frame1[0] ? 0 : w == ctl.ui.Frame1[1] ? 1 : -1;
    };
    // Checked again at the end: switching frames must not clear the route.
    ctl.ui.Label2[0]->setText(QStringLiteral("12"));
    EXPECT_EQ(inFront(), 0);  // lists at the very first start
    f.ctl().Frame1_DblClick(0);
    EXPECT_EQ(inFront(), 1);
    // The mode runs opposite to the frame's index: 0 with Frame1[1] in front, 1 with Frame1[0].
    EXPECT_EQ(ctl.EntryMode(), 0);
    f.ctl().Frame1_DblClick(1);
    EXPECT_EQ(inFront(), 0);
    EXPECT_EQ(ctl.EntryMode(), 1);
    // An index that belongs to neither frame changes nothing.
    f.ctl().Frame1_DblClick(5);
    EXPECT_EQ(ctl.EntryMode(), 1);
    EXPECT_EQ(ctl.ui.Label2[0]->text(), QStringLiteral("12"));
}
