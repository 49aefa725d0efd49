// A double-click on a fare cell: the cell's settings dialog, and what it sets copied to
// every cell.
#include "support/RunFixture.h"

#include "controls/K_Degit.h"
#include "operations/PanelCommands.h"

#include <gtest/gtest.h>

using namespace zarumina;
using namespace zarumina::test;

// Each test sets up the panel and the dialog's answer through the fixture, calls the double-click
// handler directly, then checks how often the dialog opened and, where it did, the state of all 18
// cells.
TEST(CellSettings, AcceptingCopiesTheSettingsToAllCells) {
    RunFixture f;
    // A different value in each cell, 10 to 180, shows that only settings are copied: cell 5's 50
    // must not spread.
    for (int k = 1; k <= 18; ++k) f.panel().ui.Degit[static_cast<size_t>(k)]->setValue(k * 10);
    f.companion.dlg100ZeroMode = 3;
    f.companion.dlg100Shift = 1;
    f.companion.dlg100FillZero = 3;
    f.run().panelCommands().Degit_DblClick(5);
    EXPECT_EQ(f.companion.dlg100Calls, 1);
    EXPECT_EQ(f.companion.lastKeta, 4);
    for (int k = 1; k <= 18; ++k) {
        const K_Degit* c = f.panel().ui.Degit[static_cast<size_t>(k)];
        EXPECT_EQ(c->ZeroMode(), 3) << k;
        EXPECT_EQ(c->Shift(), 1) << k;
        EXPECT_EQ(c->FillZero(), 3) << k;
        EXPECT_EQ(c->Value().toInt(), k * 10) << k;
    }
    // Shift 1 moves the number one place left in the four-digit cell, leaving the last place
    // blank.
    EXPECT_EQ(f.cell(12), QStringLiteral("120 "));
    EXPECT_TRUE(f.ctl().isEnabled());
}

TEST(CellSettings, CancellingCopiesNothing) {
    RunFixture f;
    // Result 0 is a cancel; the dialog still counts as opened once.
    f.companion.dlg100Result = 0;
    f.run().panelCommands().Degit_DblClick(5);
    EXPECT_EQ(f.companion.dlg100Calls, 1);
    for (int k = 1; k <= 18; ++k) EXPECT_EQ(f.panel().ui.Degit[static_cast<size_t>(k)]->Shift(), 0);
}

TEST(CellSettings, ACellWithoutUserSetOpensNothing) {
    RunFixture f;
    // The flag is cleared on the same cell that is double-clicked.
    f.panel().ui.Degit[3]->setUserSet(false);
    f.run().panelCommands().Degit_DblClick(3);
    EXPECT_EQ(f.companion.dlg100Calls, 0);
}
