// One program per settings file: the lock beside it, the question of a second start, a
// stale lock taken over, the read-only run that follows, and the request to come to the
// front.
#include "app/SettingsLock.h"
#include "operations/PanelView.h"

#include <gtest/gtest.h>

#include "support/RowNames.h"
#include "support/RunFixture.h"

#include <QCoreApplication>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QSysInfo>
#include <QTemporaryDir>

#include <unistd.h>

namespace zarumina {
namespace {

using test::FakeMessageBox;
using test::PrintTo;

class Lock : public ::testing::Test {
protected:
    QString settings() const { return dir.filePath(QStringLiteral("zarumina.in4")); }
    // Another run on the same file, as far as the lock can tell.
    void holdElsewhere() {
        other = std::make_unique<QLockFile>(SettingsLock::lockPath(settings()));
        other->setStaleLockTime(0);
        ASSERT_TRUE(other->tryLock(0));
    }
    SettingsLock::Start acquire(SettingsLock& lock) {
        return lock.acquire(messages, [this](qint64 pid) {
            askedToFront.push_back(pid);
            return frontReached;
        });
    }

    QTemporaryDir dir;
    FakeMessageBox messages;
    std::unique_ptr<QLockFile> other;
    std::vector<qint64> askedToFront;
    bool frontReached = true;
};

TEST_F(Lock, AFreeFileIsTakenWithoutAQuestion) {
    SettingsLock lock(settings());
    EXPECT_EQ(acquire(lock), SettingsLock::Start::Owner);
    EXPECT_TRUE(lock.held());
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("zarumina.in4.lock"))));
    EXPECT_TRUE(messages.shown.empty());
}

struct SecondStartCase {
    const char* name;
    MsgResult answer;
    bool frontReached;
    SettingsLock::Start start;
    bool askedToFront;
};

class SecondStart : public Lock, public ::testing::WithParamInterface<SecondStartCase> {};

TEST_P(SecondStart, AsksWhatToDo) {
    const SecondStartCase& c = GetParam();
    holdElsewhere();
    messages.answers = {c.answer};
    frontReached = c.frontReached;
    SettingsLock lock(settings());
    EXPECT_EQ(acquire(lock), c.start);
    EXPECT_FALSE(lock.held());
    ASSERT_EQ(messages.shown.size(), 1u);
    const test::ShownMessage& asked = messages.shown[0];
    EXPECT_EQ(asked.buttons, MsgButtons::YesNo);
    EXPECT_EQ(asked.title, QStringLiteral("ザルミナケーション"));
    EXPECT_TRUE(asked.text.contains(settings())) << asked.text.toStdString();
    EXPECT_TRUE(asked.text.contains(QStringLiteral("前面"))) << asked.text.toStdString();
    EXPECT_TRUE(asked.text.contains(QStringLiteral("読み取り専用"))) << asked.text.toStdString();
    if (c.askedToFront) {
        EXPECT_EQ(askedToFront, std::vector<qint64>{QCoreApplication::applicationPid()});
    } else {
        EXPECT_TRUE(askedToFront.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Answers, SecondStart,
    ::testing::Values(SecondStartCase{"FrontBringsTheRunningOne", MsgResult::Yes, true,
                                      SettingsLock::Start::BroughtToFront, true},
                      SecondStartCase{"NoStartsReadOnly", MsgResult::No, true,
                                      SettingsLock::Start::ReadOnly, false},
                      SecondStartCase{"FrontNotReachedStartsReadOnly", MsgResult::Yes, false,
                                      SettingsLock::Start::ReadOnly, true}),
    zarumina::test::rowName);

TEST_F(Lock, ALockWhoseProgramHasEndedIsTakenOver) {
    QProcess ended;
    ended.start(QStringLiteral("true"));
    ASSERT_TRUE(ended.waitForFinished(10000));
    const qint64 gone = ended.processId() != 0 ? ended.processId() : 999999;
    {
        QFile stale(SettingsLock::lockPath(settings()));
        ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
        stale.write(QByteArray::number(gone) + "\nzarumina\n" +
                    QSysInfo::machineHostName().toUtf8() + '\n');
    }
    SettingsLock lock(settings());
    EXPECT_EQ(acquire(lock), SettingsLock::Start::Owner);
    EXPECT_TRUE(lock.held());
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(Lock, AnotherSettingsFileHasALockOfItsOwn) {
    holdElsewhere();
    SettingsLock lock(dir.filePath(QStringLiteral("other.in4")));
    EXPECT_EQ(acquire(lock), SettingsLock::Start::Owner);
    EXPECT_TRUE(messages.shown.empty());
}

// The read-only run: its title says so, and its end writes neither the settings file
// nor the panel's preferences.
TEST(ReadOnlyRun, SaysSoAndSavesNothing) {
    QTemporaryDir dir;
    const QString settings = dir.filePath(QStringLiteral("zarumina.in4"));
    test::FakeServices fakes;
    const Services s = fakes.services();
    Zarumina run(s, dir.filePath(QStringLiteral("zarumina")), settings, SettingsAccess::ReadOnly);
    run.endProgram = [] {};
    run.start();
    EXPECT_EQ(run.panel().windowTitle(),
              QStringLiteral("ザルミナケーション - 型番:zarumina（読み取り専用）"));
    run.panel().setZoomArea(QSize(2560, 1440));
    run.panelView().setZoom(2);
    EXPECT_TRUE(run.console().close());
    EXPECT_FALSE(QFile::exists(settings));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("zarumina-panel.ini"))));
}

TEST(ReadOnlyRun, AnOwnedRunKeepsItsTitle) {
    test::RunFixture f;
    EXPECT_EQ(f.panel().windowTitle(), QStringLiteral("ザルミナケーション - 型番:zarumina"));
}

// The request a later start sends reaches the run as an event of its loop; with nobody
// listening, the request says it did not go out.
TEST(FrontRequest, ReachesTheRunAsAnEvent) {
    const qint64 self = QCoreApplication::applicationPid();
    EXPECT_FALSE(SettingsLock::requestFront(self));
    int reached = 0;
    {
        FrontRequests requests;
        ASSERT_TRUE(requests.listen([&reached] { ++reached; }));
        ASSERT_TRUE(SettingsLock::requestFront(self));
        for (int i = 0; i < 100 && reached == 0; ++i) QCoreApplication::processEvents();
        EXPECT_EQ(reached, 1);
    }
    EXPECT_FALSE(SettingsLock::requestFront(self));
}

// A second start while the first is still building its windows: the first has its lock,
// but its run listens only once it is built. The request is taken all the same and
// reaches the run when it listens, instead of sending the second start read-only.
TEST(FrontRequest, ASecondStartDuringTheFirstsStartReachesTheRun) {
    QTemporaryDir dir;
    const QString settings = dir.filePath(QStringLiteral("zarumina.in4"));
    test::FakeMessageBox messages;
    SettingsLock first(settings);
    ASSERT_EQ(first.acquire(messages, &SettingsLock::requestFront), SettingsLock::Start::Owner);
    SettingsLock second(settings);
    messages.answers = {MsgResult::Yes};
    EXPECT_EQ(second.acquire(messages, &SettingsLock::requestFront),
              SettingsLock::Start::BroughtToFront);
    // The first start's own events run before its run listens.
    QCoreApplication::processEvents();
    int reached = 0;
    ASSERT_TRUE(first.frontRequests().listen([&reached] { ++reached; }));
    for (int i = 0; i < 100 && reached == 0; ++i) QCoreApplication::processEvents();
    EXPECT_EQ(reached, 1);
}

}  // namespace
}  // namespace zarumina
