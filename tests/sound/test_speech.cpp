// The speech engine: kana readings, synthesis through the mixer, stop and state, and the
// settings it keeps in its own file.
#include <gtest/gtest.h>

#include "support/RowNames.h"
#include "support/SpeechFixture.h"

#include <QApplication>
#include <QTimer>

#include "data/Readings.h"
#include "sound/SpeechEngine.h"

namespace zarumina {
namespace {

using test::PrintTo;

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
    [](const auto& info) { return std::string(info.param.name); });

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
    [](const auto& info) { return std::string(info.param.name); });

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

}  // namespace
}  // namespace zarumina
