#include "sound/SpeechEngine.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <algorithm>

#include "data/BroadcastRecordings.h"
#include "data/CsvTable.h"
#include "data/PreferencesFile.h"
#include "data/SoundFiles.h"
#include "platform/Files.h"
#include "sound/SilenceTrim.h"
#include "sound/SoundModules.h"

namespace zarumina {

SpeechSettings SpeechSettings::load(const QString& file) {
    SpeechSettings s;
    const PreferencesFile::Values ini = PreferencesFile::read(file);
    auto number = [&](const char* key, int& into) {
        const auto it = ini.find(QLatin1String(key));
        bool ok = false;
        const int v = it == ini.end() ? 0 : it->second.toInt(&ok);
        if (ok) into = v;
    };
    if (const auto it = ini.find(QStringLiteral("voice")); it != ini.end()) s.voice = it->second;
    number("rate", s.rate);
    number("pitch", s.pitch);
    number("volume", s.volume);
    return s.clamped();
}

bool SpeechSettings::save(const QString& file) const {
    return PreferencesFile::write(file, {{QStringLiteral("voice"), voice},
                                         {QStringLiteral("rate"), QString::number(rate)},
                                         {QStringLiteral("pitch"), QString::number(pitch)},
                                         {QStringLiteral("volume"), QString::number(volume)}});
}

// Values out of range move to the nearest limit (a rate of 500 becomes 450), while a foreign voice
// such as "en" is replaced by "ja".
SpeechSettings SpeechSettings::clamped() const {
    SpeechSettings s = *this;
    s.rate = std::clamp(s.rate, 80, 450);
    s.pitch = std::clamp(s.pitch, 0, 100);
    s.volume = std::clamp(s.volume, 0, 200);
    // Only the Japanese voice, with or without a variant, is offered.
    if (s.voice != u"ja" && !s.voice.startsWith(u"ja+")) s.voice = QStringLiteral("ja");
    return s;
}

SpeechEngine::SpeechEngine(AudioMixer& mixer, QString settingsFile, const QString& formerFile,
                           bool readOnly)
    : mixer_(mixer), settingsFile_(std::move(settingsFile)), readOnly_(readOnly) {
    const bool kept = !settingsFile_.isEmpty() && QFileInfo(settingsFile_).isFile();
    settings_ = SpeechSettings::load(kept ? settingsFile_ : formerFile);
}

// release() closes a channel of mixer_, so the mixer must outlive the engine.
SpeechEngine::~SpeechEngine() { release(); }

QString SpeechEngine::settingsFileBeside(const QString& settingsPath) {
    if (settingsPath.isEmpty()) return {};
    const QFileInfo settings(settingsPath);
    return settings.dir().filePath(settings.completeBaseName() + QStringLiteral("-speech.ini"));
}

QString SpeechEngine::formerSettingsFile() {
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (config.isEmpty()) return {};
    return config + QStringLiteral("/zarumina/zarumina/speech.ini");
}

QString SpeechEngine::dataFolder() {
    auto isFolder = [](const QString& path) { return !path.isEmpty() && QFileInfo(path).isDir(); };
    const QString fromEnvironment = qEnvironmentVariable("ESPEAK_DATA_PATH");
    if (!fromEnvironment.isEmpty()) {
        const QString inside = fromEnvironment + QStringLiteral("/espeak-ng-data");
        if (isFolder(inside)) return inside;
        if (isFolder(fromEnvironment)) return fromEnvironment;
    }
    const QString home = qEnvironmentVariable("HOME");
    if (!home.isEmpty() && isFolder(home + QStringLiteral("/espeak-ng-data")))
        return home + QStringLiteral("/espeak-ng-data");
    return QStringLiteral(ZARUMINA_SPEECH_DATA_DIR);
}

bool SpeechEngine::holdsJapaneseData(const QString& folder) {
    if (folder.isEmpty()) return false;
    const QDir data(folder);
    // The first four files serve all languages of the library; ja_dict is the Japanese part. One
    // missing file is enough to refuse the folder.
    for (const char* file : {"phontab", "phonindex", "phondata", "intonations", "ja_dict"})
        if (!QFileInfo(data.filePath(QString::fromLatin1(file))).isFile()) return false;
    return true;
}

bool SpeechEngine::loadSynth() {
    if (synth_) return true;
    const modules::ModuleTable* module = modules::load(modules::kSpeechModule);
    if (module == nullptr || module->createSpeechSynth == nullptr) return false;
    synth_.reset(module->createSpeechSynth());
    return synth_ != nullptr;
}

bool SpeechEngine::create() {
    if (created_) return true;
    // The synthesiser itself starts at the first use (start()): its module and libraries
    // cost the start some milliseconds and megabytes, its voice data tens of milliseconds
    // more. Here only the module file and the data are looked for; the synthesiser is
    // given that very data folder when it starts, so the two cannot disagree.
    if (modules::find(modules::kSpeechModule).empty()) return false;
    QString folder = dataFolder();
    if (folder.isEmpty()) {
        // Where the library was built to look is not known here: it is asked.
        if (!loadSynth()) return false;
        folder = synth_->libraryDataFolder();
    }
    if (!holdsJapaneseData(folder)) return false;
    dataFolder_ = folder;
    created_ = true;
    return true;
}

bool SpeechEngine::start() {
    if (started_.load(std::memory_order_acquire)) return created();
    std::lock_guard lock(startMutex_);
    if (!created_) return false;
    if (started_) return true;
    const int rate = loadSynth() ? synth_->start(QFile::encodeName(dataFolder_)) : 0;
    if (rate <= 0 || !synth_->setVoice("ja")) {
        created_ = false;  // the engine cannot be had after all
        return false;
    }
    sampleRate_ = rate;
    started_.store(true, std::memory_order_release);
    applySettings();
    return true;
}

void SpeechEngine::prepare() {
    if (!start()) return;
    reader_.valid();  // loads the dictionary
    mixer_.open();
}

void SpeechEngine::release() {
    std::lock_guard lock(startMutex_);
    if (!created_) return;
    mixer_.close(AudioMixer::kSpeechChannel);
    created_ = false;
    started_ = false;
}

void SpeechEngine::applySettings() {
    if (!started_) return;  // start() applies them
    // A variant the library refuses falls back to the plain voice; settings_ still holds the
    // user's choice.
    if (!synth_->setVoice(settings_.voice.toUtf8())) synth_->setVoice("ja");
    synth_->setParameters(settings_.rate, settings_.pitch, settings_.volume);
}

void SpeechEngine::setSettings(const SpeechSettings& s) {
    {
        std::lock_guard lock(startMutex_);
        settings_ = s.clamped();
        applySettings();
    }
    if (!readOnly_) settings_.save(settingsFile_);
}

std::vector<SpeechVoice> SpeechEngine::voices() {
    // The plain voice is listed first and without the synthesiser, so the list is not empty even
    // when the start fails.
    std::vector<SpeechVoice> out{{QStringLiteral("ja"), QStringLiteral("標準")}};
    if (!start()) return out;
    for (const modules::SpeechVariant& v : synth_->variants()) {
        // The part after the last slash: "!v/f3" gives "f3" and the value "ja+f3", a form that
        // clamped() accepts.
        const QString variant = v.identifier.section(u'/', -1);  // "!v/f3"
        if (variant.isEmpty()) continue;
        out.push_back({QStringLiteral("ja+") + variant, v.name});
    }
    return out;
}

void SpeechEngine::setReadings(const ReadingsFile& readings) {
    readings_ = readings;
    reader_.setReadings(readings.entries);
}

QString SpeechEngine::reading(const QString& text) const {
    // The cut is made before the conversion, so the limit counts the characters as written and the
    // kana may be longer.
    return reader_.reading(text.left(kMaxSpokenChars));
}

bool SpeechEngine::synthesiseTrimmed(const QByteArray& utf8,
                                     const std::function<void(QByteArrayView)>& sink,
                                     bool* produced) {
    *produced = false;
    SilenceTrim trim(sink);
    return synth_->synthesise(utf8, [&](QByteArrayView piece) {
        *produced = true;
        trim.feed(piece);
        return true;
    });
}

QByteArray SpeechEngine::synthesise(const QString& text) {
    QByteArray pcm;
    if (!start()) return pcm;
    const QByteArray utf8 = reading(text).toUtf8();
    if (utf8.isEmpty()) return pcm;
    bool produced = false;
    if (!synthesiseTrimmed(
            utf8, [&pcm](QByteArrayView piece) { pcm.append(piece); }, &produced))
        pcm.clear();
    return pcm;
}

void SpeechEngine::speak(const QString& text) {
    lastFailed_ = false;
    mixer_.stop(AudioMixer::kSpeechChannel);
    if (!start()) {
        lastFailed_ = true;
        return;
    }
    const QString read = reading(text);
    const QByteArray utf8 = read.toUtf8();
    if (utf8.isEmpty()) return;  // nothing to say is not a failure
    // Without an audio device the text is still synthesised, so that a text that cannot
    // be is told as a failure: silence otherwise.
    const bool streaming = mixer_.open() && mixer_.beginStream(sampleRate_, 1);
    bool produced = false;
    // Each piece is heard from the device's next buffer on, while the rest is made.
    const bool ok = synthesiseTrimmed(
        utf8,
        [this, streaming](QByteArrayView piece) {
            if (streaming) mixer_.putStream(piece);
        },
        &produced);
    if (!ok || !produced) {
        mixer_.stop(AudioMixer::kSpeechChannel);
        // A text that should sound but could not be synthesised is a failure.
        lastFailed_ = !read.trimmed().isEmpty();
        return;
    }
    if (streaming) mixer_.endStream();
}

bool SpeechEngine::playRecording(const QString& file) {
    lastFailed_ = false;
    mixer_.stop(AudioMixer::kSpeechChannel);
    if (!mixer_.open()) return true;
    // A recording is a file the user put there: only a regular file of bounded size.
    QFile f;
    if (!openRegularFile(f, file).ok()) return false;
    QString why;
    const auto bytes = readAtMost(f, kMaxRecordingBytes, &why);
    if (!bytes) return false;
    // A wave of 16-bit PCM streams: the device plays its first piece while the rest is
    // converted, so it starts as soon as speech does. Other files are decoded whole.
    const WavePcm wave = pcmOfWave(*bytes);
    if (wave.ok() && mixer_.beginStream(wave.rate, wave.channels)) {
        const qsizetype piece = qsizetype(kRecordingPieceFrames) * 2 * wave.channels;
        for (qsizetype at = 0; at < wave.samples.size(); at += piece)
            mixer_.putStream(wave.samples.sliced(at, std::min(piece, wave.samples.size() - at)));
        mixer_.endStream();
        return true;
    }
    std::unique_ptr<MixerSound> sound = mixer_.loadWave(*bytes);
    if (sound == nullptr) return false;
    mixer_.setSound(AudioMixer::kSpeechChannel, std::move(sound));
    mixer_.play(AudioMixer::kSpeechChannel);
    return true;
}

void SpeechEngine::stop() { mixer_.stop(AudioMixer::kSpeechChannel); }

int32_t SpeechEngine::state() const {
    // The mark stays until the next speak(); stop() does not clear it.
    if (lastFailed_) return -1;
    return mixer_.playing(AudioMixer::kSpeechChannel) ? 1 : 0;
}

void SpeechEngine::speakSample(const SpeechSettings& s) {
    const SpeechSettings kept = settings_;
    {
        std::lock_guard lock(startMutex_);
        settings_ = s.clamped();
        applySettings();
    }
    speak(QStringLiteral("次は市役所前です"));
    std::lock_guard lock(startMutex_);
    settings_ = kept;
    applySettings();
}

}  // namespace zarumina
