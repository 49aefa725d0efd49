// The scroll of names too long for the line: steps, re-entry pause, and how a new name
// ends or replaces a running scroll.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTest>
#include <functional>

#include "controls/ChimeiCtl_DX.h"
#include "support/Fakes.h"
#include "support/RowNames.h"

namespace zarumina {
namespace {

const QString kLong12 = QStringLiteral("中央公園前駅北口行先案内");  // 12 cells, 648 pixels
const QString kLong10 = QStringLiteral("市民病院前駅南口広場");      // 10 cells, 540 pixels
const QString kShort = QStringLiteral("本町");

// Runs a hook at a chosen yield, as a queued event of another handler would.
class HookSleeper final : public ISleeper {
public:
    void sleepMs(int ms) override { sleeps.push_back(ms); }
    void yieldEvents() override {
        ++yields;
        if (yields == hookAt && hook) hook();
    }
    int yields = 0;
    int hookAt = 0;
    std::function<void()> hook;
    std::vector<int> sleeps;
};

class ChimeiScroll : public ::testing::Test {
protected:
    void SetUp() override { ctl.setManualScroll(true); }
    void show(const QString& name) {
        QString t = name;
        ctl.SetChimei(t);
    }

    HookSleeper sleeper;
    ChimeiCtl_DX ctl{sleeper};
};

TEST_F(ChimeiScroll, StepsMoveTheStripLeftBySpeedOverTwoHundredTwice) {
    ctl.setSpeed(200);
    show(kLong12);
    ASSERT_TRUE(ctl.isScrolling());
    EXPECT_EQ(ctl.stripLeft(), 432.0f);
    ctl.advanceScroll(1);
    EXPECT_EQ(ctl.stripLeft(), 431.0f);
    ctl.advanceScroll(10);
    EXPECT_EQ(ctl.stripLeft(), 411.0f);  // 2 pixels a step

    ctl.setSpeed(5);  // from the next step on
    ctl.advanceScroll(1000);
    EXPECT_NEAR(ctl.stripLeft(), 410 - 999 * 0.025, 1e-3);
    EXPECT_TRUE(sleeper.sleeps.empty());  // the scroll never blocks the thread
}

TEST_F(ChimeiScroll, SpeedZeroIsStoredAsOneWhenAScrollStarts) {
    ctl.setSpeed(0);
    show(kShort);
    EXPECT_EQ(ctl.Speed(), 0);  // a name that fits starts no scroll
    show(kLong10);
    EXPECT_EQ(ctl.Speed(), 1);
    ctl.advanceScroll(201);  // 0.005 pixels a step
    EXPECT_NEAR(ctl.stripLeft(), 432 - 200 * 0.005, 1e-3);
}

TEST_F(ChimeiScroll, ALongNameLeavesTheLineThenWaitsBeforeReEnteringFromTheRight) {
    ctl.setSpeed(200);
    ctl.setScrollStartWait(1500);
    show(kLong10);  // 540 wide: left after n steps is 433 - 2n
    ctl.advanceScroll(486);
    EXPECT_EQ(ctl.stripLeft(), -539.0f);
    ctl.advanceScroll(1);  // reaches -541: back to the right edge, the pause begins
    EXPECT_EQ(ctl.stripLeft(), 432.0f);
    ctl.advanceScroll(1498);
    EXPECT_EQ(ctl.stripLeft(), 432.0f);
    ctl.advanceScroll(1);  // the pause is over; the next millisecond is the next step
    EXPECT_EQ(ctl.stripLeft(), 432.0f);
    ctl.advanceScroll(1);
    EXPECT_EQ(ctl.stripLeft(), 430.0f);
    EXPECT_TRUE(ctl.isScrolling());
}

// The strip counts as gone once its left edge is at minus its width or less: at exactly
// -540 it goes back to the right edge on that very step. At speed 100 a step moves 0 + 0.5
// pixels, so the left edge after n steps is 432 - 0.5 (n - 1): -539.5 after 1944 steps,
// exactly -540 after 1945.
TEST_F(ChimeiScroll, TheStripWrapsOnTheStepItsLeftEdgeReachesMinusItsWidth) {
    ctl.setSpeed(100);
    ctl.setScrollStartWait(1500);
    show(kLong10);
    ctl.advanceScroll(1944);
    EXPECT_EQ(ctl.stripLeft(), -539.5f);
    ctl.advanceScroll(1);
    EXPECT_EQ(ctl.stripLeft(), 432.0f);
    // The wrap starts the 1500 ms pause, its own millisecond spent on it: the timer waits
    // out the other 1499 at once, then ticks every 16 ms again as the strip moves.
    EXPECT_EQ(ctl.scrollTickInterval(), 1499);
    ctl.advanceScroll(1499);
    EXPECT_EQ(ctl.scrollTickInterval(), ChimeiCtl_DX::kTickMs);
    ctl.advanceScroll(1);
    EXPECT_EQ(ctl.stripLeft(), 431.5f);
}

TEST_F(ChimeiScroll, NoWaitReEntersAtOnce) {
    ctl.setSpeed(200);
    ctl.setScrollStartWait(0);
    show(kLong10);
    ctl.advanceScroll(488);
    EXPECT_EQ(ctl.stripLeft(), 428.0f);
}

TEST_F(ChimeiScroll, AShortNameEndsTheScrollAndStandsAtTheLeft) {
    ctl.setSpeed(200);
    show(kLong12);
    ctl.advanceScroll(100);
    show(kShort);
    EXPECT_FALSE(ctl.isScrolling());
    EXPECT_EQ(ctl.stripLeft(), 0.0f);
    EXPECT_EQ(ctl.stripImage().width(), 432);
    ctl.advanceScroll(100);
    EXPECT_EQ(ctl.stripLeft(), 0.0f);
    EXPECT_EQ(ctl.text(), kShort);
}

TEST_F(ChimeiScroll, ALongNameReplacesARunningScrollInsteadOfNesting) {
    ctl.setSpeed(200);
    show(kLong12);
    ctl.advanceScroll(300);
    show(kLong10);
    EXPECT_TRUE(ctl.isScrolling());
    EXPECT_EQ(ctl.stripImage().width(), 540);
    EXPECT_EQ(ctl.stripLeft(), 432.0f);  // the new name starts from the right edge
    ctl.advanceScroll(1);
    EXPECT_EQ(ctl.stripLeft(), 431.0f);
    // The new strip wraps by its own width.
    ctl.advanceScroll(485);
    EXPECT_EQ(ctl.stripLeft(), -539.0f);

    show(kShort);  // one short name ends it: no suspended scroll is left beneath
    EXPECT_FALSE(ctl.isScrolling());
    EXPECT_EQ(ctl.stripLeft(), 0.0f);
}

TEST_F(ChimeiScroll, TheEmptyTextEmptiesTheLineButTheScrollGoesOnUntilTheNextName) {
    ctl.setSpeed(200);
    show(kLong12);
    ctl.advanceScroll(50);
    show(QString());
    EXPECT_TRUE(ctl.isScrolling());
    const QImage& strip = ctl.stripImage();
    EXPECT_EQ(strip.pixelColor(strip.width() / 2, 20), toQColor(ctl.BackColor()));
    for (int x = 0; x < strip.width(); x += 3)
        for (int y = 0; y < strip.height(); y += 3)
            ASSERT_EQ(strip.pixelColor(x, y), toQColor(ctl.BackColor()));
    show(kShort);
    EXPECT_FALSE(ctl.isScrolling());
}

TEST_F(ChimeiScroll, ANameThatArrivesDuringTheYieldAfterDrawingWins) {
    // The second yield of SetChimei(long) runs another handler's SetChimei(short).
    sleeper.hookAt = 2;
    sleeper.hook = [this] { show(kShort); };
    show(kLong12);
    EXPECT_EQ(ctl.text(), kShort);
    EXPECT_FALSE(ctl.isScrolling());  // the long call no longer starts a scroll of "本町"
    EXPECT_EQ(ctl.stripLeft(), 0.0f);
}

// A newer name set during either yield of an older SetChimei (another handler run from the
// pending events) is what the line shows when both have returned: the older call, which
// finishes last, must not draw or scroll its name over it.
struct OvertakenCase {
    const char* name;
    int yield;  // the older call's yield (1 once drawn, 2 once scrolling) that runs the newer
    QString older, newer;
    bool scrolls;  // whether the newer name scrolls
};
using test::PrintTo;

class OvertakenName : public ChimeiScroll, public ::testing::WithParamInterface<OvertakenCase> {};

TEST_P(OvertakenName, TheNewerNameStays) {
    const OvertakenCase& c = GetParam();
    sleeper.hookAt = c.yield;
    sleeper.hook = [&] { show(c.newer); };
    show(c.older);
    EXPECT_EQ(ctl.text(), c.newer);
    EXPECT_EQ(ctl.isScrolling(), c.scrolls);
    // The strip is the newer name's alone: the same as the newer name set by itself.
    ChimeiCtl_DX alone{sleeper};
    alone.setManualScroll(true);
    QString t = c.newer;
    alone.SetChimei(t);
    EXPECT_EQ(ctl.stripImage(), alone.stripImage());
    EXPECT_EQ(ctl.stripLeft(), alone.stripLeft());
}

INSTANTIATE_TEST_SUITE_P(
    Yields, OvertakenName,
    ::testing::Values(OvertakenCase{"ShortOnceLongDrawn", 1, kLong12, kShort, false},
                      OvertakenCase{"LongOnceShortDrawn", 1, kShort, kLong10, true},
                      OvertakenCase{"ShortOnceShortDrawn", 1, u"大町"_qs, kShort, false},
                      OvertakenCase{"ShortOnceLongScrolls", 2, kLong12, kShort, false},
                      OvertakenCase{"LongOnceShortStands", 2, kShort, kLong10, true}),
    zarumina::test::rowName);

TEST_F(ChimeiScroll, ATickDuringTheYieldDoesNotMoveTheNewNameByTheOldScroll) {
    ctl.setSpeed(200);
    show(kLong12);
    ctl.advanceScroll(100);
    float seen = 0;
    // The yield after drawing, before the new name's scroll starts.
    sleeper.hookAt = sleeper.yields + 1;
    sleeper.hook = [&] {
        ctl.advanceScroll(16);  // what the frame timer would do
        seen = ctl.stripLeft();
    };
    show(kLong10);
    EXPECT_EQ(seen, 432.0f);
    EXPECT_EQ(ctl.stripLeft(), 432.0f);
    EXPECT_TRUE(ctl.isScrolling());
}

TEST_F(ChimeiScroll, SetChimeiLetsEventsRunTwice) {
    show(kShort);
    EXPECT_EQ(sleeper.yields, 2);
    show(QString());
    EXPECT_EQ(sleeper.yields, 3);  // the empty text stops after the first
}

TEST_F(ChimeiScroll, TheLineRepaintsAtTheStripsPosition) {
    ctl.setSpeed(200);
    show(kLong12);
    ctl.advanceScroll(100);  // left = 433 - 200 = 233
    const QImage shot = ctl.grab().toImage();
    const QColor fore = toQColor(ctl.ForeColor());
    bool inkLeftOfStrip = false, inkOnStrip = false;
    for (int x = 0; x < 432; ++x)
        for (int y = 0; y < 56; ++y)
            if (shot.pixelColor(x, y) == fore) (x < 233 ? inkLeftOfStrip : inkOnStrip) = true;
    EXPECT_FALSE(inkLeftOfStrip);
    EXPECT_TRUE(inkOnStrip);
}

// The real timer and clock: SetChimei returns at once and the event loop moves the strip.
TEST(ChimeiScrollTimer, TheEventLoopMovesTheStripInRealTime) {
    RealSleeper sleeper;
    ChimeiCtl_DX ctl{sleeper};
    ctl.setSpeed(200);  // 2 pixels a millisecond
    QString name = kLong12;
    QElapsedTimer t;
    t.start();
    ctl.SetChimei(name);
    EXPECT_LT(t.elapsed(), 1000);
    EXPECT_TRUE(ctl.isScrolling());
    EXPECT_TRUE(QTest::qWaitFor([&] { return ctl.stripLeft() < 300; }, 5000));
    // 132 pixels took at least 66 ms of 1-ms steps.
    EXPECT_GE(t.elapsed(), 60);
    QString shortName = kShort;
    ctl.SetChimei(shortName);
    EXPECT_FALSE(ctl.isScrolling());
    QTest::qWait(50);
    EXPECT_EQ(ctl.stripLeft(), 0.0f);
}

}  // namespace
}  // namespace zarumina
