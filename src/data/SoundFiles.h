#pragma once
// Writers of the two sound file formats the channels play: RIFF wave (16-bit PCM) and
// Standard MIDI File (format 0). The demo sound generator and the tests make their
// files with them.

#include <QByteArray>
#include <QByteArrayView>
#include <cstdint>
#include <vector>

namespace zarumina {

// The 44-byte head of a RIFF/WAVE file of 16-bit signed PCM whose samples, dataBytes of
// them, follow it: for a writer that streams the samples after it.
QByteArray waveHeader(uint32_t dataBytes, int rate, int channels);

// A RIFF/WAVE file of 16-bit signed PCM; samples are interleaved when channels is 2.
QByteArray encodeWave(const std::vector<int16_t>& samples, int rate, int channels = 1);

// The samples of a RIFF/WAVE file of 16-bit PCM, one or two channels, as they lie in the
// file (little-endian): what a recording holds most often, played as a stream from its
// first samples on. Chunks before and between "fmt " and "data" are skipped; a data chunk
// longer than the file ends with the file. Empty for any other file, for another encoding
// and on a big-endian host (the device's loader takes those).
struct WavePcm {
    int rate = 0;
    int channels = 0;
    QByteArrayView samples;  // within the bytes given, whole frames only
    bool ok() const { return rate > 0; }
};
WavePcm pcmOfWave(QByteArrayView file);

// A sine tone with 5 ms fade-in and fade-out, amplitude 0..32767.
std::vector<int16_t> sineTone(double frequencyHz, int ms, int rate, int amplitude = 12000);

struct MidiNote {
    int start = 0;   // ticks from the beginning
    int length = 0;  // ticks
    int key = 60;    // 0..127, 60 = middle C
    int velocity = 100;
    int channel = 0;  // 0..15
};

// A format-0 MIDI file: one track with the tempo (microseconds per quarter note), a
// program change per channel used (programs[ch], General MIDI numbers 0..127), the notes.
QByteArray encodeMidi(const std::vector<MidiNote>& notes, int ticksPerQuarter = 480,
                      int tempoUsPerQuarter = 500000, const std::vector<int>& programs = {0});

}  // namespace zarumina
