#pragma once
// Renders Standard MIDI Files to PCM with FluidSynth and a General MIDI SoundFont, so
// that MIDI sounds play on the mixer's channels like wave data and overlap freely.
//
// The synthesiser lives in the audio module (SoundModules.h). It and the SoundFont are
// loaded on the first render (samples on demand, so this takes tens of milliseconds, not
// the seconds a full load of a large font would) and kept; without the module every MIDI
// file is silence.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <memory>

namespace zarumina {

namespace modules {
class IMidiSynth;
}

inline constexpr const char* kDefaultSoundFont = "/usr/share/sounds/sf2/default-GM.sf2";

class MidiRenderer {
public:
    // Rendering stops after this much sound, whatever the file says (a damaged file may
    // claim hours of silence).
    static constexpr int kMaxSeconds = 120;
    // After the last event the notes' release is rendered until silence, at most this long.
    static constexpr int kMaxTailMs = 2000;

    explicit MidiRenderer(QString soundFontPath = QString::fromLatin1(kDefaultSoundFont),
                          int rate = 44100);
    ~MidiRenderer();
    MidiRenderer(const MidiRenderer&) = delete;
    MidiRenderer& operator=(const MidiRenderer&) = delete;

    // 16-bit signed native-endian stereo PCM at the renderer's rate; empty when smf is not
    // a MIDI file, holds no sound, or the SoundFont cannot be loaded.
    QByteArray render(QByteArrayView smf);

    bool soundFontLoaded() const;

private:
    bool ensureSynth();
    QString soundFontPath_;
    int rate_;
    bool tried_ = false;
    std::unique_ptr<modules::IMidiSynth> synth_;
};

}  // namespace zarumina
