#pragma once
// The speech engine's settings dialog ("音声の調節"): voice, rate, pitch and volume, and
// a button that speaks a sample with the values on screen. Below them, the readings
// file of the broadcast folder in use and the lines of it that could not be used: the
// speech says nothing of a bad file while it runs, so this is where the user finds it.
// The same holds for the route's recordings: how many lines have one, which have none,
// and which could not be played.

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <vector>

#include "data/BroadcastRecordings.h"
#include "sound/SpeechEngine.h"

namespace zarumina {

// Shows the engine's settings dialog; behind an interface so that tests answer it
// without a window.
class ISpeechSettingsUi {
public:
    virtual ~ISpeechSettingsUi() = default;
    // Modal to owner; on OK the values go to the engine, which keeps them.
    // recordings: what the route's recordings are, shown below the readings.
    virtual void showSpeechSettings(QWidget* owner, const QString& title,
                                    const RecordingsStatus& recordings) = 0;
};

// The real thing, for the real engine.
class SpeechSettingsUi final : public ISpeechSettingsUi {
public:
    explicit SpeechSettingsUi(SpeechEngine& engine) : engine_(engine) {}
    void showSpeechSettings(QWidget* owner, const QString& title,
                            const RecordingsStatus& recordings) override;

private:
    SpeechEngine& engine_;
};

class SpeechSettingsDialog : public QDialog {
    Q_OBJECT
public:
    SpeechSettingsDialog(QWidget* owner, const QString& title,
                         const std::vector<SpeechVoice>& voices, const SpeechSettings& current,
                         const ReadingsFile& readings = {},
                         const RecordingsStatus& recordings = {});

    // The values on screen.
    SpeechSettings values() const;

    QComboBox* voiceBox = nullptr;
    QSlider* rateSlider = nullptr;
    QSlider* pitchSlider = nullptr;
    QSlider* volumeSlider = nullptr;
    QLabel* readingsLabel = nullptr;             // the file in use, or that there is none
    QPlainTextEdit* readingsProblems = nullptr;  // hidden when every line was used
    QLabel* recordingsLabel = nullptr;           // how many lines have a recording
    QLabel* recordingsMissing = nullptr;         // the lines without; hidden when none
    QLabel* recordingsUnplayable = nullptr;      // the lines that failed; hidden when none
    QPushButton* previewButton = nullptr;
    QPushButton* okButton = nullptr;
    QPushButton* cancelButton = nullptr;

signals:
    void previewRequested(const SpeechSettings& values);
};

}  // namespace zarumina
