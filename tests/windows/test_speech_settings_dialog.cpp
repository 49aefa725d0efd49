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

}  // namespace
}  // namespace zarumina
