// Steps, speech and sounds in any interleaving: whatever handler runs nested inside
// another's yield, sound or speech (a key pressed while a synchronous chime blocks, a
// step clicked while the stop name is drawn), the panel at rest shows one stop, the
// current one: its name with the "次は" its row calls for, its fares and its ticket.
#include "support/FareFixture.h"
#include "support/RowNames.h"
#include "support/RunFixture.h"

#include "controls/ChimeiCtl_DX.h"
#include "controls/K_Degit.h"
#include "data/BroadcastData.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTimer>

#include <functional>
#include <memory>

using namespace zarumina;
using namespace zarumina::test;

namespace {

using zarumina::test::PrintTo;

constexpr int kStops = 40;

using Action = std::function<void(RunFixture&)>;
void forward(RunFixture& f) { f.stepping().Command2_Click(1); }
void back(RunFixture& f) { f.stepping().Command2_Click(0); }
// "送り": every broadcast line steps the stop data along.
void tapeNext(RunFixture& f) { f.run().tape().cmdTapeNext_Click(); }

// A run on route 1 (kStops stops "停留所k", Fares(1) of row k = 100 k + 1), its speech
// group loaded with one line per stop, each with step flag 1; a synchronous chime before
// each announcement, a step sound, the ticket preview and "次は" on.
std::unique_ptr<RunFixture> routeWithSpeech() {
    auto f = std::make_unique<RunFixture>(RunFixture::Start::No);
    f->speech.canCreate = true;
    f->run().start();
    auto& c = f->opt().controls();
    c.Text2[0]->setText(f->fareDir());
    c.Text2[1]->setText(f->fareDir());
    c.txtSelectSound[3]->setText(QStringLiteral("chime.wav"));
    c.txtSelectSound[7]->setText(QStringLiteral("step.wav"));
    c.Option2[2]->setChecked(true);  // always the chime of box 3
    c.Option7[0]->setChecked(true);  // the chime plays to its end before the speech
    c.Combo6->setCurrentIndex(1);
    c.chkUseSeiriPrev->click();
    f->writeRoute(QStringLiteral("1"), numberedRoute(kStops));
    QByteArray lines;
    for (int k = 1; k <= kStops; ++k)
        lines += encodeBroadcastLine({QStringLiteral("放送%1").arg(k), 1, 1}) + "\r\n";
    writeFile(f->fareDir(), QStringLiteral("1tp.csv"), lines);
    f->setRoute(QStringLiteral("1"), QStringLiteral("1"));
    return f;
}

// Every place where another handler can run: each yield, each sound played and each
// announcement spoken. hook runs at each, with its running number from 1.
void atEveryPoint(RunFixture& f, std::function<void(int)> hook) {
    auto count = std::make_shared<int>(0);
    auto point = [count, hook] { hook(++*count); };
    f.sleeper.onYield = point;
    f.sound.onPlay = [point](const PlayedSound&) { point(); };
    f.speech.onSpeak = [point](const QString&) { point(); };
}

void quiet(RunFixture& f) {
    f.sleeper.onYield = nullptr;
    f.sound.onPlay = nullptr;
    f.speech.onSpeak = nullptr;
}

// The panel once every pending event has run: the current stop, all of it, and the line
// exactly as a redraw of that stop alone draws it.
void expectAtRestTheCurrentStop(RunFixture& f) {
    quiet(f);
    for (int i = 0; i < 10; ++i) QCoreApplication::processEvents();
    const int row = f.state().CurrentStop + 1;
    const QString name = QStringLiteral("停留所%1").arg(row);
    ChimeiCtl_DX& line = f.panel().stopNameLine();
    EXPECT_EQ(line.text().toStdString(), name.toStdString());
    EXPECT_EQ(f.panel().fareCell(1).Value().toInt(), 100 * row + 1);
    ASSERT_FALSE(f.companion.draws.empty());
    EXPECT_EQ(f.companion.draws.back().row, row);
    EXPECT_EQ(f.companion.draws.back().stopName.toStdString(), name.toStdString());
    const QImage shown = line.stripImage();
    f.stopDisplay().DispData(static_cast<int16_t>(row));
    EXPECT_TRUE(line.stripImage() == shown) << "the line does not show stop " << row << " alone";
}

// What the operator does, and what runs nested inside it.
const std::vector<Action> kScript = {tapeNext, forward, forward,  forward, forward,
                                     forward,  back,    tapeNext, forward, back};

int pointsOfTheScript() {
    auto f = routeWithSpeech();
    int points = 0;
    atEveryPoint(*f, [&](int n) { points = n; });
    for (const Action& a : kScript) a(*f);
    return points;
}

struct NestedCase {
    const char* name;
    Action nested;
};

class NestedHandler : public ::testing::TestWithParam<NestedCase> {};

TEST_P(NestedHandler, AtAnyPointLeavesTheCurrentStopWhole) {
    const int points = pointsOfTheScript();
    ASSERT_GT(points, 30);
    for (int at = 1; at <= points; ++at) {
        SCOPED_TRACE(testing::Message() << "nested at point " << at << " of " << points);
        auto f = routeWithSpeech();
        RunFixture& run = *f;
        atEveryPoint(run, [&run, at](int n) {
            if (n == at) GetParam().nested(run);
        });
        for (const Action& a : kScript) a(run);
        expectAtRestTheCurrentStop(run);
        if (HasFailure()) return;
    }
}

INSTANTIATE_TEST_SUITE_P(Handlers, NestedHandler,
                         ::testing::Values(NestedCase{"Forward", forward}, NestedCase{"Back", back},
                                           NestedCase{"TapeNext", tapeNext}),
                         zarumina::test::rowName);

// Nested inside nested: at every point, as long as the nesting is shallow, another step.
TEST(Interleaving, StepsNestedInsideEachOtherLeaveTheCurrentStopWhole) {
    auto f = routeWithSpeech();
    RunFixture& run = *f;
    int depth = 0;
    atEveryPoint(run, [&](int n) {
        if (depth >= 3 || n % 2 == 0) return;
        ++depth;
        (n % 3 == 0 ? back : forward)(run);
        --depth;
    });
    for (const Action& a : kScript) a(run);
    expectAtRestTheCurrentStop(run);
}

// The stop on the panel while other handlers run: at every yield, sound and announcement
// (with keys arriving one by one and running there, each chime blocking until its end)
// the name and the fares are those of one stop. Before, a step's fares went up, then its
// yield ran the next step, whose fares went up and whose yield ran the next...: the fares
// of the last stop stood under the name of the first for as long as the chimes lasted.
TEST(Interleaving, WhileOtherHandlersRunThePanelShowsOneStop) {
    auto f = routeWithSpeech();
    RunFixture& run = *f;
    int keysToCome = 0, yields = 0, checked = 0;
    auto oneStop = [&run, &checked] {
        const QString name = run.panel().stopNameLine().text();
        const int fares = run.panel().fareCell(1).Value().toInt();
        ++checked;
        EXPECT_EQ(name.toStdString(),
                  QStringLiteral("停留所%1").arg((fares - 1) / 100).toStdString())
            << "Fares(1) " << fares << " under another stop's name, at point " << checked;
    };
    run.sound.onPlay = [&](const PlayedSound& s) {
        oneStop();
        if (s.channel == QStringLiteral("S3")) keysToCome = 5;
    };
    run.speech.onSpeak = [&](const QString&) { oneStop(); };
    run.sleeper.onYield = [&] {
        oneStop();
        if (keysToCome == 0 || ++yields % 2 != 0) return;
        --keysToCome;
        QTimer::singleShot(0, [&run] { forward(run); });
    };
    for (int i = 0; i < 5; ++i) {
        tapeNext(run);
        while (keysToCome > 0) QCoreApplication::processEvents();
        if (HasFailure()) return;
    }
    EXPECT_GT(checked, 50);
    expectAtRestTheCurrentStop(run);
}

// "表示消去" clicked at any yield of the script (a click runs where the events run; the
// sounds and the speech let none in): at rest the panel stays dark on the stop where it
// was cleared, and releasing it brings back that stop whole.
TEST(Interleaving, ADisplayClearAtAnyYieldKeepsThePanelDark) {
    int yields = 0;
    {
        auto f = routeWithSpeech();
        f->sleeper.onYield = [&yields] { ++yields; };
        for (const Action& a : kScript) a(*f);
    }
    ASSERT_GT(yields, 20);
    for (int at = 1; at <= yields; ++at) {
        SCOPED_TRACE(testing::Message() << "cleared at yield " << at << " of " << yields);
        auto f = routeWithSpeech();
        RunFixture& run = *f;
        int n = 0;
        int stopWhenCleared = -1;
        run.sleeper.onYield = [&] {
            if (++n != at) return;
            run.ctl().ui.Check1->setChecked(true);
            run.stepping().Check1_Click();
            stopWhenCleared = run.state().CurrentStop;
        };
        for (const Action& a : kScript) a(run);
        quiet(run);
        QCoreApplication::processEvents();
        EXPECT_EQ(run.state().CurrentStop, stopWhenCleared);
        EXPECT_TRUE(run.panel().stopNameLine().text().isEmpty());
        for (int k = 1; k <= 18; ++k) EXPECT_EQ(run.cell(k), QStringLiteral("    ")) << k;
        run.ctl().ui.Check1->setChecked(false);
        run.stepping().Check1_Click();
        expectAtRestTheCurrentStop(run);
        if (HasFailure()) return;
    }
}

// As a user found it: 20 times "送り", each followed by five → pressed while the chime
// plays to its end. The keys reach the program one by one, one with every second yield
// that lets the window system's events in (the others find none yet).
TEST(Interleaving, KeysPressedDuringTheChimeLeaveTheCurrentStopWhole) {
    auto f = routeWithSpeech();
    RunFixture& run = *f;
    int keysToCome = 0;
    int yields = 0;
    const auto keysDuringTheChime = [&](const PlayedSound& s) {
        if (s.channel == QStringLiteral("S3")) keysToCome = 5;
    };
    const auto oneKeyAtEachYield = [&] {
        if (keysToCome == 0 || ++yields % 2 != 0) return;
        --keysToCome;
        QTimer::singleShot(0, [&run] { forward(run); });
    };
    for (int i = 0; i < 20 && run.state().CurrentStop < kStops - 6; ++i) {
        SCOPED_TRACE(i);
        run.sound.onPlay = keysDuringTheChime;
        run.sleeper.onYield = oneKeyAtEachYield;
        tapeNext(run);
        while (keysToCome > 0) QCoreApplication::processEvents();
        expectAtRestTheCurrentStop(run);
        if (HasFailure()) return;
    }
    EXPECT_GT(run.state().CurrentStop, 20);
}

}  // namespace
