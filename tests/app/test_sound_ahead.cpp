// The sound stacks made ready ahead only where the run can use them: the audio device once
// the windows show when a sound is chosen, or when one is chosen later; the speech when a
// route's broadcast data makes the speech group usable.
#include "app/SoundAhead.h"

#include <gtest/gtest.h>

#include <QTest>

#include <atomic>

#include "data/BroadcastData.h"
#include "support/FareFixture.h"
#include "support/RunFixture.h"

namespace {

using namespace zarumina;

class SoundAheadRun : public ::testing::Test, public test::RunFixture {
protected:
    SoundAheadRun() : RunFixture(Start::No) {
        speech.canCreate = true;
        run().start();
        opt().controls().Text2[0]->setText(fareDir());
        opt().controls().Text2[1]->setText(casts.path());
        writeRoute(QStringLiteral("1"), test::numberedRoute(5));
    }
    void follow() {
        ahead.follow(options(), run().tape(), {&panel(), &ctl()});
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel()));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&ctl()));
        QCoreApplication::processEvents();
    }
    void writeBroadcast() {
        test::writeFile(casts.path(), QStringLiteral("1tp.csv"),
                        encodeBroadcastLine({QStringLiteral("つぎは"), 0, 0}) + "\r\n");
    }

    QTemporaryDir casts;
    std::atomic<int> audioRuns = 0, speechRuns = 0;
    SoundAhead ahead{[this] { ++audioRuns; }, [this] { ++speechRuns; }};
};

TEST_F(SoundAheadRun, NothingWithoutSoundsOrBroadcastData) {
    follow();
    setRoute(QStringLiteral("1"), QStringLiteral("1"));  // no broadcast file: the group unusable
    QCoreApplication::processEvents();
    EXPECT_FALSE(ahead.audioBegun());
    EXPECT_FALSE(ahead.speechBegun());
    // Other pages of the options, and a sound box emptied, begin nothing either.
    options().setFolder(0, fareDir());
    options().setSoundFile(0, QString());
    EXPECT_FALSE(ahead.audioBegun());
}

TEST_F(SoundAheadRun, AudioOnceTheWindowsShowWhenASoundIsChosen) {
    options().setSoundFile(7, QStringLiteral("step.wav"));
    follow();
    EXPECT_TRUE(ahead.audioBegun());
    QTRY_COMPARE(audioRuns.load(), 1);
    EXPECT_FALSE(ahead.speechBegun());
}

TEST_F(SoundAheadRun, AudioAsSoonAsASoundIsChosenLater) {
    follow();
    EXPECT_FALSE(ahead.audioBegun());
    options().setSoundFile(1, QStringLiteral("key.wav"));
    EXPECT_TRUE(ahead.audioBegun());
    QTRY_COMPARE(audioRuns.load(), 1);
    options().setSoundFile(3, QStringLiteral("chime.wav"));
    QCoreApplication::processEvents();
    EXPECT_EQ(audioRuns.load(), 1);
}

TEST_F(SoundAheadRun, SpeechWhenBroadcastDataMakesTheGroupUsable) {
    follow();
    writeBroadcast();
    setRoute(QStringLiteral("1"), QStringLiteral("1"));
    EXPECT_TRUE(ahead.speechBegun());
    QTRY_COMPARE(speechRuns.load(), 1);
    setRoute(QStringLiteral("1"), QStringLiteral("1"));  // again: once is enough
    QCoreApplication::processEvents();
    EXPECT_EQ(speechRuns.load(), 1);
}

}  // namespace
