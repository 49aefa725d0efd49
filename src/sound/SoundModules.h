#pragma once
// The heavy sound stacks live in shared modules of our own, loaded at their first use, so
// that the program starts without them:
//
//   libzarumina-audio.so   the audio device (SDL2, SDL2_mixer) and MIDI rendering
//                          (FluidSynth)
//   libzarumina-speech.so  the speech synthesiser (espeak-ng)
//   libzarumina-kana.so    the reading dictionary (MeCab)
//
// Each exports one C function, zarumina_sound_module(), that returns its table below.
// A module is looked for where the dynamic loader looks for the program's libraries: the
// build folder for a program of the build, <prefix>/<libdir>/zarumina for an installed
// one (the program's RUNPATH). A module that is missing, does not load or is of another
// build is as if its engine were not installed: silence, no speech, readings as written.
//
// The classes of this layer (AudioMixer, MidiRenderer, SpeechEngine, KanaReader) stand in
// front of these interfaces; nothing above the sound layer sees them.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zarumina::modules {

// Raised whenever an interface below changes, so that a module of another build is
// refused rather than called wrongly.
inline constexpr int kAbi = 3;

// The audio device: SDL's audio and one mixer channel per sound channel.
class IAudioDevice {
public:
    // Closes the device.
    virtual ~IAudioDevice() = default;
    // 16-bit signed native-endian PCM at frequency Hz with outputChannels channels; false
    // when there is no device.
    virtual bool open(int frequency, int outputChannels, int bufferFrames, int mixerChannels) = 0;
    // A chunk of the bytes of a wave file; nullptr when SDL cannot decode them.
    virtual void* loadWave(QByteArrayView fileBytes) = 0;
    // pcm (rate Hz, channels interleaved) converted to the device's format; empty when it
    // cannot be.
    virtual QByteArray toDeviceFormat(QByteArrayView pcm, int rate, int channels) = 0;
    // A chunk playing pcm in place: pcm must outlive it.
    virtual void* chunkOf(QByteArray& pcm) = 0;
    virtual qint64 chunkBytes(void* chunk) const = 0;
    // Halts any channel playing chunk first.
    virtual void freeChunk(void* chunk) = 0;
    virtual void halt(int channel) = 0;
    virtual void play(int channel, void* chunk) = 0;
    virtual bool playing(int channel) const = 0;

    // The stream, mixed over the channels as it comes: a sound that starts playing while
    // the rest of it is still being made. streamBegin() drops what the stream held and
    // takes pcm of rate Hz with channels interleaved channels from then on (false when it
    // cannot be converted); streamPut() adds samples, heard from the next device buffer
    // on; streamEnd() says that no more come.
    virtual bool streamBegin(int rate, int channels) = 0;
    virtual void streamPut(QByteArrayView pcm) = 0;
    virtual void streamEnd() = 0;
    // Silences the stream at once and drops what it held.
    virtual void streamHalt() = 0;
    // True while samples are left to play or more may come.
    virtual bool streamPlaying() const = 0;
    // Bytes in the device's format put since streamBegin().
    virtual qint64 streamBytes() const = 0;
};

// A MIDI synthesiser with its SoundFont.
class IMidiSynth {
public:
    virtual ~IMidiSynth() = default;
    virtual bool soundFontLoaded() const = 0;
    // 16-bit signed native-endian stereo PCM of a Standard MIDI File; empty for no sound.
    virtual QByteArray render(QByteArrayView smf, int maxSeconds, int maxTailMs) = 0;
};

struct SpeechVariant {
    QString identifier;  // "!v/f3"
    QString name;
};

// The speech synthesiser: one per process in the library, started once.
class ISpeechSynth {
public:
    virtual ~ISpeechSynth() = default;
    // The folder where the library itself looks for its data (it may not exist).
    virtual QString libraryDataFolder() = 0;
    // Starts the library with the data of dataFolder on the first call; the sample rate,
    // or <= 0 when it cannot start.
    virtual int start(const QByteArray& dataFolder) = 0;
    virtual bool setVoice(const QByteArray& name) = 0;
    virtual void setParameters(int rate, int pitch, int volume) = 0;
    virtual std::vector<SpeechVariant> variants() = 0;
    // 16-bit mono PCM of UTF-8 text, handed to sink a piece at a time as it is made (a
    // few milliseconds of sound each); sink returns false to stop the synthesis. False
    // when synthesis failed.
    using PcmSink = std::function<bool(QByteArrayView pcm)>;
    virtual bool synthesise(const QByteArray& utf8, const PcmSink& sink) = 0;
};

// One word of a text as the dictionary parsed it.
struct KanaNode {
    QString surface;
    QString feature;  // the dictionary's comma-separated features
};

// The morphological analyser with its dictionary.
class IKanaTagger {
public:
    virtual ~IKanaTagger() = default;
    // The words of utf8, in order; false when the text cannot be parsed.
    virtual bool parse(const QByteArray& utf8, std::vector<KanaNode>& nodes) = 0;
};

// What zarumina_sound_module() returns. Entries a module does not provide are null.
struct ModuleTable {
    int abi;
    IAudioDevice* (*createAudioDevice)();
    IMidiSynth* (*createMidiSynth)(const char* soundFontPath, int rate);
    ISpeechSynth* (*createSpeechSynth)();
    // nullptr when the dictionary cannot be loaded.
    IKanaTagger* (*createKanaTagger)(const char* dictionaryDir);
};

using ModuleEntry = const ModuleTable* (*)();
inline constexpr const char* kEntryName = "zarumina_sound_module";

// The table of the module file (a bare file name such as "libzarumina-audio.so"); null
// when it cannot be loaded or is of another build. A loaded module stays loaded until the
// process ends (its libraries keep threads and state that must not be unmapped).
const ModuleTable* load(const char* file);

// The path load() would open the module file from, without opening it; empty when there is
// none.
std::string find(const char* file);

inline constexpr const char* kAudioModule = "libzarumina-audio.so";
inline constexpr const char* kSpeechModule = "libzarumina-speech.so";
inline constexpr const char* kKanaModule = "libzarumina-kana.so";

}  // namespace zarumina::modules
