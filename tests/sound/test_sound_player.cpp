// The four sound channels on the real mixer (SDL's dummy driver plays in real time):
// which files play, cut-off on a channel, overlap across channels, the synchronous wait.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>

#include <sys/stat.h>
#include <unistd.h>
#include <QFile>
#include <QTemporaryDir>

#include "data/SoundFiles.h"
#include "sound/mdlSndAPI.h"
#include "support/Fakes.h"
#include "support/RowNames.h"

namespace zarumina {
namespace {

using test::PrintTo;

using Kind = mdlSndAPI::FileKind;

struct KindCase {
    const char* name;
    const char* file;
    Kind kind;
};

class SoundFileKind : public ::testing::TestWithParam<KindCase> {};

TEST_P(SoundFileKind, LastThreeCharactersDecide) {
    EXPECT_EQ(mdlSndAPI::kindOf(QString::fromUtf8(GetParam().file)), GetParam().kind);
}

INSTANTIATE_TEST_SUITE_P(Names, SoundFileKind,
                         ::testing::Values(KindCase{"Wav", "/s/chime.wav", Kind::Wave},
                                           KindCase{"WavMixedCase", "/s/chime.Wav", Kind::Wave},
                                           KindCase{"WavOddCase", "/s/chime.wAV", Kind::Wave},
                                           KindCase{"Mid", "/s/chime.MID", Kind::Midi},
                                           KindCase{"MidWithoutDot", "/s/chimemid", Kind::Midi},
                                           KindCase{"Midi", "/s/chime.midi", Kind::Other},
                                           KindCase{"Mp3", "/s/chime.mp3", Kind::Other},
                                           KindCase{"TrailingSpace", "/s/chime.wav ", Kind::Other},
                                           KindCase{"TwoCharacters", "id", Kind::Other}),
                         zarumina::test::rowName);

TEST(SoundChannelName, OnlyS1ToS4) {
    EXPECT_EQ(mdlSndAPI::channelIndex(u"S1"_qs), 0);
    EXPECT_EQ(mdlSndAPI::channelIndex(u"S4"_qs), 3);
    EXPECT_EQ(mdlSndAPI::channelIndex(u"S5"_qs), -1);
    EXPECT_EQ(mdlSndAPI::channelIndex(u"s1"_qs), -1);
    EXPECT_EQ(mdlSndAPI::channelIndex(QString()), -1);
}

// Writes bytes as file; a file that cannot be written fails the test.
void writeSoundFile(const QString& file, const QByteArray& bytes) {
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

class SoundPlayer : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (qEnvironmentVariableIsEmpty("SDL_AUDIODRIVER")) qputenv("SDL_AUDIODRIVER", "dummy");
    }
    void SetUp() override {
        ASSERT_TRUE(mixer.open()) << "the dummy audio driver must open";
        writeFile(u"long.wav"_qs, encodeWave(sineTone(440, 2000, 22050), 22050));
        writeFile(u"short.wav"_qs, encodeWave(sineTone(880, 600, 22050), 22050));
        writeFile(u"blip 200.wav"_qs, encodeWave(sineTone(660, 200, 44100), 44100));
        writeFile(u"chime.mid"_qs, encodeMidi({{0, 480, 72, 100, 0}, {480, 480, 67, 100, 0}}));
        writeFile(u"chimemid"_qs, encodeMidi({{0, 240, 60, 100, 0}}));
        // Eight seconds each: long enough to sound still after the slowest MIDI render.
        writeFile(u"long.mid"_qs, encodeMidi({{0, 16 * 480, 72, 100, 0}}));
        writeFile(u"longmid"_qs, encodeMidi({{0, 16 * 480, 60, 100, 0}}));
        writeFile(u"damaged.wav"_qs, QByteArray("RIFF\x10\x00\x00\x00WAVEfmt garbage", 24));
        writeFile(u"damaged.mid"_qs, QByteArray("MThd\x00\x00\x00\x06\xff\xff\xff\xffMTrkzz", 18));
        writeFile(u"empty.wav"_qs, QByteArray());
        writeFile(u"song.mp3"_qs, QByteArray("ID3\x03\x00", 5));
        QDir(dir.path()).mkdir(u"folder.wav"_qs);
    }
    void writeFile(const QString& name, const QByteArray& bytes) {
        writeSoundFile(dir.filePath(name), bytes);
    }
    QString path(const QString& name) const { return dir.filePath(name); }
    void play(const QString& name, const char* channel, bool sync = false, int pause = 0) {
        player.PlaySoundFile(name.isEmpty() ? QString() : path(name), QString::fromLatin1(channel),
                             sync, pause);
    }
    Mix_Chunk* chunkOf(int ch) { return Mix_GetChunk(ch); }

    QTemporaryDir dir;
    AudioMixer mixer;
    test::FakeSleeper sleeper;
    // The real wait, recorded: a synchronous play waits only for a sound that sounds.
    std::vector<int> waits;
    mdlSndAPI player{mixer, sleeper, QString::fromLatin1(kDefaultSoundFont),
                     [this](AudioMixer& m, int ch, int boundMs) {
                         waits.push_back(boundMs);
                         m.waitForEnd(ch, boundMs);
                     }};
};

// A name that is empty, missing or a folder changes nothing: the sound goes on.
TEST_F(SoundPlayer, NoFileLeavesTheChannelPlaying) {
    play(u"long.wav"_qs, "S1");
    ASSERT_TRUE(mixer.playing(0));
    Mix_Chunk* playingChunk = chunkOf(0);
    for (const QString& name : {QString(), u"missing.wav"_qs, u"folder.wav"_qs}) {
        play(name, "S1");
        EXPECT_TRUE(mixer.playing(0)) << name.toStdString();
        EXPECT_EQ(chunkOf(0), playingChunk) << name.toStdString();
    }
}

TEST_F(SoundPlayer, OtherExtensionClosesTheChannel) {
    play(u"long.wav"_qs, "S1");
    play(u"song.mp3"_qs, "S1");
    EXPECT_FALSE(mixer.playing(0));
    EXPECT_FALSE(mixer.hasSound(0));
}

// Damaged and empty files are silence; the channel was closed before they were tried.
TEST_F(SoundPlayer, UndecodableFilesAreSilence) {
    for (const QString& name : {u"damaged.wav"_qs, u"damaged.mid"_qs, u"empty.wav"_qs}) {
        play(u"long.wav"_qs, "S2");
        waits.clear();
        play(name, "S2", true);
        EXPECT_TRUE(waits.empty()) << name.toStdString();  // nothing to wait for
        EXPECT_FALSE(mixer.playing(1)) << name.toStdString();
        EXPECT_FALSE(mixer.hasSound(1)) << name.toStdString();
    }
}

TEST_F(SoundPlayer, NewSoundOnAChannelCutsTheOldOneOff) {
    play(u"long.wav"_qs, "S2");
    Mix_Chunk* first = chunkOf(1);
    play(u"short.wav"_qs, "S2");
    EXPECT_TRUE(mixer.playing(1));
    EXPECT_NE(chunkOf(1), first);
    EXPECT_NEAR(mixer.lengthMs(1), 600, 5);
    EXPECT_EQ(Mix_Playing(-1), 1);  // nothing else sounds
}

TEST_F(SoundPlayer, ChannelsOverlap) {
    play(u"long.mid"_qs, "S1");
    play(u"longmid"_qs, "S4");
    play(u"long.wav"_qs, "S3");
    play(u"long.wav"_qs, "S2");
    for (int ch = 0; ch < 4; ++ch) EXPECT_TRUE(mixer.playing(ch)) << ch;
    EXPECT_FALSE(mixer.playing(AudioMixer::kSpeechChannel));
}

TEST_F(SoundPlayer, MidiIsRenderedToItsLength) {
    play(u"chime.mid"_qs, "S1");
    ASSERT_TRUE(mixer.hasSound(0));
    // Two quarter notes at 120 bpm: one second, plus the release of the last note.
    EXPECT_GE(mixer.lengthMs(0), 1000);
    EXPECT_LE(mixer.lengthMs(0), 1000 + MidiRenderer::kMaxTailMs + 50);
}

TEST_F(SoundPlayer, SynchronousReturnsAfterTheEndThenPauses) {
    QElapsedTimer t;
    t.start();
    play(u"blip 200.wav"_qs, "S2", true, 50);
    EXPECT_GE(t.elapsed(), 190);
    EXPECT_FALSE(mixer.playing(1));
    EXPECT_TRUE(mixer.hasSound(1));  // the device stays open with its file
    EXPECT_EQ(sleeper.sleeps, std::vector<int>{50});

    sleeper.sleeps.clear();
    play(u"blip 200.wav"_qs, "S2", true, 0);
    EXPECT_TRUE(sleeper.sleeps.empty());
}

TEST_F(SoundPlayer, AsynchronousReturnsAtOnce) {
    play(u"long.wav"_qs, "S1", false);
    EXPECT_TRUE(waits.empty());
    EXPECT_TRUE(mixer.playing(0));  // still sounding after the call: it did not wait
}

// A FIFO or a device named as a sound is never opened: silence, the channel untouched.
TEST_F(SoundPlayer, AFifoOrDeviceIsSilenceAndLeavesTheChannel) {
    const QString fifo = path(u"pipe.wav"_qs);
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString device = path(u"zero.wav"_qs);
    ASSERT_EQ(::symlink("/dev/zero", QFile::encodeName(device).constData()), 0);
    play(u"long.wav"_qs, "S1");
    Mix_Chunk* playingChunk = chunkOf(0);
    for (const QString& name : {u"pipe.wav"_qs, u"zero.wav"_qs}) {
        play(name, "S1", true);
        EXPECT_EQ(chunkOf(0), playingChunk) << name.toStdString();
        EXPECT_TRUE(mixer.playing(0)) << name.toStdString();
    }
}

// A device that stops consuming samples must not hang a synchronous play: the wait ends
// at the sound's length plus the margin and the sound is halted.
TEST(SoundPlayerStalled, SynchronousWaitIsBounded) {
    if (qEnvironmentVariableIsEmpty("SDL_AUDIODRIVER")) qputenv("SDL_AUDIODRIVER", "dummy");
    QTemporaryDir dir;
    const QString blip = dir.filePath(u"blip.wav"_qs);
    ASSERT_NO_FATAL_FAILURE(writeSoundFile(blip, encodeWave(sineTone(660, 200, 44100), 44100)));

    AudioMixer mixer;
    test::FakeSleeper sleeper;
    int bound = -1;
    mdlSndAPI player(mixer, sleeper, QString::fromLatin1(kDefaultSoundFont),
                     [&](AudioMixer& m, int ch, int boundMs) {
                         bound = boundMs;
                         // The stall. SDL_mixer marks a pause with the tick count, so
                         // the clock must have left 0 first.
                         SDL_Delay(5);
                         Mix_Pause(ch);
                         m.waitForEnd(ch, boundMs);
                     });
    QElapsedTimer t;
    t.start();
    player.PlaySoundFile(blip, u"S3"_qs, true, 0);
    EXPECT_NEAR(bound, 200 + mdlSndAPI::kSyncMarginMs, 5);
    EXPECT_GE(t.elapsed(), bound - 10);
    EXPECT_LT(t.elapsed(), bound + 2000);  // generous: a loaded machine, not a hang
    EXPECT_FALSE(mixer.playing(2));
}

TEST_F(SoundPlayer, CloseAllSoundsClosesEveryChannel) {
    play(u"long.wav"_qs, "S1");
    play(u"short.wav"_qs, "S4");
    player.CloseAllSounds();
    for (int ch = 0; ch < 4; ++ch) {
        EXPECT_FALSE(mixer.playing(ch)) << ch;
        EXPECT_FALSE(mixer.hasSound(ch)) << ch;
    }
    player.CloseAllSounds();  // again, all closed: no effect
}

// No audio device: everything is silence, nothing fails or waits.
TEST(SoundPlayerWithoutDevice, IsSilent) {
    const QByteArray saved = qgetenv("SDL_AUDIODRIVER");
    qputenv("SDL_AUDIODRIVER", "no_such_driver");
    {
        QTemporaryDir dir;
        const QString longWav = dir.filePath(u"long.wav"_qs);
        ASSERT_NO_FATAL_FAILURE(
            writeSoundFile(longWav, encodeWave(sineTone(440, 2000, 22050), 22050)));
        AudioMixer mixer;
        test::FakeSleeper sleeper;
        int waits = 0;
        mdlSndAPI player(mixer, sleeper, QString::fromLatin1(kDefaultSoundFont),
                         [&](AudioMixer&, int, int) { ++waits; });
        player.PlaySoundFile(longWav, u"S2"_qs, true, 0);
        player.PlaySoundFile(longWav, u"S3"_qs, false, 0);
        EXPECT_EQ(waits, 0);
        EXPECT_FALSE(mixer.isOpen());
        EXPECT_FALSE(mixer.hasSound(1));
        player.CloseAllSounds();
    }
    qputenv("SDL_AUDIODRIVER", saved);
}

}  // namespace
}  // namespace zarumina
