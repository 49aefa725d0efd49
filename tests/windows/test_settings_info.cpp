// The windows' side of the settings file: the lists and bars are as long as the file's
// check expects, and the options' Set procedure reports what other windows must follow.
#include "support/RowNames.h"
#include "support/WindowsFixture.h"

#include "data/SettingsFile.h"

#include <gtest/gtest.h>

#include <functional>

namespace zarumina {
namespace {

using test::PrintTo;
// The three windows as a run has them at the end of its start: the console and the
// options window loaded.
struct LoadedWindows : test::WindowsFixture {
    LoadedWindows() { opt().Form_Load(); }
};

// What a control takes is what the file's check lets through; a list that grows without
// the check would refuse files the program itself wrote.
struct RangeCase {
    const char* name;
    std::function<std::pair<int, int>(LoadedWindows&)> range;  // lowest and highest value taken
    int low, high;
};

class ControlRange : public ::testing::TestWithParam<RangeCase> {};

TEST_P(ControlRange, MatchesTheFilesCheck) {
    LoadedWindows f;
    EXPECT_EQ(GetParam().range(f), std::make_pair(GetParam().low, GetParam().high));
}

std::function<std::pair<int, int>(LoadedWindows&)> list(
    std::function<QComboBox*(LoadedWindows&)> c) {
    return [c](LoadedWindows& f) { return std::make_pair(-1, c(f)->count() - 1); };
}
std::function<std::pair<int, int>(LoadedWindows&)> bar(size_t i) {
    return [i](LoadedWindows& f) {
        const EndsScrollBar* b = f.ctl().ui.HScroll1[i];
        const int l = b->leftValue(), r = b->rightValue();
        return std::make_pair(std::min(l, r), std::max(l, r));
    };
}

INSTANTIATE_TEST_SUITE_P(
    Controls, ControlRange,
    ::testing::Values(
        RangeCase{"Numbering", list([](auto& f) { return f.opt().controls().Combo2; }), -1, 11},
        RangeCase{"Cells", list([](auto& f) { return f.opt().controls().Combo4[3]; }), -1, 17},
        RangeCase{"Columns", list([](auto& f) { return f.opt().controls().Combo4[4]; }), -1, 149},
        RangeCase{"StepColumns", list([](auto& f) { return f.opt().controls().Combo1; }), -1, 149},
        RangeCase{"StopNameFonts", list([](auto& f) { return f.opt().controls().Combo3; }), -1, 4},
        RangeCase{"TsugiwaModes", list([](auto& f) { return f.opt().controls().Combo6; }), -1, 2},
        RangeCase{"TsugiwaFonts", list([](auto& f) { return f.opt().controls().Combo5; }), -1, 3},
        RangeCase{"ScrollSpeed", bar(0), 1, 2000}, RangeCase{"ScrollStartWait", bar(1), 0, 3000}),
    zarumina::test::rowName);

TEST(ControlRange, TheFilesCheckUsesTheseRanges) {
    SettingsFile s;
    s.Console.ScrollSpeed = 1;
    s.Panel.NumberingMode = 11;
    s.Digits.InfoLists = {17, 17, 17, 17, 149};
    s.Sound.StepColumn = 149;
    s.StopName.FontMode = 4;
    s.StopName.TsugiwaMode = 2;
    s.StopName.TsugiwaFontMode = 3;
    s.Console.ScrollStartWait = 3000;
    EXPECT_TRUE(refusedSettings(s).empty());
}

// The panel page is set, and reported, before the digit page: whoever follows the report
// sees the new pictures and the old digit colours.
TEST(SetOptionInfo, ReportsThePanelPageBeforeTheNextPages) {
    LoadedWindows f;
    SettingsFile s;
    f.options().GetOptionInfo(s);
    s.Panel.PictureFiles[1] = QStringLiteral("/on1.png");
    s.Digits.Colors[0] = 0x010101;
    QString pictureSeen;
    Bgr colourSeen = 0;
    int reports = 0;
    QObject::connect(&f.options(), &Options::panelPicturesSet, &f.opt(), [&] {
        ++reports;
        pictureSeen = f.options().panelPicturePath(1);
        colourSeen = f.options().digitColour(0);
    });
    f.options().SetOptionInfo(s);
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(pictureSeen, QStringLiteral("/on1.png"));
    EXPECT_EQ(colourSeen, 0x808080u);
    EXPECT_EQ(f.options().digitColour(0), 0x010101u);
}

// What SetOptionInfo sets, GetOptionInfo reads back, for every field of the six pages.
TEST(SetOptionInfo, GetOptionInfoReadsBackWhatWasSet) {
    LoadedWindows f;
    SettingsFile s;
    f.options().GetOptionInfo(s);
    s.Folders = {QStringLiteral("運賃"), QStringLiteral("放送")};
    s.Panel = {
        2,           {1, 2, 3},  9,
        1,           0,          -1,
        {0, -1, -1}, {-1, 0, 0}, {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}};
    s.Digits = {{4, 5, 6}, {1, 0, 2, 1, 1}, {3, 4, 5, 6, 7}};
    s.StopName = {7, 8, 3, 1, 1, 9, 2, 2};
    for (size_t box = 0; box < s.Sound.Sounds.size(); ++box)
        if (box != 2) s.Sound.Sounds[box] = QStringLiteral("s%1").arg(box);
    s.Sound.Option2 = {0, -1, 0, -1};
    s.Sound.Option6 = {-1, 0};
    s.Sound.Option7 = {0, -1};
    s.Sound.StepColumn = 99;
    s.Preview = {1, QStringLiteral("p"), {0, -1, 0}, QStringLiteral("2000/01/01")};
    f.options().SetOptionInfo(s);
    SettingsFile back;
    f.options().GetOptionInfo(back);
    EXPECT_EQ(back.Folders, s.Folders);
    EXPECT_EQ(back.Panel, s.Panel);
    EXPECT_EQ(back.Digits, s.Digits);
    EXPECT_EQ(back.StopName, s.StopName);
    EXPECT_EQ(back.Sound, s.Sound);
    EXPECT_EQ(back.Preview, s.Preview);
}

}  // namespace
}  // namespace zarumina
