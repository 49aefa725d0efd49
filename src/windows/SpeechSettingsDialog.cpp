/*
 * Lets the user tune the speech voice and see what became of the readings file and the recordings.
 * The dialog works on copies: it fills its controls once from what the constructor gets, and
 * values() reads them back. showSpeechSettings joins it to the engine, passing previews on while
 * the dialog runs and storing the values only after OK.
 */
#include "windows/SpeechSettingsDialog.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace zarumina {

namespace {

QSlider* makeSlider(int min, int max, int value, QWidget* parent) {
    auto* s = new QSlider(Qt::Horizontal, parent);
    // The range comes before the value: a new slider ends at 99 and would cut a rate of 175 down
    // to that.
    s->setRange(min, max);
    s->setValue(value);
    s->setMinimumWidth(200);
    return s;
}

// "1, 4, 7"; a long list ends in how many more lines there are.
QString lineList(const std::vector<int>& lines) {
    constexpr size_t kShown = 60;
    QStringList shown;
    // Of 75 lines the first 60 are listed, and the text then ends in " ほか15行".
    for (size_t k = 0; k < lines.size() && k < kShown; ++k) shown << QString::number(lines[k]);
    QString text = shown.join(QStringLiteral(", "));
    if (lines.size() > kShown) text += QStringLiteral(" ほか%1行").arg(lines.size() - kShown);
    return text;
}

}  // namespace

SpeechSettingsDialog::SpeechSettingsDialog(QWidget* owner, const QString& title,
                                           const std::vector<SpeechVoice>& voices,
                                           const SpeechSettings& current,
                                           const ReadingsFile& readings,
                                           const RecordingsStatus& recordings)
    : QDialog(owner) {
    setWindowTitle(title);
    setModal(true);
    const SpeechSettings v = current.clamped();

    voiceBox = new QComboBox(this);
    for (const SpeechVoice& voice : voices) voiceBox->addItem(voice.label, voice.value);
    const int at = voiceBox->findData(v.voice);
    // findData gives -1 for a voice that is not in the list, and the first one is chosen instead.
    // With no voices at all the box has no current entry, which values() allows for.
    voiceBox->setCurrentIndex(at >= 0 ? at : 0);
    rateSlider = makeSlider(80, 450, v.rate, this);
    pitchSlider = makeSlider(0, 100, v.pitch, this);
    volumeSlider = makeSlider(0, 200, v.volume, this);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("声："), voiceBox);
    form->addRow(QStringLiteral("速さ："), rateSlider);
    form->addRow(QStringLiteral("高さ："), pitchSlider);
    form->addRow(QStringLiteral("音量："), volumeSlider);

    readingsLabel = new QLabel(this);
    readingsLabel->setWordWrap(true);
    readingsLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    if (readings.path.isEmpty())
        readingsLabel->setText(QStringLiteral("なし（放送用データのフォルダーに %1 を置くと、"
                                              "地名の読みを指定できます）")
                                   .arg(kReadingsFileName));
    else
        readingsLabel->setText(
            QStringLiteral("%1（%2件）").arg(readings.path).arg(readings.entries.size()));
    form->addRow(QStringLiteral("読みの指定："), readingsLabel);
    readingsProblems = new QPlainTextEdit(this);
    readingsProblems->setReadOnly(true);
    readingsProblems->setPlainText(readings.problems.join(u'\n'));
    readingsProblems->setMaximumHeight(90);
    // The box is made even without problems, so the member is never null after construction.
    // Outside the form it would still be a child of the dialog and be drawn over its corner, hence
    // the explicit hiding; the row is left out so that no caption stands alone.
    readingsProblems->setVisible(!readings.problems.isEmpty());
    if (!readings.problems.isEmpty())
        form->addRow(QStringLiteral("使えない行："), readingsProblems);

    recordingsLabel = new QLabel(this);
    recordingsLabel->setWordWrap(true);
    recordingsLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // An empty folder means that no broadcast data is loaded; the counts are then not shown.
    // Otherwise 95 recorded lines of 120 read "120行中95行", followed by the folder.
    if (recordings.folder.isEmpty())
        recordingsLabel->setText(QStringLiteral("放送用データが読み込まれていません"));
    else
        recordingsLabel->setText(QStringLiteral("%1行中%2行（%3）")
                                     .arg(recordings.lines)
                                     .arg(recordings.recorded)
                                     .arg(recordings.folder));
    form->addRow(QStringLiteral("録音："), recordingsLabel);
    recordingsMissing = new QLabel(lineList(recordings.missing), this);
    recordingsMissing->setWordWrap(true);
    recordingsMissing->setTextInteractionFlags(Qt::TextSelectableByMouse);
    recordingsMissing->setVisible(!recordings.missing.empty());
    if (!recordings.missing.empty())
        form->addRow(QStringLiteral("録音のない行："), recordingsMissing);
    // The note at the end is there even for an empty list, so whether to show the label goes by
    // the list and not by its text.
    recordingsUnplayable =
        new QLabel(lineList(recordings.unplayable) + QStringLiteral("（文を読み上げます）"), this);
    recordingsUnplayable->setWordWrap(true);
    recordingsUnplayable->setTextInteractionFlags(Qt::TextSelectableByMouse);
    recordingsUnplayable->setVisible(!recordings.unplayable.empty());
    if (!recordings.unplayable.empty())
        form->addRow(QStringLiteral("再生できない録音："), recordingsUnplayable);

    previewButton = new QPushButton(QStringLiteral("試聴"), this);
    okButton = new QPushButton(QStringLiteral("OK"), this);
    cancelButton = new QPushButton(QStringLiteral("キャンセル"), this);
    okButton->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(previewButton);
    buttons->addStretch();
    buttons->addWidget(okButton);
    buttons->addWidget(cancelButton);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);

    connect(okButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    // The values are read at each press, so a preview speaks what is on screen without closing the
    // dialog or storing anything.
    connect(previewButton, &QPushButton::clicked, this,
            [this] { emit previewRequested(values()); });
}

SpeechSettings SpeechSettingsDialog::values() const {
    SpeechSettings s;
    s.voice = voiceBox->currentData().toString();
    // Without a current voice the data is an empty string; "ja" takes its place, so the result
    // always names a voice.
    if (s.voice.isEmpty()) s.voice = QStringLiteral("ja");
    s.rate = rateSlider->value();
    s.pitch = pitchSlider->value();
    s.volume = volumeSlider->value();
    return s;
}

void SpeechSettingsUi::showSpeechSettings(QWidget* owner, const QString& title,
                                          const RecordingsStatus& recordings) {
    SpeechSettingsDialog dialog(owner, title, engine_.voices(), engine_.settings(),
                                engine_.readings(), recordings);
    // The dialog is also the connection's context, so the connection ends with it when this call
    // returns.
    QObject::connect(&dialog, &SpeechSettingsDialog::previewRequested, &dialog,
                     [this](const SpeechSettings& s) { engine_.speakSample(s); });
    // exec() blocks until the dialog closes, but its controls live until the end of this function
    // and can still be read. Cancel, or closing the window, leaves the engine's settings alone.
    if (dialog.exec() == QDialog::Accepted) engine_.setSettings(dialog.values());
}

}  // namespace zarumina
