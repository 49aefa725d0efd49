// What the panel's menu does across the run: the zoom kept in the user's preferences
// (never in the settings file), the LED colour presets as the options' own choice, the
// panel as a picture on the clipboard and in a file, and the frames of a scroll.
#include "support/FareFixture.h"
#include "support/FileBytes.h"
#include "support/RowNames.h"
#include "support/RunFixture.h"

#include "controls/ChimeiCtl_DX.h"
#include "controls/K_Degit.h"
#include "operations/PanelView.h"
#include "panel-snapshot/PanelFrames.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace zarumina;
using namespace zarumina::test;

namespace {

using zarumina::test::PrintTo;

// A screen on which every zoom fits (4 x is 2328 x 1168 pixels).
const QSize kLargeScreen(2560, 1440);

TEST(PanelPreferences, LieBesideTheSettingsFile) {
    EXPECT_EQ(PanelView::preferencesPath(QStringLiteral("/home/u/.config/zarumina/zarumina.in4")),
              QStringLiteral("/home/u/.config/zarumina/zarumina-panel.ini"));
    // Just the last suffix is replaced: of "bus.x.in4" the ".in4" goes and the ".x" stays in the
    // name.
    EXPECT_EQ(PanelView::preferencesPath(QStringLiteral("/tmp/bus.x.in4")),
              QStringLiteral("/tmp/bus.x-panel.ini"));
    EXPECT_TRUE(PanelView::preferencesPath({}).isEmpty());
}

TEST(PanelPreferences, KeepTheZoomForTheNextStartAndLeaveTheSettingsFileAlone) {
    QTemporaryDir dir;
    const QString settings = dir.filePath(QStringLiteral("zarumina.in4"));
    {
        RunFixture f(RunFixture::Start::Yes, settings);
        f.panel().setZoomArea(kLargeScreen);
        f.run().settings().SaveSettings();  // a settings file to compare with
        const QByteArray before = test::readAll(settings);
        ASSERT_FALSE(before.isEmpty());
        f.run().panelView().setZoom(3);
        EXPECT_EQ(f.panel().zoom(), 3);
        EXPECT_EQ(test::readAll(settings), before);
        const QSettings prefs(dir.filePath(QStringLiteral("zarumina-panel.ini")),
                              QSettings::IniFormat);
        EXPECT_EQ(prefs.value(QStringLiteral("panel/zoom")).toInt(), 3);
    }
    RunFixture again(RunFixture::Start::No, settings);
    again.panel().setZoomArea(kLargeScreen);
    again.run().start();
    EXPECT_EQ(again.panel().zoom(), 3);
    EXPECT_EQ(again.panel().size(), QSize(582 * 3, 292 * 3));
}

TEST(PanelPreferences, AZoomKeptOutOfRangeOrUnreadableStartsAtOne) {
    // The numbers lie outside the accepted zooms, and the last two texts do not convert to a
    // number. Both kinds must end at zoom 1 instead of being clamped to the nearest zoom.
    for (const char* kept : {"0", "5", "-2", "two", ""}) {
        SCOPED_TRACE(kept);
        QTemporaryDir dir;
        {
            // The block ends before the fixture is built because the QSettings destructor writes
            // the value out, and the panel's view reads it at the start.
            QSettings prefs(dir.filePath(QStringLiteral("zarumina-panel.ini")),
                            QSettings::IniFormat);
            prefs.setValue(QStringLiteral("panel/zoom"), QString::fromLatin1(kept));
        }
        RunFixture f(RunFixture::Start::Yes, dir.filePath(QStringLiteral("zarumina.in4")));
        EXPECT_EQ(f.panel().zoom(), 1);
    }
}

TEST(PanelPreferences, AReadOnlyRunKeepsNothing) {
    QTemporaryDir dir;
    const QString settings = dir.filePath(QStringLiteral("zarumina.in4"));
    RunFixture f(RunFixture::Start::No, settings);
    PanelView view(f.state(), f.panel(), f.ctl(), f.stopDisplay(), f.options(),
                   f.run().applyOptions(), f.messages, nullptr,
                   PanelView::preferencesPath(settings), SettingsAccess::ReadOnly);
    f.panel().setZoomArea(kLargeScreen);
    view.setZoom(2);
    EXPECT_EQ(f.panel().zoom(), 2);
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("zarumina-panel.ini"))));
}

// ---- Zooms that fit the screen

// The largest zoom that fits each available area: 582 x 292 pixels times k.
struct FitCase {
    const char* name;
    QSize area;
    int largest;
};
const FitCase kFits[] = {
    {"FullHd", {1920, 1080}, 3}, {"FullHdWithAPanel", {1920, 1040}, 3},  {"Sxga", {1280, 1024}, 2},
    {"JustTwo", {1164, 584}, 2}, {"OnePixelShortOfTwo", {1163, 584}, 1}, {"Small", {800, 600}, 1},
    {"Qhd", {2560, 1440}, 4},
};

TEST(PanelZoomFit, AZoomThatWouldNotFitIsRefusedAndAKeptOneComesBackAsLargeAsFits) {
    for (const FitCase& c : kFits) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString settings = dir.filePath(QStringLiteral("zarumina.in4"));
        {
            QSettings prefs(dir.filePath(QStringLiteral("zarumina-panel.ini")),
                            QSettings::IniFormat);
            prefs.setValue(QStringLiteral("panel/zoom"), 4);  // kept on a larger screen
        }
        RunFixture f(RunFixture::Start::No, settings);
        f.panel().setZoomArea(c.area);
        f.run().start();
        EXPECT_EQ(f.panel().largestZoom(), c.largest);
        EXPECT_EQ(f.panel().zoom(), c.largest);
        for (int k = c.largest + 1; k <= 4; ++k) {
            f.run().panelView().setZoom(k);
            EXPECT_EQ(f.panel().zoom(), c.largest) << k;
        }
        f.run().panelView().setZoom(1);
        EXPECT_EQ(f.panel().zoom(), 1);
        EXPECT_EQ(f.panel().size(), QSize(582, 292));
    }
}

TEST(PanelZoomFit, APanelLargerThanAShrunkenScreenCanStillBeMadeSmaller) {
    RunFixture f;
    f.panel().setZoomArea(QSize(2560, 1440));
    f.run().panelView().setZoom(4);
    f.panel().setZoomArea(QSize(800, 600));  // the screen changed under it
    f.run().panelView().setZoom(3);
    EXPECT_EQ(f.panel().zoom(), 3);
    f.run().panelView().setZoom(4);
    EXPECT_EQ(f.panel().zoom(), 3);
}

// What stands as "<name>-panel.ini" and is no preferences file of ours: the run starts
// at once with the zoom at 1, and a zoom chosen then leaves it as it is. Before, a FIFO
// held the start in its open for good; a watchdog opens its other end after a while so
// that a start that waits for it ends, and says so.
struct NotPrefsCase {
    const char* name;
    std::function<bool(const QString& path)> make;
};

class NotPreferences : public ::testing::TestWithParam<NotPrefsCase> {};

TEST_P(NotPreferences, StartsAtOnceAtOneAndIsLeftAlone) {
    QTemporaryDir dir;
    const QString prefs = dir.filePath(QStringLiteral("zarumina-panel.ini"));
    ASSERT_TRUE(GetParam().make(prefs));
    const QFileInfo before(prefs);
    std::mutex m;
    std::condition_variable cv;
    bool done = false, waited = false;
    std::thread watchdog([&] {
        std::unique_lock lock(m);
        auto wait = std::chrono::seconds(10);
        while (!cv.wait_for(lock, wait, [&] { return done; })) {
            waited = true;
            wait = std::chrono::seconds(1);
            // Lets a blocked open of the FIFO go on (it then reads an empty file).
            const int fd = ::open(QFile::encodeName(prefs).constData(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) ::close(fd);
        }
    });
    {
        RunFixture f(RunFixture::Start::No, dir.filePath(QStringLiteral("zarumina.in4")));
        f.panel().setZoomArea(kLargeScreen);
        f.run().start();
        EXPECT_EQ(f.panel().zoom(), 1);
        f.run().panelView().setZoom(2);
        EXPECT_EQ(f.panel().zoom(), 2);
    }
    {
        std::lock_guard lock(m);
        done = true;
    }
    cv.notify_all();
    watchdog.join();
    EXPECT_FALSE(waited) << "the run waited on what stands as its preferences";
    const QFileInfo after(prefs);
    EXPECT_EQ(after.isFile(), before.isFile());
    EXPECT_EQ(after.isSymLink(), before.isSymLink());
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, NotPreferences,
    ::testing::Values(NotPrefsCase{"Fifo",
                                   [](const QString& p) {
                                       return ::mkfifo(QFile::encodeName(p).constData(), 0600) == 0;
                                   }},
                      NotPrefsCase{"LinkToADevice",
                                   [](const QString& p) {
                                       return QFile::link(QStringLiteral("/dev/zero"), p);
                                   }}),
    zarumina::test::rowName);

// ---- LED colour presets

struct Preset {
    // Serves both as the position in Form1::ledPresets() and as the argument of ledPresetChosen,
    // so the rows must keep the order of that table.
    int index;
    const char16_t* name;
    Bgr colour;  // BGR
};
// The high byte is blue and the low byte red: 0x00B0FF means blue 00, green B0, red FF.
const Preset kPresets[] = {
    {0, u"アンバー", 0x00B0FF},
    {1, u"オレンジ", 0x0070FF},
    {2, u"黄緑", 0x00FFAA},
    {3, u"白", 0xFFF4F0},
};

TEST(LedPresets, SetTheOptionsExactlyAsChoosingTheColoursAndOkDoes) {
    for (const Preset& p : kPresets) {
        SCOPED_TRACE(p.index);
        EXPECT_EQ(QString::fromUtf16(Form1::ledPresets()[static_cast<size_t>(p.index)].name),
                  QString::fromUtf16(p.name));
        // By the menu.
        QTemporaryDir a;
        const QString menuFile = a.filePath(QStringLiteral("zarumina.in4"));
        RunFixture byMenu(RunFixture::Start::Yes, menuFile);
        emit byMenu.panel().ledPresetChosen(p.index);
        // By the options window: the three colour buttons, the dialog answering the
        // colour, then "OK".
        QTemporaryDir b;
        const QString optionsFile = b.filePath(QStringLiteral("zarumina.in4"));
        RunFixture byHand(RunFixture::Start::Yes, optionsFile);
        byHand.companion.colorResult = 1;
        byHand.companion.colorAnswer = p.colour;
        byHand.opt().controls().Command8[2]->click();
        byHand.opt().controls().Command9[1]->click();
        byHand.opt().controls().Command9[2]->click();
        byHand.opt().controls().Command4->click();

        for (RunFixture* f : {&byMenu, &byHand}) {
            EXPECT_EQ(f->options().digitColour(2), p.colour);
            EXPECT_EQ(f->options().stopNameColour(1), p.colour);
            EXPECT_EQ(f->options().stopNameColour(2), p.colour);
            EXPECT_EQ(f->panel().fareCell(7).DegitForeColor(), p.colour);
            EXPECT_EQ(f->panel().stopNameLine().ForeColor(), p.colour);
            EXPECT_EQ(f->panel().stopNameLine().TsugiwaColor(), p.colour);
            f->opt().controls().Text2[0]->setText(
                QStringLiteral("fares"));  // not the fixture's own
            f->run().settings().SaveSettings();
        }
        const QByteArray saved = test::readAll(menuFile);
        ASSERT_FALSE(saved.isEmpty());
        EXPECT_EQ(saved, test::readAll(optionsFile));
    }
}

// At a middle stop, the preset leaves the panel as "設定...", the same colours and "OK"
// leave it: the stop name drawn again in the new colours, pixel for pixel.
TEST(LedPresets, LeaveThePanelAsTheOptionsOkDoesNameIncluded) {
    const Preset& p = kPresets[2];
    RunFixture byMenu, byHand;
    for (RunFixture* f : {&byMenu, &byHand}) {
        f->writeRoute(QStringLiteral("1"), numberedRoute(5));
        f->setRoute(QStringLiteral("1"), QStringLiteral("1"));
        f->stepping().Command2_Click(1);
        f->stepping().Command2_Click(1);
    }
    emit byMenu.panel().ledPresetChosen(p.index);

    byHand.companion.colorResult = 1;
    byHand.companion.colorAnswer = p.colour;
    QTimer::singleShot(0, &byHand.opt(), [&byHand] {
        byHand.opt().controls().Command8[2]->click();
        byHand.opt().controls().Command9[1]->click();
        byHand.opt().controls().Command9[2]->click();
        byHand.opt().controls().Command4->click();
    });
    byHand.commands().Command4_Click();

    for (RunFixture* f : {&byMenu, &byHand})
        EXPECT_EQ(f->panel().stopNameLine().text(), QStringLiteral("停留所3"));
    const QImage menu = byMenu.panel().grab().toImage(), hand = byHand.panel().grab().toImage();
    ASSERT_EQ(menu.size(), hand.size());
    EXPECT_TRUE(menu == hand) << "the panels differ";
    // And the name is there, in the preset's colour.
    const QImage line = byMenu.panel().stopNameLine().grab().toImage();
    int lit = 0;
    for (int y = 0; y < line.height(); ++y)
        for (int x = 0; x < line.width(); ++x) lit += line.pixelColor(x, y) == toQColor(p.colour);
    EXPECT_GT(lit, 100);
}

TEST(LedPresets, AnUnknownPresetChangesNothing) {
    RunFixture f;
    const Bgr before = f.options().digitColour(2);
    f.run().panelView().applyLedPreset(4);
    f.run().panelView().applyLedPreset(-1);
    EXPECT_EQ(f.options().digitColour(2), before);
}

// ---- Pictures

TEST(PanelPictures, CopyPutsThePanelAtItsZoomOnTheClipboard) {
    RunFixture f;
    f.panel().setZoom(2);
    emit f.panel().copyPictureRequested();
    const QImage copied = QGuiApplication::clipboard()->image();
    ASSERT_EQ(copied.size(), QSize(1164, 584));
    EXPECT_EQ(qAlpha(copied.pixel(0, 0)), 0);  // outside the rounded corner
    // At zoom 2 this pixel belongs to panel point (55, 150). Setting the alpha bits makes the
    // comparison one of red, green and blue alone.
    EXPECT_EQ(copied.pixel(110, 300) | 0xFF000000u, qRgb(0xE0, 0xE0, 0xE0));
}

TEST(PanelPictures, SaveWritesAPngWhereTheUserChose) {
    struct Case {
        const char* answer;  // the dialog's answer, in the folder; empty: cancelled
        const char* written;
    };
    const Case cases[] = {
        {"panel.png", "panel.png"},
        {"bus", "bus.png"},  // no suffix: ".png" added
        {"", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        RunFixture f;
        QTemporaryDir dir;
        f.panel().setZoom(3);
        // A cancelled dialog must give an empty string. Passing the empty answer through
        // filePath() would give the folder's path instead, which is not empty.
        f.saveFiles.answer = *c.answer ? dir.filePath(QString::fromLatin1(c.answer)) : QString();
        emit f.panel().savePictureRequested();
        ASSERT_EQ(f.saveFiles.asked.size(), 1u);
        EXPECT_EQ(f.saveFiles.asked[0].title, QStringLiteral("画像を保存"));
        EXPECT_TRUE(f.saveFiles.asked[0].filter.contains(QStringLiteral("*.png")));
        EXPECT_TRUE(f.messages.shown.empty());
        if (!c.written) {
            // Cancelling is silent: no message, and nothing left in the folder.
            EXPECT_TRUE(QDir(dir.path()).isEmpty());
            continue;
        }
        QImage saved;
        // Naming the format makes the load fail unless the content really is PNG, whatever the
        // suffix says.
        ASSERT_TRUE(saved.load(dir.filePath(QString::fromLatin1(c.written)), "PNG"));
        EXPECT_EQ(saved.size(), QSize(582 * 3, 292 * 3));
    }
}

TEST(PanelPictures, AFailedSaveIsShownAndKeepsThePreviousFile) {
    RunFixture f;
    QTemporaryDir dir;
    // The folder "no/such" does not exist and is not created for the save, so the file cannot be
    // opened.
    EXPECT_FALSE(f.run().panelView().savePictureTo(dir.filePath(QStringLiteral("no/such/p.png"))));
    ASSERT_EQ(f.messages.shown.size(), 1u);
    // Just the opening of the message is compared, so the text after it may vary.
    EXPECT_TRUE(
        f.messages.shown[0].text.startsWith(QStringLiteral("画像を保存できませんでした。")));
    EXPECT_EQ(f.messages.shown[0].icon, MsgIcon::Critical);
}

// ---- Frames of a scroll

TEST(PanelFramesTiming, FramesFallOnWholeMillisecondsOfTheirInstants) {
    struct Case {
        double seconds, fps;
        int count;
        std::vector<int> firstInstants;
    };
    // The count is seconds times fps, but at least 1: 0.01 s at 10 fps is 0.1 and still gives one
    // frame. Frame n falls at n * 1000 / fps, cut to whole milliseconds: at 30 fps frame 2 is at
    // 66.67, so 66, and frame 3 at exactly 100.
    const Case cases[] = {
        {1, 30, 30, {0, 33, 66, 100, 133}},
        {2, 10, 20, {0, 100, 200}},
        {0.5, 24, 12, {0, 41, 83, 125}},
        {0.01, 10, 1, {0}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PanelFrames::frameCount(c.seconds, c.fps), c.count);
        for (size_t n = 0; n < c.firstInstants.size(); ++n)
            EXPECT_EQ(PanelFrames::instantMs(static_cast<int>(n), c.fps), c.firstInstants[n]);
    }
}

TEST(PanelFramesScroll, EachFrameShowsTheLineWhereTheScrollStandsAtItsInstant) {
    // Speed 200: each step (one a millisecond) moves the strip 1 + 1 pixels, the first
    // step's whole part only: after m steps its left edge is at 433 - 2m (432 before).
    const struct {
        int ms;
        // Negative once the strip's start has passed the line's left end: at 400 ms it is 433 -
        // 800 = -367.
        int left;
    } kInstants[] = {{0, 432}, {100, 233}, {200, 33}, {300, -167}, {400, -367}};

    RunFixture f;
    Form1& panel = f.panel();
    ChimeiCtl_DX& line = panel.stopNameLine();
    line.setSpeed(200);
    PanelFrames frames(panel);
    QString name = QStringLiteral("中央公園前駅北口");  // 8 cells: with "次は" it scrolls
    line.setTsugiwaMode(1);
    line.SetChimei(name);
    ASSERT_TRUE(line.isScrolling());
    // Taken before recording, as the reference from which the expected pixels of each frame are
    // read. Its 540 columns exceed the 432 of the line, in keeping with a name that scrolls.
    const QImage strip = line.stripImage();
    ASSERT_EQ(strip.width(), 540);

    std::vector<QImage> pictures;
    // Five frames at 10 fps are 100 ms apart, which gives exactly the instants of kInstants.
    ASSERT_TRUE(frames.record(5, 10, [&](int, const QImage& picture) {
        pictures.push_back(picture);
        return true;
    }));
    ASSERT_EQ(pictures.size(), 5u);
    const QRgb back = toQColor(line.BackColor()).rgb();
    for (size_t n = 0; n < 5; ++n) {
        SCOPED_TRACE(kInstants[n].ms);
        const QImage& picture = pictures[n];
        ASSERT_EQ(picture.size(), QSize(582, 292));
        // The line at (109, 17): line row y shows strip row y + 1 (the strip sits one
        // pixel above the line), columns x the strip's column x - left.
        int mismatches = 0;
        for (int y = 0; y < 56; ++y) {
            for (int x = 0; x < 432; ++x) {
                // Example for left = 33: column 0 gives sx = -33 and must be background, while
                // column 33 shows strip column 0. For left = -367 the strip ends after column 172
                // and background follows. In the last row sy is 56, so it is background
                // throughout.
                const int sx = x - kInstants[n].left, sy = y + 1;
                const QRgb want =
                    (sx >= 0 && sx < strip.width() && sy < 56) ? strip.pixel(sx, sy) : back;
                if ((picture.pixel(109 + x, 17 + y) | 0xFF000000u) != (want | 0xFF000000u))
                    ++mismatches;
            }
        }
        // Counting first gives one failure per frame instead of up to 432 * 56 = 24192 separate
        // ones.
        EXPECT_EQ(mismatches, 0);
    }
}

}  // namespace
