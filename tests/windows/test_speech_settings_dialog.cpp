// The engine's settings dialog "音声の調節" with the real engine: shown modally, its OK
// applies and stores the values, its cancel keeps them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QTimer>

#include "sound/SpeechEngine.h"
#include "support/SpeechFixture.h"
#include "windows/SpeechSettingsDialog.h"

namespace zarumina {
namespace {

using Speech = test::SpeechFixture;

// The dialog "音声の調節": shown modally, its OK applies and stores the values.
TEST_F(Speech, SettingsDialogStoresWhatOkAccepts) {
    SpeechEngine engine(mixer, settingsFile());
    ASSERT_TRUE(engine.create());
    QString title;
    int voices = 0;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<SpeechSettingsDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        title = dialog->windowTitle();
        voices = dialog->voiceBox->count();
        dialog->rateSlider->setValue(250);
        dialog->voiceBox->setCurrentIndex(dialog->voiceBox->findData(u"ja+f2"_qs));
        dialog->okButton->click();
    });
    SpeechSettingsUi(engine).showSpeechSettings(nullptr, u"音声の調節"_qs, {});
    EXPECT_EQ(title, u"音声の調節"_qs);
    EXPECT_GT(voices, 1);
    EXPECT_EQ(engine.settings().rate, 250);
    EXPECT_EQ(SpeechSettings::load(settingsFile()).rate, 250);
    EXPECT_EQ(SpeechSettings::load(settingsFile()).voice, u"ja+f2"_qs);
}

TEST_F(Speech, SettingsDialogCancelKeepsTheValues) {
    SpeechEngine engine(mixer, settingsFile());
    ASSERT_TRUE(engine.create());
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<SpeechSettingsDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->rateSlider->setValue(300);
        dialog->previewButton->click();  // speaks with the values on screen only
        dialog->cancelButton->click();
    });
    SpeechSettingsUi(engine).showSpeechSettings(nullptr, u"音声の調節"_qs, {});
    EXPECT_EQ(engine.settings().rate, SpeechSettings().rate);
    EXPECT_FALSE(QFile::exists(settingsFile()));
}

// The dialog tells which readings file the speech uses and which of its lines it could
// not use; the speech itself says nothing of them.
TEST_F(Speech, SettingsDialogShowsTheReadingsFileInUse) {
    SpeechEngine engine(mixer, settingsFile());
    ASSERT_TRUE(engine.create());
    ReadingsFile file = parseReadings("灯台下,とうだいした\n山田上\n");
    file.path = u"/routes/readings.csv"_qs;
    engine.setReadings(file);
    QString label, problems;
    bool problemsShown = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<SpeechSettingsDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        label = dialog->readingsLabel->text();
        problems = dialog->readingsProblems->toPlainText();
        problemsShown = !dialog->readingsProblems->isHidden();
        dialog->cancelButton->click();
    });
    SpeechSettingsUi(engine).showSpeechSettings(nullptr, u"音声の調節"_qs, {});
    EXPECT_EQ(label, u"/routes/readings.csv（1件）"_qs);
    EXPECT_TRUE(problemsShown);
    EXPECT_TRUE(problems.startsWith(u"2行目"_qs)) << problems.toStdString();

    engine.setReadings({});
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<SpeechSettingsDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        label = dialog->readingsLabel->text();
        problemsShown = !dialog->readingsProblems->isHidden();
        dialog->cancelButton->click();
    });
    SpeechSettingsUi(engine).showSpeechSettings(nullptr, u"音声の調節"_qs, {});
    EXPECT_TRUE(label.startsWith(u"なし"_qs)) << label.toStdString();
    EXPECT_FALSE(problemsShown);
}

// The route's recordings: how many lines have one, which have none, which could not be
// played; a long list ends in how many more there are.
TEST(SpeechSettingsDialogRecordings, CountsAndLists) {
    struct Case {
        const char* name;
        RecordingsStatus status;
        QString label;
        QString missing;     // empty: the row is hidden
        QString unplayable;  // empty: the row is hidden
    };
    std::vector<int> many;
    for (int line = 1; line <= 70; ++line) many.push_back(line);
    const Case cases[] = {
        {"NoData", {}, u"放送用データが読み込まれていません"_qs, {}, {}},
        {"AllRecorded", {u"/r/12tp/"_qs, 6, 6, {}, {}}, u"6行中6行（/r/12tp/）"_qs, {}, {}},
        {"SomeMissingOneUnplayable",
         {u"/r/1tp/"_qs, 5, 2, {2, 4, 5}, {1}},
         u"5行中2行（/r/1tp/）"_qs,
         u"2, 4, 5"_qs,
         u"1（文を読み上げます）"_qs},
        {"ManyMissing",
         {u"/r/1tp/"_qs, 70, 0, many, {}},
         u"70行中0行（/r/1tp/）"_qs,
         u"ほか10行"_qs,
         {}},
    };
    for (const Case& c : cases) {
        SpeechSettingsDialog dialog(nullptr, u"音声の調節"_qs, {}, {}, {}, c.status);
        EXPECT_EQ(dialog.recordingsLabel->text(), c.label) << c.name;
        EXPECT_EQ(dialog.recordingsMissing->isHidden(), c.missing.isEmpty()) << c.name;
        EXPECT_TRUE(dialog.recordingsMissing->text().endsWith(c.missing)) << c.name;
        EXPECT_EQ(dialog.recordingsUnplayable->isHidden(), c.unplayable.isEmpty()) << c.name;
        if (!c.unplayable.isEmpty())
            EXPECT_EQ(dialog.recordingsUnplayable->text(), c.unplayable) << c.name;
    }
}

}  // namespace
}  // namespace zarumina
