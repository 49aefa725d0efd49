// The settings file of a run: what a closed run writes, what a fresh run makes of it
// (every control set as the user set it, its handler run), files that are refused or
// damaged, saves that fail, and where the file lives.
#include "support/FileBytes.h"
#include "support/RowNames.h"
#include "support/RunFixture.h"
#include "support/Unprivileged.h"
#include "support/UsersOptions.h"

#include "controls/ChimeiCtl_DX.h"
#include "controls/K_Degit.h"
#include "data/SettingsFile.h"
#include "operations/mdlIniIoEx.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QTemporaryDir>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#include <csignal>
#include <functional>

namespace zarumina {
namespace {

using test::aUsersOptions;
using test::PrintTo;
using test::RunFixture;

using test::readAll;
using test::writeAll;

// Closes the run's console and answers Yes: the settings file is written.
void closeWithYes(RunFixture& f) {
    ASSERT_TRUE(f.ctl().close());
    ASSERT_TRUE(f.ended);
}

// The console of a fresh start is put into the screen's bottom-right corner.
QPoint consoleCorner(RunFixture& f) {
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    return {screen.right() + 1 - f.ctl().frameGeometry().width(),
            screen.bottom() + 1 - f.ctl().frameGeometry().height()};
}

QWidget* frameInFront(frmCtl& ctl) {
    QWidget* w = ctl.childAt(ctl.ui.Frame1[0]->geometry().center());
    while (w && w != ctl.ui.Frame1[0] && w != ctl.ui.Frame1[1]) w = w->parentWidget();
    return w;
}

// ---- The file a run writes

// A run whose settings were never touched, with the fake clock's date 2009/12/31 in the
// fixed-date label. Every value below is a design value or a start-up default of the
// windows; the console's place (fields 71, 72) is checked on its own.
TEST(SettingsSave, TheDefaultFileByteForByte) {
    RunFixture f;
    f.opt().controls().Text2[0]->clear();  // the fixture's own fare folder
    const QPoint corner = consoleCorner(f);
    closeWithYes(f);
    const QByteArray bytes = readAll(f.settingsPath());
    ASSERT_EQ(bytes.size(), 366);

    auto le32 = [](int v) {
        QByteArray b(4, '\0');
        for (int i = 0; i < 4; ++i) b[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
        return b.toHex();
    };
    const QByteArray expected =
        // FolderSettings: both folders empty.
        "0000"
        "0000"
        // PanelSettings: labels shown, white and light green, mode 0, no zero, the
        // built-in pictures, no picture files.
        "0100"
        "ffffff00c0ffc000c0ffc000"
        "0000"
        "0000"
        "ffff0000"
        "ffff0000ffff0000ffff0000"
        "000000000000"
        // DigitSettings: the three colours; no information digit, every list at entry 0.
        "80808000"
        "96969600"
        "f8d27200"
        "0000000000000000000000000000000000000000"
        // StopNameSettings: grey back, yellow text, no font option, not bold, no "次は"
        // mode, yellow "次は", no font option, not bold.
        "80808000"
        "ffff0000"
        "ffff"
        "0000"
        "ffff"
        "ffff0000"
        "ffff"
        "0000"
        // SoundSettings: boxes empty, always box 7, played asynchronously, column 1;
        // always box 3, played synchronously.
        "00000000"
        "ffff0000"
        "0000ffff"
        "0000"
        "0000"
        "000000000000"
        "ffff0000"
        "ffff0000"
        "0000"
        "000000000000"
        // PreviewSettings: unused, no plugin, today at every print, "2009/12/31".
        "0000"
        "0000"
        "ffff00000000"
        "0a00323030392f31322f3331"
        // ConsoleSettings: entry mode 1 (the keypad behind the lists), speed 1, wait 0,
        // no late-night fares, folded.
        "0100"
        "01000000"
        "00000000"
        "0000"
        "0000" +
        le32(corner.x() * 15) + le32(corner.y() * 15) +
        // PanelPosition: the top-left corner.
        "00000000"
        "00000000" +
        // CustomColors, the count 18, 18 cells of zeros.
        QByteArray(2 * 68, '0') + "1200" + QByteArray(2 * 108, '0');
    EXPECT_EQ(bytes.toHex().toStdString(), expected.toStdString());
}

TEST(SettingsSave, ANoAnswerWritesNothing) {
    RunFixture f;
    f.messages.answers = {MsgResult::No};
    EXPECT_FALSE(f.ctl().close());
    EXPECT_FALSE(QFile::exists(f.settingsPath()));
}

TEST(SettingsSave, TheFirstSaveCreatesTheFolder) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("config/zarumina/zarumina.in4"));
    RunFixture f(RunFixture::Start::Yes, path);
    EXPECT_TRUE(f.messages.shown.empty());
    f.opt().controls().Text2[0]->clear();
    closeWithYes(f);
    EXPECT_EQ(readAll(path).size(), 366);
}

// ---- Save, then a fresh run: every setting comes back

// Set through the controls as a user does; checked in a fresh run on the controls and
// on what the panel shows. The run's folder holds "user.png", a 582 x 291 red picture.
struct RoundTrip {
    const char* name;
    std::function<void(RunFixture&)> set;
    std::function<void(RunFixture&)> check;
};

class SettingsRoundTrip : public ::testing::TestWithParam<RoundTrip> {};

QString userPicture(const QTemporaryDir& dir) { return dir.filePath(QStringLiteral("user.png")); }

TEST_P(SettingsRoundTrip, ComesBackInAFreshRun) {
    QTemporaryDir dir;
    QImage red(582, 291, QImage::Format_RGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(userPicture(dir)));
    const QString path = dir.filePath(QStringLiteral("zarumina.in4"));
    {
        RunFixture before(RunFixture::Start::Yes, path);
        before.opt().controls().Text2[1]->setText(dir.path());  // where the test finds user.png
        GetParam().set(before);
        closeWithYes(before);
    }
    RunFixture after(RunFixture::Start::Yes, path);
    EXPECT_EQ(after.messages.texts(), QStringList());
    GetParam().check(after);
}

frmOption& opt(RunFixture& f) { return f.opt(); }
frmCtl& ctl(RunFixture& f) { return f.ctl(); }
Bgr labelColour(RunFixture& f, int k) {
    return toBgr(f.panel().ticketLabel(k).palette().color(QPalette::WindowText));
}

INSTANTIATE_TEST_SUITE_P(
    Fields, SettingsRoundTrip,
    ::testing::Values(
        // Page 0.
        RoundTrip{
            "Folders",
            [](auto& f) { opt(f).controls().Text2[0]->setText(QStringLiteral("/データ/運賃")); },
            [](auto& f) {
                EXPECT_EQ(opt(f).options().fareFolder(), QStringLiteral("/データ/運賃"));
                EXPECT_FALSE(opt(f).options().broadcastFolder().isEmpty());
            }},
        // Page 1: the box's handler disables its frame; SetProp hides the labels.
        RoundTrip{"TicketLabelsOff",
                  [](auto& f) { frmOption::setValue(opt(f).controls().Check1, 0); },
                  [](auto& f) {
                      EXPECT_EQ(frmOption::value(opt(f).controls().Check1), 0);
                      EXPECT_FALSE(opt(f).controls().Frame3->isEnabled());
                      EXPECT_FALSE(f.panel().ticketLabel(1).isVisibleTo(&f.panel()));
                  }},
        RoundTrip{"TicketLabelGreyed",
                  [](auto& f) { frmOption::setValue(opt(f).controls().Check1, 2); },
                  [](auto& f) {
                      EXPECT_EQ(frmOption::value(opt(f).controls().Check1), 2);
                      EXPECT_TRUE(opt(f).controls().Frame3->isEnabled());
                  }},
        RoundTrip{"TicketLabelColours",
                  [](auto& f) {
                      opt(f).controls().Command5[0]->setBackColor(0x123456);
                      opt(f).controls().Command5[2]->setBackColor(0x654321);
                  },
                  [](auto& f) {
                      EXPECT_EQ(opt(f).options().ticketLabelColour(0), 0x123456u);
                      EXPECT_EQ(opt(f).options().ticketLabelColour(2), 0x654321u);
                      EXPECT_EQ(labelColour(f, 7), 0x123456u);  // backlight OFF
                  }},
        RoundTrip{"NumberingWithZeroPad",
                  [](auto& f) {
                      opt(f).controls().Combo2->setCurrentIndex(3);
                      frmOption::setValue(opt(f).controls().Check2, 1);
                  },
                  [](auto& f) {
                      EXPECT_EQ(opt(f).controls().Combo2->currentIndex(), 3);
                      EXPECT_EQ(f.panel().ticketLabel(1).text(), QStringLiteral("な し"));
                      EXPECT_EQ(f.panel().ticketLabel(2).text(), QStringLiteral("０２"));
                  }},
        // The picture frames show, and the console's backlight state shows the user's
        // picture.
        RoundTrip{"UserPictureForBacklightOff",
                  [](auto& f) {
                      opt(f).controls().Option3[1]->setChecked(true);
                      opt(f).controls().Option3[6]->setChecked(true);
                      opt(f).controls().txtSelectPanel[0]->setText(
                          opt(f).options().broadcastFolder() + QStringLiteral("/user.png"));
                  },
                  [](auto& f) {
                      EXPECT_TRUE(opt(f).controls().Option3[1]->isChecked());
                      EXPECT_TRUE(opt(f).controls().Option3[6]->isChecked());
                      EXPECT_TRUE(opt(f).controls().Option3[3]->isChecked());
                      EXPECT_FALSE(opt(f).controls().Frame6[0]->isHidden());
                      EXPECT_EQ(f.panel().picture().pixelColor(5, 5), QColor(Qt::red));
                  }},
        // Page 2: the cells, the clock fields and the preview digit take the colours;
        // each box makes its lists usable.
        RoundTrip{"DigitColours",
                  [](auto& f) {
                      opt(f).controls().Command8[0]->setBackColor(0x010203);
                      opt(f).controls().Command8[1]->setBackColor(0x040506);
                      opt(f).controls().Command8[2]->setBackColor(0x070809);
                  },
                  [](auto& f) {
                      K_Degit& cell = f.panel().fareCell(18);
                      EXPECT_EQ(cell.BackColor(), 0x010203u);
                      EXPECT_EQ(cell.BaseForeColor(), 0x040506u);
                      EXPECT_EQ(cell.DegitForeColor(), 0x070809u);
                      EXPECT_EQ(f.panel().ui.TimeDegit[1]->DegitForeColor(), 0x070809u);
                      EXPECT_EQ(opt(f).controls().K_Degit1->BaseForeColor(), 0x040506u);
                  }},
        RoundTrip{"InformationDigits",
                  [](auto& f) {
                      frmOption::setValue(opt(f).controls().Check3[0], 1);
                      frmOption::setValue(opt(f).controls().Check3[4], 1);
                      opt(f).controls().Combo4[0]->setCurrentIndex(17);
                      frmOption::setValue(opt(f).controls().Check3[3], 1);
                      opt(f).controls().Combo4[4]->setCurrentIndex(149);
                      opt(f).controls().Combo4[3]->setCurrentIndex(5);
                      opt(f).controls().Combo4[1]->setCurrentIndex(-1);
                  },
                  [](auto& f) {
                      EXPECT_TRUE(opt(f).options().infoDigitOn(0));
                      EXPECT_TRUE(opt(f).options().infoDigitOn(4));
                      EXPECT_TRUE(opt(f).options().infoDigitOn(3));
                      EXPECT_FALSE(opt(f).options().infoDigitOn(1));
                      EXPECT_EQ(opt(f).options().infoDigitList(0), 17);
                      EXPECT_EQ(opt(f).options().infoDigitList(4), 149);
                      EXPECT_EQ(opt(f).options().infoDigitList(3), 5);
                      EXPECT_EQ(opt(f).options().infoDigitList(1), -1);
                      EXPECT_TRUE(opt(f).controls().Combo4[0]->isEnabled());
                      EXPECT_TRUE(opt(f).controls().Check3[4]->isEnabled());
                      EXPECT_TRUE(opt(f).controls().Combo4[4]->isEnabled());
                      EXPECT_FALSE(opt(f).controls().Combo4[1]->isEnabled());
                  }},
        // Page 3, and the stop-name line that SetProp sets from it.
        RoundTrip{"StopNames",
                  [](auto& f) {
                      opt(f).controls().Command9[0]->setBackColor(0x102030);
                      opt(f).controls().Command9[1]->setBackColor(0x405060);
                      opt(f).controls().Command9[2]->setBackColor(0x708090);
                      opt(f).controls().Combo3->setCurrentIndex(4);
                      frmOption::setValue(opt(f).controls().Check4, 1);
                      opt(f).controls().Combo6->setCurrentIndex(2);
                      opt(f).controls().Combo5->setCurrentIndex(3);
                      frmOption::setValue(opt(f).controls().Check5, 1);
                  },
                  [](auto& f) {
                      EXPECT_EQ(opt(f).controls().Combo3->currentIndex(), 4);
                      EXPECT_EQ(opt(f).controls().Combo6->currentIndex(), 2);
                      EXPECT_EQ(opt(f).controls().Combo5->currentIndex(), 3);
                      const ChimeiCtl_DX& line = f.panel().stopNameLine();
                      EXPECT_EQ(line.BackColor(), 0x102030u);
                      EXPECT_EQ(line.ForeColor(), 0x405060u);
                      EXPECT_EQ(line.TsugiwaColor(), 0x708090u);
                      EXPECT_EQ(line.FontMode(), 4);
                      EXPECT_TRUE(line.FontBold());
                      EXPECT_EQ(line.TsugiwaMode(), 2);
                      EXPECT_EQ(line.TsugiwaFontMode(), 3);
                      EXPECT_TRUE(line.TsugiwaBold());
                  }},
        // Page 4.
        RoundTrip{"Sounds",
                  [](auto& f) {
                      for (int box : {0, 1, 3, 4, 5, 6, 7, 8, 9, 10})
                          opt(f).controls().txtSelectSound[static_cast<size_t>(box)]->setText(
                              QStringLiteral("音%1.wav").arg(box));
                      opt(f).controls().Option2[1]->setChecked(true);
                      opt(f).controls().Option6[0]->setChecked(true);
                      opt(f).controls().Option2[3]->setChecked(true);
                      opt(f).controls().Option7[1]->setChecked(true);
                      opt(f).controls().Combo1->setCurrentIndex(42);
                  },
                  [](auto& f) {
                      for (int box : {0, 1, 3, 4, 5, 6, 7, 8, 9, 10})
                          EXPECT_EQ(opt(f).options().soundFile(box),
                                    QStringLiteral("音%1.wav").arg(box));
                      EXPECT_FALSE(opt(f).options().stepSoundAlways());
                      EXPECT_TRUE(opt(f).options().stepSoundSynchronous());
                      EXPECT_FALSE(opt(f).options().preSoundAlways());
                      EXPECT_FALSE(opt(f).options().preSoundSynchronous());
                      EXPECT_EQ(opt(f).options().stepSoundColumn(), 42);
                  }},
        // Page 5: the box shows its frames.
        RoundTrip{"TicketPreview",
                  [](auto& f) {
                      frmOption::setValue(opt(f).controls().chkUseSeiriPrev, 1);
                      opt(f).controls().txtSeiriPlgDir->setText(QStringLiteral("/plugins/a.4SP"));
                      opt(f).controls().Option4[2]->setChecked(true);
                      opt(f).options().setFixedPrintDate(QStringLiteral("2001/02/03"));
                  },
                  [](auto& f) {
                      EXPECT_TRUE(opt(f).options().ticketPreviewOn());
                      EXPECT_FALSE(opt(f).controls().Frame10->isHidden());
                      EXPECT_TRUE(opt(f).controls().Frame7->isEnabled());
                      EXPECT_EQ(opt(f).options().ticketPlugin(), QStringLiteral("/plugins/a.4SP"));
                      EXPECT_EQ(opt(f).options().printDateMode(), 2);
                      EXPECT_EQ(opt(f).options().fixedPrintDate(), QStringLiteral("2001/02/03"));
                  }},
        // The console: the bars reach the stop-name line through their handler, the
        // unfolded preview widens the console.
        RoundTrip{"ScrollBars",
                  [](auto& f) {
                      ctl(f).ui.HScroll1[0]->setValue(1234);
                      ctl(f).ui.HScroll1[1]->setValue(2500);
                  },
                  [](auto& f) {
                      EXPECT_EQ(ctl(f).ui.HScroll1[0]->Value(), 1234);
                      EXPECT_EQ(ctl(f).ui.Label1[0]->text(), QStringLiteral("1234"));
                      EXPECT_EQ(ctl(f).ui.Label1[1]->text(), QStringLiteral("2500"));
                      EXPECT_EQ(f.panel().stopNameLine().Speed(), 1234);
                      EXPECT_EQ(f.panel().stopNameLine().ScrollStartWait(), 2500);
                  }},
        RoundTrip{"LateNightAndUnfoldedPreview",
                  [](auto& f) {
                      ctl(f).ui.Check2->setChecked(true);
                      ctl(f).ui.Check4->click();
                  },
                  [](auto& f) {
                      EXPECT_TRUE(ctl(f).lateNightOn());
                      EXPECT_TRUE(ctl(f).ui.Check4->isChecked());
                      EXPECT_EQ(ctl(f).ui.Check4->text(), QStringLiteral("<<"));
                      EXPECT_EQ(ctl(f).width(), 600);  // 9000 twips
                  }},
        RoundTrip{"KeypadInFront", [](auto& f) { f.ctl().Frame1_DblClick(0); },
                  [](auto& f) {
                      EXPECT_EQ(ctl(f).EntryMode(), 0);
                      EXPECT_EQ(frameInFront(ctl(f)), ctl(f).ui.Frame1[1]);
                  }},
        // A run that never switched the frames starts again as it ended, lists in front.
        RoundTrip{"ListsInFrontNeverSwitched", [](auto&) {},
                  [](auto& f) {
                      EXPECT_EQ(ctl(f).EntryMode(), 1);
                      EXPECT_EQ(frameInFront(ctl(f)), ctl(f).ui.Frame1[0]);
                  }},
        RoundTrip{"ListsInFrontAfterSwitchingBack",
                  [](auto& f) {
                      f.ctl().Frame1_DblClick(0);
                      f.ctl().Frame1_DblClick(1);
                  },
                  [](auto& f) { EXPECT_EQ(frameInFront(ctl(f)), ctl(f).ui.Frame1[0]); }},
        RoundTrip{"WindowPlaces",
                  [](auto& f) {
                      ctl(f).move(40, 50);
                      f.panel().move(30, 20);
                  },
                  [](auto& f) {
                      EXPECT_EQ(ctl(f).pos(), QPoint(40, 50));
                      EXPECT_EQ(f.panel().pos(), QPoint(30, 20));
                  }},
        RoundTrip{"CustomColours", [](auto& f) { f.state().CustomColors[16] = 0x00ABCDEF; },
                  [](auto& f) { EXPECT_EQ(f.state().CustomColors[16], 0x00ABCDEF); }},
        // The cells' digit settings; each cell shows unlit segments until a route is set.
        RoundTrip{"CellSettings",
                  [](auto& f) {
                      for (int k = 1; k <= 18; ++k) {
                          f.panel().fareCell(k).setShift(1);
                          f.panel().fareCell(k).setZeroMode(3);
                          f.panel().fareCell(k).setFillZero(2);
                      }
                  },
                  [](auto& f) {
                      for (int k = 1; k <= 18; ++k) {
                          K_Degit& cell = f.panel().fareCell(k);
                          EXPECT_EQ(cell.Shift(), 1) << k;
                          EXPECT_EQ(cell.ZeroMode(), 3) << k;
                          EXPECT_EQ(cell.FillZero(), 2) << k;
                          EXPECT_EQ(f.cell(k), QStringLiteral("    ")) << k;
                      }
                  }}),
    zarumina::test::rowName);

// ---- Files that are refused

// A settings file that every control takes, with distinct values: the run that loads it
// is plainly not the default run.
SettingsFile acceptable() {
    RunFixture f;
    SettingsFile s = f.run().settings().collect();
    s.Folders.FareFolder = QStringLiteral("/from/the/file");
    s.Console.ScrollSpeed = 777;
    s.Panel.NumberingMode = 5;
    return s;
}

struct RefusedCase {
    const char* name;
    std::function<QByteArray(SettingsFile)> bytes;
    const char* description;  // after "内容:", up to the note on the kept file
};

class RefusedFile : public ::testing::TestWithParam<RefusedCase> {};

// Nothing is applied, the message names the field and the value, the file is kept as
// ".bad", and the close writes the run's own settings beside it.
TEST_P(RefusedFile, ChangesNothingAndIsKept) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("zarumina.in4"));
    const QByteArray bytes = GetParam().bytes(acceptable());
    writeAll(path, bytes);

    RunFixture defaults(RunFixture::Start::Yes, dir.filePath(QStringLiteral("none.in4")));
    RunFixture f(RunFixture::Start::Yes, path);
    ASSERT_EQ(f.messages.shown.size(), 1u);
    const test::ShownMessage& m = f.messages.shown[0];
    EXPECT_EQ(m.text, QStringLiteral("エラー Code:380\r\n内容:") +
                          QString::fromUtf8(GetParam().description) +
                          QStringLiteral(" 設定ファイルは使われず、") + path +
                          QStringLiteral(".bad として残しました。"));
    EXPECT_EQ(m.title, QStringLiteral("ザルミナケーション"));
    EXPECT_EQ(m.buttons, MsgButtons::Ok);
    EXPECT_EQ(m.icon, MsgIcon::None);

    SettingsFile loaded = f.run().settings().collect();
    SettingsFile expected = defaults.run().settings().collect();
    loaded.Folders.FareFolder = expected.Folders.FareFolder = {};  // each fixture's own
    EXPECT_EQ(loaded, expected);
    EXPECT_EQ(f.ctl().pos(), consoleCorner(f));
    EXPECT_EQ(f.panel().pos(), QPoint(0, 0));

    EXPECT_EQ(readAll(path + QStringLiteral(".bad")), bytes);
    closeWithYes(f);
    EXPECT_EQ(readAll(path + QStringLiteral(".bad")), bytes);
    EXPECT_EQ(readAll(path).size(), 356 + 10 + f.fareDir().toUtf8().size());
}

QByteArray encoded(const SettingsFile& s) { return *encodeSettings(s); }

INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedFile,
    ::testing::Values(
        // A file that ends before the console reads the scroll speed 0.
        RefusedCase{"EndsBeforeTheConsole",
                    [](SettingsFile s) {
                        const QByteArray all = encoded(s);
                        return all.left(all.size() - 22 - 8 - 68 - 2 - 108);
                    },
                    "項目 67（ｽｸﾛｰﾙ速度）の値 0 は使えません（1～2000）。"},
        RefusedCase{"SpeedPast16Bits",
                    [](SettingsFile s) {
                        s.Console.ScrollSpeed = 70000;
                        return encoded(s);
                    },
                    "項目 67（ｽｸﾛｰﾙ速度）の値 70000 は使えません（1～2000）。"},
        RefusedCase{"WaitOutsideItsBar",
                    [](SettingsFile s) {
                        s.Console.ScrollStartWait = 3001;
                        return encoded(s);
                    },
                    "項目 68（ｽｸﾛｰﾙ間隔）の値 3001 は使えません（0～3000）。"},
        RefusedCase{"NumberingPastItsList",
                    [](SettingsFile s) {
                        s.Panel.NumberingMode = 12;
                        return encoded(s);
                    },
                    "項目 7（整理券番号表示設定）の値 12 は使えません（-1～11）。"},
        RefusedCase{"ColumnPastItsList",
                    [](SettingsFile s) {
                        s.Sound.StepColumn = 150;
                        return encoded(s);
                    },
                    "項目 48（送り・戻し：運賃データの列）の値 150 は使えません（-1～149）。"},
        RefusedCase{
            "CheckBoxOfThree",
            [](SettingsFile s) {
                s.Console.PreviewUnfolded = 3;
                return encoded(s);
            },
            "項目 70（整理券プレビューを開く）の値 3 は使えません（0、1、2 のいずれか）。"}),
    zarumina::test::rowName);

// The kept copy is the whole file, also past what a reader takes, and replaces what an
// earlier refusal kept.
TEST(RefusedFileCopy, IsWholeAndReplacesAnEarlierOne) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("zarumina.in4"));
    SettingsFile s = acceptable();
    s.Panel.TicketLabels = 7;
    const QByteArray bytes = encoded(s) + QByteArray(2 * 1024 * 1024, 'x');
    writeAll(path, bytes);
    writeAll(path + QStringLiteral(".bad"), "an earlier one");
    RunFixture f(RunFixture::Start::Yes, path);
    ASSERT_EQ(f.messages.shown.size(), 1u);
    EXPECT_TRUE(f.messages.shown[0].text.contains(QStringLiteral("として残しました")));
    EXPECT_TRUE(readAll(path + QStringLiteral(".bad")) == bytes);
}

// The refused file is moved aside, not copied: a file of any size is kept at once, whole,
// and the file keeps its identity (the same inode under the new name).
TEST(RefusedFileCopy, IsMovedNotCopied) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("zarumina.in4"));
    SettingsFile s = acceptable();
    s.Panel.TicketLabels = 7;
    writeAll(path, encoded(s));
    struct stat before {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &before), 0);
    RunFixture f(RunFixture::Start::Yes, path);
    struct stat kept {};
    ASSERT_EQ(::stat(QFile::encodeName(path + QStringLiteral(".bad")).constData(), &kept), 0);
    EXPECT_EQ(kept.st_ino, before.st_ino);
    EXPECT_EQ(readAll(path + QStringLiteral(".bad")), encoded(s));
}

// When the refused file cannot be kept aside (a folder holds the ".bad" name), the user's
// file is the only copy: the message says so, and the end of the run leaves it as it was.
TEST(RefusedFileCopy, ThatCannotBeMadeLeavesTheFileUnwritten) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("zarumina.in4"));
    SettingsFile s = acceptable();
    s.Console.ScrollSpeed = 0;
    const QByteArray bytes = encoded(s);
    writeAll(path, bytes);
    ASSERT_TRUE(QDir().mkpath(path + QStringLiteral(".bad/inside")));
    RunFixture f(RunFixture::Start::Yes, path);
    ASSERT_EQ(f.messages.shown.size(), 1u);
    EXPECT_EQ(f.messages.shown[0].text,
              QStringLiteral("エラー Code:380\r\n内容:項目 67（ｽｸﾛｰﾙ速度）の値 0 は使えません"
                             "（1～2000）。 設定ファイルは使われず、") +
                  path + QStringLiteral(".bad に残せなかったため終了時にも書き換えません。"));
    f.ctl().ui.HScroll1[0]->setValue(99);
    closeWithYes(f);
    EXPECT_EQ(f.messages.shown.size(), 2u);  // the refusal and the question, no failed save
    EXPECT_EQ(readAll(path), bytes);
    EXPECT_TRUE(QFileInfo(path + QStringLiteral(".bad/inside")).isDir());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("zarumina.in4")});
}

// ---- Files that load

// The reader does not check the length: a file that ends inside the cells gives the
// later cells zeros, and everything before them loads.
TEST(SettingsLoad, AFileEndingInsideTheCellsLoadsWithZeros) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("zarumina.in4"));
    SettingsFile s = acceptable();
    for (auto& c : s.Cells) c = {2, 3, 1};
    const QByteArray all = encoded(s);
    writeAll(path, all.left(all.size() - 108 + 5 * 6 + 2));  // cells 1-5, cell 6's shift

    RunFixture f(RunFixture::Start::Yes, path);
    EXPECT_EQ(f.messages.texts(), QStringList());
    EXPECT_EQ(f.options().fareFolder(), QStringLiteral("/from/the/file"));
    EXPECT_EQ(f.ctl().ui.HScroll1[0]->Value(), 777);
    for (int k = 1; k <= 18; ++k) {
        const K_Degit& cell = f.panel().fareCell(k);
        EXPECT_EQ(cell.Shift(), k <= 6 ? 2 : 0) << k;
        EXPECT_EQ(cell.ZeroMode(), k <= 5 ? 3 : 0) << k;
        EXPECT_EQ(cell.FillZero(), k <= 5 ? 1 : 0) << k;
    }
}

TEST(SettingsLoad, BytesAfterTheCellsAndAnOtherCellCountAreIgnored) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("zarumina.in4"));
    SettingsFile s = acceptable();
    s.CellCount = 3;
    s.Cells[17].FillZero = 2;
    writeAll(path, encoded(s) + QByteArray(1000, '\x7f'));
    RunFixture f(RunFixture::Start::Yes, path);
    EXPECT_EQ(f.messages.texts(), QStringList());
    EXPECT_EQ(f.panel().fareCell(18).FillZero(), 2);
}

// A stored place that would leave a window on no screen (a monitor since unplugged)
// leaves that window at its start-up place; the other window goes where it was.
TEST(SettingsLoad, AWindowOffEveryScreenStaysAtItsStartUpPlace) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("zarumina.in4"));
    SettingsFile s = acceptable();
    s.PanelPos = {-100000 * 15, 0};
    s.Console.Left = 15 * 20;
    s.Console.Top = 15 * 30;
    writeAll(path, encoded(s));
    RunFixture f(RunFixture::Start::Yes, path);
    EXPECT_EQ(f.panel().pos(), QPoint(0, 0));
    EXPECT_EQ(f.ctl().pos(), QPoint(20, 30));

    s.PanelPos = {15 * 10, 15 * 10};
    s.Console.Top = 15 * 100000;
    writeAll(path, encoded(s));
    RunFixture g(RunFixture::Start::Yes, path);
    EXPECT_EQ(g.panel().pos(), QPoint(10, 10));
    EXPECT_EQ(g.ctl().pos(), consoleCorner(g));
}

// What an earlier save left behind when it was killed before its rename: the old file is
// read as it was, and the next save replaces it.
TEST(SettingsLoad, AnInterruptedSaveLeavesTheOldFileReadable) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("zarumina.in4"));
    writeAll(path, encoded(acceptable()));
    writeAll(path + QStringLiteral(".Xy12Ab"), QByteArray("\x01\x02 torn"));
    RunFixture f(RunFixture::Start::Yes, path);
    EXPECT_EQ(f.messages.texts(), QStringList());
    EXPECT_EQ(f.options().fareFolder(), QStringLiteral("/from/the/file"));
    f.ctl().ui.HScroll1[0]->setValue(55);
    closeWithYes(f);
    RunFixture g(RunFixture::Start::Yes, path);
    EXPECT_EQ(g.ctl().ui.HScroll1[0]->Value(), 55);
}

// ---- Not a regular file where the settings file belongs

struct NotAFileCase {
    const char* name;
    std::function<void(const QString& path)> make;
};

class NotAFile : public ::testing::TestWithParam<NotAFileCase> {};

// Refused at once (a FIFO is never opened in a way that waits for a writer), nothing
// applied, and the close does not replace it.
TEST_P(NotAFile, IsRefusedWithoutWaitingAndLeftAsItIs) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("zarumina.in4"));
    GetParam().make(path);
    if (IsSkipped()) return;
    QElapsedTimer t;
    t.start();
    RunFixture f(RunFixture::Start::Yes, path);
    EXPECT_LT(t.elapsed(), 10000);
    ASSERT_EQ(f.messages.shown.size(), 1u);
    EXPECT_EQ(f.messages.shown[0].text, QStringLiteral("エラー Code:75\r\n内容:") + path +
                                            QStringLiteral(" は通常のファイルではありません。"));
    EXPECT_EQ(f.ctl().ui.HScroll1[0]->Value(), 1);
    const QFileInfo before(path);
    closeWithYes(f);
    ASSERT_EQ(f.messages.shown.size(), 3u);  // the refusal, the question, the failed save
    EXPECT_EQ(f.messages.shown[2].text, f.messages.shown[0].text);
    const QFileInfo after(path);
    EXPECT_EQ(after.isDir(), before.isDir());
    EXPECT_FALSE(after.isFile());
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, NotAFile,
    ::testing::Values(NotAFileCase{"Fifo",
                                   [](const QString& p) {
                                       ASSERT_EQ(::mkfifo(QFile::encodeName(p).constData(), 0600),
                                                 0);
                                   }},
                      NotAFileCase{"Folder",
                                   [](const QString& p) { ASSERT_TRUE(QDir().mkpath(p)); }},
                      // A device node of the test's own (like /dev/zero), never the
                      // machine's: a fault that replaced it harms only the test's folder.
                      NotAFileCase{"LinkToADevice",
                                   [](const QString& p) {
                                       const QString node = p + QStringLiteral(".zero");
                                       if (::mknod(QFile::encodeName(node).constData(),
                                                   S_IFCHR | 0666, makedev(1, 5)) != 0)
                                           GTEST_SKIP() << "only the superuser makes a device";
                                       ASSERT_TRUE(QFile::link(node, p));
                                   }}),
    zarumina::test::rowName);

// ---- Saves that fail

// The previous file stays exactly as it was, the message tells why, and the program
// ends all the same.
struct FailedSaveCase {
    const char* name;
    // Prepares the failure in a started run whose settings folder is dir; returns false
    // when this machine cannot show it (a read-only folder does not stop the superuser).
    std::function<bool(RunFixture&, const QString& dir)> prepare;
    const char* message;  // the start of the text
    std::function<void(const QString& dir)> undo = [](const QString&) {};
    bool asUser = false;  // run as an unprivileged user even when the tests run as root
};

class FailedSave : public ::testing::TestWithParam<FailedSaveCase> {};

TEST_P(FailedSave, KeepsThePreviousFile) {
    if (GetParam().asUser && test::ranUnprivileged()) return;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("zarumina.in4"));
    const QByteArray old = encoded(acceptable());
    writeAll(path, old);
    RunFixture f(RunFixture::Start::Yes, path);
    f.ctl().ui.HScroll1[0]->setValue(99);
    if (!GetParam().prepare(f, dir.path())) {
        GetParam().undo(dir.path());
        GTEST_SKIP() << "this machine cannot make the save fail this way";
    }
    const bool closed = f.ctl().close();
    GetParam().undo(dir.path());
    EXPECT_TRUE(closed);
    EXPECT_TRUE(f.ended);
    ASSERT_EQ(f.messages.shown.size(), 2u) << f.messages.texts().join(u'|').toStdString();
    EXPECT_TRUE(f.messages.shown[1].text.startsWith(QString::fromUtf8(GetParam().message)))
        << f.messages.shown[1].text.toStdString();
    EXPECT_EQ(f.messages.shown[1].title, QStringLiteral("ザルミナケーション"));
    EXPECT_EQ(f.messages.shown[1].icon, MsgIcon::None);
    EXPECT_EQ(readAll(path), old);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("zarumina.in4")});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FailedSave,
    ::testing::Values(
        FailedSaveCase{"ReadOnlyFolder",
                       [](RunFixture&, const QString& dir) {
                           QFile::setPermissions(dir, QFile::ReadOwner | QFile::ExeOwner);
                           return ::access(QFile::encodeName(dir).constData(), W_OK) != 0;
                       },
                       "エラー Code:70\r\n内容:",
                       [](const QString& dir) {
                           QFile::setPermissions(
                               dir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
                       },
                       true},
        // A file its owner made read-only is not replaced: permission denied, not a full
        // disk.
        FailedSaveCase{"ReadOnlyFile",
                       [](RunFixture&, const QString& dir) {
                           const QString file = dir + QStringLiteral("/zarumina.in4");
                           QFile::setPermissions(file, QFile::ReadOwner);
                           return ::access(QFile::encodeName(file).constData(), W_OK) != 0;
                       },
                       "エラー Code:70\r\n内容:",
                       [](const QString& dir) {
                           QFile::setPermissions(dir + QStringLiteral("/zarumina.in4"),
                                                 QFile::ReadOwner | QFile::WriteOwner);
                       },
                       true},
        // Files may grow to 200 bytes only: the write fails as on a full disk.
        FailedSaveCase{"FullDisk",
                       [](RunFixture&, const QString&) {
                           std::signal(SIGXFSZ, SIG_IGN);
                           rlimit small{200, RLIM_INFINITY};
                           return ::setrlimit(RLIMIT_FSIZE, &small) == 0;
                       },
                       "エラー Code:61\r\n内容:",
                       [](const QString&) {
                           rlimit none{RLIM_INFINITY, RLIM_INFINITY};
                           ::setrlimit(RLIMIT_FSIZE, &none);
                       }},
        FailedSaveCase{"TextTooLongForItsCount",
                       [](RunFixture& f, const QString&) {
                           f.options().setFixedPrintDate(QString(40000, u'日'));
                           return true;
                       },
                       "エラー Code:6\r\n内容:項目 65（固定の日付）の文字列が長すぎます（80000 "
                       "バイト、65535 バイトまで）。"}),
    zarumina::test::rowName);

// A save killed between writing its temporary file and renaming it leaves that file; the
// next save removes it. Another program's save in progress (a file just written) and
// the user's own files of a similar name stay.
TEST(SettingsSave, RemovesTheTemporaryFileOfAKilledSave) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("zarumina.in4"));
    writeAll(path, encoded(acceptable()));
    const QString killed = path + QStringLiteral(".tmp-Ab3dE9");
    const QString inProgress = path + QStringLiteral(".tmp-Zz9yX8");
    writeAll(killed, encoded(acceptable()));
    writeAll(inProgress, "being written");
    for (const char* name : {"zarumina.in4.backup", "zarumina.in4.tmp-my-own-copy"})
        writeAll(dir.filePath(QString::fromLatin1(name)), "the user's");
    {
        QFile old(killed);
        ASSERT_TRUE(old.open(QIODevice::ReadWrite));
        ASSERT_TRUE(old.setFileTime(QDateTime::currentDateTime().addSecs(-3600),
                                    QFileDevice::FileModificationTime));
    }
    RunFixture f(RunFixture::Start::Yes, path);
    closeWithYes(f);
    EXPECT_EQ(f.messages.shown.size(), 1u) << f.messages.texts().join(u'|').toStdString();
    QStringList left = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
    left.sort();
    EXPECT_EQ(left.join(u' '), QStringLiteral("zarumina.in4 zarumina.in4.backup "
                                              "zarumina.in4.tmp-Zz9yX8 "
                                              "zarumina.in4.tmp-my-own-copy"));
}

// ---- The demo settings

// What scripts/run.sh starts with: the demo sounds for route setting, the keys, stepping
// and the pre-broadcast chime (each a file the build made), the folder the program runs
// in for fares and broadcasts, and a stop-name scroll that moves.
TEST(DemoSettings, NameTheDemoSoundsAndFolders) {
    const QString demo = QStringLiteral(ZARUMINA_DEMO_BUILD_DIR);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("zarumina.in4"));
    ASSERT_TRUE(QFile::copy(demo + QStringLiteral("/demo-settings.in4"), path))
        << "the build makes " << demo.toStdString() << "/demo-settings.in4";
    RunFixture f(RunFixture::Start::Yes, path);
    EXPECT_EQ(f.messages.texts(), QStringList());
    EXPECT_EQ(f.options().fareFolder(), QStringLiteral("."));
    EXPECT_EQ(f.options().broadcastFolder(), QStringLiteral("."));
    for (int box : {0, 1, 3, 7}) {
        const QString sound = f.options().soundFile(box);
        EXPECT_FALSE(sound.isEmpty()) << box;
        EXPECT_TRUE(QFileInfo(demo + u'/' + sound).isFile()) << sound.toStdString();
    }
    EXPECT_TRUE(f.options().stepSoundAlways());
    EXPECT_TRUE(f.options().preSoundAlways());
    EXPECT_GE(f.panel().stopNameLine().Speed(), 10);
}

// ---- Where the file lives

TEST(SettingsLocation, BesideTheProgramWhenAFileLiesThereElseTheConfigFolder) {
    QTemporaryDir dir;
    const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.filePath(QStringLiteral("config"))));
    const QString program = dir.filePath(QStringLiteral("bin/abc"));
    EXPECT_EQ(mdlIniIoEx::defaultLocation(program),
              dir.filePath(QStringLiteral("config/zarumina/abc.in4")));
    ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("bin"))));
    writeAll(dir.filePath(QStringLiteral("bin/abc.in4")), {});
    EXPECT_EQ(mdlIniIoEx::defaultLocation(program), dir.filePath(QStringLiteral("bin/abc.in4")));
    qputenv("XDG_CONFIG_HOME", oldConfig);
}

// ---- Options whose window is never opened

QByteArray savedBytes(test::RunFixture& f) {
    f.run().settings().SaveSettings();
    return test::readAll(f.settingsPath());
}

TEST(KeptOptions, ARunThatNeverOpensThemSavesWhatItLoaded) {
    QTemporaryDir dir;
    SettingsFile file = aUsersOptions();
    file.Console.ScrollSpeed = 200;
    const std::optional<QByteArray> bytes = encodeSettings(file);
    ASSERT_TRUE(bytes);
    auto copy = [&](const char* name) {
        QFile file(dir.filePath(QString::fromLatin1(name)));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(*bytes);
        return file.fileName();
    };

    test::RunFixture lazy(test::RunFixture::Start::No, copy("lazy.in4"));
    lazy.run().start();
    EXPECT_FALSE(lazy.opt().isBuilt());
    EXPECT_EQ(lazy.opt().options().fareFolder(), QStringLiteral("/bus/運賃"));
    EXPECT_TRUE(lazy.opt().options().userPanel(0));
    EXPECT_EQ(lazy.opt().options().soundFile(9), QStringLiteral("s9.wav"));

    test::RunFixture eager(test::RunFixture::Start::No, copy("eager.in4"));
    eager.opt().controls();
    eager.run().start();

    const QByteArray saved = savedBytes(lazy);
    EXPECT_FALSE(lazy.opt().isBuilt());
    EXPECT_EQ(saved, savedBytes(eager));
    EXPECT_EQ(saved.left(80), bytes->left(80));  // the folders and the panel page, as loaded

    // Opened now, the window shows what was loaded.
    lazy.opt().show();
    EXPECT_EQ(lazy.opt().controls().txtSelectSound[9]->text(), QStringLiteral("s9.wav"));
    EXPECT_EQ(lazy.opt().controls().Label10->text(), QStringLiteral("2010/04/01"));
    lazy.opt().hide();
    EXPECT_EQ(savedBytes(lazy), saved);
}

}  // namespace
}  // namespace zarumina
