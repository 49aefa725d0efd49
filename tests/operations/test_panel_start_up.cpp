// The panel as the run starts it, and the ticket-number labels of each numbering mode.
#include "support/RowNames.h"
#include "support/RunFixture.h"

#include "controls/K_Degit.h"
#include "operations/mdlModel_000.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>

using namespace zarumina;
using namespace zarumina::test;

namespace {

using zarumina::test::PrintTo;

// QLabel draws its text in the palette's WindowText role, so this is the colour the palette gives
// the text; no pixel is sampled.
QColor labelColour(const QLabel* l) { return l->palette().color(QPalette::WindowText); }

// The second argument is a count, not the last number: numbers(2, 17, false) runs from 2 to 18.
// The texts come from seirikenNumber itself, so comparing with them checks which number stands on
// which label; the digits' own form is pinned only by the literals for label 1.
QString numbers(int from, int count, bool pad) {
    QStringList out;
    for (int n = from; n < from + count; ++n) out << mdlModel_000::seirikenNumber(n, pad);
    return out.join(u',');
}

// Both ends are included, and k indexes the array directly, with labels counted from 1.
// labels(panel, 2, 18) therefore joins 17 texts, to match a count of 17 in numbers().
QString labels(Form1& panel, int from, int to) {
    QStringList out;
    for (int k = from; k <= to; ++k) out << panel.ui.lblSeiriNum[static_cast<size_t>(k)]->text();
    return out.join(u',');
}

}  // namespace

using zarumina::test::PrintTo;

TEST(PanelStartUp, ShowsTheDefaultPanel) {
    RunFixture f;
    Form1& panel = f.panel();
    EXPECT_EQ(panel.size(), QSize(582, 292));
    EXPECT_TRUE(panel.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(panel.windowTitle(), QStringLiteral("ザルミナケーション - 型番:zarumina"));
    // One pixel less high than the window's 292.
    EXPECT_EQ(panel.picture().size(), QSize(582, 291));
    EXPECT_EQ(panel.pos(), QPoint(0, 0));
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // The frame geometry counts any window decoration too, so it is the outer corner that must
    // meet the screen's.
    EXPECT_EQ(f.ctl().frameGeometry().bottomRight(), screen.bottomRight());
    // Rounded outline: the corner pixel is cut, the edge next to it is not.
    EXPECT_FALSE(panel.mask().contains(QPoint(0, 0)));
    EXPECT_TRUE(panel.mask().contains(QPoint(2, 0)));
    EXPECT_TRUE(panel.mask().contains(QPoint(300, 150)));
    EXPECT_EQ(labels(panel, 1, 18), numbers(1, 18, false));
    for (int k = 1; k <= 18; ++k) {
        const auto i = static_cast<size_t>(k);
        EXPECT_TRUE(panel.ui.lblSeiriNum[i]->isVisible()) << k;
        EXPECT_EQ(labelColour(panel.ui.lblSeiriNum[i]), QColor(Qt::white)) << k;
        EXPECT_EQ(panel.ui.Degit[i]->Value().toInt(), 0) << k;
        EXPECT_EQ(panel.ui.Degit[i]->size(), QSize(76, 29)) << k;
    }
    // Cell 7 starts the second row of six, and label 18 sits above the last cell of the third.
    EXPECT_EQ(panel.ui.Degit[7]->pos(), QPoint(59, 182));
    EXPECT_EQ(panel.ui.lblSeiriNum[18]->geometry(), QRect(493, 215, 52, 16));
    EXPECT_FALSE(panel.ui.Timer1.isActive());
}

TEST(PanelStartUp, BacklightStatesRecolourTheLabels) {
    RunFixture f;
    f.ctl().ui.Option4[1]->click();
    EXPECT_EQ(labelColour(f.panel().ui.lblSeiriNum[5]), QColor(0xC0, 0xFF, 0xC0));
    // Going back to the first option shows that white is set again, not merely left over from the
    // start.
    f.ctl().ui.Option4[0]->click();
    EXPECT_EQ(labelColour(f.panel().ui.lblSeiriNum[5]), QColor(Qt::white));
}

// Numbering modes: label 1's text and size, labels 2..18.
struct NumberingCase {
    const char* name;
    int mode;
    bool pad;
    QString first;
    // 19 when label 1 holds a number or nothing, 16 when it holds words.
    int firstPixels;
    // Labels 2 to 18 joined by commas, 17 texts in all.
    QString rest;
};

class Numbering : public ::testing::TestWithParam<NumberingCase> {};

TEST_P(Numbering, WritesTheLabels) {
    RunFixture f;
    const auto& c = GetParam();
    // Each row gets a fresh panel already numbered 1 to 18, which is why the "Unknown" row can
    // expect 2 to 18 on the labels it leaves alone.
    mdlModel_000::SeirikenNumSet(f.panel(), static_cast<int16_t>(c.mode), c.pad ? 1 : 0);
    EXPECT_EQ(f.panel().ui.lblSeiriNum[1]->text(), c.first);
    EXPECT_EQ(f.panel().ui.lblSeiriNum[1]->font().pixelSize(), c.firstPixels);
    EXPECT_EQ(labels(f.panel(), 2, 18), c.rest);
}

// From mode 2 to 11, even modes restart at 1 on label 2 and odd ones go on from 2. Modes 0 and 1
// are the other way round: 0 continues from label 1's number, while 1 follows "００" with 1.
INSTANTIATE_TEST_SUITE_P(
    Modes, Numbering,
    ::testing::Values(
        NumberingCase{"Default", 0, false, QStringLiteral("１"), 19, numbers(2, 17, false)},
        NumberingCase{"FromZeroPadded", 1, true, QStringLiteral("００"), 19, numbers(1, 17, true)},
        NumberingCase{"Nashi", 2, false, QStringLiteral("な し"), 16, numbers(1, 17, false)},
        NumberingCase{"NashiFromTwoPadded", 3, true, QStringLiteral("な し"), 16,
                      numbers(2, 17, true)},
        NumberingCase{"Muken", 4, false, QStringLiteral("無 券"), 16, numbers(1, 17, false)},
        NumberingCase{"MukenFromTwo", 5, false, QStringLiteral("無 券"), 16, numbers(2, 17, false)},
        NumberingCase{"Kennashi", 6, false, QStringLiteral("券なし"), 16, numbers(1, 17, false)},
        NumberingCase{"KennashiFromTwo", 7, false, QStringLiteral("券なし"), 16,
                      numbers(2, 17, false)},
        NumberingCase{"Kennashi2", 8, true, QStringLiteral("券無し"), 16, numbers(1, 17, true)},
        NumberingCase{"Kennashi2FromTwo", 9, false, QStringLiteral("券無し"), 16,
                      numbers(2, 17, false)},
        NumberingCase{"Plain", 10, false, QString(), 19, numbers(1, 17, false)},
        NumberingCase{"PlainFromTwo", 11, false, QString(), 19, numbers(2, 17, false)},
        // Outside 0..11: label 1 emptied, numbers untouched.
        NumberingCase{"Unknown", 12, false, QString(), 19, numbers(2, 17, false)}),
    zarumina::test::rowName);

TEST(Numbering, BackToModeZeroRestoresLabelOne) {
    RunFixture f;
    // Mode 2 comes first because it changes both the text and the font size. On a fresh panel mode
    // 0 would pass without doing anything, as label 1 already shows "１" at 19 pixels; here the
    // size has to return from 16.
    mdlModel_000::SeirikenNumSet(f.panel(), 2, 0);
    mdlModel_000::SeirikenNumSet(f.panel(), 0, 0);
    EXPECT_EQ(f.panel().ui.lblSeiriNum[1]->text(), QStringLiteral("１"));
    EXPECT_EQ(f.panel().ui.lblSeiriNum[1]->font().pixelSize(), 19);
}
