// DispData: fares by start section, late-night fares, information digits, the ticket
// preview call, the stop name.
#include "controls/PreviewPicture.h"
#include "support/FareFixture.h"
#include "support/RowNames.h"
#include "support/RunFixture.h"

#include "controls/ChimeiCtl_DX.h"
#include "controls/K_Degit.h"

#include <gtest/gtest.h>

using namespace zarumina;
using namespace zarumina::test;

namespace {

using zarumina::test::PrintTo;

// Route "12": three stops; row r has Fares(c) = 10 * r + c, ticket 20 + r; row 2 holds
// the markers -1 and 0 and a fare whose double leaves 16 bits.
std::vector<RawFareRecord> route() {
    // Row r sits at recs[r - 1], so the special fares assigned to recs[1] after the loop belong to
    // row 2 and replace 21 to 25 in columns 1 to 5.
    std::vector<RawFareRecord> recs;
    for (int r = 1; r <= 3; ++r) {
        RawFareRecord rec =
            fareRecord(QStringLiteral("停%1").arg(r), static_cast<int16_t>(20 + r), {});
        for (int c = 1; c <= kFareColumns; ++c)
            rec.fares[static_cast<size_t>(c - 1)] = static_cast<int16_t>(10 * r + c);
        recs.push_back(rec);
    }
    recs[1].fares[0] = 210;
    recs[1].fares[1] = -1;
    recs[1].fares[2] = 0;
    // Doubled, these two give 40000 and -40000, outside the 16-bit range of -32768 to 32767.
    recs[1].fares[3] = 20000;
    recs[1].fares[4] = -20000;
    return recs;
}

// Loads route 12 under the typed number 00012, so tests can tell the typed text from its numeric
// value. Options are set before set(), because setting the route already draws the start row.
class StopDisplayTest : public ::testing::Test {
protected:
    void SetUp() override { f.writeRoute(QStringLiteral("12"), route()); }
    void set(const char* section) {
        f.setRoute(QStringLiteral("00012"), QString::fromUtf8(section));
    }
    // Cells count from 1. toInt() drops leading zeros, so the route-number cell has to be compared
    // as text instead.
    int value(int k) { return f.panel().ui.Degit[static_cast<size_t>(k)]->Value().toInt(); }
    // Boxes 0 to 3 each switch on one digit and have a list choosing its cell, counted from 0 in
    // the list. Box 4 is only a switch, and Combo4[4] picks the data column rather than a cell,
    // hence the guard.
    void info(int box, int cell) {
        frmOption::setValue(f.opt().controls().Check3[static_cast<size_t>(box)], 1);
        if (box < 4) f.opt().controls().Combo4[static_cast<size_t>(box)]->setCurrentIndex(cell - 1);
    }
    RunFixture f;
};

}  // namespace

using zarumina::test::PrintTo;

// The start section and the row drawn are separate: DispData(3) changes the fares to row 3, but
// the first cell written is still 7.
TEST_F(StopDisplayTest, WritesFaresFromTheStartSectionOn) {
    f.writeRoute(QStringLiteral("30"), numberedRoute(10));
    f.setRoute(QStringLiteral("30"), QStringLiteral("7"));
    // Stops the test if route setting put up a message, since the cell values would then say
    // nothing about DispData.
    ASSERT_TRUE(f.messages.shown.empty());
    for (int k = 7; k <= 18; ++k) EXPECT_EQ(value(k), 700 + k) << k;
    for (int k = 1; k <= 6; ++k) EXPECT_EQ(value(k), 0) << k;
    f.stopDisplay().DispData(3);
    for (int k = 7; k <= 18; ++k) EXPECT_EQ(value(k), 300 + k) << k;
    for (int k = 1; k <= 6; ++k) EXPECT_EQ(value(k), 0) << k;
}

// With start section 20 the first fare cell would lie past cell 18, so none is written. The stop
// name does not depend on that limit.
TEST_F(StopDisplayTest, StartSectionAbove18WritesNoFareButTheRest) {
    f.writeRoute(QStringLiteral("30"), numberedRoute(25));
    f.setRoute(QStringLiteral("30"), QStringLiteral("20"));
    ASSERT_TRUE(f.messages.shown.empty());
    for (int k = 1; k <= 18; ++k) EXPECT_EQ(value(k), 0) << k;
    EXPECT_EQ(f.panel().ui.ChimeiCtl->text(), QStringLiteral("停留所20"));
}

// Late-night fares: every fare doubled except -1; a double beyond 16 bits is held at the
// nearest representable value.
struct LateNightCase {
    const char* name;
    int cell;
    int off;
    int on;
};

// Each case names one cell of row 2 and its value with the late-night box off and on.
class LateNight : public StopDisplayTest, public ::testing::WithParamInterface<LateNightCase> {};

TEST_P(LateNight, DoublesFares) {
    set("1");
    // Goes to row 2, the row with the special fares.
    f.stepping().Command2_Click(1);
    EXPECT_EQ(value(GetParam().cell), GetParam().off);
    f.ctl().ui.Check2->setChecked(true);
    // Redraws the same stop with the box checked. DispData takes the row counted from 1, so 2
    // matches CurrentStop 1.
    f.stopDisplay().DispData(2);
    EXPECT_EQ(value(GetParam().cell), GetParam().on);
}

// -1 is a marker and must survive unchanged; doubling it would give an ordinary-looking -2. The
// last two cases would wrap round in 16 bits if they were not held at the limits.
INSTANTIATE_TEST_SUITE_P(Fares, LateNight,
                         ::testing::Values(LateNightCase{"Fare", 1, 210, 420},
                                           LateNightCase{"MinusOne", 2, -1, -1},
                                           LateNightCase{"Zero", 3, 0, 0},
                                           LateNightCase{"HeldAtMaximum", 4, 20000, 32767},
                                           LateNightCase{"HeldAtMinimum", 5, -20000, -32768}),
                         zarumina::test::rowName);

// Sets up four digits plus late-night doubling at once, to show that digits ignore both the start
// section and the doubling while ordinary fares obey them.
TEST_F(StopDisplayTest, InformationDigitsReplaceFaresInTheirCells) {
    info(0, 1);   // stop order in cell 1 (below the start section)
    info(1, 9);   // ticket number in cell 9
    info(2, 10);  // route number in cell 10
    info(3, 11);  // data column 4 in cell 11
    // List index 3 is column 4, which holds 20000 in row 2.
    f.opt().controls().Combo4[4]->setCurrentIndex(3);
    f.ctl().ui.Check2->setChecked(true);
    set("2");
    ASSERT_TRUE(f.messages.shown.empty());
    // Cell 1 lies below start section 2, yet the stop order is written there.
    EXPECT_EQ(value(1), 2);
    EXPECT_EQ(value(9), 22);
    // Compared as text so that the leading zeros of the typed number count.
    EXPECT_EQ(f.panel().ui.Degit[10]->Value().toString(), QStringLiteral("00012"));
    EXPECT_EQ(value(11), 20000);  // raw, never doubled
    // Cell 12 carries no digit, so it shows the normal fare 10 * 2 + 12 = 32 doubled to 64.
    EXPECT_EQ(value(12), 2 * (20 + 12));
    // With counting from 0, the second stop's order becomes 1 at the next draw.
    frmOption::setValue(f.opt().controls().Check3[4], 1);  // count from 0
    f.stopDisplay().DispData(2);
    EXPECT_EQ(value(1), 1);
}

// In row 1 the stop order is 1 and the ticket number 21. Both claim cell 4, and the ticket number,
// from the higher box, is what remains.
TEST_F(StopDisplayTest, TheLaterInformationDigitWinsASharedCell) {
    info(0, 4);
    info(1, 4);
    set("1");
    EXPECT_EQ(value(4), 21);
}

// The normal fare in cell 6 would be 10 * 1 + 6 = 16, so 0 shows that the digit took the cell even
// with no column chosen.
TEST_F(StopDisplayTest, AColumnListWithoutSelectionShowsZero) {
    info(3, 6);
    f.opt().controls().Combo4[4]->setCurrentIndex(-1);
    set("1");
    EXPECT_EQ(value(6), 0);
}

// The plugin settings and the company list must be ready before set(), because that call already
// produces a draw.
TEST_F(StopDisplayTest, CallsTheTicketPluginWithTheStop) {
    f.opt().controls().chkUseSeiriPrev->setChecked(true);
    f.opt().controls().txtSeiriPlgDir->setText(QStringLiteral("/plugins/a.4SP"));
    f.ctl().ui.Combo1->addItems({QStringLiteral("A社"), QStringLiteral("B社")});
    f.ctl().ui.Combo1->setCurrentIndex(1);
    set("1");
    f.stepping().Command2_Click(1);
    // One draw comes from setting the route and one from the step; the second is the one examined.
    ASSERT_EQ(f.companion.draws.size(), 2u);
    const auto& d = f.companion.draws.back();
    EXPECT_EQ(d.plugin, QStringLiteral("/plugins/a.4SP"));
    EXPECT_EQ(d.stopName, QStringLiteral("停2"));
    EXPECT_EQ(d.date, QStringLiteral("12-31-2009"));
    EXPECT_EQ(d.time, QStringLiteral("08:05:09"));
    // The plugin gets the route as a number, so the typed 00012 arrives as 12.
    EXPECT_EQ(d.route, 12);
    EXPECT_EQ(d.ticket, 22);
    // The row counts from 1, whereas the company is the list index counted from 0, so the second
    // entry arrives as 1.
    EXPECT_EQ(d.row, 2);
    EXPECT_EQ(d.company, 1);
}

// What the plugin leaves in the stop-name buffer becomes the stop's name: kept in the
// record and shown on the line.
TEST_F(StopDisplayTest, TheNameThePluginHandsBackIsTakenIntoTheRecord) {
    f.opt().controls().chkUseSeiriPrev->setChecked(true);
    // Stands in for a plugin that edits the name buffer in place; the second buffer is left as it
    // is.
    f.companion.rewriteBuffers = [](QString& name, QString&) { name += QStringLiteral("前"); };
    set("1");
    f.stepping().Command2_Click(1);
    EXPECT_EQ(f.state().Table.row(2).StopName, QStringLiteral("停2前"));
    EXPECT_EQ(f.panel().ui.ChimeiCtl->text(), QStringLiteral("停2前"));
    // Row 3 has not been drawn, so its name must be unchanged.
    EXPECT_EQ(f.state().Table.row(3).StopName, QStringLiteral("停3"));
}

TEST_F(StopDisplayTest, WithThePreviewOffThePictureIsStillCleared) {
    set("1");
    // Red paint makes the clearing visible: a picture that was white already would pass without
    // any work.
    f.ctl().ui.picSeirikenPrev->image().fill(Qt::red);
    f.stopDisplay().DispData(1);
    EXPECT_TRUE(f.companion.draws.empty());
    EXPECT_EQ(f.ctl().ui.picSeirikenPrev->image().pixelColor(3, 3), QColor(Qt::white));
}

TEST_F(StopDisplayTest, TheDateFollowsTheDateChoice) {
    f.opt().controls().chkUseSeiriPrev->setChecked(true);
    set("1");
    // Crosses the year end, so the default choice must show 01-01-2010 at the next draw.
    f.clock.time = f.clock.time.addDays(1);
    f.stopDisplay().DispData(1);
    EXPECT_EQ(f.companion.draws.back().date, QStringLiteral("01-01-2010"));
    // With this choice the draw gives 12-31-2009 although the clock stands at 01-01-2010.
    f.opt().controls().Option4[1]->setChecked(true);
    f.stopDisplay().DispData(1);
    EXPECT_EQ(f.companion.draws.back().date, QStringLiteral("12-31-2009"));
    f.opt().controls().Option4[2]->setChecked(true);
    f.options().setFixedPrintDate(QStringLiteral("2008/01/05"));
    f.stopDisplay().DispData(1);
    // The fixed date reaches the plugin exactly as entered, slashes and year first, not in the
    // month-day-year form of the other choices.
    EXPECT_EQ(f.companion.draws.back().date, QStringLiteral("2008/01/05"));
}

namespace {

using zarumina::test::PrintTo;
// Whether the line shows the "次は" prefix: dots in its colour in the first cell.
bool showsPrefix(const ChimeiCtl_DX& line) {
    const QImage& strip = line.stripImage();
    // The pixels are compared for an exact match, so the prefix colour has to be read from the
    // line itself.
    const QRgb tsugi = toQColor(line.TsugiwaColor()).rgb();
    for (int y = 0; y < 54; ++y)
        for (int x = 0; x < 54; ++x)
            if (strip.pixel(x, y) == tsugi) return true;
    return false;
}
}  // namespace

TEST_F(StopDisplayTest, TheFirstStopIsShownWithoutPrefixAndLaterOnesWithIt) {
    // Both modes must treat the first stop alike, so the route is set afresh in each round.
    for (int mode : {1, 2}) {
        f.opt().controls().Combo6->setCurrentIndex(mode);
        // SetProp carries the new list choice over to the control window and the line. It runs
        // before the route is set, so the first draw already uses the mode.
        f.run().applyOptions().SetProp();
        set("1");
        const ChimeiCtl_DX& line = *f.panel().ui.ChimeiCtl;
        EXPECT_EQ(f.ctl().SavedTsugiwaMode(), mode);
        EXPECT_EQ(line.TsugiwaMode(), mode);
        EXPECT_FALSE(showsPrefix(line)) << mode;
        f.stepping().Command2_Click(1);
        EXPECT_EQ(line.text(), QStringLiteral("停2"));
        EXPECT_TRUE(showsPrefix(line)) << mode;
        // Going back to the first stop must remove the prefix again: it depends on the stop shown,
        // not on whether a step has been made.
        f.stepping().Command2_Click(0);
        EXPECT_FALSE(showsPrefix(line)) << mode;
    }
}
