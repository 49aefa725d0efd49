// The companion's own dialogs, opened for real on the offscreen platform and answered
// through their widgets as a user would: the file and folder dialogs (what they list,
// which kinds they offer, what they hand back), the colour dialog with the custom-colour
// table, the date dialog; and the options window with the real companion behind it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCalendarWidget>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>

#include "support/Fakes.h"
#include "support/RowNames.h"
#include "support/WorkingFolder.h"
#include "windows/Companion.h"
#include "windows/DateDialog.h"
#include "windows/frmOption.h"

namespace zarumina {
namespace {

using test::PrintTo;

// Runs answer on the active modal dialog of type D once it is shown. The answer must
// end the dialog (accept or reject), also after a failed expectation, so that the call
// under test returns.
template <typename D>
void whenShown(std::function<void(D&)> answer) {
    // Returns at once: the answer runs later, inside the event loop of the dialog that the call
    // under test opens. So whenShown comes before that call, and the timer lives on the heap
    // because it outlasts this function.
    auto* timer = new QTimer;
    // The answer is captured by value, since the parameter is gone when the timer fires. Anything
    // the answer itself captures by reference must live until the call under test returns.
    QObject::connect(timer, &QTimer::timeout, timer, [timer, answer] {
        // The cast gives null when no modal widget is active or it is of another type; the tick
        // then does nothing and the next one looks again.
        auto* dialog = qobject_cast<D*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible()) return;
        // Stopped before the answer runs: an answer that waits with qWaitFor processes events, and
        // a running timer would then start the same answer a second time.
        timer->stop();
        timer->deleteLater();
        answer(*dialog);
    });
    // Repeats every 10 ms rather than firing once, because the first tick may come before the
    // dialog is visible.
    timer->start(10);
}

// ---- File and folder dialogs ----

// The names a file dialog lists in the folder it shows.
QStringList listed(QFileDialog& d) {
    // The object names used here and below are those of the widgets in Qt's own file dialog; a
    // native dialog would have none of them. Without the view the list is empty.
    auto* view = d.findChild<QListView*>(QStringLiteral("listView"));
    QStringList out;
    if (!view) return out;
    // Rows are counted under the view's root, which is the folder shown; the model's top level is
    // the file system's root instead.
    const QModelIndex root = view->rootIndex();
    for (int r = 0; r < view->model()->rowCount(root); ++r)
        out << view->model()->index(r, 0, root).data().toString();
    // Sorted so that the dialog's own order does not matter. The sort is case-sensitive: BELL.WAV,
    // chime.wav, more.
    out.sort();
    return out;
}

// Waits until the dialog lists exactly names (it reads the folder in the background).
bool listsExactly(QFileDialog& d, QStringList names) {
    // Both sides must be sorted the same way, so callers may give the names in any order.
    names.sort();
    // qWaitFor keeps processing events between checks, which lets the listing arrive and a changed
    // filter take effect. It gives up after 5 seconds and returns false, so callers print what was
    // listed.
    return QTest::qWaitFor([&] { return listed(d) == names; }, 5000);
}

QStringList filterTexts(QFileDialog& d) {
    auto* combo = d.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    QStringList out;
    for (int i = 0; combo && i < combo->count(); ++i) out << combo->itemText(i);
    return out;
}

// Types name into the dialog's file-name box and presses its accept button.
void typeAndAccept(QFileDialog& d, const QString& name) {
    // If a widget is missing the dialog is rejected, so the call under test still returns and the
    // test fails on its result instead of hanging.
    auto* edit = d.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    auto* buttons = d.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    if (!edit || !buttons) return d.reject();
    edit->setFocus();
    QTest::keyClicks(edit, name);
    // Looked up by its standard role and not by its caption, so the same helper serves the file
    // dialog and the folder dialog.
    QPushButton* accept = buttons->button(QDialogButtonBox::Open);
    // Clicking a disabled button does nothing and would leave the dialog open for good, hence the
    // reject.
    if (!accept || !accept->isEnabled()) return d.reject();
    accept->click();
}

const std::vector<FileKind> kSounds = {{"Waveサウンド(*.wav)", "*.wav"},
                                       {"MIDIサウンド(*.mid)", "*.mid"}};

// Puts files of both kinds in mixed case, one file of neither kind and one folder into a fresh
// working folder. Each listing check then shows both what a filter lets through and what it keeps
// out.
class RealFileDialog : public ::testing::Test {
protected:
    RealFileDialog() {
        for (const char* name : {"chime.wav", "BELL.WAV", "Tune.Mid", "notes.txt"})
            work.makeFile(QString::fromLatin1(name));
        work.makeFolder(QStringLiteral("more"));
    }
    test::WorkingFolder work;
    Companion companion;
};

TEST_F(RealFileDialog, ListsEachKindInAnyCaseAndHandsBackTheFullPath) {
    whenShown<QFileDialog>([this](QFileDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("サウンドの選択"));
        EXPECT_EQ(QDir(d.directory()).canonicalPath(), work.path());
        // The kinds read as their descriptions, the first chosen.
        EXPECT_EQ(filterTexts(d), QStringList({QStringLiteral("Waveサウンド(*.wav)"),
                                               QStringLiteral("MIDIサウンド(*.mid)")}));
        // BELL.WAV matches *.wav despite its case and the folder stays listed, while Tune.Mid and
        // notes.txt are left out.
        EXPECT_TRUE(listsExactly(d, {"chime.wav", "BELL.WAV", "more"}))
            << listed(d).join(u',').toStdString();
        // The user picks the second kind in the list of kinds.
        auto* combo = d.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        // A key press, not setCurrentIndex: only a user's choice emits the combo's activated
        // signal. Down moves from the first kind to the second.
        if (combo) QTest::keyClick(combo, Qt::Key_Down);
        EXPECT_TRUE(listsExactly(d, {"Tune.Mid", "more"})) << listed(d).join(u',').toStdString();
        typeAndAccept(d, QStringLiteral("Tune.Mid"));
    });
    EXPECT_EQ(companion.ZrwFileDlg(nullptr, kSounds, work.path(), QStringLiteral("サウンドの選択")),
              work.path() + QStringLiteral("/Tune.Mid"));
}

TEST_F(RealFileDialog, CancelHandsBackNothing) {
    whenShown<QFileDialog>([](QFileDialog& d) {
        // A valid name is typed first, so the empty result shows that Escape discards it and not
        // merely that nothing was entered.
        QTest::keyClicks(d.findChild<QLineEdit*>(QStringLiteral("fileNameEdit")),
                         QStringLiteral("chime.wav"));
        QTest::keyClick(&d, Qt::Key_Escape);
    });
    EXPECT_EQ(companion.ZrwFileDlg(nullptr, kSounds, work.path(), QStringLiteral("t")), QString());
}

TEST_F(RealFileDialog, FolderDialogListsFoldersOnlyAndHandsBackTheChosenOne) {
    whenShown<QFileDialog>([this](QFileDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("フォルダーを選択してください"));
        EXPECT_EQ(QDir(d.directory()).canonicalPath(), work.path());
        // The four files the fixture made must not appear.
        EXPECT_TRUE(listsExactly(d, {"more"})) << listed(d).join(u',').toStdString();
        typeAndAccept(d, QStringLiteral("more"));
    });
    EXPECT_EQ(companion.ZrwFolderDlg(nullptr, QStringLiteral("フォルダーを選択してください"),
                                     work.path()),
              work.path() + QStringLiteral("/more"));
}

TEST_F(RealFileDialog, CancelledFolderDialogHandsBackNothing) {
    whenShown<QFileDialog>([](QFileDialog& d) {
        auto* buttons = d.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
        if (QPushButton* cancel = buttons ? buttons->button(QDialogButtonBox::Cancel) : nullptr)
            cancel->click();
        // Covers a missing Cancel button and a click that did not close the dialog; either would
        // keep the call below from returning.
        if (d.isVisible()) d.reject();
    });
    EXPECT_EQ(companion.ZrwFolderDlg(nullptr, QStringLiteral("p"), work.path()), QString());
}

TEST(FileKinds, BecomeQtsNameFilters) {
    // The description keeps its own parentheses and the pattern is added after it in a second
    // pair, the form from which Qt reads a filter.
    EXPECT_EQ(nameFilterOf({QStringLiteral("Waveサウンド(*.wav)"), QStringLiteral("*.wav")}),
              QStringLiteral("Waveサウンド(*.wav) (*.wav)"));
    // Several patterns, separated as the caller likes.
    EXPECT_EQ(nameFilterOf({QStringLiteral("画像"), QStringLiteral("*.bmp;*.gif; *.jpg")}),
              QStringLiteral("画像 (*.bmp *.gif *.jpg)"));
    // With no description the pattern stands in for it, so the entry in the list of kinds is not
    // blank.
    EXPECT_EQ(nameFilterOf({QString(), QStringLiteral("*.4SP")}), QStringLiteral("*.4SP (*.4SP)"));
}

// ---- Colour dialog ----

QLineEdit* htmlBox(QColorDialog& d) {
    // The box is reached through the label that names it as its buddy. A label without one, or
    // with a buddy of another type, gives null, which the caller checks.
    for (QLabel* label : d.findChildren<QLabel*>())
        if (label->text().contains(QStringLiteral("HTML")))
            return qobject_cast<QLineEdit*>(label->buddy());
    return nullptr;
}

QPushButton* buttonTitled(QWidget& w, const QString& text) {
    // The ampersand marking the shortcut key is dropped from a copy of the text; the button keeps
    // its own.
    for (QPushButton* b : w.findChildren<QPushButton*>())
        if (b->text().remove(u'&') == text) return b;
    return nullptr;
}

// The user types a colour, adds it to the custom colours (the first place) and presses
// OK or Cancel.
void addCustomAndEnd(QColorDialog& d, const QString& html, bool ok) {
    QLineEdit* box = htmlBox(d);
    QPushButton* add = buttonTitled(d, QStringLiteral("Add to Custom Colors"));
    auto* buttons = d.findChild<QDialogButtonBox*>();
    if (!box || !add || !buttons) return d.reject();
    // Selected so that typing replaces the colour already in the box instead of adding to it.
    box->selectAll();
    QTest::keyClicks(box, html);
    QTest::keyClick(box, Qt::Key_Tab);
    // Pressed before the dialog ends, so the custom colour is added whether OK or Cancel follows.
    add->click();
    buttons->button(ok ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel)->click();
}

struct ColourRow {
    const char* name;
    bool ok;
    int32_t result;
    // A Bgr has red in its lowest byte: #102030 is red 10, green 20, blue 30 and becomes 0x302010.
    Bgr colour;  // after the call
};

class RealColourDialog : public ::testing::TestWithParam<ColourRow> {};

TEST_P(RealColourDialog, ShowsAndKeepsTheCustomColours) {
    const ColourRow& r = GetParam();
    CustomColorTable table{};
    // Gives every entry its own value, so a swapped or shifted place shows: entry 0 is 0x0F0E0D,
    // entry 1 is 0x0F0E1D, entry 15 is 0x0F0EFD.
    for (size_t k = 0; k < table.size(); ++k) table[k] = static_cast<int32_t>(0x0F0E0D + 0x10 * k);
    // The dialog is expected to show this as 0x112233, while the table must still hold 0x7F112233
    // afterwards.
    table[3] = static_cast<int32_t>(0x7F112233);  // a stray high byte, kept bit for bit
    // The dialog has places for 16 custom colours, entries 0 to 15; this one is never shown and
    // must come through unchanged.
    table[16] = 0x00ABCDEF;
    const CustomColorTable before = table;
    Bgr colour = 0x0072D2F8;

    whenShown<QColorDialog>([&](QColorDialog& d) {
        EXPECT_EQ(toBgr(d.currentColor()), 0x0072D2F8u);
        for (int k = 0; k < 16; ++k)
            EXPECT_EQ(toBgr(QColorDialog::customColor(k)),
                      static_cast<Bgr>(before[static_cast<size_t>(k)]) & 0xFFFFFF)
                << k;
        addCustomAndEnd(d, QStringLiteral("#102030"), r.ok);
    });
    Companion companion;
    EXPECT_EQ(companion.ZrwChooseColor(nullptr, colour, table), r.result);
    EXPECT_EQ(colour, r.colour);
    // The added colour is in the first place, the others as they were, the 17th too.
    EXPECT_EQ(table[0], 0x302010);
    // Compares whole values without a mask, so losing the high byte of entry 3 would fail here.
    for (size_t k = 1; k < table.size(); ++k) EXPECT_EQ(table[k], before[k]) << k;
}

INSTANTIATE_TEST_SUITE_P(Answers, RealColourDialog,
                         ::testing::Values(ColourRow{"Ok", true, 1, 0x302010},
                                           ColourRow{"Cancel", false, 0, 0x0072D2F8}),
                         zarumina::test::rowName);

// A second dialog shows the table it is given, not what an earlier one left in Qt.
TEST(RealColourDialogAgain, ShowsTheTableOfThisCall) {
    Companion companion;
    CustomColorTable first{}, second{};
    first.fill(0x111111);
    second.fill(0x222222);
    Bgr colour = 0;
    // Qt keeps its custom colours for the whole process, so in the second round 0x111111 would
    // still show if the call did not load its own table.
    for (CustomColorTable* table : {&first, &second}) {
        const Bgr expected = static_cast<Bgr>((*table)[5]);
        whenShown<QColorDialog>([expected](QColorDialog& d) {
            EXPECT_EQ(toBgr(QColorDialog::customColor(5)), expected);
            d.reject();
        });
        companion.ZrwChooseColor(nullptr, colour, *table);
    }
    EXPECT_EQ(first[5], 0x111111);
    EXPECT_EQ(second[5], 0x222222);
}

// ---- Date dialog ----

struct DateRow {
    const char* name;
    DialogDate given;
    std::function<void(DateDialog&)> answer;
    int32_t result;
    // The record expected after the call. Days of the week count from 0 for Sunday to 6 for
    // Saturday; in the cancelled rows the 0 is the untouched field, although that day is a
    // Saturday.
    int16_t year, month, day, dayOfWeek;
};

class RealDateDialog : public ::testing::TestWithParam<DateRow> {};

DialogDate date(int16_t y, int16_t m, int16_t d) {
    DialogDate r;
    r.Year = y;
    r.Month = m;
    r.Day = d;
    return r;
}

// The user moves the selection one day on with the arrow key.
void nextDay(DateDialog& d) {
    // The key goes to the table inside the calendar, which handles the arrows. The step can cross
    // a month or year: 31 December 2009 becomes 1 January 2010.
    if (auto* view = d.calendar()->findChild<QTableView*>()) QTest::keyClick(view, Qt::Key_Right);
}

TEST_P(RealDateDialog, FillsTheRecordWithTheChosenDay) {
    const DateRow& r = GetParam();
    DialogDate record = r.given;
    whenShown<DateDialog>(r.answer);
    Companion companion;
    EXPECT_EQ(companion.Call_dlg111(nullptr, record), r.result);
    EXPECT_EQ(record.Year, r.year);
    EXPECT_EQ(record.Month, r.month);
    EXPECT_EQ(record.Day, r.day);
    EXPECT_EQ(record.DayOfWeek, r.dayOfWeek);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, RealDateDialog,
    ::testing::Values(DateRow{"OkOnTheStartDay", date(2008, 1, 5),
                              [](DateDialog& d) {
                                  EXPECT_EQ(d.calendar()->selectedDate(), QDate(2008, 1, 5));
                                  d.okButton()->click();
                              },
                              1, 2008, 1, 5, 6},  // a Saturday
                      DateRow{"OkOnTheNextDay", date(2008, 1, 5),
                              [](DateDialog& d) {
                                  nextDay(d);
                                  d.okButton()->click();
                              },
                              1, 2008, 1, 6, 0},  // a Sunday
                      DateRow{"EnterTakesTheDay", date(2009, 12, 31),
                              [](DateDialog& d) {
                                  nextDay(d);
                                  if (auto* view = d.calendar()->findChild<QTableView*>())
                                      QTest::keyClick(view, Qt::Key_Return);
                                  if (d.isVisible()) d.reject();
                              },
                              1, 2010, 1, 1, 5},  // a Friday
                      DateRow{"CancelLeavesTheRecord", date(2008, 1, 5),
                              [](DateDialog& d) {
                                  nextDay(d);
                                  d.cancelButton()->click();
                              },
                              0, 2008, 1, 5, 0},
                      DateRow{"EscapeLeavesTheRecord", date(2008, 1, 5),
                              [](DateDialog& d) {
                                  nextDay(d);
                                  QTest::keyClick(&d, Qt::Key_Escape);
                              },
                              0, 2008, 1, 5, 0}),
    zarumina::test::rowName);

TEST(RealDateDialogStart, AZeroedRecordStartsAtToday) {
    DialogDate record;
    QDate shown;
    whenShown<DateDialog>([&shown](DateDialog& d) {
        shown = d.calendar()->selectedDate();
        d.cancelButton()->click();
    });
    // The date may change at midnight while the dialog opens, so the day before the call and the
    // day after it are both accepted.
    const QDate before = QDate::currentDate();
    Companion companion;
    EXPECT_EQ(companion.Call_dlg111(nullptr, record), 0);
    EXPECT_TRUE(shown == before || shown == QDate::currentDate());
}

// ---- The options window with the real companion ----

class OptionsWithRealDialogs : public ::testing::Test {
protected:
    OptionsWithRealDialogs() : options(store, clock, companion, sound, folders, customColors) {
        options.Form_Load();
        options.show();
    }
    test::WorkingFolder work;
    test::FakeClock clock;
    Companion companion;
    test::RecordingSoundPlayer sound;
    test::RecordingFolderOpener folders;
    CustomColorTable customColors{};
    Options store;
    frmOption options;
};

TEST_F(OptionsWithRealDialogs, ASoundChosenInTheFileDialogFillsItsBox) {
    const QString chime = work.makeFile(QStringLiteral("chime.wav"));
    options.controls().Option1[4]->click();
    whenShown<QFileDialog>([this](QFileDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("サウンドの選択"));
        // The box is empty: the dialog starts where the program runs.
        EXPECT_EQ(QDir(d.directory()).canonicalPath(), work.path());
        EXPECT_TRUE(listsExactly(d, {"chime.wav"})) << listed(d).join(u',').toStdString();
        typeAndAccept(d, QStringLiteral("chime.wav"));
    });
    options.controls().cmdSelectSound[1]->click();
    EXPECT_EQ(options.controls().txtSelectSound[1]->text(), chime);
    EXPECT_EQ(store.soundFile(1), chime);
}

TEST_F(OptionsWithRealDialogs, TheDatePickedShowsInLabel10) {
    options.controls().Option1[5]->click();
    options.controls().chkUseSeiriPrev->click();
    whenShown<DateDialog>([](DateDialog& d) {
        d.calendar()->setSelectedDate(QDate(2008, 1, 5));
        d.okButton()->click();
    });
    options.controls().Command7->click();
    EXPECT_EQ(options.controls().Label10->text(), QStringLiteral("2008/01/05"));
    EXPECT_EQ(store.fixedPrintDate(), QStringLiteral("2008/01/05"));
}

TEST_F(OptionsWithRealDialogs, AColourTakenInTheDialogIsTheButtonsAndTheTablesToo) {
    customColors[16] = 0x00ABCDEF;
    options.controls().Option1[3]->click();
    whenShown<QColorDialog>([](QColorDialog& d) {
        EXPECT_EQ(toBgr(d.currentColor()), 0x00FFFFu);  // the stop names' text colour
        addCustomAndEnd(d, QStringLiteral("#C08040"), true);
    });
    options.controls().Command9[1]->click();
    EXPECT_EQ(store.stopNameColour(1), 0x4080C0u);
    EXPECT_EQ(customColors[0], 0x4080C0);
    EXPECT_EQ(customColors[16], 0x00ABCDEF);
}

// Under any language of the desktop (here the C locale) the calendar reads Japanese: the
// month as "1月", the week from Sunday "日" to Saturday "土".
TEST(RealDateDialogTexts, NameTheMonthAndTheWeekdaysInJapanese) {
    const QLocale desktop;
    QLocale::setDefault(QLocale::c());
    {
        DateDialog d(nullptr, QDate(2008, 1, 5));
        auto* month =
            d.calendar()->findChild<QToolButton*>(QStringLiteral("qt_calendar_monthbutton"));
        ASSERT_NE(month, nullptr);
        EXPECT_EQ(month->text().toStdString(), "1月");
        auto* view = d.calendar()->findChild<QTableView*>();
        ASSERT_NE(view, nullptr);
        // Row 0 is the weekday header; column 0 the week numbers.
        QStringList week;
        for (int column = 1; column <= 7; ++column)
            week << view->model()->data(view->model()->index(0, column)).toString();
        EXPECT_EQ(week.join(u' ').toStdString(), "日 月 火 水 木 金 土");
    }
    QLocale::setDefault(desktop);
}

}  // namespace
}  // namespace zarumina
