// The speech group on a whole run: its states, stepping through the broadcast texts at
// both ends with and without step flags, and the pre-broadcast sound of each direction.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <sys/stat.h>
#include <memory>
#include <ostream>

#include "app/Zarumina.h"
#include "data/RunState.h"
#include "data/SoundFiles.h"
#include "operations/RouteSetting.h"
#include "operations/Stepping.h"
#include "operations/mdlK_Tape.h"
#include "sound/SpeechEngine.h"
#include "sound/mdlSndAPI.h"
#include "support/Fakes.h"
#include "support/FareFixture.h"
#include "support/RowNames.h"
#include "windows/SpeechSettingsDialog.h"
#include "windows/frmCtl.h"
#include "windows/frmOption.h"

// Readable texts in failure messages.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace zarumina {
namespace {

using test::PrintTo;

using test::PlayedSound;

class Tape : public ::testing::Test {
protected:
    void start(bool speechOk = true) {
        speech.canCreate = speechOk;
        speech.log = &log;
        const Services s{&messages, &sleeper,        &clock,     &sound,
                         &speech,   &speechSettings, &companion, &folders};
        run = std::make_unique<Zarumina>(s, fares.filePath(u"zarumina"_qs));
        run->endProgram = [] {};
        run->start();
        opt().controls().Text2[0]->setText(fares.path());
        opt().controls().Text2[1]->setText(casts.path());
        for (size_t box = 3; box <= 7; ++box)
            opt().controls().txtSelectSound[box]->setText(u"box%1.wav"_qs.arg(box));
        sound.onPlay = [this](const PlayedSound& p) {
            log << u"play "_qs + p.channel + u' ' + p.file + (p.synchronous ? u" sync"_qs : u""_qs);
        };
        // Ten stops for route 1.
        test::writeFile(fares.path(), u"1.zfd"_qs, encodeFareFile(10, test::numberedRoute(10)));
    }
    // Writes route 1's broadcast file: one line per (step flag, sound flag), texts "放送k".
    void writeBroadcast(const std::vector<std::pair<int16_t, int16_t>>& lines) {
        QByteArray bytes;
        for (size_t k = 0; k < lines.size(); ++k)
            bytes +=
                encodeBroadcastLine({u"放送%1"_qs.arg(k + 1), lines[k].first, lines[k].second}) +
                "\r\n";
        test::writeFile(casts.path(), u"1tp.csv"_qs, bytes);
    }
    void setRoute(const QString& route = u"1"_qs) {
        entry().CommandButton1_Click(10);
        for (QChar c : route) entry().CommandButton1_Click(c.digitValue());
        entry().CommandButton1_Click(11);
        entry().CommandButton1_Click(1);
        run->routeSetting().Command1_Click(1);
        log.clear();
        sound.played.clear();
    }
    frmCtl& ctl() { return run->console(); }
    mdlK_Tape& tape() { return run->tape(); }
    frmCtl& entry() { return run->console(); }
    Stepping& stepping() { return run->stepping(); }
    frmOption& opt() { return run->optionsWindow(); }
    int currentStop() { return run->state().CurrentStop; }
    bool buttonsEnabled() {
        return ctl().ui.cmdTapeNext->isEnabled() && ctl().ui.cmdTapeBack->isEnabled() &&
               ctl().ui.cmdTapeStop->isEnabled() && ctl().ui.cmdTapeSet->isEnabled();
    }
    bool groupUsable() { return ctl().ui.grpK_Tape->isEnabled() && buttonsEnabled(); }

    QStringList log;
    test::FakeMessageBox messages;
    test::FakeSleeper sleeper;
    test::FakeClock clock;
    test::RecordingSoundPlayer sound;
    test::FakeSpeech speech;
    test::FakeSpeechSettings speechSettings;
    test::FakeCompanion companion;
    test::RecordingFolderOpener folders;
    QTemporaryDir fares;
    QTemporaryDir casts;
    std::unique_ptr<Zarumina> run;
};

// --- States of the group

TEST_F(Tape, EngineStartedGroupReadyButtonsWaitForData) {
    start();
    EXPECT_EQ(ctl().ui.grpK_Tape->title(), u"音合使用可"_qs);
    EXPECT_TRUE(ctl().ui.grpK_Tape->isEnabled());
    EXPECT_FALSE(ctl().ui.cmdTapeNext->isEnabled());
    writeBroadcast({{0, 0}, {0, 0}});
    setRoute();
    EXPECT_TRUE(groupUsable());
    EXPECT_EQ(tape().BroadcastCount(), 2);
    EXPECT_EQ(tape().GetBroadcastPosition(), 0);
}

TEST_F(Tape, EngineMissingGroupStaysDisabled) {
    start(false);
    EXPECT_EQ(ctl().ui.grpK_Tape->title(), u"音合使用不可"_qs);
    EXPECT_FALSE(ctl().ui.grpK_Tape->isEnabled());
    writeBroadcast({{0, 0}});
    setRoute();
    EXPECT_FALSE(ctl().ui.grpK_Tape->isEnabled());
    EXPECT_FALSE(ctl().ui.cmdTapeNext->isEnabled());
}

// An engine that starts at its first use and fails there: from then on the group is as
// without an engine, "音合使用不可" and disabled, also after the next route setting.
TEST_F(Tape, EngineFailingAtItsFirstUseLeavesTheGroupUnavailable) {
    speech.failsAtFirstUse = true;
    start();
    EXPECT_EQ(ctl().ui.grpK_Tape->title(), u"音合使用可"_qs);
    writeBroadcast({{0, 0}, {0, 0}});
    setRoute();
    ASSERT_TRUE(groupUsable());
    tape().cmdTapeNext_Click();
    EXPECT_EQ(ctl().ui.grpK_Tape->title(), u"音合使用不可"_qs);
    EXPECT_FALSE(ctl().ui.grpK_Tape->isEnabled());
    EXPECT_FALSE(tape().SpeechAvailable());
    tape().cmdTapeNext_Click();
    EXPECT_EQ(speech.spoken, QStringList{u"放送1"_qs}) << "nothing more is spoken";
    setRoute();
    EXPECT_FALSE(ctl().ui.grpK_Tape->isEnabled());
    EXPECT_EQ(ctl().ui.grpK_Tape->title(), u"音合使用不可"_qs);
}

TEST_F(Tape, ReleaseMakesSpeechUnavailable) {
    start();
    tape().ReleaseSpeechEngine();
    EXPECT_FALSE(tape().SpeechAvailable());
    EXPECT_FALSE(speech.created());
}

// A FIFO named as the broadcast file is never opened (it would wait for a writer): the
// group is unusable, as without a file.
TEST_F(Tape, AFifoAsTheBroadcastFileIsNoFile) {
    start();
    ASSERT_EQ(::mkfifo(QFile::encodeName(casts.filePath(u"1tp.csv"_qs)).constData(), 0600), 0);
    setRoute();
    EXPECT_FALSE(groupUsable());
    EXPECT_EQ(tape().BroadcastCount(), 0);
}

// A failed load disables the group; the display clear's release enables it again, and
// the position never leaves the table that is still there.
TEST_F(Tape, FailedLoadThenDisplayClearStaysInsideTheTable) {
    start();
    writeBroadcast({{0, 0}, {0, 0}, {0, 0}});
    setRoute();
    for (int i = 0; i < 3; ++i) tape().cmdTapeNext_Click();
    ASSERT_EQ(tape().GetBroadcastPosition(), 3);

    test::writeFile(casts.path(), u"1tp.csv"_qs, QByteArray("only,two\r\n"));
    setRoute();
    EXPECT_FALSE(ctl().ui.grpK_Tape->isEnabled());
    EXPECT_EQ(tape().BroadcastCount(), 3);  // what it held before the failed load
    EXPECT_EQ(tape().GetBroadcastPosition(), 3);

    ctl().ui.Check1->setChecked(true);
    stepping().Check1_Click();
    ctl().ui.Check1->setChecked(false);
    stepping().Check1_Click();
    ASSERT_TRUE(ctl().ui.grpK_Tape->isEnabled());
    for (int i = 0; i < 5; ++i) {
        tape().cmdTapeNext_Click();
        EXPECT_LE(tape().GetBroadcastPosition(), tape().BroadcastCount());
    }
    for (int i = 0; i < 5; ++i) {
        tape().cmdTapeBack_Click();
        EXPECT_GE(tape().GetBroadcastPosition(), 1);
    }
    for (const QString& text : speech.spoken) EXPECT_TRUE(text.startsWith(u"放送"_qs));
}

// Each bad file disables the group silently, with no message.
TEST_F(Tape, BadFilesDisableTheGroupSilently) {
    start();
    const QByteArray bad[] = {QByteArray(), QByteArray("a,1\r\n"), QByteArray("a,1,0,0\r\n"),
                              QByteArray("a,70000,0\r\n"), QByteArray("\"a,1,0\r\n")};
    for (const QByteArray& bytes : bad) {
        writeBroadcast({{0, 0}});
        setRoute();
        ASSERT_TRUE(ctl().ui.grpK_Tape->isEnabled());
        test::writeFile(casts.path(), u"1tp.csv"_qs, bytes);
        setRoute();
        EXPECT_FALSE(ctl().ui.grpK_Tape->isEnabled()) << bytes.toStdString();
    }
    QFile::remove(casts.filePath(u"1tp.csv"_qs));
    setRoute();
    EXPECT_FALSE(ctl().ui.grpK_Tape->isEnabled());
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(currentStop(), 0);  // the fare data loaded as usual
}

TEST_F(Tape, FileNameInOtherLetterCaseIsFound) {
    start();
    test::writeFile(casts.path(), u"1Tp.csv"_qs, QByteArray("a,0,0\r\n"));
    setRoute();
    EXPECT_TRUE(groupUsable());
    EXPECT_EQ(tape().BroadcastCount(), 1);
}

TEST_F(Tape, SameRouteTwiceGivesTheSameCount) {
    start();
    writeBroadcast({{0, 0}, {1, 1}, {0, 2}});
    setRoute();
    tape().cmdTapeNext_Click();
    setRoute();
    EXPECT_EQ(tape().BroadcastCount(), 3);
    EXPECT_EQ(tape().GetBroadcastPosition(), 0);
}

// --- Stepping through the texts

TEST_F(Tape, FirstNextAnnouncesEntryOneFirstBackDoesNot) {
    start();
    writeBroadcast({{0, 0}, {0, 0}});
    setRoute();
    tape().cmdTapeBack_Click();
    EXPECT_EQ(tape().GetBroadcastPosition(), 1);
    EXPECT_TRUE(speech.spoken.isEmpty());
    setRoute();
    tape().cmdTapeNext_Click();
    EXPECT_EQ(tape().GetBroadcastPosition(), 1);
    EXPECT_EQ(speech.spoken, QStringList{u"放送1"_qs});
}

TEST_F(Tape, StepFlagStepsTheStopData) {
    start();
    writeBroadcast({{1, 0}, {0, 0}, {1, 0}});
    setRoute();
    tape().cmdTapeNext_Click();  // entry 1, flag 1
    EXPECT_EQ(currentStop(), 1);
    tape().cmdTapeNext_Click();  // entry 2, flag 0
    EXPECT_EQ(currentStop(), 1);
    tape().cmdTapeNext_Click();  // entry 3, flag 1
    EXPECT_EQ(currentStop(), 2);
    tape().cmdTapeBack_Click();  // entry 2, flag 0
    EXPECT_EQ(currentStop(), 2);
    tape().cmdTapeBack_Click();  // entry 1, flag 1
    EXPECT_EQ(currentStop(), 1);
    EXPECT_EQ(speech.spoken.size(), 5);
}

// At the ends nothing is played or spoken, but the entry's step flag still steps.
TEST_F(Tape, AtTheEndsOnlyTheStepFlagActs) {
    start();
    writeBroadcast({{1, 1}, {1, 2}});
    setRoute();
    tape().cmdTapeNext_Click();
    tape().cmdTapeNext_Click();
    ASSERT_EQ(currentStop(), 2);
    log.clear();
    speech.spoken.clear();
    tape().cmdTapeNext_Click();  // past the last entry
    EXPECT_EQ(tape().GetBroadcastPosition(), 2);
    EXPECT_TRUE(speech.spoken.isEmpty());
    EXPECT_EQ(currentStop(), 3);
    EXPECT_FALSE(log.join(u'|').contains(u"S3"_qs));

    tape().cmdTapeBack_Click();  // to entry 1
    log.clear();
    speech.spoken.clear();
    tape().cmdTapeBack_Click();  // before entry 1
    EXPECT_EQ(tape().GetBroadcastPosition(), 1);
    EXPECT_TRUE(speech.spoken.isEmpty());
    EXPECT_EQ(currentStop(), 1);
}

TEST_F(Tape, WithoutStepFlagsTheEndsDoNothing) {
    start();
    writeBroadcast({{0, 1}});
    setRoute();
    tape().cmdTapeNext_Click();
    log.clear();
    tape().cmdTapeNext_Click();
    tape().cmdTapeBack_Click();
    EXPECT_TRUE(log.isEmpty()) << log.join(u'|').toStdString();
    EXPECT_EQ(currentStop(), 0);
}

// --- The pre-broadcast sound

struct SoundCase {
    const char* name;
    bool alwaysBox3;  // Option2(2) "常に右記のサウンドを鳴らす"
    int16_t flag;
    bool forward;
    int box;  // txtSelectSound index played, -1 for none
};

class TapeSound : public Tape, public ::testing::WithParamInterface<SoundCase> {};

TEST_P(TapeSound, ChosenByDirectionAndFlag) {
    const SoundCase& c = GetParam();
    start();
    (c.alwaysBox3 ? opt().controls().Option2[2] : opt().controls().Option2[3])->setChecked(true);
    writeBroadcast({{0, c.flag}, {0, 0}});
    setRoute();
    if (!c.forward) {
        tape().cmdTapeNext_Click();
        tape().cmdTapeNext_Click();
        sound.played.clear();
        speech.spoken.clear();
    }
    (c.forward ? tape().cmdTapeNext_Click() : tape().cmdTapeBack_Click());
    ASSERT_EQ(tape().GetBroadcastPosition(), 1);
    if (c.box < 0) {
        EXPECT_TRUE(sound.played.empty());
    } else {
        ASSERT_EQ(sound.played.size(), 1u);
        EXPECT_EQ(sound.played[0].file, u"box%1.wav"_qs.arg(c.box));
        EXPECT_EQ(sound.played[0].channel, c.forward ? u"S3"_qs : u"S2"_qs);
        EXPECT_EQ(sound.played[0].pauseMs, 0);
    }
    EXPECT_EQ(speech.spoken, QStringList{u"放送1"_qs});
}

INSTANTIATE_TEST_SUITE_P(Choice, TapeSound,
                         ::testing::Values(SoundCase{"ForwardFlag1", false, 1, true, 4},
                                           SoundCase{"ForwardFlag2", false, 2, true, 5},
                                           SoundCase{"ForwardFlag3", false, 3, true, 6},
                                           SoundCase{"ForwardFlag0", false, 0, true, -1},
                                           SoundCase{"ForwardFlag4", false, 4, true, -1},
                                           SoundCase{"ForwardFlagNegative", false, -1, true, -1},
                                           SoundCase{"ForwardAlways", true, 2, true, 3},
                                           SoundCase{"ForwardAlwaysFlag0", true, 0, true, 3},
                                           SoundCase{"BackFlag2", false, 2, false, 5},
                                           // Going back never plays the single sound of box 3.
                                           SoundCase{"BackAlwaysUsesTheFlag", true, 3, false, 6},
                                           SoundCase{"BackAlwaysFlag0", true, 0, false, -1}),
                         zarumina::test::rowName);

// Synchronous: the sound, then the speech, then the step with its own sound.
TEST_F(Tape, SynchronousSoundThenSpeechThenStep) {
    start();
    opt().controls().Option7[0]->setChecked(true);
    opt().controls().Option2[3]->setChecked(true);
    opt().controls().Option2[0]->setChecked(true);  // the step sound is box 7
    writeBroadcast({{1, 1}});
    setRoute();
    tape().cmdTapeNext_Click();
    EXPECT_EQ(log, (QStringList{u"play S3 box4.wav sync"_qs, u"stop"_qs, u"speak 放送1"_qs,
                                u"play S2 box7.wav"_qs}));
}

TEST_F(Tape, AsynchronousWhenOption7IsOff) {
    start();
    opt().controls().Option7[1]->setChecked(true);
    opt().controls().Option2[3]->setChecked(true);
    writeBroadcast({{0, 1}});
    setRoute();
    tape().cmdTapeNext_Click();
    ASSERT_EQ(sound.played.size(), 1u);
    EXPECT_FALSE(sound.played[0].synchronous);
}

// --- Speech

TEST_F(Tape, StateMinusOneStopsTheSpeechAgain) {
    start();
    writeBroadcast({{0, 0}});
    setRoute();
    opt().controls().Option2[3]->setChecked(true);  // by flag: flag 0 plays nothing
    speech.stateValue = -1;
    tape().cmdTapeNext_Click();
    EXPECT_EQ(log, (QStringList{u"stop"_qs, u"speak 放送1"_qs, u"stop"_qs}));
}

TEST_F(Tape, StopAndSettingsButtons) {
    start();
    writeBroadcast({{0, 0}});
    setRoute();
    ctl().ui.cmdTapeStop->click();
    EXPECT_EQ(speech.stops, 1);
    ctl().ui.cmdTapeSet->click();
    EXPECT_EQ(speechSettings.dialogTitle, u"音声の調節"_qs);
    EXPECT_EQ(speechSettings.dialogOwner, &ctl());
    ctl().ui.cmdTapeNext->click();
    EXPECT_EQ(speech.spoken, QStringList{u"放送1"_qs});
}

}  // namespace
}  // namespace zarumina

namespace zarumina {
namespace {

// The real player, engine and group together on a run (dummy audio driver): "送り" plays
// the chime on "S3", speaks, and steps the data.
TEST(TapeWithRealEngine, NextPlaysTheChimeSpeaksAndSteps) {
    if (qEnvironmentVariableIsEmpty("SDL_AUDIODRIVER")) qputenv("SDL_AUDIODRIVER", "dummy");
    QTemporaryDir dir;
    test::writeFile(dir.path(), u"1.zfd"_qs, encodeFareFile(10, test::numberedRoute(10)));
    test::writeFile(dir.path(), u"1tp.csv"_qs,
                    encodeBroadcastLine({u"次は市役所前です"_qs, 1, 2}) + "\r\n");
    test::writeFile(dir.path(), u"chime.wav"_qs, encodeWave(sineTone(784, 1500, 22050), 22050));

    test::FakeMessageBox messages;
    test::FakeSleeper sleeper;
    test::FakeClock clock;
    test::FakeCompanion companion;
    test::RecordingFolderOpener folders;
    AudioMixer mixer;
    mdlSndAPI sound(mixer, sleeper);
    SpeechEngine speech(mixer, dir.filePath(u"speech.ini"_qs));
    SpeechSettingsUi speechSettings(speech);
    const Services s{&messages, &sleeper,        &clock,     &sound,
                     &speech,   &speechSettings, &companion, &folders};
    Zarumina run(s, dir.filePath(u"zarumina"_qs));
    run.endProgram = [] {};
    run.start();
    mdlK_Tape& tape = run.tape();
    ASSERT_EQ(run.console().ui.grpK_Tape->title(), u"音合使用可"_qs);

    frmOption& opt = run.optionsWindow();
    opt.controls().Text2[0]->setText(dir.path());
    opt.controls().Text2[1]->setText(dir.path());
    opt.controls().Option2[3]->setChecked(true);
    opt.controls().Option7[1]->setChecked(true);
    opt.controls().txtSelectSound[5]->setText(dir.filePath(u"chime.wav"_qs));
    frmCtl& ctl = run.console();
    for (int key : {10, 1, 11, 1}) run.console().CommandButton1_Click(key);
    run.routeSetting().Command1_Click(1);
    ASSERT_TRUE(ctl.ui.cmdTapeNext->isEnabled());

    ctl.ui.cmdTapeNext->click();
    EXPECT_TRUE(mixer.playing(2));  // the chime on "S3"
    EXPECT_TRUE(mixer.playing(AudioMixer::kSpeechChannel));
    EXPECT_EQ(speech.state(), 1);
    EXPECT_EQ(run.state().CurrentStop, 1);
    ctl.ui.cmdTapeStop->click();
    EXPECT_FALSE(mixer.playing(AudioMixer::kSpeechChannel));
    EXPECT_TRUE(mixer.playing(2));  // "■" stops the speech only

    ctl.close();  // the console's close: all channels closed, engine released
    EXPECT_FALSE(mixer.hasSound(2));
    EXPECT_FALSE(tape.SpeechAvailable());
}

}  // namespace
}  // namespace zarumina

namespace zarumina {
namespace {

// The readings file of the broadcast folder goes to the engine on every route setting,
// problems and all; the texts handed to the engine stay the file's, and without the file
// the engine gets none.
class TapeReadings : public Tape {};

TEST_F(TapeReadings, GoToTheEngineWithEachRouteSetting) {
    start();
    writeBroadcast({{0, 0}});
    test::writeFile(casts.path(), u"readings.csv"_qs, QByteArray("放送,ほうそう\nbad line\n"));
    setRoute();
    EXPECT_EQ(speech.readingsSet, 1);
    EXPECT_EQ(speech.readings.path, casts.path() + u"/readings.csv"_qs);
    ASSERT_EQ(speech.readings.entries.size(), 1u);
    EXPECT_EQ(speech.readings.entries[0].kana, u"ホウソウ"_qs);
    ASSERT_EQ(speech.readings.problems.size(), 1);
    EXPECT_TRUE(speech.readings.problems[0].startsWith(u"2行目"_qs));
    tape().cmdTapeNext_Click();
    EXPECT_EQ(speech.spoken, QStringList{u"放送1"_qs});

    QFile::remove(casts.filePath(u"readings.csv"_qs));
    setRoute();
    EXPECT_EQ(speech.readingsSet, 2);
    EXPECT_TRUE(speech.readings.path.isEmpty());
    EXPECT_TRUE(speech.readings.entries.empty());

    // A FIFO in its place is not opened (no wait for a writer): no readings.
    ASSERT_EQ(::mkfifo(QFile::encodeName(casts.filePath(u"readings.csv"_qs)).constData(), 0600), 0);
    setRoute();
    EXPECT_EQ(speech.readingsSet, 3);
    EXPECT_TRUE(speech.readings.path.isEmpty());
    EXPECT_EQ(tape().BroadcastCount(), 1);
}

}  // namespace
}  // namespace zarumina

namespace zarumina {
namespace {

// Recordings in "1tp/" beside the broadcast file: what each press plays, in which order,
// with and without a recording and with each flag; a group without a speech engine; and a
// recording that cannot be played.
class TapeRecordings : public Tape {
protected:
    void record(const QString& name) {
        test::writeFile(casts.filePath(u"1tp"_qs), name, QByteArray("RIFF"));
    }
};

struct RecordingCase {
    const char* name;
    int16_t step;
    int16_t soundFlag;
    bool recorded;
    QStringList expected;  // the log of one "送り"
};

class TapeRecordingSequence : public TapeRecordings,
                              public ::testing::WithParamInterface<RecordingCase> {};

TEST_P(TapeRecordingSequence, ChimeThenRecordingThenStep) {
    const RecordingCase& c = GetParam();
    start();
    opt().controls().Option7[0]->setChecked(true);  // the chime synchronous
    opt().controls().Option2[3]->setChecked(true);  // the chime by the line's flag
    opt().controls().Option2[0]->setChecked(true);  // the step sound is box 7
    writeBroadcast({{c.step, c.soundFlag}});
    if (c.recorded) record(u"001.wav"_qs);
    setRoute();
    tape().cmdTapeNext_Click();
    EXPECT_EQ(log, c.expected);
    EXPECT_EQ(currentStop(), c.step == 1 ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, TapeRecordingSequence,
    ::testing::Values(
        RecordingCase{"Recorded", 0, 0, true, {u"record 001.wav"_qs}},
        RecordingCase{
            "RecordedChime1", 0, 1, true, {u"play S3 box4.wav sync"_qs, u"record 001.wav"_qs}},
        RecordingCase{
            "RecordedChime3", 0, 3, true, {u"play S3 box6.wav sync"_qs, u"record 001.wav"_qs}},
        RecordingCase{"RecordedStep", 1, 0, true, {u"record 001.wav"_qs, u"play S2 box7.wav"_qs}},
        RecordingCase{"RecordedChime2Step",
                      1,
                      2,
                      true,
                      {u"play S3 box5.wav sync"_qs, u"record 001.wav"_qs, u"play S2 box7.wav"_qs}},
        RecordingCase{"RecordedFlag4NoChime", 0, 4, true, {u"record 001.wav"_qs}},
        RecordingCase{
            "SpokenChime2Step",
            1,
            2,
            false,
            {u"play S3 box5.wav sync"_qs, u"stop"_qs, u"speak 放送1"_qs, u"play S2 box7.wav"_qs}},
        RecordingCase{"Spoken", 0, 0, false, {u"stop"_qs, u"speak 放送1"_qs}}),
    zarumina::test::rowName);

// "戻し" plays the recording after the flag's sound on "S2", as it speaks a text.
TEST_F(TapeRecordings, BackPlaysTheRecordingAfterTheFlagSound) {
    start();
    opt().controls().Option2[3]->setChecked(true);
    writeBroadcast({{0, 2}, {0, 0}});
    record(u"1.ogg"_qs);
    record(u"002.mp3"_qs);
    setRoute();
    tape().cmdTapeNext_Click();
    tape().cmdTapeNext_Click();
    log.clear();
    tape().cmdTapeBack_Click();
    EXPECT_EQ(log, (QStringList{u"play S2 box5.wav sync"_qs, u"record 1.ogg"_qs}));
    EXPECT_EQ(speech.recordings, (QStringList{u"1.ogg"_qs, u"002.mp3"_qs, u"1.ogg"_qs}));
    EXPECT_TRUE(speech.spoken.isEmpty());
    ctl().ui.cmdTapeStop->click();
    EXPECT_EQ(log.last(), u"stop"_qs);
}

// Without a speech engine the group is usable only when every line has a recording; its
// caption still says that there is no speech.
TEST_F(TapeRecordings, WithoutAnEngineEveryLineRecordedAnnounces) {
    start(false);
    writeBroadcast({{0, 0}, {1, 0}});
    record(u"001.wav"_qs);
    setRoute();
    EXPECT_FALSE(ctl().ui.grpK_Tape->isEnabled()) << "line 2 has no recording";
    record(u"002.flac"_qs);
    setRoute();
    EXPECT_TRUE(groupUsable());
    EXPECT_EQ(ctl().ui.grpK_Tape->title(), u"音合使用不可"_qs);
    tape().cmdTapeNext_Click();
    tape().cmdTapeNext_Click();
    EXPECT_EQ(speech.recordings, (QStringList{u"001.wav"_qs, u"002.flac"_qs}));
    EXPECT_EQ(currentStop(), 1);
    ctl().ui.cmdTapeStop->click();
    EXPECT_EQ(speech.stops, 1);
    EXPECT_TRUE(speech.spoken.isEmpty());
}

// A recording that cannot be played: the line is spoken, that press and the next ones,
// without a message; the dialog names the line, with the count and the lines without.
TEST_F(TapeRecordings, AnUnplayableRecordingIsSpokenAndNamedInTheDialog) {
    start();
    writeBroadcast({{0, 0}, {0, 0}, {0, 0}});
    record(u"001.wav"_qs);
    record(u"002.wav"_qs);
    speech.unplayable = QStringList{u"001.wav"_qs};
    setRoute();
    tape().cmdTapeNext_Click();
    tape().cmdTapeNext_Click();
    tape().cmdTapeBack_Click();
    EXPECT_EQ(speech.spoken, (QStringList{u"放送1"_qs, u"放送1"_qs}));
    EXPECT_EQ(speech.recordings, QStringList{u"002.wav"_qs});
    EXPECT_TRUE(messages.shown.empty());
    ctl().ui.cmdTapeSet->click();
    const RecordingsStatus& r = speechSettings.lastRecordings;
    EXPECT_EQ(r.lines, 3);
    EXPECT_EQ(r.recorded, 2);
    EXPECT_EQ(r.missing, std::vector<int>{3});
    EXPECT_EQ(r.unplayable, std::vector<int>{1});
    EXPECT_EQ(r.folder, casts.filePath(u"1tp/"_qs));
    // A new load tries the recording again.
    speech.unplayable.clear();
    setRoute();
    tape().cmdTapeNext_Click();
    EXPECT_EQ(speech.recordings.last(), u"001.wav"_qs);
    ctl().ui.cmdTapeSet->click();
    EXPECT_TRUE(speechSettings.lastRecordings.unplayable.empty());
}

}  // namespace
}  // namespace zarumina
