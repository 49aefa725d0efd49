// The speech engine: kana readings, synthesis through the mixer, stop and state, and the
// settings it keeps in its own file.
#include <gtest/gtest.h>

#include "support/RowNames.h"
#include "support/SpeechFixture.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

#include <cstdlib>
#include <optional>
#include <thread>

#include "data/Readings.h"
#include "sound/SpeechEngine.h"

namespace zarumina {
namespace {

using test::PrintTo;

QByteArray bytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

struct ReadingCase {
    const char* name;
    const char* text;
    const char* reading;
};

class KanaReading : public ::testing::TestWithParam<ReadingCase> {
protected:
    static inline KanaReader* reader = nullptr;
    static void SetUpTestSuite() { reader = new KanaReader; }
    static void TearDownTestSuite() { delete reader; }
};

TEST_P(KanaReading, IsThePronunciation) {
    ASSERT_TRUE(reader->valid()) << "MeCab with the IPA dictionary must be installed";
    EXPECT_EQ(reader->reading(QString::fromUtf8(GetParam().text)).toStdString(),
              std::string(GetParam().reading));
}

INSTANTIATE_TEST_SUITE_P(
    Texts, KanaReading,
    ::testing::Values(
        // The particle は is read ワ; the phrases are parted after particles.
        ReadingCase{"Announcement", "次は市役所前です", "ツギワ シヤクショマエデス"},
        // Long vowels as pronounced, punctuation kept for its pause.
        ReadingCase{"LongVowels", "次は、東京駅です。", "ツギワ、トーキョーエキデス。"},
        ReadingCase{"KanaStays", "みなと", "ミナト"},
        // Full-width digits fold to ASCII, which the engine reads as a number.
        ReadingCase{"FullWidthDigits", "１２３番", "123バン"},
        ReadingCase{"ReplacementCharacterDropped", "a\xEF\xBF\xBD", "a"},
        ReadingCase{"Empty", "", ""}),
    zarumina::test::rowName);

// The demo's readings file corrects the names the dictionary reads otherwise (灯台下 as
// トーダイカ, 山田上 as ヤマダノボル, 行き as イキ), in the demo's own announcements.
struct DemoReadingCase {
    const char* name;
    const char* text;
    const char* reading;
};

class DemoReadings : public ::testing::TestWithParam<DemoReadingCase> {
protected:
    static inline KanaReader* reader = nullptr;
    static void SetUpTestSuite() {
        reader = new KanaReader;
        const ReadingsFile file =
            loadReadings(QStringLiteral(ZARUMINA_SOURCE_DIR "/demo/broadcast/"));
        EXPECT_TRUE(file.problems.isEmpty()) << file.problems.join(u'\n').toStdString();
        reader->setReadings(file.entries);
    }
    static void TearDownTestSuite() { delete reader; }
};

TEST_P(DemoReadings, AreSpokenAsWritten) {
    ASSERT_TRUE(reader->valid()) << "MeCab with the IPA dictionary must be installed";
    EXPECT_EQ(reader->reading(QString::fromUtf8(GetParam().text)).toStdString(),
              std::string(GetParam().reading));
}

INSTANTIATE_TEST_SUITE_P(
    Announcements, DemoReadings,
    ::testing::Values(
        DemoReadingCase{
            "BoundForTheLighthouse", "毎度ご乗車ありがとうございます。このバスは、灯台下行きです。",
            "マイドゴジョーシャアリガトーゴザイマス。コノバスワ、トウダイシタユキデス。"},
        DemoReadingCase{"LighthouseTerminus", "次は、終点、灯台下です。",
                        "ツギワ、シューテン、トウダイシタデス。"},
        DemoReadingCase{"BoundForTheHotSpring", "このバスは、奥沢温泉行きです。",
                        "コノバスワ、オクサワオンセンユキデス。"},
        DemoReadingCase{"YamadaKami", "次は、山田上です。", "ツギワ、ヤマダカミデス。"},
        // The pause after a particle before a name of the file stays.
        DemoReadingCase{"ParticleBeforeAName", "次は山田上です", "ツギワ ヤマダカミデス"},
        DemoReadingCase{"YamadaStaysAsItWas", "次は、山田です。", "ツギワ、ヤマダデス。"},
        DemoReadingCase{"ThousandYen", "両替は、1,000円札のみとなります。",
                        "リョーガエワ、センエンサツノミ ト ナリマス。"}),
    zarumina::test::rowName);

using Speech = test::SpeechFixture;

TEST_F(Speech, SpeaksStopsAndTellsItsState) {
    SpeechEngine engine(mixer, settingsFile());
    ASSERT_TRUE(engine.create()) << "espeak-ng with its Japanese voice must be installed";
    EXPECT_EQ(engine.state(), 0);
    engine.speak(u"次は市役所前です"_qs);
    EXPECT_EQ(engine.state(), 1);
    engine.stop();
    EXPECT_EQ(engine.state(), 0);
    engine.speak(QString());  // nothing to say: silent, no failure
    EXPECT_EQ(engine.state(), 0);
    engine.release();
    EXPECT_FALSE(engine.created());
    EXPECT_TRUE(engine.create());  // again after a release
}

TEST_F(Speech, ANewAnnouncementCutsTheOldOneOff) {
    SpeechEngine engine(mixer, settingsFile());
    ASSERT_TRUE(engine.create());
    engine.speak(u"次は市役所前です"_qs);
    const int first = mixer.lengthMs(AudioMixer::kSpeechChannel);
    engine.speak(u"次は、みなと大学正門前です。お降りの方はお知らせください"_qs);
    EXPECT_GT(mixer.lengthMs(AudioMixer::kSpeechChannel), first);
    EXPECT_EQ(engine.state(), 1);
}

// Kanji are read, not skipped: the reading sounds as long as the kana text.
TEST_F(Speech, KanjiSoundLikeTheirReading) {
    SpeechEngine engine(mixer, settingsFile());
    ASSERT_TRUE(engine.create());
    const qsizetype kanji = engine.synthesise(u"次は市役所前です"_qs).size();
    const qsizetype kana = engine.synthesise(u"つぎわ しやくしょまえです"_qs).size();
    ASSERT_GT(kana, 0);
    EXPECT_NEAR(double(kanji) / double(kana), 1.0, 0.15);
}

// What is played starts with the voice and ends with it: the synthesiser's silence around
// it is cut, so the first sound comes at once and the state turns silent with the voice.
TEST_F(Speech, TheVoiceIsPlayedWithoutTheSilenceAroundIt) {
    SpeechEngine engine(mixer, settingsFile());
    ASSERT_TRUE(engine.create());
    const QByteArray pcm = engine.synthesise(u"次は市役所前です"_qs);
    ASSERT_GE(pcm.size(), 4);
    const auto* s = reinterpret_cast<const int16_t*>(pcm.constData());
    const qsizetype n = pcm.size() / 2;
    constexpr int kSilence = 16;  // -66 dB
    EXPECT_GT(std::abs(int(s[0])), kSilence);
    EXPECT_GT(std::abs(int(s[n - 1])), kSilence);
    // The speech channel plays exactly that.
    engine.speak(u"次は市役所前です"_qs);
    EXPECT_NEAR(mixer.lengthMs(AudioMixer::kSpeechChannel), n * 1000 / engine.sampleRate(), 2);
}

// The start of the engine, its dictionary and the audio device made ahead on another
// thread while the user-interface thread speaks: the two meet without harm, and the
// first word then finds all of it there.
TEST_F(Speech, PreparedOnAnotherThreadWhileSpeaking) {
    SpeechEngine engine(mixer, settingsFile());
    ASSERT_TRUE(engine.create());
    std::thread ahead([&engine] { engine.prepare(); });
    engine.speak(u"次は市役所前です"_qs);
    ahead.join();
    EXPECT_EQ(engine.state(), 1);
    EXPECT_TRUE(mixer.isOpen());
    EXPECT_TRUE(engine.created());
    SpeechEngine other(mixer, settingsFile());
    ASSERT_TRUE(other.create());
    other.prepare();  // the same on one thread
    EXPECT_GT(other.sampleRate(), 0);
}

TEST_F(Speech, WithoutTheEngineNothingSounds) {
    SpeechEngine engine(mixer, settingsFile());
    engine.speak(u"次は市役所前です"_qs);
    EXPECT_FALSE(mixer.playing(AudioMixer::kSpeechChannel));
    EXPECT_TRUE(engine.synthesise(u"あ"_qs).isEmpty());
}

TEST_F(Speech, SettingsAreKeptFromOneRunToTheNext) {
    {
        SpeechEngine engine(mixer, settingsFile());
        ASSERT_TRUE(engine.create());
        EXPECT_EQ(engine.settings().rate, SpeechSettings().rate);  // no file yet: defaults
        engine.setSettings({u"ja+f3"_qs, 220, 70, 150});
    }
    SpeechEngine next(mixer, settingsFile());
    EXPECT_EQ(next.settings().voice, u"ja+f3"_qs);
    EXPECT_EQ(next.settings().rate, 220);
    EXPECT_EQ(next.settings().pitch, 70);
    EXPECT_EQ(next.settings().volume, 150);
}

// The settings lie beside the run's settings file, as the panel's preferences do, not in
// one file for every run.
TEST(SpeechSettingsPlace, IsBesideTheSettingsFile) {
    EXPECT_EQ(SpeechEngine::settingsFileBeside(u"/home/u/.config/zarumina/zarumina.in4"_qs),
              u"/home/u/.config/zarumina/zarumina-speech.ini"_qs);
    EXPECT_EQ(SpeechEngine::settingsFileBeside(u"/tmp/bus.x.in4"_qs), u"/tmp/bus.x-speech.ini"_qs);
    EXPECT_TRUE(SpeechEngine::settingsFileBeside({}).isEmpty());
}

TEST_F(Speech, TheFormerFileIsReadUntilTheNewOneIsWrittenAndNeverWritten) {
    const QString former = dir.filePath(u"former.ini"_qs);
    SpeechSettings{u"ja+f2"_qs, 240, 60, 120}.save(former);
    const QByteArray formerBytes = bytes(former);
    SpeechEngine engine(mixer, settingsFile(), former);
    EXPECT_EQ(engine.settings().rate, 240);
    engine.setSettings({u"ja+f3"_qs, 200, 50, 100});
    EXPECT_EQ(bytes(former), formerBytes);
    SpeechEngine next(mixer, settingsFile(), former);
    EXPECT_EQ(next.settings().rate, 200);
}

TEST_F(Speech, AReadOnlyRunReadsTheSettingsAndWritesNothing) {
    SpeechSettings{u"ja"_qs, 240, 60, 120}.save(settingsFile());
    const QByteArray before = bytes(settingsFile());
    SpeechEngine engine(mixer, settingsFile(), {}, true);
    EXPECT_EQ(engine.settings().rate, 240);
    engine.setSettings({u"ja+f3"_qs, 200, 50, 100});
    EXPECT_EQ(engine.settings().rate, 200);  // for this run
    EXPECT_EQ(bytes(settingsFile()), before);
}

// A file far larger than settings ever are is not read (the defaults stay), not even the
// valid line at its start; it costs no memory to find out.
TEST_F(Speech, AFileFarTooLargeIsNotRead) {
    {
        QDir().mkpath(QFileInfo(settingsFile()).absolutePath());
        QFile f(settingsFile());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[General]\nrate=300\n");
        ASSERT_TRUE(f.resize(qint64{167} << 20));  // sparse: no disk
    }
    EXPECT_EQ(SpeechEngine(mixer, settingsFile()).settings().rate, SpeechSettings().rate);
}

TEST_F(Speech, StoredValuesOutOfRangeAreClamped) {
    SpeechSettings{u"en"_qs, 5000, -4, 999}.save(settingsFile());
    const SpeechSettings s = SpeechSettings::load(settingsFile());
    EXPECT_EQ(s.voice, u"ja"_qs);
    EXPECT_EQ(s.rate, 450);
    EXPECT_EQ(s.pitch, 0);
    EXPECT_EQ(s.volume, 200);
}

TEST_F(Speech, RateChangesTheLength) {
    SpeechEngine engine(mixer, settingsFile());
    ASSERT_TRUE(engine.create());
    engine.setSettings({u"ja"_qs, 100, 50, 100});
    const qsizetype slow = engine.synthesise(u"次は市役所前です"_qs).size();
    engine.setSettings({u"ja"_qs, 300, 50, 100});
    const qsizetype fast = engine.synthesise(u"次は市役所前です"_qs).size();
    EXPECT_LT(fast * 3 / 2, slow);
}

// ---- Where the data lies, and what the start loads ----------------------------------------

// The environment variables a test sets, as they were again when it ends.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const std::optional<QString>& value) : name_(name) {
        if (qEnvironmentVariableIsSet(name)) old_ = qEnvironmentVariable(name);
        if (value)
            qputenv(name, value->toLocal8Bit());
        else
            qunsetenv(name);
    }
    ~ScopedVariable() {
        if (old_)
            qputenv(name_, old_->toLocal8Bit());
        else
            qunsetenv(name_);
    }

private:
    const char* name_;
    std::optional<QString> old_;
};

bool mapsFile(const char* name) {
    QFile maps(u"/proc/self/maps"_qs);
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(name);
}

// Creating the engine (what the console does at start to caption its speech group) finds
// the data without loading the synthesiser; the first word loads it.
TEST_F(Speech, CreatingLoadsNoSynthesiserTheFirstWordDoes) {
    SpeechEngine engine(mixer, settingsFile());
    ASSERT_TRUE(engine.create());
    EXPECT_FALSE(mapsFile("libzarumina-speech.so"));
    EXPECT_FALSE(mapsFile("libespeak-ng"));
    EXPECT_FALSE(engine.synthesise(u"次は市役所前です"_qs).isEmpty());
    EXPECT_TRUE(mapsFile("libespeak-ng"));
}

struct DataFolderCase {
    const char* name;
    const char* environment;  // ESPEAK_DATA_PATH relative to the test folder; null: unset
    const char* home;         // HOME relative to the test folder
    const char* expected;     // relative to the test folder; null: the library's own
};

class SpeechDataFolder : public test::SpeechFixture,
                         public ::testing::WithParamInterface<DataFolderCase> {};

// Folders present in every row: env/espeak-ng-data, bare (no espeak-ng-data inside),
// home/espeak-ng-data, nohome.
TEST_P(SpeechDataFolder, IsLookedForWhereTheSynthesiserLooks) {
    const DataFolderCase& c = GetParam();
    const QDir root(dir.path());
    for (const char* folder : {"env/espeak-ng-data", "bare", "home/espeak-ng-data", "nohome"})
        ASSERT_TRUE(root.mkpath(QString::fromLatin1(folder)));
    auto at = [&root](const char* relative) {
        return relative ? std::optional(root.filePath(QString::fromLatin1(relative)))
                        : std::optional<QString>();
    };
    const ScopedVariable environment("ESPEAK_DATA_PATH", at(c.environment));
    const ScopedVariable home("HOME", at(c.home));
    if (c.expected) {
        EXPECT_EQ(SpeechEngine::dataFolder(), *at(c.expected));
    } else {
        // The configured folder of this machine's library, which holds the real data.
        EXPECT_TRUE(SpeechEngine::holdsJapaneseData(SpeechEngine::dataFolder()))
            << SpeechEngine::dataFolder().toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Lookup, SpeechDataFolder,
    ::testing::Values(
        DataFolderCase{"TheFolderInsideTheVariable", "env", "home", "env/espeak-ng-data"},
        DataFolderCase{"TheVariableItself", "bare", "home", "bare"},
        DataFolderCase{"AMissingVariableFolderGivesHome", "missing", "home", "home/espeak-ng-data"},
        DataFolderCase{"HomeWithoutTheVariable", nullptr, "home", "home/espeak-ng-data"},
        DataFolderCase{"ElseTheLibrarysOwn", nullptr, "nohome", nullptr},
        DataFolderCase{"AMissingVariableFolderWithoutHome", "missing", "nohome", nullptr}),
    zarumina::test::rowName);

// A data folder the synthesiser is sent to: what it holds decides, not the library's own
// folder. Without the Japanese dictionary the engine is not there (the group reads
// "音合使用不可"); with files that are not its data the engine is there at start and lost
// at the first word, as an engine failing to start is; the real data speaks.
TEST_F(Speech, TheDataFolderFoundIsTheOneTheSynthesiserUses) {
    const QString real = SpeechEngine::dataFolder();
    ASSERT_TRUE(SpeechEngine::holdsJapaneseData(real));
    const QDir root(dir.path());
    ASSERT_TRUE(root.mkpath(u"nodict"_qs) && root.mkpath(u"broken"_qs));
    for (const char* file : {"phontab", "phonindex", "phondata", "intonations", "ja_dict"}) {
        QFile broken(root.filePath(u"broken/"_qs + QString::fromLatin1(file)));
        ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
        broken.write("not the synthesiser's data");
        if (QByteArrayView(file) != "ja_dict")
            ASSERT_TRUE(QFile::copy(QDir(real).filePath(QString::fromLatin1(file)),
                                    root.filePath(u"nodict/"_qs + QString::fromLatin1(file))));
    }
    {
        const ScopedVariable environment("ESPEAK_DATA_PATH", root.filePath(u"nodict"_qs));
        SpeechEngine engine(mixer, settingsFile());
        EXPECT_FALSE(engine.create());
    }
    const ScopedVariable environment("ESPEAK_DATA_PATH", root.filePath(u"broken"_qs));
    SpeechEngine engine(mixer, settingsFile());
    ASSERT_TRUE(engine.create());
    EXPECT_TRUE(engine.synthesise(u"あ"_qs).isEmpty());
    EXPECT_FALSE(engine.created());
}

}  // namespace
}  // namespace zarumina
