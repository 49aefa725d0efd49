#include "sound/SpeechEngine.h"

#include <espeak-ng/espeak_ng.h>
#include <espeak-ng/speak_lib.h>

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <algorithm>

namespace zarumina {

namespace {

int synthCallback(short* wav, int samples, espeak_EVENT* events) {
    if (wav != nullptr && samples > 0 && events != nullptr && events->user_data != nullptr) {
        auto* out = static_cast<QByteArray*>(events->user_data);
        out->append(reinterpret_cast<const char*>(wav), qsizetype(samples) * 2);
    }
    return 0;  // go on
}

// espeak-ng keeps one synthesiser per process, and espeak_Terminate of 1.51 can hang
// waiting for its (unused) queue thread, so the library is initialised on the first
// create and kept until the process ends; release() only drops this engine's use of it.
// Returns the sample rate, or <= 0 when the library cannot start.
int initialiseLibrary() {
    static const int rate =
        espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, espeakINITIALIZE_DONT_EXIT);
    return rate;
}

}  // namespace

SpeechSettings SpeechSettings::load(const QString& file) {
    SpeechSettings s;
    if (file.isEmpty() || !QFileInfo(file).isFile()) return s;
    QSettings ini(file, QSettings::IniFormat);
    s.voice = ini.value(QStringLiteral("voice"), s.voice).toString();
    s.rate = ini.value(QStringLiteral("rate"), s.rate).toInt();
    s.pitch = ini.value(QStringLiteral("pitch"), s.pitch).toInt();
    s.volume = ini.value(QStringLiteral("volume"), s.volume).toInt();
    return s.clamped();
}

bool SpeechSettings::save(const QString& file) const {
    if (file.isEmpty()) return false;
    QDir().mkpath(QFileInfo(file).absolutePath());
    QSettings ini(file, QSettings::IniFormat);
    ini.setValue(QStringLiteral("voice"), voice);
    ini.setValue(QStringLiteral("rate"), rate);
    ini.setValue(QStringLiteral("pitch"), pitch);
    ini.setValue(QStringLiteral("volume"), volume);
    ini.sync();
    return ini.status() == QSettings::NoError;
}

SpeechSettings SpeechSettings::clamped() const {
    SpeechSettings s = *this;
    s.rate = std::clamp(s.rate, 80, 450);
    s.pitch = std::clamp(s.pitch, 0, 100);
    s.volume = std::clamp(s.volume, 0, 200);
    // Only the Japanese voice, with or without a variant, is offered.
    if (s.voice != u"ja" && !s.voice.startsWith(u"ja+")) s.voice = QStringLiteral("ja");
    return s;
}

SpeechEngine::SpeechEngine(AudioMixer& mixer, QString settingsFile)
    : mixer_(mixer), settingsFile_(std::move(settingsFile)) {
    settings_ = SpeechSettings::load(settingsFile_);
}

SpeechEngine::~SpeechEngine() { release(); }

QString SpeechEngine::defaultSettingsFile() {
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) +
           QStringLiteral("/speech.ini");
}

bool SpeechEngine::create() {
    if (created_) return true;
    // The synthesiser itself starts at the first use (start()): its voice data costs tens
    // of milliseconds and some megabytes that the start of the program need not wait for.
    // Here only the data it needs is looked for, where the library itself looks.
    espeak_ng_InitializePath(nullptr);
    const char* path = nullptr;
    espeak_Info(&path);
    if (path == nullptr) return false;
    const QDir data(QString::fromLocal8Bit(path));
    for (const char* file : {"phontab", "phonindex", "phondata", "intonations", "ja_dict"})
        if (!QFileInfo(data.filePath(QString::fromLatin1(file))).isFile()) return false;
    created_ = true;
    return true;
}

bool SpeechEngine::start() {
    if (!created_) return false;
    if (started_) return true;
    // DONT_EXIT: a broken data folder must be an error here, not the end of the program.
    const int rate = initialiseLibrary();
    if (rate > 0) espeak_SetSynthCallback(synthCallback);
    if (rate <= 0 || espeak_SetVoiceByName("ja") != EE_OK) {
        created_ = false;  // the engine cannot be had after all
        return false;
    }
    sampleRate_ = rate;
    started_ = true;
    applySettings();
    return true;
}

void SpeechEngine::release() {
    if (!created_) return;
    mixer_.close(AudioMixer::kSpeechChannel);
    created_ = false;
    started_ = false;
}

void SpeechEngine::applySettings() {
    if (!started_) return;  // start() applies them
    const QByteArray voice = settings_.voice.toUtf8();
    if (espeak_SetVoiceByName(voice.constData()) != EE_OK) espeak_SetVoiceByName("ja");
    espeak_SetParameter(espeakRATE, settings_.rate, 0);
    espeak_SetParameter(espeakPITCH, settings_.pitch, 0);
    espeak_SetParameter(espeakVOLUME, settings_.volume, 0);
}

void SpeechEngine::setSettings(const SpeechSettings& s) {
    settings_ = s.clamped();
    applySettings();
    settings_.save(settingsFile_);
}

std::vector<SpeechVoice> SpeechEngine::voices() {
    std::vector<SpeechVoice> out{{QStringLiteral("ja"), QStringLiteral("標準")}};
    if (!start()) return out;
    espeak_VOICE query{};
    query.languages = "variant";
    const espeak_VOICE** list = espeak_ListVoices(&query);
    for (int i = 0; list != nullptr && list[i] != nullptr; ++i) {
        const QString id = QString::fromUtf8(list[i]->identifier);  // "!v/f3"
        const QString variant = id.section(u'/', -1);
        if (variant.isEmpty()) continue;
        out.push_back({QStringLiteral("ja+") + variant, QString::fromUtf8(list[i]->name)});
    }
    return out;
}

void SpeechEngine::setReadings(const ReadingsFile& readings) {
    readings_ = readings;
    reader_.setReadings(readings.entries);
}

QString SpeechEngine::reading(const QString& text) const {
    return reader_.reading(text.left(kMaxSpokenChars));
}

QByteArray SpeechEngine::synthesise(const QString& text) {
    QByteArray pcm;
    if (!start()) return pcm;
    const QByteArray utf8 = reading(text).toUtf8();
    if (utf8.isEmpty()) return pcm;
    const espeak_ERROR err = espeak_Synth(utf8.constData(), size_t(utf8.size()) + 1, 0,
                                          POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr, &pcm);
    if (err != EE_OK) pcm.clear();
    return pcm;
}

void SpeechEngine::speak(const QString& text) {
    lastFailed_ = false;
    mixer_.stop(AudioMixer::kSpeechChannel);
    if (!start()) {
        lastFailed_ = true;
        return;
    }
    const QByteArray pcm = synthesise(text);
    if (pcm.isEmpty()) {
        // Nothing to say is not a failure; a text that should sound but could not be
        // synthesised is.
        lastFailed_ = !reading(text).trimmed().isEmpty();
        return;
    }
    if (!mixer_.open()) return;  // no audio device: silence
    mixer_.setSound(AudioMixer::kSpeechChannel, mixer_.fromPcm(pcm, sampleRate_, 1));
    mixer_.play(AudioMixer::kSpeechChannel);
}

void SpeechEngine::stop() { mixer_.stop(AudioMixer::kSpeechChannel); }

int32_t SpeechEngine::state() const {
    if (lastFailed_) return -1;
    return mixer_.playing(AudioMixer::kSpeechChannel) ? 1 : 0;
}

void SpeechEngine::speakSample(const SpeechSettings& s) {
    const SpeechSettings kept = settings_;
    settings_ = s.clamped();
    applySettings();
    speak(QStringLiteral("次は市役所前です"));
    settings_ = kept;
    applySettings();
}

}  // namespace zarumina
