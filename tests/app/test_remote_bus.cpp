// The run on a session bus of the test's own: every method, as a caller on another
// connection calls it, reaches the panel as the console's click does; refusals come back
// as D-Bus errors with the system's text; PropertiesChanged carries each change.
#include "support/DrawnCells.h"
#include "support/FareFixture.h"
#include "support/PrivateBus.h"
#include "support/RunFixture.h"

#include "app/RemoteBus.h"
#include "controls/ChimeiCtl_DX.h"
#include "controls/K_Degit.h"
#include "operations/RemoteCommands.h"

#include <gtest/gtest.h>

#include <QDBusConnectionInterface>
#include <QDBusMetaType>
#include <QDBusReply>
#include <QDBusVariant>
#include <QFile>
#include <QSignalSpy>
#include <QXmlStreamReader>

#include <thread>

// A text in a failure shows as text, not as UTF-16 units.
void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

using namespace zarumina;
using namespace zarumina::test;

namespace {

// The PropertiesChanged signals the caller's connection receives.
class ChangeRecorder : public QObject {
    Q_OBJECT
public:
    std::vector<QVariantMap> changes;
signals:
    void received();
public slots:
    void propertiesChanged(const QString& interface, const QVariantMap& changed,
                           const QStringList& invalidated) {
        if (interface == QLatin1String(kBusInterface) && invalidated.isEmpty())
            changes.push_back(changed);
        emit received();
    }
};

class RemoteBusTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!bus.whyNot().isEmpty()) GTEST_SKIP() << bus.whyNot().toStdString();
        f.writeRoute(QStringLiteral("3"), numberedRoute(4));
        server = std::make_unique<QDBusConnection>(
            QDBusConnection::connectToBus(bus.address(), QStringLiteral("program")));
        client = std::make_unique<QDBusConnection>(
            QDBusConnection::connectToBus(bus.address(), QStringLiteral("caller")));
        ASSERT_TRUE(server->isConnected());
        ASSERT_TRUE(client->isConnected());
        adaptor = std::make_unique<RemoteBus>(f.run().remote());
        ASSERT_EQ(adaptor->registerOn(*server), RemoteBus::Registration::Registered);
        ASSERT_TRUE(client->connect(QString::fromLatin1(kBusName), QString::fromLatin1(kBusPath),
                                    QStringLiteral("org.freedesktop.DBus.Properties"),
                                    QStringLiteral("PropertiesChanged"), &recorder,
                                    SLOT(propertiesChanged(QString, QVariantMap, QStringList))));
    }
    void TearDown() override {
        adaptor.reset();
        QDBusConnection::disconnectFromBus(QStringLiteral("program"));
        QDBusConnection::disconnectFromBus(QStringLiteral("caller"));
    }
    // Calls as another program does; the event loop runs meanwhile, so the run, on the
    // same thread, answers.
    QDBusMessage call(const QString& method, const QVariantList& args = {},
                      const char* interface = kBusInterface) {
        QDBusMessage m = QDBusMessage::createMethodCall(QString::fromLatin1(kBusName),
                                                        QString::fromLatin1(kBusPath),
                                                        QString::fromLatin1(interface), method);
        m.setArguments(args);
        return client->call(m, QDBus::BlockWithGui);
    }
    QVariant property(const char* name) {
        const QDBusMessage reply = call(
            QStringLiteral("Get"), {QString::fromLatin1(kBusInterface), QString::fromLatin1(name)},
            "org.freedesktop.DBus.Properties");
        return reply.arguments().value(0).value<QDBusVariant>().variant();
    }
    // Waits until the caller has seen a change with key (a hang guard, not a measure).
    QVariantMap changeOf(const QString& key) {
        for (int i = 0; i < 50; ++i) {
            for (const QVariantMap& c : recorder.changes)
                if (c.contains(key)) return c;
            QSignalSpy spy(&recorder, &ChangeRecorder::received);
            spy.wait(100);
        }
        return {};
    }

    PrivateBus bus;
    RunFixture f;
    std::unique_ptr<QDBusConnection> server, client;
    std::unique_ptr<RemoteBus> adaptor;
    ChangeRecorder recorder;
};

}  // namespace

TEST_F(RemoteBusTest, EveryMethodActsAsTheConsolesClick) {
    // Each row: a method, its arguments and what the panel or console shows after it.
    struct Case {
        const char* method;
        QVariantList args;
        std::function<void()> check;
    };
    const Case cases[] = {
        {"SetRoute",
         {3, 1},
         [&] { EXPECT_EQ(f.panel().stopNameLine().text(), QStringLiteral("停留所1")); }},
        {"Step",
         {},
         [&] {
             EXPECT_EQ(f.panel().stopNameLine().text(), QStringLiteral("停留所2"));
             EXPECT_EQ(drawn(f.panel().fareCell(3)), " 203");
         }},
        {"StepBack",
         {},
         [&] { EXPECT_EQ(f.panel().stopNameLine().text(), QStringLiteral("停留所1")); }},
        {"SetLateNight", {true}, [&] { EXPECT_TRUE(f.ctl().lateNightOn()); }},
        {"SetBacklight", {2}, [&] { EXPECT_EQ(f.panel().picture(), f.panel().builtInPicture(2)); }},
        {"SetZoom", {2}, [&] { EXPECT_EQ(f.panel().zoom(), 2); }},
        {"SetZoom", {1}, [&] { EXPECT_EQ(f.panel().zoom(), 1); }},
        {"CopyPanelPicture", {}, [] {}},
        {"SavePanelPicture",
         {f.fareDir() + QStringLiteral("/p.png")},
         [&] {
             EXPECT_EQ(QImage(f.fareDir() + QStringLiteral("/p.png")),
                       f.panel().snapshot().convertToFormat(QImage::Format_ARGB32));
         }},
        {"Clear",
         {},
         [&] {
             EXPECT_TRUE(f.ctl().displayClearOn());
             EXPECT_EQ(drawn(f.panel().fareCell(3)), "    ");
         }},
        {"Clear", {}, [&] { EXPECT_FALSE(f.ctl().displayClearOn()); }},
    };
    f.panel().setZoomArea(QSize(2000, 1000));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        const QDBusMessage reply = call(QString::fromLatin1(c.method), c.args);
        EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
        c.check();
    }
    EXPECT_TRUE(f.messages.shown.empty());
}

TEST_F(RemoteBusTest, PropertiesFollowThePanelAndEachChangeIsSignalled) {
    ASSERT_EQ(call(QStringLiteral("SetRoute"), {3, 2}).type(), QDBusMessage::ReplyMessage);
    EXPECT_EQ(property("Route").toInt(), 3);
    EXPECT_EQ(property("Section").toInt(), 2);
    EXPECT_EQ(property("StopIndex").toInt(), 2);
    EXPECT_EQ(property("StopCount").toInt(), 4);
    EXPECT_EQ(property("StopName").toString(), QStringLiteral("停留所2"));
    EXPECT_EQ(property("NextStopName").toString(), QStringLiteral("停留所3"));
    const QStringList fares = property("Fares").toStringList();
    ASSERT_EQ(fares.size(), 18);
    EXPECT_EQ(fares[1], QStringLiteral("202"));
    // Each is what the cell's lit segments read.
    for (int k = 1; k <= 18; ++k)
        EXPECT_EQ(fares[k - 1], QString::fromStdString(drawn(f.panel().fareCell(k))).trimmed())
            << k;
    EXPECT_EQ(property("Labels").toStringList().size(), 18);
    EXPECT_EQ(property("Backlight").toInt(), 0);
    EXPECT_EQ(property("Zoom").toInt(), 1);
    EXPECT_EQ(property("Version").toString(), QStringLiteral("4.0.0"));
    EXPECT_FALSE(property("LateNight").toBool());
    EXPECT_FALSE(property("DisplayCleared").toBool());

    const QVariantMap set = changeOf(QStringLiteral("StopIndex"));
    EXPECT_EQ(set.value(QStringLiteral("StopIndex")).toInt(), 2);
    EXPECT_EQ(set.value(QStringLiteral("Route")).toInt(), 3);
    // Typed as the properties are: the fares a string array.
    EXPECT_EQ(set.value(QStringLiteral("Fares")).toStringList().value(1), QStringLiteral("202"));
    recorder.changes.clear();

    // A click on the console is signalled as a command is.
    f.ctl().press(OperatorButton::StepForward);
    const QVariantMap stepped = changeOf(QStringLiteral("StopName"));
    EXPECT_EQ(stepped.value(QStringLiteral("StopName")).toString(), QStringLiteral("停留所3"));
    EXPECT_FALSE(stepped.contains(QStringLiteral("Route")));
    recorder.changes.clear();
    ASSERT_EQ(call(QStringLiteral("SetBacklight"), {1}).type(), QDBusMessage::ReplyMessage);
    EXPECT_EQ(changeOf(QStringLiteral("Backlight")).value(QStringLiteral("Backlight")).toInt(), 1);
}

TEST_F(RemoteBusTest, RefusalsAreErrorsWithTheSystemsMessage) {
    struct Case {
        const char* method;
        QVariantList args;
        QString error;
        QString message;  // empty: any reason
    } cases[] = {
        {"Step", {}, remote_error::kRefused, {}},
        {"SetRoute",
         {9, 1},
         remote_error::kNoData,
         QStringLiteral("指定した系統のデータがありません...")},
        {"SetBacklight", {7}, remote_error::kInvalidArgument, {}},
        {"SetZoom", {9}, remote_error::kInvalidArgument, {}},
        {"SavePanelPicture", {QStringLiteral("relative.png")}, remote_error::kInvalidArgument, {}},
        {"SavePanelPicture", {f.fareDir()}, remote_error::kFailed, {}},
        {"AnnounceNext", {}, remote_error::kRefused, {}},
        {"StartDrive", {}, remote_error::kRefused, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        const QDBusMessage reply = call(QString::fromLatin1(c.method), c.args);
        ASSERT_EQ(reply.type(), QDBusMessage::ErrorMessage);
        EXPECT_EQ(reply.errorName(), c.error);
        if (!c.message.isEmpty()) EXPECT_EQ(reply.errorMessage(), c.message);
        EXPECT_FALSE(reply.errorMessage().isEmpty());
    }
    EXPECT_TRUE(f.messages.shown.empty());
}

// A call while a box of the program is up is answered at once with a refusal, not after
// the box (the caller would wait for the user).
TEST_F(RemoteBusTest, ACallWhileABoxIsOpenIsRefusedAtOnce) {
    QDBusMessage duringBox;
    f.messages.onShow = [&](const ShownMessage&) {
        duringBox = call(QStringLiteral("SetBacklight"), {1});
    };
    f.setRoute(QStringLiteral("9"), QStringLiteral("1"));
    ASSERT_EQ(duringBox.type(), QDBusMessage::ErrorMessage);
    EXPECT_EQ(duringBox.errorName(), remote_error::kRefused);
    EXPECT_EQ(f.ctl().backlightState(), 0);
}

// The lamp test holds the program's thread for its three seconds and shows nothing else
// meanwhile: a call that comes then is answered at once, refused with the reason (or, for
// an argument out of range, as always), a property is read as it was before, and nothing
// of the refused calls runs after the lamp test.
TEST_F(RemoteBusTest, ACallDuringTheLampTestIsRefusedAtOnce) {
    struct Case {
        const char* method;
        QVariantList args;
        QString error;  // empty: a reply
        const char* interface = kBusInterface;
        QVariant value = {};  // the reply's value, when it has one
    };
    const Case cases[] = {
        {"Step", {}, remote_error::kRefused},
        {"SetBacklight", {1}, remote_error::kRefused},
        {"SetRoute", {3, 2}, remote_error::kRefused},
        {"SetLateNight", {true}, remote_error::kRefused},
        {"SetBacklight", {7}, remote_error::kInvalidArgument},
        {"SavePanelPicture", {QStringLiteral("relative.png")}, remote_error::kInvalidArgument},
        {"Get",
         {QString::fromLatin1(kBusInterface), QStringLiteral("Route")},
         {},
         "org.freedesktop.DBus.Properties",
         0},
    };
    // Well inside the bus's own timeout: a call queued behind the pause gets no answer in
    // it, and the caller's wait ends with NoReply.
    constexpr int kBoundMs = 2000;
    std::vector<QDBusMessage> replies;
    bool lampTestSeen = false;
    f.sleeper.onSleep = [&](int ms) {
        if (ms != 3000) return;
        lampTestSeen = true;
        EXPECT_EQ(f.panel().stopNameLine().text(), QStringLiteral("系統選別中"));
        // The program's thread stays here, as in the real pause, until the other caller
        // has had its answers.
        std::thread caller([&] {
            QDBusConnection other =
                QDBusConnection::connectToBus(bus.address(), QStringLiteral("lamp-caller"));
            for (const Case& c : cases) {
                QDBusMessage m = QDBusMessage::createMethodCall(
                    QString::fromLatin1(kBusName), QString::fromLatin1(kBusPath),
                    QString::fromLatin1(c.interface), QString::fromLatin1(c.method));
                m.setArguments(c.args);
                replies.push_back(other.call(m, QDBus::Block, kBoundMs));
            }
        });
        caller.join();
        QDBusConnection::disconnectFromBus(QStringLiteral("lamp-caller"));
    };
    f.setRoute(QStringLiteral("3"), QStringLiteral("1"));
    ASSERT_TRUE(lampTestSeen);
    ASSERT_EQ(replies.size(), std::size(cases));
    for (size_t i = 0; i < replies.size(); ++i) {
        const Case& c = cases[i];
        const QDBusMessage& reply = replies[i];
        SCOPED_TRACE(c.method);
        if (c.error.isEmpty()) {
            ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage)
                << reply.errorName().toStdString() << ' ' << reply.errorMessage().toStdString();
            EXPECT_EQ(reply.arguments().value(0).value<QDBusVariant>().variant(), c.value);
        } else {
            ASSERT_EQ(reply.type(), QDBusMessage::ErrorMessage);
            EXPECT_EQ(reply.errorName(), c.error) << reply.errorMessage().toStdString();
            EXPECT_FALSE(reply.errorMessage().isEmpty());
        }
    }
    // The route setting ended as it does without a call, and no refused call ran after it.
    EXPECT_EQ(f.panel().stopNameLine().text(), QStringLiteral("停留所1"));
    EXPECT_EQ(f.ctl().backlightState(), 0);
    EXPECT_FALSE(f.ctl().lateNightOn());
    EXPECT_EQ(f.state().StartSection, 1);
    EXPECT_TRUE(f.messages.shown.empty());
    // Once the lamp test is over the same call runs.
    const QDBusMessage after = call(QStringLiteral("Step"));
    EXPECT_EQ(after.type(), QDBusMessage::ReplyMessage) << after.errorMessage().toStdString();
    EXPECT_EQ(f.panel().stopNameLine().text(), QStringLiteral("停留所2"));
}

TEST_F(RemoteBusTest, QuitAnswersAndEndsTheProgramAsYesDoes) {
    const QDBusMessage reply = call(QStringLiteral("Quit"));
    EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    EXPECT_TRUE(f.ended);
    EXPECT_TRUE(f.messages.shown.empty());
    EXPECT_TRUE(QFile::exists(f.settingsPath()));
}

TEST_F(RemoteBusTest, ASecondProgramFindsTheNameTakenAndRunsWithout) {
    RemoteBus second(f.run().remote());
    QDBusConnection other = QDBusConnection::connectToBus(bus.address(), QStringLiteral("second"));
    EXPECT_EQ(second.registerOn(other), RemoteBus::Registration::NameTaken);
    QDBusConnection::disconnectFromBus(QStringLiteral("second"));
    // The first keeps answering.
    EXPECT_EQ(property("Version").toString(), QStringLiteral("4.0.0"));
    QDBusConnection none = QDBusConnection::connectToBus(
        QStringLiteral("unix:path=/nonexistent/bus"), QStringLiteral("none"));
    EXPECT_EQ(second.registerOn(none), RemoteBus::Registration::NoBus);
    QDBusConnection::disconnectFromBus(QStringLiteral("none"));
}

// The interface file the program installs describes what the object serves: the same
// methods with the same arguments, the same properties with the same types.
TEST_F(RemoteBusTest, TheInstalledInterfaceIsTheObjectsOwn) {
    auto members = [](const QString& xml) {
        QStringList found;
        QXmlStreamReader r(xml);
        bool ours = false;
        QString method;
        while (!r.atEnd()) {
            r.readNext();
            if (!r.isStartElement()) {
                if (r.isEndElement() && r.name() == QLatin1String("interface")) ours = false;
                continue;
            }
            const QXmlStreamAttributes attributes = r.attributes();
            auto a = [&attributes](const char* name) {
                return attributes.value(QLatin1String(name)).toString();
            };
            if (r.name() == QLatin1String("interface"))
                ours = a("name") == QLatin1String(kBusInterface);
            if (!ours) continue;
            if (r.name() == QLatin1String("method")) method = a("name");
            if (r.name() == QLatin1String("method")) found << method;
            if (r.name() == QLatin1String("arg"))
                found << method + u' ' + a("type") + u' ' + a("direction");
            if (r.name() == QLatin1String("property"))
                found << QStringLiteral("property ") + a("name") + u' ' + a("type") + u' ' +
                             a("access");
        }
        found.sort();
        return found;
    };
    QFile file(QStringLiteral(ZARUMINA_SOURCE_DIR "/src/app/io.github.zarumina.Zarumina1.xml"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QDBusMessage introspected =
        call(QStringLiteral("Introspect"), {}, "org.freedesktop.DBus.Introspectable");
    ASSERT_EQ(introspected.type(), QDBusMessage::ReplyMessage);
    const QStringList served = members(introspected.arguments().value(0).toString());
    EXPECT_GT(served.size(), 30);
    EXPECT_EQ(members(QString::fromUtf8(file.readAll())), served);
}

#include "test_remote_bus.moc"
