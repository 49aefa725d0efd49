// The options window's pickers with a fake companion: what each button asks its dialog
// (title, file kinds, starting folder), what lands in its box after OK and after a
// cancel; the colour buttons, the date button and the play buttons.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "controls/K_Degit.h"
#include "support/Fakes.h"
#include "support/RowNames.h"
#include "support/WindowsFixture.h"
#include "support/WorkingFolder.h"
#include "windows/frmOption.h"

namespace zarumina {
namespace {

using test::PrintTo;

// The sound boxes: 0, 1 and 3..10 (there is no box 2).
const std::vector<size_t> kSoundBoxes = {0, 1, 3, 4, 5, 6, 7, 8, 9, 10};

// The options window loaded, in a working folder of its own. The picture frames and the
// print-date frame are made usable as a user does.
class Pickers : public ::testing::Test {
protected:
    // The clicks go through the window's own handlers, and Form_Load comes first so that they act
    // on a loaded form. A disabled Qt button ignores click(), so a picker in a frame still
    // switched off would ask nothing and its test would fail.
    Pickers() {
        opt().Form_Load();
        opt().controls().Option3[1]->click();
        opt().controls().chkUseSeiriPrev->click();
    }
    frmOption& opt() { return fixture_.opt(); }
    test::FakeCompanion& companion() { return fixture_.companion; }

    // Members are built in the order declared, so the working folder is in place before the
    // fixture builds the window, and it goes away after the window does.
    test::WorkingFolder work;

private:
    test::WindowsFixture fixture_;

protected:
    // Both references point into fixture_, so they must stay declared below it.
    test::RecordingSoundPlayer& sound = fixture_.sound;
    CustomColorTable& customColors = fixture_.customColors;
};

using Kinds = std::vector<std::pair<QString, QString>>;

// Turns the kinds into plain pairs, which compare with ==. The vectors compare place by place, so
// the order of the kinds in the dialog is checked as well as their wording.
Kinds kindsOf(const std::vector<FileKind>& kinds) {
    Kinds out;
    for (const FileKind& k : kinds) out.emplace_back(k.description, k.pattern);
    return out;
}

const Kinds kPanelKinds = {
    {"ビットマップ(*.bmp)", "*.bmp"}, {"GIF画像(*.gif)", "*.gif"}, {"JPEG画像(*.jpg)", "*.jpg"}};
const Kinds kSoundKinds = {{"Waveサウンド(*.wav)", "*.wav"}, {"MIDIサウンド(*.mid)", "*.mid"}};

// ---- File pickers: each "..." button, its dialog and its box ----

struct FileCase {
    std::string name;
    // The button and the box are looked up by function because the rows are built when the tests
    // are registered, before any window exists. Each test then applies them to its own window.
    std::function<QPushButton*(frmOption&)> button;
    std::function<QLineEdit*(frmOption&)> box;
    QString title;
    Kinds kinds;
};

// Every box a file picker fills: the three panel pictures and the eleven sounds.
std::vector<QLineEdit*> fileBoxes(frmOption& o) {
    std::vector<QLineEdit*> out(o.controls().txtSelectPanel.begin(),
                                o.controls().txtSelectPanel.end());
    // Goes by kSoundBoxes rather than 0 to 10, so index 2 is never touched.
    for (size_t i : kSoundBoxes) out.push_back(o.controls().txtSelectSound[i]);
    return out;
}

// Gives 13 rows, three for panel pictures and ten for sounds. The lambdas capture i by value
// because they are called long after the loop has ended.
std::vector<FileCase> fileCases() {
    std::vector<FileCase> rows;
    for (size_t i = 0; i < 3; ++i)
        rows.push_back({"Command6_" + std::to_string(i),
                        [i](frmOption& o) { return o.controls().Command6[i]; },
                        [i](frmOption& o) { return o.controls().txtSelectPanel[i]; },
                        "パネル画像の選択", kPanelKinds});
    for (size_t i : kSoundBoxes)
        rows.push_back({"cmdSelectSound_" + std::to_string(i),
                        [i](frmOption& o) { return o.controls().cmdSelectSound[i]; },
                        [i](frmOption& o) { return o.controls().txtSelectSound[i]; },
                        "サウンドの選択", kSoundKinds});
    return rows;
}

// The parameter comes in through WithParamInterface, so Pickers itself stays a plain fixture that
// TEST_F can use further down.
class FilePicker : public Pickers, public ::testing::WithParamInterface<FileCase> {};

TEST_P(FilePicker, AsksItsDialogAndFillsOnlyItsBox) {
    const FileCase& r = GetParam();
    // The path need not exist: the fake hands it back, and the box must show it letter for letter,
    // capitals included.
    companion().fileAnswer = QStringLiteral("/media/usb/CHIME.WAV");
    r.button(opt())->click();

    // An ASSERT, not an EXPECT: the next line takes element 0, which is only there if the dialog
    // was asked.
    ASSERT_EQ(companion().fileAsks.size(), 1u);
    const auto& ask = companion().fileAsks[0];
    EXPECT_EQ(ask.title, r.title);
    EXPECT_EQ(kindsOf(ask.kinds), r.kinds);
    EXPECT_EQ(ask.owner, &opt());
    // An empty box: the dialog starts in the folder the program runs in.
    EXPECT_EQ(ask.startFolder, work.path());
    // Walks over all the file boxes, not just the one picked for, so an answer that lands in a
    // neighbour's box fails too. The other boxes are expected to be empty still, as nothing has
    // filled them.
    for (QLineEdit* box : fileBoxes(opt()))
        EXPECT_EQ(box->text(), box == r.box(opt()) ? QStringLiteral("/media/usb/CHIME.WAV") : "");
}

TEST_P(FilePicker, CancelLeavesTheBoxAsItWas) {
    const FileCase& r = GetParam();
    const QString folder = work.makeFolder(QStringLiteral("sounds"));
    // Filling the box first gives the cancel something to lose, and it also moves the dialog's
    // start from the working folder to "sounds".
    r.box(opt())->setText(folder + QStringLiteral("/old.wav"));  // need not exist
    // A cleared answer plays the user's cancel.
    companion().fileAnswer.clear();
    r.button(opt())->click();

    ASSERT_EQ(companion().fileAsks.size(), 1u);
    EXPECT_EQ(companion().fileAsks[0].startFolder, folder);
    EXPECT_EQ(r.box(opt())->text(), folder + QStringLiteral("/old.wav"));
}

INSTANTIATE_TEST_SUITE_P(Buttons, FilePicker, ::testing::ValuesIn(fileCases()), test::rowName);

// ---- Where the pickers start ----

struct StartCase {
    std::string name;
    QString box;        // what the box holds; "@" stands for the working folder
    QString start;      // where the dialog starts, "@" likewise
    bool folderPicker;  // Command3 (a folder box) rather than a sound box
};

class StartFolder : public Pickers, public ::testing::WithParamInterface<StartCase> {};

// The box's text decides the start, and the working folder is the fallback. "@/fares/2009" starts
// in "@/fares", as only the last part is missing; "@/gone/2009" starts in "@", as its parent is
// missing too.
TEST_P(StartFolder, IsTheFolderOfTheBoxsPath) {
    const StartCase& r = GetParam();
    // Just these folders and this one file exist. Nothing makes "gone", which the rows for a
    // missing folder depend on.
    work.makeFolder(QStringLiteral("sounds/chimes"));
    work.makeFolder(QStringLiteral("fares"));
    work.makeFile(QStringLiteral("sounds/a.wav"));
    // Takes its string by value because replace() edits in place and the row is const. A text
    // without "@" passes through unchanged, so the relative rows really put a relative path in the
    // box.
    auto withWork = [this](QString s) { return s.replace(u'@', work.path()); };
    if (r.folderPicker) {
        opt().controls().Text2[1]->setText(withWork(r.box));
        opt().controls().Command3[1]->click();
        ASSERT_EQ(companion().folderAsks.size(), 1u);
        EXPECT_EQ(companion().folderAsks[0].startFolder, withWork(r.start));
    } else {
        // One sound box stands for the file pickers here, as Text2[1] does for the folder pickers.
        // That each button serves its own box is tested elsewhere.
        opt().controls().txtSelectSound[7]->setText(withWork(r.box));
        opt().controls().cmdSelectSound[7]->click();
        ASSERT_EQ(companion().fileAsks.size(), 1u);
        EXPECT_EQ(companion().fileAsks[0].startFolder, withWork(r.start));
    }
}

INSTANTIATE_TEST_SUITE_P(Boxes, StartFolder,
                         ::testing::ValuesIn(std::vector<StartCase>{
                             // A file box: the folder its file is (or would be) in.
                             {"EmptySoundBox", "", "@", false},
                             {"ExistingFile", "@/sounds/a.wav", "@/sounds", false},
                             {"MissingFileInAnExistingFolder", "@/sounds/chimes/new.mid",
                              "@/sounds/chimes", false},
                             {"RelativeToTheWorkingFolder", "sounds/a.wav", "@/sounds", false},
                             {"FileInAMissingFolder", "@/gone/a.wav", "@", false},
                             {"ABareFileName", "a.wav", "@", false},
                             // A folder box: that folder, or the folder it would be in.
                             {"EmptyFolderBox", "", "@", true},
                             {"ExistingFolder", "@/fares", "@/fares", true},
                             {"RelativeFolder", "sounds/chimes", "@/sounds/chimes", true},
                             {"MissingFolderInAnExistingOne", "@/fares/2009", "@/fares", true},
                             {"MissingFolderAndParent", "@/gone/2009", "@", true},
                         }),
                         test::rowName);

// ---- Folder pickers ----

class FolderPicker : public Pickers, public ::testing::WithParamInterface<int> {};

TEST_P(FolderPicker, AsksForAFolderAndFillsOnlyItsBox) {
    const auto i = static_cast<size_t>(GetParam());
    // A folder name outside ASCII has to reach the box unharmed.
    companion().folderAnswer = QStringLiteral("/srv/バス/運賃");
    opt().controls().Command3[i]->click();
    ASSERT_EQ(companion().folderAsks.size(), 1u);
    EXPECT_EQ(companion().folderAsks[0].prompt, QStringLiteral("フォルダーを選択してください"));
    EXPECT_EQ(companion().folderAsks[0].owner, &opt());
    EXPECT_EQ(companion().folderAsks[0].startFolder, work.path());
    EXPECT_EQ(opt().controls().Text2[i]->text(), QStringLiteral("/srv/バス/運賃"));
    // With 0 and 1 as the only parameters, 1 - i is the other box. The index is unsigned, so a
    // parameter of 2 would wrap round and read far out of range.
    EXPECT_EQ(opt().controls().Text2[1 - i]->text(), QString());
    EXPECT_TRUE(companion().fileAsks.empty());
}

TEST_P(FolderPicker, CancelLeavesTheBoxAsItWas) {
    const auto i = static_cast<size_t>(GetParam());
    opt().controls().Text2[i]->setText(QStringLiteral("typed by hand"));
    companion().folderAnswer.clear();
    opt().controls().Command3[i]->click();
    ASSERT_EQ(companion().folderAsks.size(), 1u);
    EXPECT_EQ(opt().controls().Text2[i]->text(), QStringLiteral("typed by hand"));
}

INSTANTIATE_TEST_SUITE_P(Text2, FolderPicker, ::testing::Values(0, 1));

// ---- Colour buttons ----

struct ColourCase {
    std::string name;
    std::function<ColorButton*(frmOption&)> button;
    Bgr design;  // the button's colour before any choice
};

// Nine rows, three for each group of buttons. Each array is indexed like its group, so ticket[1]
// is the design colour of Command5[1]; a changed design colour must be changed here too.
std::vector<ColourCase> colourCases() {
    std::vector<ColourCase> rows;
    const Bgr ticket[3] = {0x008000, 0x00C000, 0xC0FFC0};
    const Bgr digit[3] = {0x808080, 0x969696, 0x72D2F8};
    const Bgr stopName[3] = {0x808080, 0x00FFFF, 0x00FFFF};
    for (size_t i = 0; i < 3; ++i) {
        const std::string n = std::to_string(i);
        rows.push_back(
            {"Command5_" + n, [i](frmOption& o) { return o.controls().Command5[i]; }, ticket[i]});
        rows.push_back(
            {"Command8_" + n, [i](frmOption& o) { return o.controls().Command8[i]; }, digit[i]});
        rows.push_back(
            {"Command9_" + n, [i](frmOption& o) { return o.controls().Command9[i]; }, stopName[i]});
    }
    return rows;
}

// Whether the middle of a button's face is drawn in exactly this colour.
bool drawnIn(QWidget* w, Bgr colour) {
    // grab() renders the widget into a pixmap, so the check sees what is painted and not just what
    // BackColor() reports.
    const QImage image = w->grab().toImage();
    // The alpha byte is forced to 0xFF because QColor::rgb() is opaque, while a grabbed pixel may
    // carry another alpha. Without it, equal colours could compare as different.
    return (image.pixel(w->width() / 2, w->height() / 2) | 0xFF000000u) == toQColor(colour).rgb();
}

class ColourButton : public Pickers, public ::testing::WithParamInterface<ColourCase> {};

TEST_P(ColourButton, TakesAndShowsTheChosenColour) {
    const ColourCase& r = GetParam();
    ColorButton* button = r.button(opt());
    // Makes sure the chosen colour is not on the button beforehand; otherwise the last check would
    // pass without any repaint.
    ASSERT_FALSE(drawnIn(button, 0x3050D0));
    companion().colorResult = 1;
    companion().colorAnswer = 0x3050D0;
    button->click();

    ASSERT_EQ(companion().colorAsks.size(), 1u);
    const auto& ask = companion().colorAsks[0];
    // The dialog has to be handed the colour the button had before the click, so that it can open
    // on the current choice.
    EXPECT_EQ(ask.given, r.design);
    EXPECT_EQ(ask.owner, &opt());
    EXPECT_EQ(ask.custom, &customColors);  // the run's own table
    EXPECT_EQ(button->BackColor(), 0x3050D0u);
    EXPECT_TRUE(drawnIn(button, 0x3050D0));
}

TEST_P(ColourButton, CancelKeepsTheColour) {
    const ColourCase& r = GetParam();
    ColorButton* button = r.button(opt());
    companion().colorResult = 0;
    // The fake offers a new colour even though the result says cancel, so a handler that ignored
    // the result would be caught here.
    companion().colorAnswer = 0x3050D0;
    button->click();
    ASSERT_EQ(companion().colorAsks.size(), 1u);
    EXPECT_EQ(button->BackColor(), r.design);
    EXPECT_TRUE(drawnIn(button, r.design));
}

INSTANTIATE_TEST_SUITE_P(Buttons, ColourButton, ::testing::ValuesIn(colourCases()), test::rowName);

// Each digit colour reaches the preview at once, drawn: the background, the unlit and the
// lit segments of "123".
class DigitColour : public Pickers, public ::testing::WithParamInterface<int> {};

// Checks the preview twice: the property behind the button must hold the colour, and the colour
// must turn up among the painted pixels.
TEST_P(DigitColour, ThePreviewDrawsItAtOnce) {
    const auto i = static_cast<size_t>(GetParam());
    K_Degit* preview = opt().controls().K_Degit1;
    auto shows = [preview](Bgr colour) {
        // In Format_RGB32 pixel() reports an opaque alpha, so pixels can be compared with rgb()
        // directly.
        const QImage image = preview->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QRgb want = toQColor(colour).rgb();
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixel(x, y) == want) return true;
        return false;
    };
    constexpr Bgr kChosen = 0x5A10E0;
    ASSERT_FALSE(shows(kChosen));
    companion().colorResult = 1;
    companion().colorAnswer = kChosen;
    opt().controls().Command8[i]->click();
    // The order follows the buttons: Command8[0] sets BackColor, [1] BaseForeColor and [2]
    // DegitForeColor.
    const Bgr now[3] = {preview->BackColor(), preview->BaseForeColor(), preview->DegitForeColor()};
    EXPECT_EQ(now[i], kChosen);
    EXPECT_TRUE(shows(kChosen));
    // One matching pixel anywhere satisfies shows(), so the background is also looked for in the
    // top left corner.
    if (i == 0) {
        const QImage image = preview->grab().toImage();
        EXPECT_EQ(image.pixel(0, 0) | 0xFF000000u, toQColor(kChosen).rgb());
    }
}

INSTANTIATE_TEST_SUITE_P(Command8, DigitColour, ::testing::Values(0, 1, 2));

TEST_F(Pickers, EveryColourButtonHandsOnTheSameTableAndKeepsWhatTheDialogLeft) {
    // The two tables differ in every place: place 5 starts as 0x050505 and the dialog's is
    // 0x0A0005. Place 16 starts as 0x010101 * 16 = 0x101010, and the dialog's 0x0A0010 must not
    // replace it.
    for (size_t k = 0; k < customColors.size(); ++k)
        customColors[k] = static_cast<int32_t>(0x010101 * k);
    CustomColorTable edited{};
    for (size_t k = 0; k < edited.size(); ++k) edited[k] = static_cast<int32_t>(0x0A0000 + k);
    companion().customAnswer = edited;
    opt().controls().Command9[1]->click();
    // The first 16 places come back from the dialog; the 17th is the run's as it was.
    for (size_t k = 0; k < 16; ++k) EXPECT_EQ(customColors[k], edited[k]) << k;
    EXPECT_EQ(customColors[16], 0x101010);
    // A button from another group, to show that the table is shared between groups and not held by
    // each one.
    opt().controls().Command5[0]->click();
    ASSERT_EQ(companion().colorAsks.size(), 2u);
    EXPECT_EQ(companion().colorAsks[1].custom, &customColors);
}

// ---- "日付選択..." ----

struct DateCase {
    std::string name;
    int16_t year, month, day;
    QString shown;
};

class DatePicker : public Pickers, public ::testing::WithParamInterface<DateCase> {};

TEST_P(DatePicker, ShowsTheChosenDate) {
    const DateCase& r = GetParam();
    companion().dateResult = 1;
    companion().dateAnswer.Year = r.year;
    companion().dateAnswer.Month = r.month;
    companion().dateAnswer.Day = r.day;
    opt().controls().Command7->click();
    ASSERT_EQ(companion().dateAsks.size(), 1u);
    const DialogDate& given = companion().dateAsks[0].given;
    EXPECT_EQ(companion().dateAsks[0].owner, &opt());
    // The dialog is handed a zeroed record.
    for (int16_t field : {given.Year, given.Month, given.DayOfWeek, given.Day, given.Hour,
                          given.Minute, given.Second, given.Milliseconds})
        EXPECT_EQ(field, 0);
    // Month and day are padded to two digits but the year is not, so 999, 3, 9 reads "999/03/09".
    EXPECT_EQ(opt().controls().Label10->text(), r.shown);
}

INSTANTIATE_TEST_SUITE_P(Dates, DatePicker,
                         ::testing::ValuesIn(std::vector<DateCase>{
                             {"FifthOfJanuary2008", 2008, 1, 5, "2008/01/05"},
                             {"NewYearsEve", 2010, 12, 31, "2010/12/31"},
                             {"TwoDigitMonthAndDay", 2024, 11, 10, "2024/11/10"},
                             {"YearAsAPlainNumber", 999, 3, 9, "999/03/09"},
                         }),
                         test::rowName);

TEST_F(Pickers, ACancelledDateLeavesLabel10) {
    const QString before = opt().controls().Label10->text();
    // An empty label would make the comparison at the end prove little.
    ASSERT_FALSE(before.isEmpty());
    companion().dateResult = 0;
    // The answer still carries a year, so a handler that used it in spite of the cancel would
    // change the label.
    companion().dateAnswer.Year = 2008;
    opt().controls().Command7->click();
    ASSERT_EQ(companion().dateAsks.size(), 1u);
    EXPECT_EQ(opt().controls().Label10->text(), before);
}

// ---- The sound page's play buttons ----

class PlayButton : public Pickers, public ::testing::WithParamInterface<int> {};

TEST_P(PlayButton, PlaysItsBoxOnceOnTheFreeChannel) {
    const auto i = static_cast<size_t>(GetParam());
    // Each box gets a path with its own number, so the file played tells which box was read:
    // button 7 must play "sounds/7.wav".
    for (size_t b : kSoundBoxes)
        opt().controls().txtSelectSound[b]->setText(QStringLiteral("sounds/%1.wav").arg(b));
    opt().controls().cmdPlaySound[i]->click();
    ASSERT_EQ(sound.played.size(), 1u);
    EXPECT_EQ(sound.played[0].file, QStringLiteral("sounds/%1.wav").arg(i));
    EXPECT_EQ(sound.played[0].channel, QStringLiteral("S4"));
    EXPECT_FALSE(sound.played[0].synchronous);
    EXPECT_EQ(sound.played[0].pauseMs, 0);
    // It stands in the box's row, between the box and its "..." button.
    const QRect box = opt().controls().txtSelectSound[i]->geometry();
    const QRect play = opt().controls().cmdPlaySound[i]->geometry();
    const QRect pick = opt().controls().cmdSelectSound[i]->geometry();
    EXPECT_EQ(play.top(), box.top());
    // QRect::right() is left + width - 1, the last column inside, so a strict "greater" means the
    // two do not overlap. A box at 10 that is 100 wide ends at 109, and the button may start at
    // 110.
    EXPECT_GT(play.left(), box.right());
    EXPECT_LT(play.right(), pick.left());
    // geometry() is relative to the parent, so the comparisons above mean something only if box
    // and play button share one.
    EXPECT_EQ(opt().controls().cmdPlaySound[i]->parentWidget(),
              opt().controls().txtSelectSound[i]->parentWidget());
    EXPECT_TRUE(companion().fileAsks.empty());
}

// The same indexes as kSoundBoxes, written out as int for GetParam(); the two lists have to be
// kept in step.
INSTANTIATE_TEST_SUITE_P(Boxes, PlayButton, ::testing::Values(0, 1, 3, 4, 5, 6, 7, 8, 9, 10));

}  // namespace
}  // namespace zarumina
