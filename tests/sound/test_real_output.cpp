// Real samples out of the device: wave, MIDI and speech played through SDL's "disk"
// driver, which writes what the device would have played to a file.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <cstdlib>
#include <functional>
#include <thread>

#include "data/SoundFiles.h"
#include "sound/SpeechEngine.h"
#include "sound/mdlSndAPI.h"
#include "support/Fakes.h"

namespace zarumina {
namespace {

class RealOutput : public ::testing::Test {
protected:
    void SetUp() override {
        savedDriver = qgetenv("SDL_AUDIODRIVER");
        qputenv("SDL_AUDIODRIVER", "disk");
        qputenv("SDL_DISKAUDIOFILE", output().toLocal8Bit());
    }
    void TearDown() override { qputenv("SDL_AUDIODRIVER", savedDriver); }
    QString output() const { return dir.filePath(u"device.raw"_qs); }
    QString writeFile(const QString& name, const QByteArray& bytes) {
        QFile f(dir.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return f.fileName();
    }
    // Runs play with a fresh device, then counts the output's samples louder than -42 dB.
    qint64 loudSamples(const std::function<void(AudioMixer&)>& play) {
        {
            AudioMixer mixer;
            EXPECT_TRUE(mixer.open()) << "SDL's disk audio driver must open";
            play(mixer);
        }
        QFile f(output());
        if (!f.open(QIODevice::ReadOnly)) return -1;
        const QByteArray raw = f.readAll();
        const auto* s = reinterpret_cast<const int16_t*>(raw.constData());
        qint64 loud = 0;
        for (qsizetype i = 0; i < raw.size() / 2; ++i) loud += std::abs(int(s[i])) > 256;
        return loud;
    }

    QTemporaryDir dir;
    QByteArray savedDriver;
    test::FakeSleeper sleeper;
};

// A device buffer of 512 frames (12 ms), which the disk driver takes; the device opened on
// two threads at once is one device.
TEST_F(RealOutput, TheDeviceOpensOnceWithItsSmallBuffer) {
    AudioMixer mixer;
    bool other = false;
    std::thread ahead([&] { other = mixer.open(); });
    const bool here = mixer.open();
    ahead.join();
    EXPECT_TRUE(here);
    EXPECT_TRUE(other);
    EXPECT_EQ(mixer.bufferFrames(), 512);
}

TEST_F(RealOutput, SilenceWhenNothingPlays) {
    EXPECT_EQ(loudSamples([](AudioMixer&) {}), 0);
}

TEST_F(RealOutput, WaveFile) {
    const QString file = writeFile(u"tone.wav"_qs, encodeWave(sineTone(440, 300, 22050), 22050));
    const qint64 loud = loudSamples([&](AudioMixer& mixer) {
        mdlSndAPI(mixer, sleeper).PlaySoundFile(file, u"S1"_qs, true, 0);
    });
    // 300 ms of stereo at 44.1 kHz, minus the zero crossings and the fades.
    EXPECT_GT(loud, 20000);
}

TEST_F(RealOutput, MidiFile) {
    const QString file =
        writeFile(u"chime.mid"_qs,
                  encodeMidi({{0, 240, 76, 110, 0}, {240, 480, 72, 110, 0}}, 480, 500000, {9}));
    const qint64 loud = loudSamples([&](AudioMixer& mixer) {
        mdlSndAPI(mixer, sleeper).PlaySoundFile(file, u"S3"_qs, true, 0);
    });
    EXPECT_GT(loud, 20000);
}

TEST_F(RealOutput, Speech) {
    const qint64 loud = loudSamples([&](AudioMixer& mixer) {
        SpeechEngine engine(mixer, dir.filePath(u"speech.ini"_qs));
        ASSERT_TRUE(engine.create());
        engine.speak(u"次は市役所前です"_qs);
        EXPECT_EQ(engine.state(), 1);
        mixer.waitForEnd(AudioMixer::kSpeechChannel, 5000);
        EXPECT_EQ(engine.state(), 0);
    });
    EXPECT_GT(loud, 20000);
}

// A recording plays on the speech channel without a created engine; "■" is stop(). A
// damaged file or a FIFO is refused (the line is then spoken) and plays nothing.
TEST_F(RealOutput, Recording) {
    const QString tone = writeFile(u"001.wav"_qs, encodeWave(sineTone(523, 400, 22050), 22050));
    const qint64 loud = loudSamples([&](AudioMixer& mixer) {
        SpeechEngine engine(mixer, dir.filePath(u"speech.ini"_qs));
        ASSERT_TRUE(engine.playRecording(tone));
        EXPECT_EQ(engine.state(), 1);
        mixer.waitForEnd(AudioMixer::kSpeechChannel, 5000);
        EXPECT_EQ(engine.state(), 0);
    });
    EXPECT_GT(loud, 25000);  // 400 ms of stereo at 44.1 kHz

    // A wave of 8-bit samples is decoded by the device's loader, not streamed.
    QByteArray eightBit = encodeWave(sineTone(523, 400, 22050), 22050);
    eightBit[32] = 1;  // block align
    eightBit[34] = 8;  // bits per sample
    eightBit[28] = 0x22, eightBit[29] = 0x56, eightBit[30] = 0, eightBit[31] = 0;  // byte rate
    const qsizetype frames = (eightBit.size() - 44) / 2;
    QByteArray samples(frames, '\0');
    for (qsizetype i = 0; i < frames; ++i)
        samples[i] = char(
            128 +
            (int16_t(quint8(eightBit[44 + 2 * i]) | (quint8(eightBit[45 + 2 * i]) << 8)) >> 8));
    eightBit = eightBit.left(44) + samples;
    qToLittleEndian<quint32>(quint32(frames), eightBit.data() + 40);
    qToLittleEndian<quint32>(quint32(36 + frames), eightBit.data() + 4);
    const QString loaded = writeFile(u"006.wav"_qs, eightBit);
    EXPECT_GT(loudSamples([&](AudioMixer& mixer) {
                  SpeechEngine engine(mixer, dir.filePath(u"speech.ini"_qs));
                  ASSERT_TRUE(engine.playRecording(loaded));
                  mixer.waitForEnd(AudioMixer::kSpeechChannel, 5000);
              }),
              25000);

    const QString damaged =
        writeFile(u"002.wav"_qs, encodeWave(sineTone(523, 400, 22050), 22050).left(30));
    const QString notSound = writeFile(u"003.ogg"_qs, QByteArray("OggS but nothing more"));
    const QString fifo = dir.filePath(u"004.wav"_qs);
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const qint64 none = loudSamples([&](AudioMixer& mixer) {
        SpeechEngine engine(mixer, dir.filePath(u"speech.ini"_qs));
        for (const QString& file : {damaged, notSound, fifo, dir.filePath(u"005.wav"_qs)}) {
            EXPECT_FALSE(engine.playRecording(file)) << file.toStdString();
            EXPECT_EQ(engine.state(), 0);
        }
    });
    EXPECT_EQ(none, 0);
}

}  // namespace
}  // namespace zarumina
