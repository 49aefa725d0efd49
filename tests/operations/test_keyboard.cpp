// Driving the console from the keyboard: each key against the click it stands for, keys
// that must do nothing, keys that a focused control keeps or that must not fire twice,
// the tool tips that name the keys, Tab order and the focus frames.
#include "support/FareFixture.h"
#include "support/RowNames.h"
#include "support/RunFixture.h"

#include "controls/ChimeiCtl_DX.h"
#include "data/BroadcastData.h"
#include "operations/KeyboardDriving.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QListWidget>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <functional>
#include <memory>
#include <set>

using namespace zarumina;
using namespace zarumina::test;
using zarumina::test::PrintTo;

namespace {

// A run with speech, five stops of route 1 and three broadcast lines ("a1".."a3", no
// step, pre-broadcast sound 1), route 1 section 1 set on the keypad, which is in front.
// Sound box i names "box<i>.wav"; the pre-broadcast sound goes by the line's flag.
struct KeyRun {
    explicit KeyRun(bool speech = true) : f(RunFixture::Start::No) {
        f.speech.canCreate = speech;
        f.run().start();
        f.opt().controls().Text2[0]->setText(f.fareDir());
        f.opt().controls().Text2[1]->setText(f.fareDir());
        for (size_t box = 0; box < f.opt().controls().txtSelectSound.size(); ++box)
            if (QLineEdit* b = f.opt().controls().txtSelectSound[box])
                b->setText(QStringLiteral("box%1.wav").arg(box));
        f.opt().controls().Option2[3]->setChecked(true);
        f.writeRoute(QStringLiteral("1"), numberedRoute(5));
        QByteArray lines;
        for (int k = 1; k <= 3; ++k)
            lines += encodeBroadcastLine({QStringLiteral("a%1").arg(k), 0, 1}) + "\r\n";
        writeFile(f.fareDir(), QStringLiteral("1tp.csv"), lines);
        f.ctl().Frame1_DblClick(0);  // the lists behind: the keypad in front
        f.setRoute(QStringLiteral("1"), QStringLiteral("1"));
    }
    // What the operator's buttons change: the run state, the console and what was heard.
    struct Effect {
        int stop;
        QString route, section;
        bool cleared, lateNight;
        int backlight;
        QStringList sounds, spoken;
        int speechStops;
        bool operator==(const Effect&) const = default;
    };
    Effect effect() const {
        QStringList sounds;
        for (const PlayedSound& s : f.sound.played) sounds << s.channel + u' ' + s.file;
        return {f.state().CurrentStop,
                f.ctl().routeReadout(),
                f.ctl().sectionReadout(),
                f.ctl().displayClearOn(),
                f.ctl().lateNightOn(),
                f.ctl().backlightState(),
                sounds,
                f.speech.spoken,
                f.speech.stops};
    }
    // Forgets what was heard so far.
    void hush() {
        f.sound.played.clear();
        f.speech.spoken.clear();
        f.speech.stops = 0;
    }
    // Makes w's window the active one, as the user's click on it does, and returns it.
    QWidget* activate(QWidget& w) {
        w.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&w)) << "the window does not become active";
        return &w;
    }
    // A key pressed where the keyboard focus is in window w.
    void key(QWidget& w, Qt::Key k, Qt::KeyboardModifiers mods = {}) {
        activate(w);
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : &w;
        QTest::keyClick(target, k, mods);
    }
    mutable RunFixture f;
};

void PrintTo(const KeyRun::Effect& e, std::ostream* os) {
    *os << "stop " << e.stop << ", readouts '" << e.route.toStdString() << "' '"
        << e.section.toStdString() << "', cleared " << e.cleared << ", late night " << e.lateNight
        << ", backlight " << e.backlight << ", sounds [" << e.sounds.join(u", ").toStdString()
        << "], spoken [" << e.spoken.join(u", ").toStdString() << "], stops " << e.speechStops;
}

using ButtonOf = std::function<QAbstractButton*(frmCtl&)>;
using Prepare = std::function<void(KeyRun&)>;

void nothing(KeyRun&) {}
void stepOnce(KeyRun& r) { r.f.stepping().Command2_Click(1); }
void announceTwice(KeyRun& r) {
    r.f.run().tape().cmdTapeNext_Click();
    r.f.run().tape().cmdTapeNext_Click();
}
void listsInFront(KeyRun& r) {
    r.f.ctl().Frame1_DblClick(1);
    r.f.ctl().ui.List2[4]->setCurrentRow(1);
    r.f.ctl().ui.List3[2]->setCurrentRow(1);
}

struct KeyCase {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers mods;
    ButtonOf button;
    Prepare prepare;
    // What the press changes, from the start of the case: stop, readouts and what is heard.
    int stop;
    const char* route;
    const char* section;
    QStringList sounds;
    QStringList spoken;
};

void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

ButtonOf keypad(size_t i) {
    return [i](frmCtl& c) { return c.ui.CommandButton1[i]; };
}
QAbstractButton* keypadReset(frmCtl& c) { return c.ui.Command1[1]; }
QAbstractButton* listsReset(frmCtl& c) { return c.ui.Command1[0]; }
QAbstractButton* forward(frmCtl& c) { return c.ui.Command2[1]; }
QAbstractButton* back(frmCtl& c) { return c.ui.Command2[0]; }
QAbstractButton* displayClear(frmCtl& c) { return c.ui.Check1; }
QAbstractButton* lateNight(frmCtl& c) { return c.ui.Check2; }
QAbstractButton* tapeNext(frmCtl& c) { return c.ui.cmdTapeNext; }
QAbstractButton* tapeBack(frmCtl& c) { return c.ui.cmdTapeBack; }
QAbstractButton* tapeStop(frmCtl& c) { return c.ui.cmdTapeStop; }
QAbstractButton* lightOn1(frmCtl& c) { return c.ui.Option4[1]; }
QAbstractButton* lightOff(frmCtl& c) { return c.ui.Option4[0]; }

void listsInFrontStepped(KeyRun& r) {
    listsInFront(r);
    stepOnce(r);
}
void lightOn2(KeyRun& r) { r.f.ctl().ui.Option4[2]->click(); }

const QStringList kKeySound{"S1 box1.wav"}, kResetSound{"S1 box0.wav"}, kStepSound{"S2 box7.wav"},
    kNone;

// clang-format off
const KeyCase kKeyCases[] = {
    // After "区間" 1 of the route setting, digits go on to the section read-out.
    {"Digit7", Qt::Key_7, {}, keypad(7), nothing, 0, "1", "17", kKeySound, kNone},
    {"NumberPad4", Qt::Key_4, Qt::KeypadModifier, keypad(4), nothing, 0, "1", "14", kKeySound, kNone},
    {"R", Qt::Key_R, {}, keypad(10), nothing, 0, "", "1", kKeySound, kNone},
    {"S", Qt::Key_S, {}, keypad(11), nothing, 0, "1", "", kKeySound, kNone},
    // "リセット" sets the route again: the start stop comes back.
    {"Return", Qt::Key_Return, {}, keypadReset, stepOnce, 0, "1", "1", kResetSound, kNone},
    {"NumberPadEnter", Qt::Key_Enter, Qt::KeypadModifier, keypadReset, stepOnce, 0, "1", "1", kResetSound, kNone},
    {"ReturnWithTheListsInFront", Qt::Key_Return, {}, listsReset, listsInFrontStepped, 0, "1", "1", kResetSound, kNone},
    {"Right", Qt::Key_Right, {}, forward, nothing, 1, "1", "1", kStepSound, kNone},
    {"PageDown", Qt::Key_PageDown, {}, forward, nothing, 1, "1", "1", kStepSound, kNone},
    {"Left", Qt::Key_Left, {}, back, stepOnce, 0, "1", "1", kStepSound, kNone},
    {"PageUp", Qt::Key_PageUp, {}, back, stepOnce, 0, "1", "1", kStepSound, kNone},
    {"Delete", Qt::Key_Delete, {}, displayClear, nothing, 0, "1", "1", kNone, kNone},
    {"N", Qt::Key_N, {}, lateNight, nothing, 0, "1", "1", kNone, kNone},
    // "送り" announces the first line with its sound 1 on S3; "戻し" goes back from the
    // second to the first with the same sound on S2.
    {"Period", Qt::Key_Period, {}, tapeNext, nothing, 0, "1", "1", {"S3 box4.wav"}, {"a1"}},
    {"Comma", Qt::Key_Comma, {}, tapeBack, announceTwice, 0, "1", "1", {"S2 box4.wav"}, {"a1"}},
    {"Slash", Qt::Key_Slash, {}, tapeStop, nothing, 0, "1", "1", kNone, kNone},
    // L presses the switch after the one that is on: OFF to ON1, ON2 to OFF.
    {"LAfterOff", Qt::Key_L, {}, lightOn1, nothing, 0, "1", "1", kNone, kNone},
    {"LAfterOn2", Qt::Key_L, {}, lightOff, lightOn2, 0, "1", "1", kNone, kNone},
};
// clang-format on

enum class Where { Console, Panel };

void PrintTo(Where w, std::ostream* os) { *os << (w == Where::Panel ? "panel" : "console"); }

// The test name of a row pressed in a window: "<row>_OnThePanel", "<row>_OnTheConsole".
const auto keyRowName = [](const auto& info) {
    return std::string(std::get<0>(info.param).name) +
           (std::get<1>(info.param) == Where::Panel ? "_OnThePanel" : "_OnTheConsole");
};

class KeyPress : public ::testing::TestWithParam<std::tuple<KeyCase, Where>> {};

}  // namespace

// The key, on the console or on the panel, does what a mouse click on its button does,
// and that is what the case expects.
TEST_P(KeyPress, DoesWhatTheClickOnItsButtonDoes) {
    const auto& [c, where] = GetParam();
    KeyRun byKey, byClick;
    for (KeyRun* r : {&byKey, &byClick}) {
        c.prepare(*r);
        r->hush();
    }
    const KeyRun::Effect before = byKey.effect();
    QWidget& window = where == Where::Panel ? static_cast<QWidget&>(byKey.f.panel())
                                            : static_cast<QWidget&>(byKey.f.ctl());
    byKey.key(window, c.key, c.mods);

    QAbstractButton* button = c.button(byClick.f.ctl());
    ASSERT_TRUE(button->isVisible() && button->isEnabled());
    QTest::mouseClick(button, Qt::LeftButton, {},
                      QPoint(button->width() / 3, button->height() / 2));

    EXPECT_EQ(byKey.effect(), byClick.effect());
    const KeyRun::Effect after = byKey.effect();
    EXPECT_EQ(after.stop, c.stop);
    EXPECT_EQ(after.route, QString::fromUtf8(c.route));
    EXPECT_EQ(after.section, QString::fromUtf8(c.section));
    // The run's sounds begin with the button's own.
    ASSERT_GE(after.sounds.size(), c.sounds.size());
    EXPECT_EQ(after.sounds.mid(0, c.sounds.size()), c.sounds);
    EXPECT_EQ(after.spoken, c.spoken);
    const std::string name = c.name;
    EXPECT_EQ(after.cleared, name == "Delete");
    EXPECT_EQ(after.lateNight, name == "N");
    EXPECT_EQ(after.backlight, name == "LAfterOff" ? 1 : 0);
    // "■" stops the speech; an announcement stops what was spoken before it.
    const bool speechStops = name == "Slash" || name == "Period" || name == "Comma";
    EXPECT_EQ(after.speechStops - before.speechStops, speechStops ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Keys, KeyPress,
                         ::testing::Combine(::testing::ValuesIn(kKeyCases),
                                            ::testing::Values(Where::Console, Where::Panel)),
                         keyRowName);

namespace {

// Keys whose button cannot be clicked now: nothing changes, nothing is heard.
struct IdleCase {
    const char* name;
    Qt::Key key;
    bool speech;
    Prepare prepare;
};

void PrintTo(const IdleCase& c, std::ostream* os) { *os << c.name; }

void clearDisplay(KeyRun& r) { r.f.ctl().ui.Check1->click(); }

const IdleCase kIdleCases[] = {
    {"DigitWithTheListsInFront", Qt::Key_5, true, listsInFront},
    {"RouteKeyWithTheListsInFront", Qt::Key_R, true, listsInFront},
    {"DigitWhileCleared", Qt::Key_5, true, clearDisplay},
    {"ReturnWhileCleared", Qt::Key_Return, true, clearDisplay},
    {"RightWhileCleared", Qt::Key_Right, true, clearDisplay},
    {"LateNightWhileCleared", Qt::Key_N, true, clearDisplay},
    {"TapeWhileCleared", Qt::Key_Period, true, clearDisplay},
    {"LeftOnTheFirstStop", Qt::Key_Left, true, nothing},
    {"TapeWithoutSpeech", Qt::Key_Period, false, nothing},
    {"TapeStopWithoutSpeech", Qt::Key_Slash, false, nothing},
};

class IdleKey : public ::testing::TestWithParam<std::tuple<IdleCase, Where>> {};

}  // namespace

TEST_P(IdleKey, ChangesNothing) {
    const auto& [c, where] = GetParam();
    KeyRun r(c.speech);
    c.prepare(r);
    // Focus on "設定...", which takes none of these keys itself.
    r.f.ctl().ui.Command4->setFocus();
    r.hush();
    const KeyRun::Effect before = r.effect();
    QWidget& window = where == Where::Panel ? static_cast<QWidget&>(r.f.panel())
                                            : static_cast<QWidget&>(r.f.ctl());
    r.key(window, c.key);
    EXPECT_EQ(r.effect(), before);
    EXPECT_TRUE(r.effect().sounds.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Keys, IdleKey,
                         ::testing::Combine(::testing::ValuesIn(kIdleCases),
                                            ::testing::Values(Where::Console, Where::Panel)),
                         keyRowName);

// Before any route is set, stepping and display clear are disabled: their keys do
// nothing either.
TEST(Keyboard, StepAndClearKeysWaitForTheFirstRoute) {
    RunFixture f;
    f.writeRoute(QStringLiteral("1"), numberedRoute(5));
    f.opt().controls().txtSelectSound[7]->setText(QStringLiteral("step.wav"));
    f.ctl().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f.ctl()));
    for (Qt::Key k : {Qt::Key_Right, Qt::Key_PageDown, Qt::Key_Left, Qt::Key_Delete})
        QTest::keyClick(&f.ctl(), k);
    EXPECT_TRUE(f.sound.played.empty());
    EXPECT_FALSE(f.ctl().displayClearOn());
    EXPECT_EQ(f.state().CurrentStop, 0);
}

// A focused button never sees a key bound here, so the key does its own work once, and
// Space stays the focused button's own.
TEST(Keyboard, AFocusedButtonAndAKeyNeverBothAct) {
    KeyRun r;
    r.activate(r.f.ctl());
    QSignalSpy steps(&r.f.ctl(), &frmCtl::stepClicked);
    QSignalSpy resets(&r.f.ctl(), &frmCtl::resetClicked);
    QSignalSpy lights(&r.f.ctl(), &frmCtl::backlightClicked);

    r.f.ctl().ui.Command2[1]->setFocus();  // "データ送り"
    QTest::keyClick(r.f.ctl().ui.Command2[1], Qt::Key_Space);
    EXPECT_EQ(steps.count(), 1);
    EXPECT_EQ(r.f.state().CurrentStop, 1);
    QTest::keyClick(r.f.ctl().ui.Command2[1], Qt::Key_Return);
    EXPECT_EQ(resets.count(), 1);
    EXPECT_EQ(steps.count(), 1);
    EXPECT_EQ(r.f.state().CurrentStop, 0);

    // Arrows on the backlight switches would move to the next switch and press it.
    r.f.ctl().ui.Option4[0]->setFocus();
    QTest::keyClick(r.f.ctl().ui.Option4[0], Qt::Key_Right);
    EXPECT_EQ(steps.count(), 2);
    EXPECT_EQ(lights.count(), 0);
    EXPECT_EQ(r.f.ctl().backlightState(), 0);
}

// With the lists in front a digit stays with the focused list, which picks it as before.
TEST(Keyboard, AFocusedListKeepsItsDigits) {
    KeyRun r;
    listsInFront(r);
    QListWidget* list = r.f.ctl().ui.List3[0];
    list->setFocus();
    r.hush();
    r.key(r.f.ctl(), Qt::Key_3);
    EXPECT_EQ(list->currentItem()->text(), QStringLiteral("3"));
    EXPECT_EQ(r.f.ctl().sectionReadout(), QStringLiteral("1"));  // the keypad's is untouched
    // The click sound of a section list ("系統設定時のサウンド："), not of a key.
    EXPECT_EQ(r.effect().sounds, QStringList{QStringLiteral("S1 box0.wav")});
}

// While another window has the keyboard, the keys of the panel and the console sleep.
TEST(Keyboard, KeysSleepWhileTheOptionsWindowIsActive) {
    KeyRun r;
    r.hush();
    r.f.opt().show();
    r.activate(r.f.opt());
    for (Qt::Key k : {Qt::Key_Right, Qt::Key_Delete, Qt::Key_N, Qt::Key_R})
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &r.f.opt(), k);
    r.f.opt().hide();
    EXPECT_EQ(r.f.state().CurrentStop, 0);
    EXPECT_FALSE(r.f.ctl().displayClearOn());
    EXPECT_FALSE(r.f.ctl().lateNightOn());
    EXPECT_EQ(r.f.ctl().routeReadout(), QStringLiteral("1"));
    EXPECT_TRUE(r.effect().sounds.isEmpty());
}

TEST(Keyboard, ToolTipsNameTheKeys) {
    RunFixture f;
    frmCtl& c = f.ctl();
    const std::pair<QAbstractButton*, const char*> tips[] = {
        {c.ui.CommandButton1[0], "0 (0)"},
        {c.ui.CommandButton1[9], "9 (9)"},
        {c.ui.CommandButton1[10], "系統 (R)"},
        {c.ui.CommandButton1[11], "区間 (S)"},
        {c.ui.Command1[0], "リセット (Enter)"},
        {c.ui.Command1[1], "リセット (Enter)"},
        {c.ui.Command2[1], "データ送り (→, PageDown)"},
        {c.ui.Command2[0], "データ戻し (←, PageUp)"},
        {c.ui.Check1, "表示消去 (Delete)"},
        {c.ui.Check2, "深夜料金 (N)"},
        {c.ui.cmdTapeNext, "送り (.)"},
        {c.ui.cmdTapeBack, "戻し (,)"},
        {c.ui.cmdTapeStop, "■ (/)"},
        {c.ui.Option4[0], "OFF (L)"},
        {c.ui.Option4[2], "ON2 (L)"},
    };
    for (const auto& [button, tip] : tips) EXPECT_EQ(button->toolTip(), QString::fromUtf8(tip));
}

namespace {

// The widgets that Tab reaches in the console, in order, going round twice from
// "設定...".
std::vector<QWidget*> tabRound(KeyRun& r) {
    r.activate(r.f.ctl());
    r.f.ctl().ui.Command4->setFocus();
    std::vector<QWidget*> seen;
    for (int i = 0; i < 120; ++i) {
        QWidget* at = QApplication::focusWidget();
        if (!at) break;
        seen.push_back(at);
        QTest::keyClick(at, Qt::Key_Tab);
    }
    return seen;
}

std::set<QWidget*> tabStops(KeyRun& r) {
    const std::vector<QWidget*> round = tabRound(r);
    return {round.begin(), round.end()};
}

}  // namespace

TEST(Keyboard, TabVisitsOnlyTheControlsShown) {
    KeyRun r;
    frmCtl& c = r.f.ctl();
    std::set<QWidget*> stops = tabStops(r);
    // The keypad is in front: its keys and "リセット", never the lists behind.
    EXPECT_TRUE(stops.count(c.ui.CommandButton1[5]));
    EXPECT_TRUE(stops.count(c.ui.Command1[1]));
    EXPECT_TRUE(stops.count(c.ui.Command2[1]));
    EXPECT_TRUE(stops.count(c.ui.Command4));
    for (QListWidget* l : c.ui.List2) EXPECT_FALSE(stops.count(l));
    // The keypad as it reads, then its "リセット".
    const std::vector<QWidget*> round = tabRound(r);
    const auto seven = std::find(round.begin(), round.end(), c.ui.CommandButton1[7]);
    ASSERT_LE(seven + 13, round.end());
    const std::vector<QWidget*> keypad(seven, seven + 13);
    std::vector<QWidget*> reading;
    for (size_t i : {7, 8, 9, 4, 5, 6, 1, 2, 3, 0, 10, 11})
        reading.push_back(c.ui.CommandButton1[i]);
    reading.push_back(c.ui.Command1[1]);
    EXPECT_EQ(keypad, reading);
    EXPECT_FALSE(stops.count(c.ui.Command1[0]));
    // The folded preview lies outside the window.
    EXPECT_FALSE(stops.count(c.ui.Combo1));

    r.f.ctl().Frame1_DblClick(1);  // the lists in front
    c.ui.Check4->click();          // unfold the preview
    stops = tabStops(r);
    EXPECT_TRUE(stops.count(c.ui.List2[0]));
    EXPECT_TRUE(stops.count(c.ui.Command1[0]));
    EXPECT_TRUE(stops.count(c.ui.Combo1));
    for (ColorButton* key : c.ui.CommandButton1) EXPECT_FALSE(stops.count(key));
    EXPECT_FALSE(stops.count(c.ui.Command1[1]));

    c.ui.Check4->click();  // fold it again
    EXPECT_FALSE(tabStops(r).count(c.ui.Combo1));
}

namespace {

// How many pixels of control w take the caption's colour when it gets the focus from
// the control that has it now.
int framePixels(QWidget* w, QColor caption) {
    const QImage without = w->grab().toImage();
    w->setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(w->hasFocus()) << w->metaObject()->className();
    const QImage with = w->grab().toImage();
    int n = 0;
    for (int y = 0; y < with.height(); ++y)
        for (int x = 0; x < with.width(); ++x)
            n += with.pixelColor(x, y) == caption && without.pixelColor(x, y) != caption;
    return n;
}

}  // namespace

// The console's own drawn buttons, its late-night switch and its digit lists show the
// keyboard's focus with a frame in their text's colour (where the style's own is a faint
// tint or an outline in its own colour).
TEST(Keyboard, ControlsShowTheFocusOnTheirOwnColours) {
    KeyRun r;
    frmCtl& c = r.f.ctl();
    listsInFront(r);
    c.ui.List3[2]->scrollToItem(c.ui.List3[2]->currentItem());
    r.activate(c);
    // One Tab: the keyboard has moved the focus in this window.
    c.ui.Command4->setFocus();
    QTest::keyClick(c.ui.Command4, Qt::Key_Tab);
    const std::pair<QWidget*, QColor> controls[] = {
        {c.ui.Command2[1], Qt::black},            // yellow "データ送り"
        {c.ui.Option4[2], QColor(0, 0, 255)},     // "ON2" in blue
        {c.ui.Check1, Qt::black},                 // "表示消去", a graphical check box
        {c.ui.Check2, QColor(0xFF, 0xFF, 0xC0)},  // "深夜料金" on navy
        {c.ui.List3[2], Qt::white},               // a chosen digit, white on its highlight
    };
    for (const auto& [control, caption] : controls) {
        c.ui.Command4->setFocus(Qt::TabFocusReason);
        EXPECT_GT(framePixels(control, caption), 10) << control->metaObject()->className();
    }
    // A keypad key, with the keypad in front again.
    r.f.ctl().Frame1_DblClick(0);
    c.ui.Command4->setFocus(Qt::TabFocusReason);
    EXPECT_GT(framePixels(c.ui.CommandButton1[5], Qt::black), 10);
}

namespace {

// The console with the plugin's companies in its unfolded preview, stepped to the third
// of five stops.
struct CompanyRun : KeyRun {
    CompanyRun() {
        f.ctl().ui.Combo1->addItems(
            {QStringLiteral("甲交通"), QStringLiteral("乙バス"), QStringLiteral("丙観光")});
        f.ctl().ui.Combo1->setCurrentIndex(2);
        f.ctl().ui.Check4->click();
        stepOnce(*this);
        stepOnce(*this);
        hush();
    }
    QComboBox* combo() { return f.ctl().ui.Combo1; }
    void openList() {
        activate(f.ctl());
        combo()->setFocus(Qt::MouseFocusReason);
        combo()->showPopup();
        ASSERT_TRUE(combo()->view()->isVisible());
        ASSERT_EQ(QApplication::activePopupWidget(), combo()->view()->window());
    }
};

}  // namespace

// Enter in the open company list chooses the company and closes the list, and that is all:
// "リセット" does not run after it (the panel stays at its stop, no lamp test, no sound).
TEST(Keyboard, EnterInTheOpenCompanyListOnlyChoosesTheCompany) {
    CompanyRun r;
    QSignalSpy resets(&r.f.ctl(), &frmCtl::resetClicked);
    r.openList();
    QTest::keyClick(r.combo()->view(), Qt::Key_Up);
    QTest::keyClick(r.combo()->view(), Qt::Key_Return);
    EXPECT_FALSE(r.combo()->view()->isVisible());
    EXPECT_EQ(r.combo()->currentIndex(), 1);
    EXPECT_EQ(resets.count(), 0);
    EXPECT_EQ(r.f.state().CurrentStop, 2);
    EXPECT_TRUE(r.effect().sounds.isEmpty());
    // The list has closed: the focus is back on it, and the next Enter is its own as well.
    QTest::keyClick(r.combo(), Qt::Key_Return);
    EXPECT_EQ(resets.count(), 0);
    EXPECT_EQ(r.f.state().CurrentStop, 2);
}

namespace {

// The keys a digit list uses itself: digits pick, PageUp and PageDown move to a digit.
bool digitListKey(Qt::Key k) {
    return (k >= Qt::Key_0 && k <= Qt::Key_9) || k == Qt::Key_PageUp || k == Qt::Key_PageDown;
}

}  // namespace

// Every key of the table against every control of the console that takes the keyboard, in
// both entry frames: a button, a check box or a bar lets the key press its button; a digit
// list keeps the keys it chooses with; the company list, open or closed, and the open copy
// menu keep every key.
TEST(Keyboard, EveryKeyAgainstEveryControlThatTakesTheKeyboard) {
    for (const bool lists : {false, true}) {
        SCOPED_TRACE(lists ? "the lists in front" : "the keypad in front");
        CompanyRun r;
        frmCtl& c = r.f.ctl();
        if (lists) r.f.ctl().Frame1_DblClick(1);
        // Only the console's buttons are watched: what they would do elsewhere stays undone,
        // so that every key meets the same console.
        int pressed = 0;
        std::vector<QAbstractButton*> buttons(c.ui.CommandButton1.begin(),
                                              c.ui.CommandButton1.end());
        for (QAbstractButton* b : std::initializer_list<QAbstractButton*>{
                 c.ui.Command1[0], c.ui.Command1[1], c.ui.Command2[0], c.ui.Command2[1],
                 c.ui.Check1, c.ui.Check2, c.ui.cmdTapeNext, c.ui.cmdTapeBack, c.ui.cmdTapeStop,
                 c.ui.Option4[0], c.ui.Option4[1], c.ui.Option4[2]})
            buttons.push_back(b);
        for (QAbstractButton* b : buttons)
            QObject::connect(b, &QAbstractButton::clicked, b, [&pressed] { ++pressed; });
        c.blockSignals(true);

        std::vector<QWidget*> controls = tabRound(r);
        std::sort(controls.begin(), controls.end());
        controls.erase(std::unique(controls.begin(), controls.end()), controls.end());
        ASSERT_TRUE(std::count(controls.begin(), controls.end(), c.ui.Combo1));
        ASSERT_EQ(std::count(controls.begin(), controls.end(), c.ui.List3[0]), lists ? 1 : 0);
        for (QWidget* control : controls) {
            const bool digitList = qobject_cast<QListWidget*>(control) != nullptr;
            for (const KeyboardDriving::Binding& b : KeyboardDriving::bindings()) {
                const Qt::Key key = b.key[0].key();
                SCOPED_TRACE(std::string(control->metaObject()->className()) + " " +
                             QKeySequence(key).toString().toStdString());
                r.activate(c);
                control->setFocus(Qt::TabFocusReason);
                ASSERT_TRUE(control->hasFocus());
                const bool keypadKey =
                    static_cast<int>(b.button) <= static_cast<int>(OperatorButton::SectionKey);
                const bool kept = control == c.ui.Combo1 || (digitList && digitListKey(key));
                pressed = 0;
                QTest::keyClick(control, key);
                EXPECT_EQ(pressed, kept || (lists && keypadKey) ? 0 : 1);
            }
        }
        // The open company list and the open copy menu keep every key.
        const std::function<void()> popups[] = {
            [&r] { r.openList(); },
            [&c] {
                c.ui.MnuHide->popup(c.mapToGlobal(QPoint(10, 10)));
                ASSERT_TRUE(QTest::qWaitForWindowExposed(c.ui.MnuHide));
            },
        };
        for (const auto& open : popups) {
            for (const KeyboardDriving::Binding& b : KeyboardDriving::bindings()) {
                const Qt::Key key = b.key[0].key();
                if (key == Qt::Key_Return || key == Qt::Key_Enter) continue;  // closes it
                SCOPED_TRACE(QKeySequence(key).toString().toStdString());
                open();
                QWidget* popup = QApplication::activePopupWidget();
                ASSERT_NE(popup, nullptr);
                pressed = 0;
                QTest::keyClick(popup->focusWidget() ? popup->focusWidget() : popup, key);
                EXPECT_EQ(pressed, 0);
                if (QWidget* still = QApplication::activePopupWidget()) still->close();
            }
        }
        c.blockSignals(false);
    }
}
