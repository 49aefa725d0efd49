// libzarumina-speech.so: the speech synthesiser, espeak-ng.
#include <espeak-ng/espeak_ng.h>
#include <espeak-ng/speak_lib.h>

#include "sound/SoundModules.h"

namespace zarumina::modules {
namespace {

// The pieces the synthesiser hands over, in milliseconds of sound: small, so that the
// first one comes at once and the speech can start playing while the rest is made.
constexpr int kPieceMs = 10;

int synthCallback(short* wav, int samples, espeak_EVENT* events) {
    if (wav != nullptr && samples > 0 && events != nullptr && events->user_data != nullptr) {
        const auto& sink = *static_cast<const ISpeechSynth::PcmSink*>(events->user_data);
        if (!sink(QByteArrayView(reinterpret_cast<const char*>(wav), qsizetype(samples) * 2)))
            return 1;  // stop here
    }
    return 0;  // go on
}

// espeak-ng keeps one synthesiser per process, and espeak_Terminate of 1.51 can hang
// waiting for its (unused) queue thread, so the library is initialised on the first start
// and kept until the process ends. Returns the sample rate, or <= 0 when the library
// cannot start.
int initialiseLibrary(const QByteArray& dataFolder) {
    // DONT_EXIT: a broken data folder must be an error here, not the end of the program.
    static const int rate = [&dataFolder] {
        const int r = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, kPieceMs,
                                        dataFolder.isEmpty() ? nullptr : dataFolder.constData(),
                                        espeakINITIALIZE_DONT_EXIT);
        if (r > 0) espeak_SetSynthCallback(synthCallback);
        return r;
    }();
    return rate;
}

class EspeakSynth final : public ISpeechSynth {
public:
    QString libraryDataFolder() override {
        espeak_ng_InitializePath(nullptr);
        const char* path = nullptr;
        espeak_Info(&path);
        return path != nullptr ? QString::fromLocal8Bit(path) : QString();
    }

    int start(const QByteArray& dataFolder) override { return initialiseLibrary(dataFolder); }

    bool setVoice(const QByteArray& name) override {
        return espeak_SetVoiceByName(name.constData()) == EE_OK;
    }

    void setParameters(int rate, int pitch, int volume) override {
        espeak_SetParameter(espeakRATE, rate, 0);
        espeak_SetParameter(espeakPITCH, pitch, 0);
        espeak_SetParameter(espeakVOLUME, volume, 0);
    }

    std::vector<SpeechVariant> variants() override {
        std::vector<SpeechVariant> out;
        espeak_VOICE query{};
        query.languages = "variant";
        const espeak_VOICE** list = espeak_ListVoices(&query);
        for (int i = 0; list != nullptr && list[i] != nullptr; ++i)
            out.push_back(
                {QString::fromUtf8(list[i]->identifier), QString::fromUtf8(list[i]->name)});
        return out;
    }

    bool synthesise(const QByteArray& utf8, const PcmSink& sink) override {
        // A stop asked by the sink ends the synthesis early, which is no failure.
        const espeak_ERROR e =
            espeak_Synth(utf8.constData(), size_t(utf8.size()) + 1, 0, POS_CHARACTER, 0,
                         espeakCHARS_UTF8, nullptr, const_cast<PcmSink*>(&sink));
        return e == EE_OK;
    }
};

ISpeechSynth* createSpeechSynth() { return new EspeakSynth; }

constexpr ModuleTable kTable{kAbi, nullptr, nullptr, &createSpeechSynth, nullptr};

}  // namespace
}  // namespace zarumina::modules

extern "C" __attribute__((visibility("default"))) const zarumina::modules::ModuleTable*
zarumina_sound_module() {
    return &zarumina::modules::kTable;
}
