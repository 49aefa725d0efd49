// Larger panels and pages of fares: what every cell and label shows, read back from the
// drawn pixels by the usual seven-segment shapes, for each panel size, numbering mode and
// route of a table; the page time on the fake clock; what restarts on page 1; the size
// kept beside the settings file, never in it.
#include "support/DrawnCells.h"
#include "support/FareFixture.h"
#include "support/FileBytes.h"
#include "support/RunFixture.h"

#include "controls/K_Degit.h"
#include "controls/SegmentFace.h"
#include "operations/PanelView.h"

#include <gtest/gtest.h>

#include <QSettings>
#include <QTemporaryDir>

#include <map>

using namespace zarumina;
using namespace zarumina::test;

namespace {

// A route of stops that each issue the ticket of the list. At stop i the fare of ticket k
// is 100 + 10 * (i - j) from the first stop j that issued it before i, 0 when not issued
// yet; columns beyond both the highest ticket and 18 hold -1, as the converters write.
struct Route {
    std::vector<int> tickets;
    std::vector<RawFareRecord> records() const {
        const int highest = *std::max_element(tickets.begin(), tickets.end());
        std::vector<RawFareRecord> recs;
        for (size_t i = 0; i < tickets.size(); ++i) {
            RawFareRecord r =
                fareRecord(QStringLiteral("停%1").arg(i + 1), static_cast<int16_t>(tickets[i]), {});
            for (int k = 1; k <= kFareColumns; ++k) {
                int16_t v = k > highest && k > 18 ? -1 : 0;
                for (size_t j = 0; j < i; ++j)
                    if (tickets[j] == k) {
                        v = static_cast<int16_t>(100 + 10 * (i - j));
                        break;
                    }
                r.fares[static_cast<size_t>(k - 1)] = v;
            }
            recs.push_back(r);
        }
        return recs;
    }
};

// 26 stops, stop k issuing ticket k (a feed whose every stop is its own zone).
Route longRoute() {
    Route r;
    for (int k = 1; k <= 26; ++k) r.tickets.push_back(k);
    return r;
}
// Tickets 1..10, then 40..45: nothing on 19..36.
Route routeWithAGap() {
    Route r;
    for (int k = 1; k <= 10; ++k) r.tickets.push_back(k);
    for (int k = 40; k <= 45; ++k) r.tickets.push_back(k);
    return r;
}

std::string fareText(int v) {
    if (v <= 0) return "    ";  // 0 and dark cells: nothing lit (zero mode 0)
    std::string s = std::to_string(v);
    return std::string(4 - s.size(), ' ') + s;
}

QString fullWidth(int n) {
    QString out;
    for (QChar c : QString::number(n)) out.append(QChar(u'０' + (c.unicode() - u'0')));
    return out;
}

// One page as the table expects it: the labels' numbers from label 2 on (label 1 given
// apart, for the word of modes 2..11), and the fare each cell shows (0: none).
struct PageRow {
    QString firstLabel;
    int secondLabelNumber;
    std::map<int, int> fares;  // cell -> fare; the other cells show nothing
};

struct SizeCase {
    const char* name;
    int cells;
    int mode;
    Route route;
    int row;  // the stop shown
    std::vector<PageRow> pages;
};
void PrintTo(const SizeCase& c, std::ostream* os) { *os << c.name; }

// At stop 26 of the long route ticket k's fare is 100 + 10 * (26 - k) (k < 26; ticket 26
// is issued there, so 0).
std::map<int, int> longFares(int firstColumn, int cells) {
    std::map<int, int> m;
    for (int c = 1; c <= cells; ++c) {
        const int k = firstColumn + c - 1;
        if (k < 26) m[c] = 100 + 10 * (26 - k);
    }
    return m;
}

// Cells first..last showing fare, then 10 less in each cell after.
std::map<int, int> faresDown(int first, int last, int fare) {
    std::map<int, int> m;
    for (int c = first; c <= last; ++c, fare -= 10) m[c] = fare;
    return m;
}

class PanelSizes : public ::testing::TestWithParam<SizeCase> {};

TEST_P(PanelSizes, ShowEveryPageOfLabelsAndFares) {
    const SizeCase& c = GetParam();
    RunFixture f;
    f.writeRoute(QStringLiteral("40"), c.route.records());
    f.opt().controls().Combo2->setCurrentIndex(c.mode);
    f.opt().Command4_Click();
    f.run().panelView().setCellCount(c.cells);
    ASSERT_EQ(f.panel().cellCount(), c.cells);
    f.setRoute(QStringLiteral("40"), QStringLiteral("1"));
    ASSERT_TRUE(f.messages.shown.empty());
    for (int i = 1; i < c.row; ++i) f.stepping().Command2_Click(1);

    StopDisplay& stops = f.stopDisplay();
    ASSERT_EQ(stops.shownPages().size(), c.pages.size());
    for (size_t p = 0; p < c.pages.size(); ++p) {
        SCOPED_TRACE(p + 1);
        stops.showPage(static_cast<int>(p));
        const PageRow& page = c.pages[p];
        EXPECT_EQ(f.panel().pageMark(), c.pages.size() > 1
                                            ? QStringLiteral("%1/%2").arg(p + 1).arg(c.pages.size())
                                            : QString());
        EXPECT_EQ(f.panel().ticketLabel(1).text(), page.firstLabel);
        for (int k = 1; k <= c.cells; ++k) {
            SCOPED_TRACE(k);
            if (k >= 2)
                EXPECT_EQ(f.panel().ticketLabel(k).text(),
                          fullWidth(page.secondLabelNumber + k - 2));
            const auto fare = page.fares.find(k);
            EXPECT_EQ(drawn(f.panel().fareCell(k)),
                      fareText(fare == page.fares.end() ? 0 : fare->second));
            EXPECT_TRUE(f.panel().fareCell(k).isVisibleTo(&f.panel()));
        }
        for (int k = c.cells + 1; k <= Form1::kMaxCells; ++k)
            EXPECT_FALSE(f.panel().fareCell(k).isVisibleTo(&f.panel())) << k;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, PanelSizes,
    ::testing::Values(
        SizeCase{"cells18_mode0_two_pages",
                 18,
                 0,
                 longRoute(),
                 26,
                 {{QStringLiteral("１"), 2, longFares(1, 18)},
                  {QStringLiteral("１９"), 20, longFares(19, 18)}}},
        SizeCase{"cells24_mode0_two_pages",
                 24,
                 0,
                 longRoute(),
                 26,
                 {{QStringLiteral("１"), 2, longFares(1, 24)},
                  {QStringLiteral("２５"), 26, longFares(25, 24)}}},
        SizeCase{"cells30_mode0_whole",
                 30,
                 0,
                 longRoute(),
                 26,
                 {{QStringLiteral("１"), 2, longFares(1, 30)}}},
        SizeCase{"cells48_mode0_whole",
                 48,
                 0,
                 longRoute(),
                 26,
                 {{QStringLiteral("１"), 2, longFares(1, 48)}}},
        SizeCase{"cells18_mode1_two_pages",
                 18,
                 1,
                 longRoute(),
                 26,
                 {{QStringLiteral("０"), 1, longFares(1, 18)},
                  {QStringLiteral("１８"), 19, longFares(19, 18)}}},
        SizeCase{"cells18_mode2_word_then_numbers",
                 18,
                 2,
                 longRoute(),
                 26,
                 {{QStringLiteral("な し"), 1, longFares(1, 18)},
                  {QStringLiteral("１８"), 19, longFares(19, 18)}}},
        SizeCase{"cells36_mode3_whole",
                 36,
                 3,
                 longRoute(),
                 26,
                 {{QStringLiteral("な し"), 2, longFares(1, 36)}}},
        // At stop 16 (ticket 45): tickets 1..10 from stops 1..10, 40..44 from stops 11..15.
        SizeCase{"cells18_mode0_empty_page_skipped",
                 18,
                 0,
                 routeWithAGap(),
                 16,
                 {{QStringLiteral("１"), 2, faresDown(1, 10, 250)},
                  {QStringLiteral("３７"), 38, faresDown(4, 8, 150)}}},
        SizeCase{"cells24_mode0_empty_page_skipped",
                 24,
                 0,
                 routeWithAGap(),
                 16,
                 {{QStringLiteral("１"), 2, faresDown(1, 10, 250)},
                  {QStringLiteral("２５"), 26, faresDown(16, 20, 150)}}}));

// A page turns in only once the stop shown has issued one of its tickets: before, all its
// cells would be dark. On the long route stop k issues ticket k, so page 2 of 18 cells
// (tickets 19..36) comes with stop 19 and stays on the way back until stop 18.
TEST(PagesByStop, APageComesWithTheFirstStopThatIssuesOneOfItsTickets) {
    RunFixture f;
    f.writeRoute(QStringLiteral("40"), longRoute().records());
    f.setRoute(QStringLiteral("40"), QStringLiteral("1"));
    ASSERT_TRUE(f.messages.shown.empty());
    const std::vector<int> firstOnly{1}, both{1, 2};
    struct Step {
        int direction;  // 1 forward, 0 back, -1 none (the start stop)
        int stop;
        std::vector<int> pages;
        const char* mark;
    };
    std::vector<Step> steps{{-1, 1, firstOnly, ""}};
    for (int s = 2; s <= 26; ++s)
        steps.push_back({1, s, s >= 19 ? both : firstOnly, s >= 19 ? "1/2" : ""});
    steps.push_back({0, 25, both, "1/2"});
    for (int s = 24; s >= 18; --s)
        steps.push_back({0, s, s >= 19 ? both : firstOnly, s >= 19 ? "1/2" : ""});
    for (const Step& step : steps) {
        SCOPED_TRACE(step.stop);
        if (step.direction >= 0) f.stepping().Command2_Click(step.direction);
        EXPECT_EQ(f.stopDisplay().shownPages(), step.pages);
        EXPECT_EQ(f.panel().pageMark(), QString::fromLatin1(step.mark));
    }
}

class Paging : public ::testing::Test {
protected:
    void SetUp() override {
        f.writeRoute(QStringLiteral("40"), longRoute().records());
        f.setRoute(QStringLiteral("40"), QStringLiteral("1"));
        ASSERT_TRUE(f.messages.shown.empty());
        for (int i = 1; i < 26; ++i) f.stepping().Command2_Click(1);
    }
    void after(int ms) {
        f.clock.time = f.clock.time.addMSecs(ms);
        f.stopDisplay().pageTimerTick();
    }
    QString firstLabel() { return f.panel().ticketLabel(1).text(); }
    RunFixture f;
};

TEST_F(Paging, EachPageStaysForThePageTimeThenTheFirstComesBack) {
    EXPECT_EQ(f.panel().pageIntervalMs(), 3000);  // the default
    EXPECT_EQ(firstLabel(), QStringLiteral("１"));
    after(2999);
    EXPECT_EQ(firstLabel(), QStringLiteral("１"));
    after(1);
    EXPECT_EQ(firstLabel(), QStringLiteral("１９"));
    EXPECT_EQ(f.panel().pageMark(), QStringLiteral("2/2"));
    EXPECT_EQ(drawn(f.panel().fareCell(1)), " 170");  // ticket 19 from stop 19: 7 stops
    after(3000);
    EXPECT_EQ(firstLabel(), QStringLiteral("１"));
    EXPECT_EQ(drawn(f.panel().fareCell(1)), " 350");
}

TEST_F(Paging, SteppingAndDisplayClearStartAgainOnPageOne) {
    after(3000);
    ASSERT_EQ(firstLabel(), QStringLiteral("１９"));
    f.stepping().Command2_Click(0);
    EXPECT_EQ(firstLabel(), QStringLiteral("１"));
    EXPECT_EQ(f.panel().pageMark(), QStringLiteral("1/2"));

    after(3000);
    ASSERT_EQ(firstLabel(), QStringLiteral("１９"));
    f.ctl().ui.Check1->setChecked(true);
    f.stepping().Check1_Click();
    for (int k = 1; k <= 18; ++k) EXPECT_EQ(drawn(f.panel().fareCell(k)), "    ") << k;
    after(3000);  // no page turns while the display is cleared
    EXPECT_EQ(firstLabel(), QStringLiteral("１９"));
    f.ctl().ui.Check1->setChecked(false);
    f.stepping().Check1_Click();
    EXPECT_EQ(firstLabel(), QStringLiteral("１"));
}

TEST_F(Paging, OffShowsTheEighteenCellsAsWithoutPages) {
    f.run().panelView().setPageInterval(0);
    f.stepping().Command2_Click(0);
    EXPECT_EQ(f.stopDisplay().shownPages(), std::vector<int>{1});
    EXPECT_TRUE(f.panel().pageMark().isEmpty());
    after(60000);
    EXPECT_EQ(firstLabel(), QStringLiteral("１"));
    EXPECT_EQ(f.panel().ticketLabel(18).text(), QStringLiteral("１８"));
}

TEST_F(Paging, ANewRouteWithinTheCellsDropsThePagesAndTheMark) {
    after(3000);
    f.writeRoute(QStringLiteral("41"), numberedRoute(5));
    f.setRoute(QStringLiteral("41"), QStringLiteral("1"));
    EXPECT_TRUE(f.panel().pageMark().isEmpty());
    EXPECT_EQ(firstLabel(), QStringLiteral("１"));
    EXPECT_EQ(f.panel().ticketLabel(2).text(), QStringLiteral("２"));
}

// A page time chosen in the panel's menu shows the stop again from page 1.
TEST_F(Paging, APageTimeChosenInTheMenuStartsAgainOnPageOne) {
    after(3000);
    ASSERT_EQ(firstLabel(), QStringLiteral("１９"));
    emit f.panel().pageIntervalRequested(5000);
    EXPECT_EQ(f.panel().pageIntervalMs(), 5000);
    EXPECT_EQ(firstLabel(), QStringLiteral("１"));
    EXPECT_EQ(f.panel().pageMark(), QStringLiteral("1/2"));
}

// A size chosen in the panel's menu: the cells it adds show what the others show, the
// current stop's fares, or nothing while the display is cleared.
TEST(LargerPanel, ASizeChosenInTheMenuFillsItsNewCellsAsTheOthers) {
    RunFixture f;
    f.writeRoute(QStringLiteral("40"), longRoute().records());
    f.setRoute(QStringLiteral("40"), QStringLiteral("1"));
    for (int i = 1; i < 26; ++i) f.stepping().Command2_Click(1);
    emit f.panel().cellCountRequested(48);
    ASSERT_EQ(f.panel().cellCount(), 48);
    EXPECT_EQ(drawn(f.panel().fareCell(25)), " 110");  // ticket 25 from stop 25: 1 stop
    EXPECT_EQ(drawn(f.panel().fareCell(40)), "    ");  // beyond every ticket: dark
    emit f.panel().cellCountRequested(18);
    f.ctl().ui.Check1->setChecked(true);
    f.stepping().Check1_Click();
    emit f.panel().cellCountRequested(30);
    for (int k = 19; k <= 30; ++k) EXPECT_EQ(drawn(f.panel().fareCell(k)), "    ") << k;
}

// Everything that writes the cells writes all of a larger panel's: the lamp test, late
// night, display clear; cells past 18 take cell 18's digit settings.
TEST(LargerPanel, TheLampTestLateNightAndDisplayClearReachEveryCell) {
    RunFixture f;
    f.run().panelView().setCellCount(48);
    f.writeRoute(QStringLiteral("40"), longRoute().records());
    std::vector<std::string> duringLampTest;
    f.sleeper.onSleep = [&](int ms) {
        if (ms != 3000 || !duringLampTest.empty()) return;
        for (int k = 1; k <= 48; ++k) duringLampTest.push_back(drawn(f.panel().fareCell(k)));
    };
    f.ctl().ui.Check2->setChecked(true);
    f.setRoute(QStringLiteral("40"), QStringLiteral("1"));
    f.sleeper.onSleep = nullptr;
    ASSERT_EQ(duringLampTest.size(), 48u);
    for (const std::string& s : duringLampTest) EXPECT_EQ(s, "8888");
    for (int i = 1; i < 26; ++i) f.stepping().Command2_Click(1);
    EXPECT_EQ(drawn(f.panel().fareCell(25)), " 220");  // 2 x 110
    EXPECT_EQ(drawn(f.panel().fareCell(40)), "    ");  // beyond every ticket: dark
    f.ctl().ui.Check1->setChecked(true);
    f.stepping().Check1_Click();
    for (int k = 1; k <= 48; ++k) EXPECT_EQ(drawn(f.panel().fareCell(k)), "    ") << k;
}

TEST(LargerPanel, CellsPastEighteenTakeCellEighteensDigitSettings) {
    RunFixture f;
    K_Degit& last = f.panel().fareCell(18);
    last.setZeroMode(1);
    last.setFillZero(3);
    f.run().panelView().setCellCount(30);
    for (int k = 19; k <= 30; ++k) {
        EXPECT_EQ(f.panel().fareCell(k).ZeroMode(), 1) << k;
        EXPECT_EQ(f.panel().fareCell(k).FillZero(), 3) << k;
    }
}

TEST(LargerPanel, GrowsByARowOfCellsPerSixAndKeepsItsTopLeftCorner) {
    RunFixture f;
    f.panel().move(40, 30);
    const QPoint place = f.panel().pos();
    const QPoint cell18 = f.panel().fareCell(18).pos();
    for (int n : {24, 30, 36, 42, 48}) {
        SCOPED_TRACE(n);
        f.run().panelView().setCellCount(n);
        EXPECT_EQ(f.panel().size(), QSize(582, 292 + 54 * (n / 6 - 3)));
        EXPECT_EQ(f.panel().pos(), place);
        // The added rows follow the third at 54 pixels.
        EXPECT_EQ(f.panel().fareCell(n).pos(), cell18 + QPoint(0, 54 * (n / 6 - 3)));
        EXPECT_EQ(f.panel().fareCell(18).pos(), cell18);
    }
    f.run().panelView().setCellCount(20);  // not a size: ignored
    EXPECT_EQ(f.panel().cellCount(), 48);
    f.run().panelView().setCellCount(18);
    EXPECT_EQ(f.panel().size(), QSize(582, 292));
}

// A larger panel obeys the zoom's fit to the screen's available area: a size that would
// not fit at the zoom brings the zoom down to the largest that fits, and the menu offers
// no zoom past it.
TEST(LargerPanel, FitsTheAvailableAreaAtItsZoom) {
    RunFixture f;
    f.panel().setZoomArea(QSize(1280, 1024));
    f.run().panelView().setZoom(2);
    f.run().panelView().setCellCount(36);  // 1164 x 908 at 2x: fits
    EXPECT_EQ(f.panel().zoom(), 2);
    EXPECT_EQ(f.panel().size(), QSize(582 * 2, (292 + 3 * 54) * 2));
    EXPECT_EQ(f.panel().largestZoom(), 2);
    f.run().panelView().setCellCount(48);  // 1124 high at 2x: no longer fits
    EXPECT_EQ(f.panel().zoom(), 1);
    EXPECT_EQ(f.panel().largestZoom(), 1);
    f.run().panelView().setZoom(2);  // refused
    EXPECT_EQ(f.panel().size(), QSize(582, 292 + 5 * 54));
}

// The copied picture is the whole panel at its size, the built-in face extended under the
// added rows (the dim inset behind a cell of the sixth row, never the window's grey).
TEST(LargerPanel, ItsPictureCopiesWhole) {
    RunFixture f;
    f.panel().setZoomArea(QSize(1280, 1024));
    f.run().panelView().setCellCount(36);
    f.run().panelView().setZoom(2);
    f.panel().show();
    const QImage img = f.panel().snapshot();
    EXPECT_EQ(img.deviceIndependentSize().toSize(), QSize(1164, 908));
    // 1x (57, 396): inside the outline of cell 31's inset, left of its digits.
    const QColor inset = img.pixelColor(2 * 58, 2 * 400);
    EXPECT_EQ(inset, QColor(0x14, 0x14, 0x14));
    // The rim along the bottom of the 453-line picture (the panel's last line is the
    // window's, as on the 18-cell panel).
    EXPECT_EQ(img.pixelColor(2 * 300, 2 * 451), QColor(0xC8, 0xC8, 0xC8));
}

TEST(LargerPanel, SizeAndPageTimeAreKeptBesideTheSettingsFileNeverInIt) {
    QTemporaryDir dir;
    const QString settings = dir.filePath(QStringLiteral("zarumina.in4"));
    {
        RunFixture f(RunFixture::Start::Yes, settings);
        f.run().settings().SaveSettings();
        const QByteArray before = test::readAll(settings);
        f.run().panelView().setCellCount(36);
        f.run().panelView().setPageInterval(5000);
        f.run().settings().SaveSettings();
        EXPECT_EQ(test::readAll(settings), before);
        const QSettings prefs(dir.filePath(QStringLiteral("zarumina-panel.ini")),
                              QSettings::IniFormat);
        EXPECT_EQ(prefs.value(QStringLiteral("panel/cells")).toInt(), 36);
    }
    RunFixture again(RunFixture::Start::Yes, settings);
    EXPECT_EQ(again.panel().cellCount(), 36);
    EXPECT_EQ(again.panel().pageIntervalMs(), 5000);
}

TEST(LargerPanel, AKeptSizeOrPageTimeThatIsNoChoiceIsIgnored) {
    for (const char* kept : {"17", "20", "54", "0", "x"}) {
        SCOPED_TRACE(kept);
        QTemporaryDir dir;
        {
            QSettings prefs(dir.filePath(QStringLiteral("zarumina-panel.ini")),
                            QSettings::IniFormat);
            prefs.setValue(QStringLiteral("panel/cells"), QString::fromLatin1(kept));
            prefs.setValue(QStringLiteral("panel/pageMilliseconds"), QStringLiteral("1234"));
        }
        RunFixture f(RunFixture::Start::Yes, dir.filePath(QStringLiteral("zarumina.in4")));
        EXPECT_EQ(f.panel().cellCount(), 18);
        EXPECT_EQ(f.panel().pageIntervalMs(), 3000);
    }
}

}  // namespace
