// The options window in a whole run: "OK" applies every option to the panel, the
// plugin's "..." (which the run answers with its file dialog) starts in the plugin's own
// folder, and the buttons that show a folder in the file manager leave the run without a
// message box.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "controls/ChimeiCtl_DX.h"
#include "controls/K_Degit.h"
#include "platform/ColorButtons.h"
#include "support/Fakes.h"
#include "support/RowNames.h"
#include "support/RunFixture.h"
#include "support/WorkingFolder.h"
#include "windows/Form1.h"
#include "windows/frmOption.h"

namespace zarumina {
namespace {

using test::PrintTo;

// ---- "OK" ----

// Every option that reaches the panel, with a colour of its own in every colour button
// and a value other than the start-up one in every list, so that a colour or a list that
// lands in the wrong place, or not at all, shows. The check boxes are also greyed (2):
// greyed shows the ticket-number labels but makes no font bold.
struct OkCase {
    const char* name;
    int labelsBox, boldBox, tsugiwaBoldBox;
    int backlight;  // the console's state: 0 OFF, 1 ON1, 2 ON2
    bool labelsShown, bold, tsugiwaBold;
};
void PrintTo(const OkCase& c, std::ostream* os) { *os << c.name; }

class OptionsOk : public ::testing::TestWithParam<OkCase> {};

TEST_P(OptionsOk, AppliesEveryOptionToThePanelAndHidesKeepingThePage) {
    const OkCase& c = GetParam();
    test::RunFixture f;
    frmOption& o = f.opt();
    Form1& panel = f.panel();
    // The console's state first: its own click recolours the labels with the colours of
    // before, so the colours below reach the labels only through "OK".
    f.ctl().ui.Option4[static_cast<size_t>(c.backlight)]->click();
    o.show();
    o.controls().Option1[3]->click();
    const Bgr labelColours[3] = {0x0000A1, 0x00B200, 0xC30000};
    const Bgr back = 0x101011, unlit = 0x202021, lit = 0x303031;
    const Bgr nameBack = 0x404041, nameDots = 0x505051, tsugiwa = 0x606061;
    const Bgr digitColours[3] = {back, unlit, lit}, nameColours[3] = {nameBack, nameDots, tsugiwa};
    for (size_t i = 0; i < 3; ++i) {
        o.controls().Command5[i]->setBackColor(labelColours[i]);
        o.controls().Command8[i]->setBackColor(digitColours[i]);
        o.controls().Command9[i]->setBackColor(nameColours[i]);
    }
    frmOption::setValue(o.controls().Check1, c.labelsBox);
    o.controls().Combo2->setCurrentIndex(5);  // "「無券」、2,3..."
    frmOption::setValue(o.controls().Check2, 1);
    o.controls().Combo3->setCurrentIndex(3);
    frmOption::setValue(o.controls().Check4, c.boldBox);
    o.controls().Combo6->setCurrentIndex(1);
    o.controls().Combo5->setCurrentIndex(2);
    frmOption::setValue(o.controls().Check5, c.tsugiwaBoldBox);

    o.controls().Command4->click();

    EXPECT_FALSE(o.isVisible());
    for (size_t i = 1; i <= 18; ++i) {
        QLabel* label = panel.ui.lblSeiriNum[i];
        EXPECT_EQ(label->isVisibleTo(&panel), c.labelsShown) << i;
        EXPECT_EQ(toBgr(label->palette().color(QPalette::WindowText)), labelColours[c.backlight])
            << i;
        const K_Degit* cell = panel.ui.Degit[i];
        EXPECT_EQ(cell->BackColor(), back) << i;
        EXPECT_EQ(cell->BaseForeColor(), unlit) << i;
        EXPECT_EQ(cell->DegitForeColor(), lit) << i;
    }
    EXPECT_EQ(panel.ui.lblSeiriNum[1]->text(), QStringLiteral("無 券"));
    EXPECT_EQ(panel.ui.lblSeiriNum[2]->text(), QStringLiteral("０２"));
    for (const K_Degit* clock : panel.ui.TimeDegit) {
        EXPECT_EQ(clock->BackColor(), back);
        EXPECT_EQ(clock->BaseForeColor(), unlit);
        EXPECT_EQ(clock->DegitForeColor(), lit);
    }
    const ChimeiCtl_DX& line = panel.stopNameLine();
    EXPECT_EQ(line.BackColor(), nameBack);
    EXPECT_EQ(line.ForeColor(), nameDots);
    EXPECT_EQ(line.TsugiwaColor(), tsugiwa);
    EXPECT_EQ(line.FontMode(), 3);
    EXPECT_EQ(line.FontBold(), c.bold);
    EXPECT_EQ(line.TsugiwaMode(), 1);
    EXPECT_EQ(line.TsugiwaFontMode(), 2);
    EXPECT_EQ(line.TsugiwaBold(), c.tsugiwaBold);
    EXPECT_EQ(panel.picture(), panel.builtInPicture(c.backlight));

    o.show();
    EXPECT_TRUE(o.controls().Option1[3]->isChecked());
    EXPECT_FALSE(o.controls().Frame1[3]->isHidden());
    EXPECT_EQ(frmOption::value(o.controls().Check1), c.labelsBox);
    o.hide();
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, OptionsOk,
    ::testing::Values(OkCase{"LabelsGreyedBacklightOn2", 2, 2, 1, 2, true, false, true},
                      OkCase{"LabelsOffBacklightOn1", 0, 1, 2, 1, false, true, false},
                      OkCase{"AllOnBacklightOff", 1, 1, 1, 0, true, true, true}),
    test::rowName);

// A run built but not started, with its options window loaded, in a working folder of
// its own. The picture frames and the print-date frame are made usable as a user does.
class Pickers : public ::testing::Test {
protected:
    Pickers() : fixture_(test::RunFixture::Start::No) {
        opt().Form_Load();
        opt().controls().Option3[1]->click();
        opt().controls().chkUseSeiriPrev->click();
    }
    frmOption& opt() { return fixture_.opt(); }
    test::FakeCompanion& companion() { return fixture_.companion; }

    test::WorkingFolder work;

private:
    test::RunFixture fixture_;

protected:
    test::RecordingFolderOpener& folders = fixture_.folders;
    test::FakeMessageBox& messages = fixture_.messages;
};

// ---- The plugin's "..." ----

// The plugin's "...": the folder of the plugin chosen now, else the "plugins" folder that
// comes with the program, never the folder of the last dialog.
struct PluginStartCase {
    std::string name;
    QString box;         // txtSeiriPlgDir; "@" stands for the working folder
    bool pluginsFolder;  // the working folder has "plugins"
    QString start;
};

class PluginStartFolder : public Pickers, public ::testing::WithParamInterface<PluginStartCase> {};

TEST_P(PluginStartFolder, IsThePluginsOwnFolder) {
    const PluginStartCase& r = GetParam();
    work.makeFolder(QStringLiteral("sounds"));
    work.makeFolder(QStringLiteral("own"));
    if (r.pluginsFolder) work.makeFolder(QStringLiteral("plugins"));
    auto withWork = [this](QString s) { return s.replace(u'@', work.path()); };
    // A sound chosen in "sounds" just before.
    companion().fileAnswer = work.path() + QStringLiteral("/sounds/a.wav");
    opt().controls().cmdSelectSound[0]->click();
    opt().controls().txtSeiriPlgDir->setText(withWork(r.box));
    companion().fileAnswer.clear();
    opt().controls().Command1->click();
    ASSERT_EQ(companion().fileAsks.size(), 2u);
    EXPECT_EQ(companion().fileAsks[1].title, QStringLiteral("プラグインの選択"));
    EXPECT_EQ(companion().fileAsks[1].startFolder, withWork(r.start));
}

INSTANTIATE_TEST_SUITE_P(Boxes, PluginStartFolder,
                         ::testing::ValuesIn(std::vector<PluginStartCase>{
                             {"NoPluginAndAPluginsFolder", "", true, "@/plugins"},
                             {"NoPluginNorAPluginsFolder", "", false, "@"},
                             {"AChosenPlugin", "@/own/x.4SP", true, "@/own"},
                             {"RelativeToTheWorkingFolder", "own/x.4SP", true, "@/own"},
                             {"APluginInAMissingFolder", "@/gone/x.4SP", true, "@"},
                         }),
                         test::rowName);

// ---- "上記…の場所をエクスプローラで開く" ----

struct OpenCase {
    std::string name;
    QString box;     // "@" stands for the working folder
    QString opened;  // the folder shown, "" for none
};

class OpenFolder : public Pickers, public ::testing::WithParamInterface<OpenCase> {};

TEST_P(OpenFolder, ShowsOnlyAnExistingFolderAndSaysNothing) {
    const OpenCase& r = GetParam();
    work.makeFolder(QStringLiteral("fares"));
    work.makeFile(QStringLiteral("fares/1.zfd"));
    work.makeFile(QStringLiteral("run.sh"));
    auto withWork = [this](QString s) { return s.replace(u'@', work.path()); };
    for (size_t i = 0; i < 2; ++i) {
        folders.opened.clear();
        opt().controls().Text2[i]->setText(withWork(r.box));
        opt().controls().Command10[i]->click();
        if (r.opened.isEmpty())
            EXPECT_TRUE(folders.opened.isEmpty()) << i;
        else
            EXPECT_EQ(folders.opened, QStringList{withWork(r.opened)}) << i;
    }
    EXPECT_TRUE(messages.shown.empty());
}

INSTANTIATE_TEST_SUITE_P(Boxes, OpenFolder,
                         ::testing::ValuesIn(std::vector<OpenCase>{
                             {"ExistingFolder", "@/fares", "@/fares"},
                             {"RelativeFolder", "fares", "@/fares"},
                             {"WorkingFolderItself", ".", "@"},
                             {"Empty", "", ""},
                             {"MissingFolder", "@/gone", ""},
                             // Text that is not a folder is never handed on: not a file, not a
                             // program, not a command line.
                             {"AFile", "@/fares/1.zfd", ""},
                             {"AScript", "@/run.sh", ""},
                             {"ACommandLine", "sh -c 'touch @/pwned'", ""},
                             {"AUrl", "https://example.com/", ""},
                         }),
                         test::rowName);

TEST_F(Pickers, AFolderTheDesktopCannotShowIsSilent) {
    folders.succeeds = false;
    opt().controls().Text2[0]->setText(work.path());
    opt().controls().Command10[0]->click();
    EXPECT_EQ(folders.opened, QStringList{work.path()});
    EXPECT_TRUE(messages.shown.empty());
}

}  // namespace
}  // namespace zarumina
