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
#include <QSignalSpy>
#include <QTest>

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
        f.opt().ui.Text2[0]->setText(f.fareDir());
        f.opt().ui.Text2[1]->setText(f.fareDir());
        for (size_t box = 0; box < f.opt().ui.txtSelectSound.size(); ++box)
            if (QLineEdit* b = f.opt().ui.txtSelectSound[box])
                b->setText(QStringLiteral("box%1.wav").arg(box));
        f.opt().ui.Option2[3]->setChecked(true);
        f.writeRoute(QStringLiteral("1"), numberedRoute(5));
        QByteArray lines;
        for (int k = 1; k <= 3; ++k)
            lines += encodeBroadcastLine({QStringLiteral("a%1").arg(k), 0, 1}) + "\r\n";
        writeFile(f.fareDir(), QStringLiteral("1tp.csv"), lines);
        f.entry().Frame1_DblClick(0);  // the lists behind: the keypad in front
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
    r.f.entry().Frame1_DblClick(1);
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

const KeyCase kKeyCases[] = {
    // After "区間" 1 of the route setting, digits go on to the section read-out.
    {"Digit7", Qt::Key_7, {}, keypad(7), nothing, 0, "1", "17", {"S1 box1.wav"}, {}},
    {"NumberPad4",
     Qt::Key_4,
     Qt::KeypadModifier,
     keypad(4),
     nothing,
     0,
     "1",
     "14",
     {"S1 box1.wav"},
     {}},
    {"R", Qt::Key_R, {}, keypad(10), nothing, 0, "", "1", {"S1 box1.wav"}, {}},
    {"S", Qt::Key_S, {}, keypad(11), nothing, 0, "1", "", {"S1 box1.wav"}, {}},
    // "リセット" sets the route again: the start stop comes back.
    {"Return",
     Qt::Key_Return,
     {},
     [](frmCtl& c) { return c.ui.Command1[1]; },
     stepOnce,
     0,
     "1",
     "1",
     {"S1 box0.wav"},
     {}},
    {"NumberPadEnter",
     Qt::Key_Enter,
     Qt::KeypadModifier,
     [](frmCtl& c) { return c.ui.Command1[1]; },
     stepOnce,
     0,
     "1",
     "1",
     {"S1 box0.wav"},
     {}},
    {"ReturnWithTheListsInFront",
     Qt::Key_Return,
     {},
     [](frmCtl& c) { return c.ui.Command1[0]; },
     [](KeyRun& r) {
         listsInFront(r);
         stepOnce(r);
     },
     0,
     "1",
     "1",
     {"S1 box0.wav"},
     {}},
    {"Right",
     Qt::Key_Right,
     {},
     [](frmCtl& c) { return c.ui.Command2[1]; },
     nothing,
     1,
     "1",
     "1",
     {"S2 box7.wav"},
     {}},
    {"PageDown",
     Qt::Key_PageDown,
     {},
     [](frmCtl& c) { return c.ui.Command2[1]; },
     nothing,
     1,
     "1",
     "1",
     {"S2 box7.wav"},
     {}},
    {"Left",
     Qt::Key_Left,
     {},
     [](frmCtl& c) { return c.ui.Command2[0]; },
     stepOnce,
     0,
     "1",
     "1",
     {"S2 box7.wav"},
     {}},
    {"PageUp",
     Qt::Key_PageUp,
     {},
     [](frmCtl& c) { return c.ui.Command2[0]; },
     stepOnce,
     0,
     "1",
     "1",
     {"S2 box7.wav"},
     {}},
    {"Delete",
     Qt::Key_Delete,
     {},
     [](frmCtl& c) { return c.ui.Check1; },
     nothing,
     0,
     "1",
     "1",
     {},
     {}},
    {"N", Qt::Key_N, {}, [](frmCtl& c) { return c.ui.Check2; }, nothing, 0, "1", "1", {}, {}},
    // "送り" announces the first line with its sound 1 on S3; "戻し" goes back from the
    // second to the first with the same sound on S2.
    {"Period",
     Qt::Key_Period,
     {},
     [](frmCtl& c) { return c.ui.cmdTapeNext; },
     nothing,
     0,
     "1",
     "1",
     {"S3 box4.wav"},
     {"a1"}},
    {"Comma",
     Qt::Key_Comma,
     {},
     [](frmCtl& c) { return c.ui.cmdTapeBack; },
     announceTwice,
     0,
     "1",
     "1",
     {"S2 box4.wav"},
     {"a1"}},
    {"Slash",
     Qt::Key_Slash,
     {},
     [](frmCtl& c) { return c.ui.cmdTapeStop; },
     nothing,
     0,
     "1",
     "1",
     {},
     {}},
};

enum class Where { Console, Panel };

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
    // "■" stops the speech; an announcement stops what was spoken before it.
    const bool speechStops = name == "Slash" || name == "Period" || name == "Comma";
    EXPECT_EQ(after.speechStops - before.speechStops, speechStops ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Keys, KeyPress,
                         ::testing::Combine(::testing::ValuesIn(kKeyCases),
                                            ::testing::Values(Where::Console, Where::Panel)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) == Where::Panel ? "_OnThePanel"
                                                                             : "_OnTheConsole");
                         });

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
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) == Where::Panel ? "_OnThePanel"
                                                                             : "_OnTheConsole");
                         });

// Before any route is set, stepping and display clear are disabled: their keys do
// nothing either.
TEST(Keyboard, StepAndClearKeysWaitForTheFirstRoute) {
    RunFixture f;
    f.writeRoute(QStringLiteral("1"), numberedRoute(5));
    f.opt().ui.txtSelectSound[7]->setText(QStringLiteral("step.wav"));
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
    };
    for (const auto& [button, tip] : tips) EXPECT_EQ(button->toolTip(), QString::fromUtf8(tip));
}

namespace {

// Every widget that Tab reaches in the console, going round twice from where it starts.
std::set<QWidget*> tabStops(KeyRun& r) {
    r.activate(r.f.ctl());
    if (!QApplication::focusWidget()) r.f.ctl().ui.Command4->setFocus();
    std::set<QWidget*> seen;
    for (int i = 0; i < 120; ++i) {
        QWidget* at = QApplication::focusWidget();
        if (!at) break;
        seen.insert(at);
        QTest::keyClick(at, Qt::Key_Tab);
    }
    return seen;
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
    EXPECT_FALSE(stops.count(c.ui.Command1[0]));
    // The folded preview lies outside the window.
    EXPECT_FALSE(stops.count(c.ui.Combo1));

    r.f.entry().Frame1_DblClick(1);  // the lists in front
    c.ui.Check4->click();            // unfold the preview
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

// Pixels of the caption's colour inside the face of button b (its outline, which the
// style draws in its own colours, left out), drawn as it is now.
int captionPixels(QAbstractButton* b, QColor caption) {
    const QImage img = b->grab().toImage();
    int n = 0;
    for (int y = 2; y < img.height() - 2; ++y)
        for (int x = 2; x < img.width() - 2; ++x) n += img.pixelColor(x, y) == caption;
    return n;
}

}  // namespace

// The console's own drawn buttons show the keyboard's focus with a frame in their
// caption's colour: more of that colour with the focus than without.
TEST(Keyboard, OwnDrawnButtonsShowTheFocus) {
    KeyRun r;
    frmCtl& c = r.f.ctl();
    r.activate(c);
    // One Tab: the keyboard has moved the focus in this window.
    c.ui.Command4->setFocus();
    QTest::keyClick(c.ui.Command4, Qt::Key_Tab);
    const std::pair<QAbstractButton*, QColor> buttons[] = {
        {c.ui.Command2[1], Qt::black},         // yellow "データ送り"
        {c.ui.CommandButton1[5], Qt::black},   // a grey keypad key
        {c.ui.Option4[2], QColor(0, 0, 255)},  // "ON2" in blue
        {c.ui.Check1, Qt::black},              // "表示消去", a graphical check box
    };
    for (const auto& [button, caption] : buttons) {
        c.ui.Command4->setFocus(Qt::TabFocusReason);
        const int without = captionPixels(button, caption);
        button->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(button->hasFocus()) << button->text().toStdString();
        EXPECT_GT(captionPixels(button, caption), without + 10) << button->text().toStdString();
    }
}
