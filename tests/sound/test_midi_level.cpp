// MIDI sounds play about as loud as wave sounds: the demo MIDI files, rendered, peak within
// 6 dB of the demo waves' peak (before, a velocity-100 note peaked 22 dB lower, and the
// MIDI chimes were barely heard beside the wave ones).
#include <gtest/gtest.h>

#include "support/RowNames.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "sound/MidiRenderer.h"

namespace zarumina {
namespace {

using test::PrintTo;

const QString kSounds = QStringLiteral(ZARUMINA_DEMO_BUILD_DIR "/sounds");

QByteArray bytesOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The peak of 16-bit PCM, as a fraction of full scale.
double peakOf(QByteArrayView pcm) {
    int peak = 0;
    for (qsizetype i = 0; i + 1 < pcm.size(); i += 2) {
        int16_t s;
        std::memcpy(&s, pcm.data() + i, 2);
        peak = std::max(peak, std::abs(int{s}));
    }
    return peak / 32768.0;
}

// The samples of a 16-bit PCM wave file: the bytes of its "data" chunk.
QByteArray waveSamples(const QByteArray& file) {
    qsizetype at = 12;  // after "RIFF" size "WAVE"
    while (at + 8 <= file.size()) {
        quint32 size;
        std::memcpy(&size, file.constData() + at + 4, 4);
        if (file.mid(at, 4) == "data") return file.mid(at + 8, size);
        at += 8 + size + (size & 1);
    }
    return {};
}

double decibels(double ratio) { return 20 * std::log10(ratio); }

double demoWavePeak() {
    double peak = 0;
    for (const QString& name : QDir(kSounds).entryList({QStringLiteral("*.wav")}))
        peak = std::max(peak, peakOf(waveSamples(bytesOf(kSounds + u'/' + name))));
    return peak;
}

struct MidiCase {
    const char* name;
};

class DemoMidi : public ::testing::TestWithParam<MidiCase> {};

TEST_P(DemoMidi, PeaksWithinSixDecibelsOfTheDemoWaves) {
    const double wave = demoWavePeak();
    ASSERT_GT(wave, 0.1) << "the demo waves must be built in " << kSounds.toStdString();
    MidiRenderer renderer;
    const QByteArray pcm = renderer.render(bytesOf(kSounds + u'/' + GetParam().name));
    ASSERT_TRUE(renderer.soundFontLoaded()) << "a General MIDI SoundFont must be installed";
    ASSERT_FALSE(pcm.isEmpty());
    const double midi = peakOf(pcm);
    EXPECT_LT(std::abs(decibels(midi / wave)), 6.0)
        << "MIDI peak " << midi << ", wave peak " << wave;
    EXPECT_LT(midi, 1.0) << "clipped";
}

INSTANTIATE_TEST_SUITE_P(Files, DemoMidi,
                         ::testing::Values(MidiCase{"chime2.mid"}, MidiCase{"chime3.mid"},
                                           MidiCase{"step1.mid"}, MidiCase{"step2.mid"},
                                           MidiCase{"step3.mid"}, MidiCase{"click.mid"}),
                         [](const auto& info) {
                             std::string n = info.param.name;
                             return n.substr(0, n.find('.'));
                         });

}  // namespace
}  // namespace zarumina
