// zarumina-ctl run as a user runs it, against the real program running on the offscreen
// platform on a session bus of the test's own: every subcommand and every exit status.
#include "support/PrivateBus.h"
#include "support/ToolProcess.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusServiceWatcher>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace zarumina::test;

const QString kName = QStringLiteral("io.github.zarumina.Zarumina");

ToolRun ctl(const QStringList& args, const QString& workingDir = {}) {
    ToolOptions o;
    o.workingDir = workingDir;
    return runTool(QStringLiteral(ZARUMINA_CTL_PATH), args, o);
}

QJsonObject status() {
    const ToolRun r = ctl({QStringLiteral("status"), QStringLiteral("--json")});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    return QJsonDocument::fromJson(r.out.toUtf8()).object();
}

// The program on the bus, in the demo folder (whose route files it finds there, with the
// defaults' empty fare folder), on a settings file of its own.
class RunningProgram {
public:
    RunningProgram(const PrivateBus& bus, const QString& home, const QStringList& extra = {}) {
        program_.setProcessEnvironment(bus.environment());
        program_.setWorkingDirectory(QStringLiteral(ZARUMINA_DEMO_BUILD_DIR));
        program_.start(
            QStringLiteral(ZARUMINA_PATH),
            QStringList{QStringLiteral("--settings"), home + QStringLiteral("/s.in4")} + extra);
    }
    ~RunningProgram() {
        if (program_.state() == QProcess::NotRunning) return;
        program_.kill();
        program_.waitForFinished(5000);
    }
    // Waits until the program holds its name (or has ended); a hang guard, not a measure.
    bool onTheBus(QDBusConnection& bus) {
        QDBusServiceWatcher watcher(kName, bus, QDBusServiceWatcher::WatchForRegistration);
        QSignalSpy registered(&watcher, &QDBusServiceWatcher::serviceRegistered);
        for (int i = 0; i < 200 && program_.state() != QProcess::NotRunning; ++i) {
            if (bus.interface()->isServiceRegistered(kName).value()) return true;
            registered.wait(100);
        }
        return false;
    }
    QProcess& process() { return program_; }

private:
    QProcess program_;
};

class ZaruminaCtl : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        bus_ = new PrivateBus;
        if (!bus_->whyNot().isEmpty()) return;
        home_ = new QTemporaryDir;
        // The program and every zarumina-ctl run on the private bus, with a home of their own.
        qputenv("DBUS_SESSION_BUS_ADDRESS", bus_->address().toUtf8());
        qputenv("HOME", home_->path().toUtf8());
        qputenv("XDG_CONFIG_HOME", (home_->path() + QStringLiteral("/config")).toUtf8());
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    static void TearDownTestSuite() {
        QDBusConnection::disconnectFromBus(QStringLiteral("test"));
        delete home_;
        delete bus_;
    }
    void SetUp() override {
        if (!bus_->whyNot().isEmpty()) GTEST_SKIP() << bus_->whyNot().toStdString();
    }
    QDBusConnection connection() {
        return QDBusConnection::connectToBus(bus_->address(), QStringLiteral("test"));
    }
    static inline PrivateBus* bus_ = nullptr;
    static inline QTemporaryDir* home_ = nullptr;
};

}  // namespace

// A wrong line is named before the bus is asked, with 2.
TEST_F(ZaruminaCtl, AWrongLineEndsWithTwo) {
    const QStringList lines[] = {
        {},
        {QStringLiteral("fly")},
        {QStringLiteral("route"), QStringLiteral("1")},
        {QStringLiteral("route"), QStringLiteral("a"), QStringLiteral("1")},
        {QStringLiteral("step"), QStringLiteral("now")},
        {QStringLiteral("late-night"), QStringLiteral("maybe")},
        {QStringLiteral("backlight"), QStringLiteral("on3")},
        {QStringLiteral("announce"), QStringLiteral("louder")},
        {QStringLiteral("zoom"), QStringLiteral("big")},
        {QStringLiteral("picture")},
        {QStringLiteral("drive"), QStringLiteral("faster")},
        {QStringLiteral("step"), QStringLiteral("--json")},
        {QStringLiteral("status"), QStringLiteral("--colour")},
    };
    for (const QStringList& line : lines) {
        SCOPED_TRACE(line.join(u' ').toStdString());
        const ToolRun r = ctl(line);
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_TRUE(r.err.startsWith(QStringLiteral("zarumina-ctl: "))) << r.err.toStdString();
        EXPECT_TRUE(r.out.isEmpty());
    }
}

// With no program on the bus (or no bus at all) every command ends with 3 and says so.
TEST_F(ZaruminaCtl, NoRunningProgramEndsWithThree) {
    const QStringList lines[] = {
        {QStringLiteral("status")},
        {QStringLiteral("status"), QStringLiteral("--json")},
        {QStringLiteral("watch")},
        {QStringLiteral("step")},
        {QStringLiteral("route"), QStringLiteral("1"), QStringLiteral("1")},
        {QStringLiteral("quit")},
    };
    for (const QStringList& line : lines) {
        SCOPED_TRACE(line.join(u' ').toStdString());
        const ToolRun r = ctl(line);
        EXPECT_EQ(r.exitCode, 3);
        EXPECT_TRUE(r.err.contains(QStringLiteral("no zarumina is running")))
            << r.err.toStdString();
    }
    const QByteArray address = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/bus");
    const ToolRun r = ctl({QStringLiteral("step")});
    qputenv("DBUS_SESSION_BUS_ADDRESS", address);
    EXPECT_EQ(r.exitCode, 3);
}

TEST_F(ZaruminaCtl, EverySubcommandAgainstTheRunningProgram) {
    // A Qt option that Qt leaves on the line of a platform other than X's is still the
    // program's start, not a wrong line.
    RunningProgram program(*bus_, home_->path(),
                           {QStringLiteral("-geometry"), QStringLiteral("10x10")});
    QDBusConnection bus = connection();
    ASSERT_TRUE(program.onTheBus(bus)) << program.process().readAllStandardError().toStdString();

    // In order: each line, its exit status, a part of what it writes (standard output on
    // 0, standard error otherwise; "" nothing looked at) and a property it leaves.
    struct Step {
        QStringList line;
        int exitCode;
        QString says;
        const char* key;
        QJsonValue value;
    };
    const QString folder = home_->path();
    const Step steps[] = {
        {{"status"}, 0, QStringLiteral("StopCount: 0\n"), "StopCount", 0},
        {{"step"}, 1, QStringLiteral("データ送り"), "StopIndex", 0},
        {{"route", "99", "1"},
         1,
         QStringLiteral("指定した系統のデータがありません..."),
         "Route",
         0},
        {{"route", "1", "1"}, 0, {}, "StopIndex", 1},
        {{"step"}, 0, {}, "StopIndex", 2},
        {{"back"}, 0, {}, "StopIndex", 1},
        {{"late-night", "on"}, 0, {}, "LateNight", true},
        {{"late-night", "off"}, 0, {}, "LateNight", false},
        {{"backlight", "on2"}, 0, {}, "Backlight", 2},
        {{"backlight", "on1"}, 0, {}, "Backlight", 1},
        {{"backlight", "off"}, 0, {}, "Backlight", 0},
        {{"zoom", "1"}, 0, {}, "Zoom", 1},
        {{"zoom", "5"}, 1, QStringLiteral("1..4"), "Zoom", 1},
        {{"announce", "stop"}, 0, {}, "Route", 1},
        {{"announce", "next"}, 0, {}, "Route", 1},
        {{"announce", "back"}, 0, {}, "Route", 1},
        {{"clear"}, 0, {}, "DisplayCleared", true},
        {{"step"}, 1, QStringLiteral("データ送り"), "DisplayCleared", true},
        {{"clear"}, 0, {}, "DisplayCleared", false},
        {{"picture", "panel.png"}, 0, {}, "Zoom", 1},
        {{"picture", "/nonexistent/folder/panel.png"},
         1,
         QStringLiteral("画像を保存できませんでした。"),
         "Zoom",
         1},
        {{"drive", "start"}, 1, QStringLiteral("自動運行"), "DriveRunning", false},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.line.join(u' ').toStdString());
        const ToolRun r = ctl(s.line, folder);
        ASSERT_TRUE(r.finished);
        EXPECT_EQ(r.exitCode, s.exitCode) << r.err.toStdString();
        if (!s.says.isEmpty())
            EXPECT_TRUE((s.exitCode == 0 ? r.out : r.err).contains(s.says))
                << r.out.toStdString() << r.err.toStdString();
        if (s.exitCode == 0 && s.line[0] != QLatin1String("status")) EXPECT_TRUE(r.out.isEmpty());
        EXPECT_EQ(status().value(QLatin1String(s.key)), s.value);
    }
    // The picture went where the caller stands, as the panel is drawn.
    const QImage picture(folder + QStringLiteral("/panel.png"));
    EXPECT_EQ(picture.size(), QSize(582, 292));
    EXPECT_TRUE(picture.hasAlphaChannel());

    const QJsonObject all = status();
    for (const char* key :
         {"Route", "Section", "StopIndex", "StopCount", "StopName", "NextStopName", "Fares",
          "Labels", "LateNight", "Backlight", "DisplayCleared", "SpeechAvailable", "Speaking",
          "Zoom", "Version", "DriveRunning"})
        EXPECT_TRUE(all.contains(QLatin1String(key))) << key;
    EXPECT_EQ(all.value(QStringLiteral("Fares")).toArray().size(), 18);
    EXPECT_EQ(all.value(QStringLiteral("Version")).toString(), QStringLiteral("4.0.0"));
    // `zarumina --remote` is the same remote.
    const ToolRun viaProgram = runTool(QStringLiteral(ZARUMINA_PATH),
                                       {QStringLiteral("--remote"), QStringLiteral("step")});
    EXPECT_EQ(viaProgram.exitCode, 0) << viaProgram.err.toStdString();
    EXPECT_EQ(status().value(QStringLiteral("StopIndex")).toInt(), 2);

    // watch: the state, then one line per change, until interrupted.
    QProcess watch;
    watch.start(QStringLiteral(ZARUMINA_CTL_PATH), {QStringLiteral("watch")});
    ASSERT_TRUE(watch.waitForReadyRead(20000));
    while (!watch.canReadLine()) ASSERT_TRUE(watch.waitForReadyRead(20000));
    const QJsonObject first = QJsonDocument::fromJson(watch.readLine()).object();
    EXPECT_EQ(first.value(QStringLiteral("StopIndex")).toInt(), 2);
    EXPECT_EQ(ctl({QStringLiteral("step")}).exitCode, 0);
    while (!watch.canReadLine()) ASSERT_TRUE(watch.waitForReadyRead(20000));
    const QJsonObject change = QJsonDocument::fromJson(watch.readLine()).object();
    EXPECT_EQ(change.value(QStringLiteral("StopIndex")).toInt(), 3);
    EXPECT_FALSE(change.contains(QStringLiteral("Version")));

    // quit: the program ends as "はい" ends it, its settings saved; the watch with it.
    const ToolRun quit = ctl({QStringLiteral("quit")});
    EXPECT_EQ(quit.exitCode, 0) << quit.err.toStdString();
    ASSERT_TRUE(program.process().waitForFinished(20000));
    EXPECT_EQ(program.process().exitCode(), 0);
    EXPECT_TRUE(QFileInfo::exists(home_->path() + QStringLiteral("/s.in4")));
    ASSERT_TRUE(watch.waitForFinished(20000));
    EXPECT_EQ(watch.exitCode(), 3);
    EXPECT_EQ(ctl({QStringLiteral("status")}).exitCode, 3);
}

// A second program finds the name taken: it says so and runs as before, and zarumina-ctl
// reaches the first.
TEST_F(ZaruminaCtl, ASecondProgramRunsWithoutTheName) {
    QTemporaryDir otherHome;
    RunningProgram first(*bus_, home_->path());
    QDBusConnection bus = connection();
    ASSERT_TRUE(first.onTheBus(bus));
    RunningProgram second(*bus_, otherHome.path());
    second.process().setReadChannel(QProcess::StandardError);
    QByteArray said;
    for (int i = 0; i < 200 && !said.contains("holds"); ++i) {
        second.process().waitForReadyRead(100);
        said += second.process().readAllStandardError();
    }
    EXPECT_TRUE(said.contains("another zarumina holds io.github.zarumina.Zarumina"))
        << said.toStdString();
    EXPECT_EQ(second.process().state(), QProcess::Running);
    EXPECT_EQ(ctl({QStringLiteral("quit")}).exitCode, 0);
    ASSERT_TRUE(first.process().waitForFinished(20000));
    EXPECT_EQ(second.process().state(), QProcess::Running);
}

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
