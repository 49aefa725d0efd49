// The options before their window is built: kept as the settings file's records, they
// must change exactly as the controls would, so that a run whose options are never
// opened reads, shows and saves the same options as one whose window was there all along.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <functional>
#include <vector>

#include "data/SettingsFile.h"
#include "support/Fakes.h"
#include "support/RowNames.h"
#include "support/UsersOptions.h"
#include "windows/frmOption.h"

namespace zarumina {
namespace {

using test::aUsersOptions;
using test::PrintTo;

// Two options windows on the same fakes: one whose controls are built at once, one left
// unbuilt until the test asks for its controls.
struct TwoWindows {
    test::FakeClock clock;
    test::FakeCompanion companion;
    test::RecordingSoundPlayer sound;
    test::RecordingFolderOpener folders;
    CustomColorTable colours{};
    Options builtOptions, keptOptions;
    frmOption built{builtOptions, clock, companion, sound, folders, colours};
    frmOption kept{keptOptions, clock, companion, sound, folders, colours};
    TwoWindows() { built.controls(); }

    template <typename Step>
    void both(Step&& step) {
        step(built);
        step(kept);
    }
};

SettingsFile optionsOf(const frmOption& o) {
    SettingsFile s;
    o.options().GetOptionInfo(s);
    return s;
}

// Everything a user can see of the controls, a line for each in the order they were made.
std::string controlStates(frmOption& o) {
    QStringList out;
    for (QWidget* w : o.controls().K_Degit1->window()->findChildren<QWidget*>()) {
        QString line = QString::fromLatin1(w->metaObject()->className());
        const QRect g = w->geometry();
        line += QStringLiteral(" %1,%2 %3x%4").arg(g.x()).arg(g.y()).arg(g.width()).arg(g.height());
        line += w->isEnabled() ? QStringLiteral(" enabled") : QStringLiteral(" disabled");
        line += w->isVisibleTo(&o) ? QStringLiteral(" shown") : QStringLiteral(" hidden");
        if (auto* b = qobject_cast<QAbstractButton*>(w))
            line += QStringLiteral(" [%1] %2").arg(b->text()).arg(b->isChecked());
        if (auto* c = qobject_cast<QCheckBox*>(w))
            line +=
                QStringLiteral(" state %1 tristate %2").arg(c->checkState()).arg(c->isTristate());
        if (auto* e = qobject_cast<QLineEdit*>(w)) line += QStringLiteral(" text ") + e->text();
        if (auto* l = qobject_cast<QLabel*>(w)) line += QStringLiteral(" text ") + l->text();
        if (auto* c = qobject_cast<QComboBox*>(w))
            line += QStringLiteral(" %1 of %2").arg(c->currentIndex()).arg(c->count());
        if (auto* l = qobject_cast<QListWidget*>(w))
            for (int i = 0; i < l->count(); ++i) line += QStringLiteral(" | ") + l->item(i)->text();
        if (auto* t = qobject_cast<QPlainTextEdit*>(w))
            line += QStringLiteral(" text ") + t->toPlainText();
        out << line;
    }
    return out.join(u'\n').toStdString();
}

// Each page as drawn, brought to the front by its page button.
std::vector<QImage> pagePictures(frmOption& o) {
    std::vector<QImage> out;
    for (QPushButton* page : o.controls().Option1) {
        page->click();
        out.push_back(o.grab().toImage());
    }
    return out;
}

// ---- The records follow the controls' rules

struct Steps {
    const char* name;
    std::function<void(frmOption&)> steps;
};

class KeptOptions : public ::testing::TestWithParam<Steps> {};

TEST_P(KeptOptions, AreWhatTheControlsWouldHold) {
    TwoWindows w;
    w.both(GetParam().steps);
    EXPECT_FALSE(w.kept.isBuilt());
    EXPECT_EQ(optionsOf(w.kept), optionsOf(w.built));
    EXPECT_EQ(w.kept.options().pluginAbilities(), w.built.options().pluginAbilities());
    EXPECT_EQ(w.kept.options().pluginComment(), w.built.options().pluginComment());

    // Built now, the window shows them as the other one does, control for control.
    EXPECT_EQ(controlStates(w.kept), controlStates(w.built));
    EXPECT_EQ(optionsOf(w.kept), optionsOf(w.built));
    const std::vector<QImage> kept = pagePictures(w.kept), built = pagePictures(w.built);
    for (size_t i = 0; i < kept.size(); ++i) EXPECT_TRUE(kept[i] == built[i]) << "page " << i;
}

SettingsFile withTexts(QString text) {
    SettingsFile s = aUsersOptions();
    s.Folders.FareFolder = text;
    s.Panel.PictureFiles[1] = text;
    s.Sound.Sounds[2] = QStringLiteral("no box");
    s.Sound.Sounds[9] = text;
    s.Preview.PluginFile = text;
    s.Preview.FixedDate = text;
    return s;
}

INSTANTIATE_TEST_SUITE_P(
    Sequences, KeptOptions,
    ::testing::Values(
        Steps{"AsMade", [](frmOption&) {}}, Steps{"Loaded", [](frmOption& o) { o.Form_Load(); }},
        Steps{"AStart",
              [](frmOption& o) {
                  o.Form_Load();
                  o.options().setTicketLabelsBox(1);
                  o.options().setTicketLabelColour(0, 0xFFFFFF);
                  o.options().setTicketLabelColour(1, 0xC0FFC0);
                  o.options().SetOptionInfo(aUsersOptions());
                  o.options().setPluginAbilities({QStringLiteral("系統番号：999まで")});
                  o.options().setPluginComment(QStringLiteral("特記事項\n二行目"));
              }},
        // Option buttons at 0 leave their groups as they are; check boxes 0; lists none.
        Steps{"Zeros",
              [](frmOption& o) {
                  o.Form_Load();
                  o.options().SetOptionInfo(aUsersOptions());
                  o.options().SetOptionInfo(SettingsFile{});
              }},
        // Two buttons of a group given: the later one is chosen.
        Steps{"TwoChosenInAGroup",
              [](frmOption& o) {
                  o.Form_Load();
                  SettingsFile s = aUsersOptions();
                  s.Panel.BuiltInPanels = s.Panel.IndividualPanels = -1;
                  s.Panel.BuiltInPicture = s.Panel.UserPicture = {1, 1, 1};
                  s.Sound.Option2 = {-1, -1, 5, 5};
                  s.Sound.Option6 = s.Sound.Option7 = {-1, -1};
                  s.Preview.PrintDate = {-1, -1, -1};
                  o.options().SetOptionInfo(s);
              }},
        // Values no control takes: a check box reads 0, a list has no selection.
        Steps{"Refused",
              [](frmOption& o) {
                  o.Form_Load();
                  SettingsFile s = aUsersOptions();
                  s.Panel.TicketLabels = 7;
                  s.Digits.InfoBoxes = {2, -1, 3, 2, 1};
                  s.Panel.NumberingMode = 12;
                  s.Digits.InfoLists = {18, -5, 17, 150, 149};
                  s.StopName.FontMode = 5;
                  s.StopName.TsugiwaMode = 3;
                  s.StopName.TsugiwaFontMode = -2;
                  s.Sound.StepColumn = 150;
                  o.options().SetOptionInfo(s);
              }},
        // Before the load the cell and column lists are empty.
        Steps{"SetBeforeTheLoad", [](frmOption& o) { o.options().SetOptionInfo(aUsersOptions()); }},
        Steps{"LongAndBrokenTexts",
              [](frmOption& o) {
                  o.Form_Load();
                  o.options().SetOptionInfo(withTexts(QString(40000, u'あ')));
                  o.options().setTicketPlugin(QString(33000, u'x'));
              }},
        Steps{"TextsWithLineBreaks",
              [](frmOption& o) {
                  o.Form_Load();
                  o.options().SetOptionInfo(withTexts(QStringLiteral("a\nb\r\nc\t")));
              }},
        Steps{"LedColours",
              [](frmOption& o) {
                  o.Form_Load();
                  o.options().setDigitColour(2, 0x0080FF);
                  o.options().setStopNameColour(0, 0x010203);
                  o.options().setStopNameColour(1, 0x0080FF);
                  o.options().setStopNameColour(2, 0x0080FF);
              }},
        Steps{"PluginForgotten",
              [](frmOption& o) {
                  o.Form_Load();
                  o.options().setPluginAbilities({QStringLiteral("a"), QStringLiteral("b")});
                  o.options().setPluginComment(QStringLiteral("c"));
                  o.options().setPluginAbilities({});
                  o.options().setPluginComment({});
                  o.options().setTicketPlugin({});
              }}),
    test::rowName);

// The rules written out, for a window never built.
TEST(KeptOptions, FollowTheControlsRules) {
    TwoWindows w;
    frmOption& o = w.kept;
    o.Form_Load();
    // The load fills the lists and chooses their first entries; the date is today's.
    SettingsFile s = optionsOf(o);
    EXPECT_EQ(s.Panel.NumberingMode, 0);
    EXPECT_EQ(s.Digits.InfoLists, (std::array<int16_t, 5>{0, 0, 0, 0, 0}));
    EXPECT_EQ(s.Sound.StepColumn, 0);
    EXPECT_EQ(s.StopName.FontMode, -1);
    EXPECT_EQ(s.Preview.FixedDate, QStringLiteral("2009/12/31"));
    // As made: the labels shown, the built-in panels, "always" sounds, today's date.
    EXPECT_EQ(s.Panel.TicketLabels, 1);
    EXPECT_EQ(s.Panel.TicketLabelColors, (std::array<int32_t, 3>{0x008000, 0x00C000, 0xC0FFC0}));
    EXPECT_EQ(s.Panel.BuiltInPanels, -1);
    EXPECT_EQ(s.Panel.BuiltInPicture, (std::array<int16_t, 3>{-1, -1, -1}));
    EXPECT_EQ(s.Digits.Colors, (std::array<int32_t, 3>{0x808080, 0x969696, 0x72D2F8}));
    EXPECT_EQ(s.Sound.Option2, (std::array<int16_t, 4>{-1, 0, -1, 0}));
    EXPECT_EQ(s.Sound.Option6, (std::array<int16_t, 2>{0, -1}));
    EXPECT_EQ(s.Sound.Option7, (std::array<int16_t, 2>{-1, 0}));
    EXPECT_EQ(s.Preview.PrintDate, (std::array<int16_t, 3>{-1, 0, 0}));

    SettingsFile given = withTexts(QString(40000, u'あ'));
    given.Panel.BuiltInPanels = given.Panel.IndividualPanels = 0;
    given.Preview.PrintDate = {-1, 0, 9};
    given.Panel.TicketLabels = 7;
    given.Digits.InfoBoxes[0] = 2;
    given.Digits.InfoLists[1] = 18;
    o.options().SetOptionInfo(given);
    s = optionsOf(o);
    EXPECT_EQ(s.Panel.BuiltInPanels, -1);  // 0 chooses nothing: the group stays as it is
    EXPECT_EQ(s.Panel.IndividualPanels, 0);
    EXPECT_EQ(s.Preview.PrintDate, (std::array<int16_t, 3>{0, 0, -1}));
    EXPECT_EQ(s.Panel.TicketLabels, 0);
    EXPECT_EQ(s.Digits.InfoBoxes[0], 2);
    EXPECT_EQ(s.Digits.InfoLists[1], -1);
    EXPECT_EQ(s.Folders.FareFolder.size(), 32767);
    EXPECT_EQ(s.Preview.FixedDate.size(), 40000);  // a caption, not a text box
    EXPECT_EQ(s.Sound.Sounds[2], QString());
    EXPECT_EQ(o.options().printDateMode(), 2);
    EXPECT_FALSE(o.isBuilt());
}

TEST(KeptOptions, ShowingTheWindowBuildsItOnce) {
    TwoWindows w;
    frmOption& o = w.kept;
    o.Form_Load();
    o.options().SetOptionInfo(aUsersOptions());
    o.show();
    ASSERT_TRUE(o.isBuilt());
    EXPECT_EQ(o.controls().Text2[0]->text(), QStringLiteral("/bus/運賃"));
    EXPECT_EQ(o.controls().Combo2->currentIndex(), 5);
    EXPECT_FALSE(o.controls().Frame6[0]->isHidden());  // "個別に設定する" chosen
    // A user's change is what the operations read from now on.
    o.controls().Text2[0]->setText(QStringLiteral("/elsewhere"));
    EXPECT_EQ(o.options().fareFolder(), QStringLiteral("/elsewhere"));
    QLineEdit* box = o.controls().Text2[0];
    o.hide();
    o.show();
    EXPECT_EQ(o.controls().Text2[0], box);
    o.hide();
}

// ---- The built window and the options stay one

TEST(BuiltWindow, ShowsEveryChangeOfTheOptionsAndWritesEveryChangeOfItsControls) {
    TwoWindows w;
    frmOption& o = w.built;
    Options& store = w.builtOptions;
    o.Form_Load();
    // Changes made elsewhere (the file, a preset, the plugin) show at once.
    store.SetOptionInfo(aUsersOptions());
    EXPECT_EQ(o.controls().Text2[1]->text(), QStringLiteral("/bus/放送"));
    EXPECT_EQ(o.controls().Combo4[4]->currentIndex(), 149);
    EXPECT_TRUE(o.controls().Option2[3]->isChecked());
    store.setStopNameColour(2, 0x0080FF);
    EXPECT_EQ(o.controls().Command9[2]->BackColor(), 0x0080FFu);
    store.setPluginAbilities({QStringLiteral("a"), QStringLiteral("b")});
    ASSERT_EQ(o.controls().List1->count(), 2);
    EXPECT_EQ(o.controls().List1->item(1)->text(), QStringLiteral("b"));

    // A control's change is in the options the moment it is made.
    o.controls().Option2[0]->setChecked(true);
    EXPECT_TRUE(store.stepSoundAlways());
    o.controls().Combo3->setCurrentIndex(2);
    EXPECT_EQ(store.stopNameFontMode(), 2);
    o.controls().Command8[1]->setBackColor(0x010101);
    EXPECT_EQ(store.digitColour(1), 0x010101u);
    frmOption::setValue(o.controls().Check3[2], 2);
    EXPECT_EQ(store.infoDigitBox(2), 2);

    // Typing in the middle of a box leaves the cursor where the typing is.
    QLineEdit* box = o.controls().txtSelectSound[0];
    box->setText(QStringLiteral("abc"));
    box->setCursorPosition(1);
    box->insert(QStringLiteral("x"));
    EXPECT_EQ(store.soundFile(0), QStringLiteral("axbc"));
    EXPECT_EQ(box->cursorPosition(), 2);
}

// A page stands on its own: made without the window, it shows the options, follows them
// and writes into them, and its pickers ask with its own window as their owner.
TEST(OptionsPageAlone, ShowsFollowsAndWritesTheOptions) {
    test::FakeCompanion companion;
    test::RecordingSoundPlayer sound;
    test::RecordingFolderOpener folders;
    CustomColorTable colours{};
    Options store;
    store.setStopNameColour(1, 0x123456);
    StopNamePage page(store, {companion, sound, folders, colours}, nullptr);
    EXPECT_EQ(page.controls().Command9[1]->BackColor(), 0x123456u);
    store.setTsugiwaMode(2);
    EXPECT_EQ(page.controls().Combo6->currentIndex(), 2);
    page.controls().Check5->click();
    EXPECT_TRUE(store.tsugiwaBold());
    companion.colorResult = 1;
    companion.colorAnswer = 0x00FF00;
    page.controls().Command9[0]->click();
    ASSERT_EQ(companion.colorAsks.size(), 1u);
    EXPECT_EQ(companion.colorAsks[0].owner, &page);
    EXPECT_EQ(companion.colorAsks[0].custom, &colours);
    EXPECT_EQ(store.stopNameColour(0), 0x00FF00u);
    EXPECT_EQ(page.controls().Command9[0]->BackColor(), 0x00FF00u);
}

}  // namespace
}  // namespace zarumina
