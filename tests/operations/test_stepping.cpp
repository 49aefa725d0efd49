// Stepping through the stops and display clear.
#include "support/FareFixture.h"
#include "support/RowNames.h"
#include "support/RunFixture.h"

#include "controls/ChimeiCtl_DX.h"
#include "controls/K_Degit.h"

#include <gtest/gtest.h>

#include <QTimer>

using namespace zarumina;
using namespace zarumina::test;

namespace {

using zarumina::test::PrintTo;

// Drives the stop-stepping and display-clear handlers directly, then checks the stop index, the
// panel cells and the log of played sounds. A test writes its options first, calls set() to load
// route 1 at a start section, and only then clicks. Command2_Click(1) moves one stop forward and
// Command2_Click(0) one back. CurrentStop counts from 0 while rows and start sections count from
// 1, so set("5") leaves the index at 4. Apart from column 150, row r holds 100 * r + c in column
// c, which lets a cell value name its row.
class SteppingTest : public ::testing::Test {
protected:
    // Ten stops; Fares(150) of row r is the sound column's value r % 5 (0..4).
    void SetUp() override {
        auto recs = numberedRoute(10);
        // Records and fares are stored from 0, so row r is recs[r - 1] and column 150 is
        // fares[149]. Row 7, for example, gets 7 % 5 = 2.
        for (int r = 1; r <= 10; ++r)
            recs[static_cast<size_t>(r - 1)].fares[149] = static_cast<int16_t>(r % 5);
        f.writeRoute(QStringLiteral("1"), recs);
        // Box 7 holds the plain step sound; boxes 8 to 10 hold the sounds for column values 1 to
        // 3. Values 0 and 4 have no file here.
        f.opt().controls().txtSelectSound[7]->setText(QStringLiteral("step.wav"));
        for (size_t i = 8; i <= 10; ++i)
            f.opt().controls().txtSelectSound[i]->setText(QStringLiteral("value%1.mid").arg(i - 7));
    }
    void set(const char* section) { f.setRoute(QStringLiteral("1"), QString::fromUtf8(section)); }
    // Counts over the whole log, so the figure keeps growing within a test unless played is
    // cleared.
    size_t stepSounds() const {
        return static_cast<size_t>(
            std::count_if(f.sound.played.begin(), f.sound.played.end(),
                          [](const PlayedSound& s) { return s.channel == QStringLiteral("S2"); }));
    }
    RunFixture f;
};

}  // namespace

using zarumina::test::PrintTo;

TEST_F(SteppingTest, StaysInsideTheRouteAndIgnoresClicksAtTheEnds) {
    set("5");
    // From index 4, five of the twelve clicks move and the other seven are ignored at index 9,
    // hence five sounds.
    for (int i = 0; i < 12; ++i) f.stepping().Command2_Click(1);
    EXPECT_EQ(f.state().CurrentStop, 9);
    EXPECT_EQ(f.panel().ui.ChimeiCtl->text(), QStringLiteral("停留所10"));
    EXPECT_EQ(stepSounds(), 5u);
    for (int i = 0; i < 12; ++i) f.stepping().Command2_Click(0);
    // Back reaches the first record, before the start section.
    EXPECT_EQ(f.state().CurrentStop, 0);
    EXPECT_EQ(f.panel().ui.ChimeiCtl->text(), QStringLiteral("停留所1"));
    // Nine more moves lead from index 9 to 0 and the last three clicks are silent: 5 + 9 = 14.
    EXPECT_EQ(stepSounds(), 14u);
    // Cells below the start section keep what route setting left.
    EXPECT_EQ(f.panel().ui.Degit[4]->Value().toInt(), 0);
    // Cell 5 is the first one at or above the start section, so it follows the step back to row 1:
    // 100 * 1 + 5.
    EXPECT_EQ(f.panel().ui.Degit[5]->Value().toInt(), 105);
}

// Two steps less than a millisecond apart: the second is handled in the first one's
// yield. The panel then shows the newer stop whole, never the older name over its fares.
TEST_F(SteppingTest, AStepDuringTheYieldLeavesTheNewerStopWhole) {
    set("1");
    // The zero timer is only queued here. It fires once the click below lets the event loop run,
    // so the second step nests inside the first.
    QTimer::singleShot(0, [this] { f.stepping().Command2_Click(1); });
    f.stepping().Command2_Click(1);
    // Both steps count, from index 0 to 2. The outer call resumes last and must not write row 2
    // over row 3.
    EXPECT_EQ(f.state().CurrentStop, 2);
    EXPECT_EQ(f.panel().ui.ChimeiCtl->text(), QStringLiteral("停留所3"));
    EXPECT_EQ(f.panel().fareCell(1).Value().toInt(), 301);  // Fares(1) of row 3
}

TEST_F(SteppingTest, PlaysTheStepSoundOnS2) {
    set("1");
    f.stepping().Command2_Click(1);
    // Asserted rather than expected, because back() on an empty log would be undefined.
    ASSERT_EQ(stepSounds(), 1u);
    EXPECT_EQ(f.sound.played.back().file, QStringLiteral("step.wav"));
    EXPECT_FALSE(f.sound.played.back().synchronous);
}

TEST_F(SteppingTest, ASynchronousSoundEndsBeforeTheFaresChange) {
    // Option6[0] makes the step sound synchronous; without it the same step records synchronous as
    // false.
    f.opt().controls().Option6[0]->setChecked(true);
    set("1");
    // No fare in the route is -1, so the check below also fails if the callback never sees an S2
    // sound.
    int shownWhilePlaying = -1;
    // Runs at the moment of playing and reads cell 1 then: still 101 from row 1, and 201 from row
    // 2 once the step has finished.
    f.sound.onPlay = [&](const PlayedSound& s) {
        if (s.channel == QStringLiteral("S2"))
            shownWhilePlaying = f.panel().ui.Degit[1]->Value().toInt();
    };
    f.stepping().Command2_Click(1);
    EXPECT_TRUE(f.sound.played.back().synchronous);
    EXPECT_EQ(shownWhilePlaying, 101);
    EXPECT_EQ(f.panel().ui.Degit[1]->Value().toInt(), 201);
}

// The sound chosen by the value of a fare column of the new stop.
struct ColumnSoundCase {
    const char* name;
    int toRow;         // the row stepped to (its Fares(150) is toRow % 5)
    const char* file;  // nullptr: no sound
};

// Takes its route and sound boxes from SteppingTest and adds one target row per case.
class ColumnSound : public SteppingTest, public ::testing::WithParamInterface<ColumnSoundCase> {};

TEST_P(ColumnSound, PlaysTheSoundOfTheValue) {
    // Option2[1] switches from the fixed step sound to the one chosen by a fare column. Combo1
    // counts from 0, so index 149 selects column 150.
    f.opt().controls().Option2[1]->setChecked(true);
    f.opt().controls().Combo1->setCurrentIndex(149);
    set(QByteArray::number(GetParam().toRow - 1).constData());
    // Drops whatever was recorded up to here, so the counts below belong to the single step.
    f.sound.played.clear();
    f.stepping().Command2_Click(1);
    EXPECT_EQ(f.state().CurrentStop + 1, GetParam().toRow);
    if (GetParam().file) {
        ASSERT_EQ(stepSounds(), 1u);
        EXPECT_EQ(f.sound.played.back().file, QString::fromUtf8(GetParam().file));
    } else {
        // A value without a sound silences the step but does not stop it; the new name is still
        // checked below.
        EXPECT_EQ(stepSounds(), 0u);
    }
    EXPECT_EQ(f.panel().ui.ChimeiCtl->text(), QStringLiteral("停留所%1").arg(GetParam().toRow));
}

// Rows 5 to 9 run through every remainder of 5: row 6 gives 1 and value1.mid, while row 9 gives 4
// and row 5 gives 0, which play nothing.
INSTANTIATE_TEST_SUITE_P(Values, ColumnSound,
                         ::testing::Values(ColumnSoundCase{"One", 6, "value1.mid"},
                                           ColumnSoundCase{"Two", 7, "value2.mid"},
                                           ColumnSoundCase{"Three", 8, "value3.mid"},
                                           ColumnSoundCase{"Four", 9, nullptr},
                                           ColumnSoundCase{"Zero", 5, nullptr}),
                         zarumina::test::rowName);

// Index -1 means no column is chosen. The step must still reach index 1, without a sound and
// without reading a column.
TEST_F(SteppingTest, AColumnListWithoutSelectionPlaysNothing) {
    f.opt().controls().Option2[1]->setChecked(true);
    f.opt().controls().Combo1->setCurrentIndex(-1);
    set("1");
    f.stepping().Command2_Click(1);
    EXPECT_EQ(stepSounds(), 0u);
    EXPECT_EQ(f.state().CurrentStop, 1);
}

TEST_F(SteppingTest, DisplayClearDarkensAndLocksThenRestores) {
    set("3");
    // Moves off the start section to row 4, so the restore can be told apart from a return to row
    // 3.
    f.stepping().Command2_Click(1);
    f.ctl().ui.Check1->setChecked(true);
    // The handler takes its direction from the box: checked darkens and locks, unchecked restores.
    // It therefore has to run after setChecked.
    f.stepping().Check1_Click();
    EXPECT_EQ(f.panel().ui.ChimeiCtl->text(), QString());
    // A dark cell reads as four blanks, which differs from a cell showing 0.
    for (int k = 1; k <= 18; ++k) EXPECT_EQ(f.cell(k), QStringLiteral("    ")) << k;
    for (QWidget* w :
         {static_cast<QWidget*>(f.ctl().ui.Frame1[0]), static_cast<QWidget*>(f.ctl().ui.Frame1[1]),
          static_cast<QWidget*>(f.ctl().ui.Command2[0]),
          static_cast<QWidget*>(f.ctl().ui.Command2[1]),
          static_cast<QWidget*>(f.ctl().ui.grpK_Tape), static_cast<QWidget*>(f.ctl().ui.Frame6)})
        EXPECT_FALSE(w->isEnabled());
    // The clear box has to stay usable, or the lock could not be released.
    EXPECT_TRUE(f.ctl().ui.Check1->isEnabled());
    EXPECT_TRUE(f.ctl().ui.Command4->isEnabled());
    // Clearing leaves the index alone; the restore relies on it to bring back row 4, whose cell 3
    // is 403.
    EXPECT_EQ(f.state().CurrentStop, 3);

    f.ctl().ui.Check1->setChecked(false);
    f.stepping().Check1_Click();
    EXPECT_EQ(f.panel().ui.ChimeiCtl->text(), QStringLiteral("停留所4"));
    EXPECT_EQ(f.panel().ui.Degit[3]->Value().toInt(), 403);
    // Cells below the start section, which route setting left at 0, stay dark.
    EXPECT_EQ(f.cell(1), QStringLiteral("    "));
    EXPECT_TRUE(f.ctl().ui.Command2[1]->isEnabled());
    EXPECT_TRUE(f.ctl().ui.Frame1[1]->isEnabled());
    EXPECT_FALSE(f.ctl().ui.grpK_Tape->isEnabled());  // no speech engine
    EXPECT_FALSE(f.panel().ui.Timer1.isActive());     // the clock fields are hidden
}

TEST_F(SteppingTest, ReleasingTheClearEnablesTheSpeechGroupWhenSpeechWorks) {
    // Must be set before StartSpeechEngine, which needs it to get an engine. With speech running,
    // the release enables the group that stays locked in the test above.
    f.speech.canCreate = true;
    f.run().tape().StartSpeechEngine();
    set("1");
    f.ctl().ui.Check1->setChecked(true);
    f.stepping().Check1_Click();
    f.ctl().ui.Check1->setChecked(false);
    f.stepping().Check1_Click();
    EXPECT_TRUE(f.ctl().ui.grpK_Tape->isEnabled());
}
