// The run's options without any window: each setter takes what its control would take,
// the load fills the lists, and the settings file's records go in and come out whole.
#include <gtest/gtest.h>

#include <QDate>
#include <functional>
#include <vector>

#include "data/Options.h"
#include "support/RowNames.h"

namespace zarumina {
namespace {

// Starts from a default SettingsFile and lets GetOptionInfo write into it, so a field that call
// leaves alone shows the record's default, not a value held by the options. The result is a copy:
// a snapshot taken before a later call on the same Options keeps its old values.
SettingsFile recordsOf(const Options& o) {
    SettingsFile s;
    o.GetOptionInfo(s);
    return s;
}

// ---- Values a control refuses

struct Refusal {
    const char* name;
    std::function<void(Options&, int)> set;
    std::function<int(const Options&)> get;
    bool loaded;  // the window's load has run (the cell and column lists have entries)
    int given;
    // What the getter returns afterwards: the given value if it was accepted, otherwise 0 for a
    // check box and -1 (no entry) for a list.
    int held;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Refusal; a failing row is then printed by name instead of as raw bytes.
void PrintTo(const Refusal& r, std::ostream* os) { *os << r.name; }

class Setters : public ::testing::TestWithParam<Refusal> {};

// Each row gets a fresh Options, so no row depends on another. A refused value is not ignored but
// replaces what was held: after the load the numbering stands at 0, and setting 12 leaves -1, not
// 0.
TEST_P(Setters, TakeOnlyWhatTheControlTakes) {
    const Refusal& r = GetParam();
    Options o;
    if (r.loaded) o.Form_Load(QDate(2009, 12, 31));
    r.set(o, r.given);
    EXPECT_EQ(r.get(o), r.held);
}

auto labels = [](Options& o, int v) { o.setTicketLabelsBox(v); };
auto labelsHeld = [](const Options& o) { return o.ticketLabelsBox(); };
auto numbering = [](Options& o, int v) { o.setNumberingMode(v); };
// The braces accept only a conversion that cannot narrow, so a getter whose type no longer fits an
// int stops the build instead of being cut.
auto numberingHeld = [](const Options& o) { return int{o.numberingMode()}; };
// List 1 stands for the cell lists, with positions 0 to 17 once loaded; list 4 below stands for
// the column lists, with positions 0 to 149.
auto cell = [](Options& o, int v) { o.setInfoDigitList(1, v); };
auto cellHeld = [](const Options& o) { return o.infoDigitList(1); };
auto column = [](Options& o, int v) { o.setInfoDigitList(4, v); };
auto columnHeld = [](const Options& o) { return o.infoDigitList(4); };
auto step = [](Options& o, int v) { o.setStepSoundColumn(v); };
auto stepHeld = [](const Options& o) { return o.stepSoundColumn(); };
auto font = [](Options& o, int v) { o.setStopNameFontMode(v); };
auto fontHeld = [](const Options& o) { return int{o.stopNameFontMode()}; };
auto tsugiwa = [](Options& o, int v) { o.setTsugiwaMode(v); };
auto tsugiwaHeld = [](const Options& o) { return int{o.tsugiwaMode()}; };
auto tsugiwaFont = [](Options& o, int v) { o.setTsugiwaFontMode(v); };
auto tsugiwaFontHeld = [](const Options& o) { return int{o.tsugiwaFontMode()}; };
auto infoBox = [](Options& o, int v) { o.setInfoDigitBox(3, v); };
auto infoBoxHeld = [](const Options& o) { return o.infoDigitBox(3); };

// List rows pair the last position accepted with the first one refused, so a list that gains or
// loses an entry fails here. The font and tsugiwa rows run without the load because those lists
// have their entries from construction.
INSTANTIATE_TEST_SUITE_P(
    Table, Setters,
    ::testing::Values(
        // Check boxes: 0, 1 or 2 (greyed); anything else is off.
        Refusal{"CheckBoxOn", labels, labelsHeld, true, 1, 1},
        Refusal{"CheckBoxGreyed", labels, labelsHeld, true, 2, 2},
        Refusal{"CheckBoxThree", labels, labelsHeld, true, 3, 0},
        Refusal{"CheckBoxMinusOne", labels, labelsHeld, true, -1, 0},
        Refusal{"InfoBoxGreyed", infoBox, infoBoxHeld, true, 2, 2},
        Refusal{"InfoBoxSeven", infoBox, infoBoxHeld, true, 7, 0},
        // Lists: a position they hold, else none.
        Refusal{"NumberingLast", numbering, numberingHeld, true, 11, 11},
        Refusal{"NumberingPastTheEnd", numbering, numberingHeld, true, 12, -1},
        Refusal{"NumberingBelowNone", numbering, numberingHeld, true, -2, -1},
        Refusal{"CellLast", cell, cellHeld, true, 17, 17},
        Refusal{"CellPastTheEnd", cell, cellHeld, true, 18, -1},
        Refusal{"ColumnLast", column, columnHeld, true, 149, 149},
        Refusal{"ColumnPastTheEnd", column, columnHeld, true, 150, -1},
        Refusal{"StepColumnLast", step, stepHeld, true, 149, 149},
        Refusal{"StepColumnPastTheEnd", step, stepHeld, true, 150, -1},
        Refusal{"FontLast", font, fontHeld, false, 4, 4},
        Refusal{"FontPastTheEnd", font, fontHeld, false, 5, -1},
        Refusal{"TsugiwaLast", tsugiwa, tsugiwaHeld, false, 2, 2},
        Refusal{"TsugiwaPastTheEnd", tsugiwa, tsugiwaHeld, false, 3, -1},
        Refusal{"TsugiwaFontLast", tsugiwaFont, tsugiwaFontHeld, false, 3, 3},
        Refusal{"TsugiwaFontPastTheEnd", tsugiwaFont, tsugiwaFontHeld, false, 4, -1},
        // Before the load the numbering, cell and column lists have no entries at all.
        Refusal{"NumberingBeforeTheLoad", numbering, numberingHeld, false, 0, -1},
        Refusal{"CellBeforeTheLoad", cell, cellHeld, false, 3, -1},
        Refusal{"StepColumnBeforeTheLoad", step, stepHeld, false, 0, -1}),
    zarumina::test::rowName);

// ---- As made and loaded

TEST(Options, AsMadeAndLoaded) {
    Options o;
    const SettingsFile made = recordsOf(o);
    // The labels shown in their three greens, the built-in panels, the digits' and the
    // stop names' colours, "always" sounds, today at every ticket.
    EXPECT_EQ(made.Panel.TicketLabels, 1);
    EXPECT_EQ(made.Panel.TicketLabelColors, (std::array<int32_t, 3>{0x008000, 0x00C000, 0xC0FFC0}));
    EXPECT_EQ(made.Panel.NumberingMode, -1);
    // Option buttons are recorded as -1 for chosen and 0 for not chosen; this one and
    // IndividualPanels form a pair, so one of the two holds -1.
    EXPECT_EQ(made.Panel.BuiltInPanels, -1);
    EXPECT_EQ(made.Panel.IndividualPanels, 0);
    EXPECT_EQ(made.Panel.BuiltInPicture, (std::array<int16_t, 3>{-1, -1, -1}));
    EXPECT_EQ(made.Digits.Colors, (std::array<int32_t, 3>{0x808080, 0x969696, 0x72D2F8}));
    EXPECT_EQ(made.StopName.BackColor, 0x808080);
    EXPECT_EQ(made.StopName.ForeColor, 0x00FFFF);
    EXPECT_EQ(made.StopName.TsugiwaColor, 0x00FFFF);
    // Four buttons in two independent pairs, 0 with 1 and 2 with 3, each with its first button
    // chosen.
    EXPECT_EQ(made.Sound.Option2, (std::array<int16_t, 4>{-1, 0, -1, 0}));
    EXPECT_EQ(made.Sound.Option6, (std::array<int16_t, 2>{0, -1}));
    EXPECT_EQ(made.Sound.Option7, (std::array<int16_t, 2>{-1, 0}));
    EXPECT_EQ(made.Preview.PrintDate, (std::array<int16_t, 3>{-1, 0, 0}));
    EXPECT_FALSE(o.listsFilled());

    // The load fills the lists and selects their first entry, which is why the numbering goes from
    // -1 to 0. The date is passed in, so the caption checked below does not depend on the day the
    // test runs.
    o.Form_Load(QDate(2009, 12, 31));
    const SettingsFile loaded = recordsOf(o);
    EXPECT_TRUE(o.listsFilled());
    EXPECT_EQ(loaded.Panel.NumberingMode, 0);
    EXPECT_EQ(loaded.Digits.InfoLists, (std::array<int16_t, 5>{0, 0, 0, 0, 0}));
    EXPECT_EQ(loaded.Sound.StepColumn, 0);
    EXPECT_EQ(loaded.StopName.FontMode, -1);  // a list of its own entries, nothing chosen
    EXPECT_EQ(loaded.Preview.FixedDate, QStringLiteral("2009/12/31"));
}

// ---- Option buttons and texts

TEST(Options, OptionButtonsAreChosenNeverCleared) {
    Options o;
    o.Form_Load(QDate(2009, 12, 31));
    SettingsFile s;
    s.Panel.BuiltInPanels = 0;
    s.Panel.IndividualPanels = 0;  // 0 chooses nothing: the group stays as it is
    // Any nonzero value chooses a button, and BuiltInPicture[i] is paired with UserPicture[i].
    // Panel 0 gets 1 and 1, so the user picture, taken later, wins; panel 1 gets 0 and -1, so the
    // user picture; panel 2 gets 5 and 0, so the built-in one. The choices come back as -1
    // whatever nonzero number was given.
    s.Panel.BuiltInPicture = {1, 0, 5};
    s.Panel.UserPicture = {1, -1, 0};  // both given: the later one is chosen
    // The first pair gets 0 and -1 and moves to button 1. The second gets -1 twice, so button 3,
    // the later one, ends up chosen, giving 0, -1, 0, -1.
    s.Sound.Option2 = {0, -1, -1, -1};
    s.Sound.Option6 = {-1, 0};
    // Three buttons in one group: 0 is chosen first, then the 9 chooses button 2 and releases it,
    // so printDateMode gives 2.
    s.Preview.PrintDate = {-1, 0, 9};
    o.SetOptionInfo(s);
    const SettingsFile held = recordsOf(o);
    EXPECT_EQ(held.Panel.BuiltInPanels, -1);
    EXPECT_EQ(held.Panel.IndividualPanels, 0);
    EXPECT_EQ(held.Panel.BuiltInPicture, (std::array<int16_t, 3>{0, 0, -1}));
    EXPECT_EQ(held.Panel.UserPicture, (std::array<int16_t, 3>{-1, -1, 0}));
    EXPECT_EQ(held.Sound.Option2, (std::array<int16_t, 4>{0, -1, 0, -1}));
    EXPECT_EQ(held.Sound.Option6, (std::array<int16_t, 2>{-1, 0}));
    EXPECT_EQ(held.Sound.Option7, (std::array<int16_t, 2>{-1, 0}));
    EXPECT_EQ(held.Preview.PrintDate, (std::array<int16_t, 3>{0, 0, -1}));
    EXPECT_EQ(o.printDateMode(), 2);
    EXPECT_TRUE(o.stepSoundSynchronous());
    EXPECT_FALSE(o.stepSoundAlways());
    EXPECT_FALSE(o.preSoundAlways());

    o.chooseIndividualPanels(true);
    EXPECT_TRUE(o.individualPanels());
    EXPECT_EQ(o.panel().BuiltInPanels, 0);
    // Panel 2 is the one still on its built-in picture here, so choosing the user picture must
    // also clear its partner.
    o.chooseUserPanel(2, true);
    EXPECT_TRUE(o.userPanel(2));
    EXPECT_EQ(o.panel().BuiltInPicture[2], 0);
}

TEST(Options, TextBoxesKeepTheirFirst32767Characters) {
    Options o;
    // Each of these characters is one UTF-16 unit but three bytes in UTF-8, so a limit counted in
    // bytes would cut the text much shorter than 32767.
    const QString longText(40000, u'あ');
    SettingsFile s;
    s.Folders.FareFolder = longText;
    s.Panel.PictureFiles[1] = longText;
    s.Sound.Sounds[2] = QStringLiteral("no box");
    s.Sound.Sounds[9] = longText;
    s.Preview.PluginFile = longText;
    s.Preview.FixedDate = longText;
    o.SetOptionInfo(s);
    EXPECT_EQ(o.fareFolder(), longText.left(32767));
    EXPECT_EQ(o.panelPicturePath(1).size(), 32767);
    EXPECT_EQ(o.soundFile(9).size(), 32767);
    EXPECT_EQ(o.ticketPlugin().size(), 32767);
    EXPECT_EQ(o.fixedPrintDate().size(), 40000);  // a caption, not a text box
    // Box 2 is no sound box: it holds nothing and names nothing.
    EXPECT_EQ(recordsOf(o).Sound.Sounds[2], QString());
    o.setSoundFile(2, QStringLiteral("x.wav"));
    EXPECT_EQ(o.soundFile(2), QString());
    EXPECT_EQ(o.soundFile(11), QString());
    EXPECT_EQ(o.soundFile(-1), QString());
}

// ---- The file's records

TEST(Options, TakenRecordsComeBackWhole) {
    Options o;
    // The load has to come first: without entries in the numbering, cell and column lists, the
    // positions set below would be turned into -1 and the records would not match.
    o.Form_Load(QDate(2009, 12, 31));
    SettingsFile s;
    s.Folders = {QStringLiteral("/bus/運賃"), QStringLiteral("/bus/放送")};
    // The values are positional and follow the member order of the record. To come back equal,
    // each button pair must have exactly one chosen, written as -1; a 1 would choose the same
    // button but return as -1.
    s.Panel = {2,
               {0x102030, 0x405060, 0x708090},
               5,
               1,
               0,
               -1,
               {0, -1, 0},
               {-1, 0, -1},
               {QStringLiteral("off.bmp"), QString(), QStringLiteral("on2.jpg")}};
    // 17 and 149 are the last positions that lists 1 and 4 accept, so the round trip also covers
    // the upper ends.
    s.Digits = {{0x111111, 0x222222, 0x333333}, {1, 0, 2, 1, 1}, {3, 17, 0, 9, 149}};
    s.StopName = {0x000001, 0x000002, 4, 1, 2, 0x000003, 3, 2};
    // Box 2 holds nothing, so a name put there would come back empty and the Sound records would
    // differ. The other names are all distinct, which exposes boxes that get swapped.
    for (size_t i = 0; i < s.Sound.Sounds.size(); ++i)
        if (i != 2) s.Sound.Sounds[i] = QStringLiteral("s%1.wav").arg(i);
    s.Sound.Option2 = {0, -1, 0, -1};
    s.Sound.Option6 = {-1, 0};
    s.Sound.Option7 = {0, -1};
    s.Sound.StepColumn = 12;
    s.Preview = {1, QStringLiteral("ticket.4SP"), {0, -1, 0}, QStringLiteral("2010/04/01")};
    o.SetOptionInfo(s);
    const SettingsFile held = recordsOf(o);
    EXPECT_EQ(held.Folders, s.Folders);
    EXPECT_EQ(held.Panel, s.Panel);
    EXPECT_EQ(held.Digits, s.Digits);
    EXPECT_EQ(held.StopName, s.StopName);
    EXPECT_EQ(held.Sound, s.Sound);
    EXPECT_EQ(held.Preview, s.Preview);

    // The other records of the file are not the options': GetOptionInfo leaves them.
    SettingsFile other;
    other.Console.ScrollSpeed = 300;
    other.Cells[4].Shift = 2;
    o.GetOptionInfo(other);
    EXPECT_EQ(other.Console.ScrollSpeed, 300);
    EXPECT_EQ(other.Cells[4].Shift, 2);
}

// ---- What the options report

TEST(Options, ReportEachChangedPageOnce) {
    Options o;
    std::vector<OptionsPage> pages;
    // The lambda runs directly inside the setter that emits, so the pages are collected in the
    // order of the calls.
    QObject::connect(&o, &Options::changed, [&](OptionsPage p) { pages.push_back(p); });
    o.setFolder(0, QStringLiteral("/a"));
    o.setFolder(0, QStringLiteral("/a"));  // no change: no report
    o.setDigitColour(2, 0x0080FF);
    o.setStopNameColour(1, 0x0080FF);
    o.chooseSoundOption(0);  // already chosen
    // Button 1 takes over from button 0, which changes two buttons but gives one report.
    o.chooseSoundOption(1);
    // The box is made as 1, so falling back to 0 is a real change and is reported.
    o.setTicketLabelsBox(5);  // refused: off
    o.setPluginComment(QStringLiteral("特記事項"));
    // Eight calls give six reports: the repeated folder and the button already chosen stay silent.
    EXPECT_EQ(pages, (std::vector<OptionsPage>{OptionsPage::Folders, OptionsPage::Digits,
                                               OptionsPage::StopName, OptionsPage::Sound,
                                               OptionsPage::Panel, OptionsPage::Preview}));
}

TEST(Options, ReportThePanelPicturesBeforeTheDigitsAndThePluginAtTheEnd) {
    Options o;
    SettingsFile s;
    s.Panel.IndividualPanels = -1;
    s.Panel.PictureFiles[1] = QStringLiteral("on1.bmp");
    s.Digits.Colors[0] = 0x123456;
    s.Preview.PluginFile = QStringLiteral("ticket.4SP");
    QStringList seen;
    // The slot reads the options while SetOptionInfo is still running, so the text shows which
    // records have been taken by then: the panel's choice and picture are new, while digit colour
    // 0 is still the 808080 it was made with, not 123456.
    QObject::connect(&o, &Options::panelPicturesSet, [&] {
        seen << QStringLiteral("pictures %1 %2 %3")
                    .arg(int{o.individualPanels()})
                    .arg(o.panelPicturePath(1))
                    .arg(o.digitColour(0), 0, 16);
    });
    // Records both the file carried by the signal and the one held, so the plugin must already be
    // stored when the signal goes out.
    QObject::connect(&o, &Options::pluginFileSet, [&](const QString& file) {
        seen << QStringLiteral("plugin %1 %2").arg(file, o.ticketPlugin());
    });
    o.SetOptionInfo(s);
    EXPECT_EQ(seen, (QStringList{QStringLiteral("pictures 1 on1.bmp 808080"),
                                 QStringLiteral("plugin ticket.4SP ticket.4SP")}));
}

}  // namespace
}  // namespace zarumina
