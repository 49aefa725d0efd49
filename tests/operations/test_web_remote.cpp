// The web console's WebSocket against a whole run: a client's calls do what the console's
// clicks do and get their replies, every change reaches every client, a malformed message
// changes nothing, the panel's pictures are the panel's pixels; and the choice of the
// dialog is kept beside the settings file, never in it.
#include "support/FareFixture.h"
#include "support/RunFixture.h"

#include "controls/ChimeiCtl_DX.h"
#include "data/PreferencesFile.h"
#include "operations/PanelView.h"
#include "operations/RemoteCommands.h"
#include "operations/WebRemote.h"
#include "platform/WebServer.h"
#include "windows/RemoteDialog.h"

#include "support/EventWait.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>
#include <QWebSocket>

#include <functional>
#include <memory>

using namespace zarumina;
using namespace zarumina::test;

namespace {

// A client as a script is one: what it receives, in order.
struct Client {
    // The handlers below capture this, so a Client must stay where it was made. The QWebSocket
    // member sees to that, as a QObject can be neither copied nor moved.
    QWebSocket socket;
    std::vector<QJsonObject> texts;
    std::vector<QByteArray> pictures;
    // Opening only begins here. The connection is made and messages come in while the event loop
    // runs, so a test calls hello() before it relies on the client.
    explicit Client(quint16 port) {
        QObject::connect(&socket, &QWebSocket::textMessageReceived, [this](const QString& t) {
            texts.push_back(QJsonDocument::fromJson(t.toUtf8()).object());
        });
        QObject::connect(&socket, &QWebSocket::binaryMessageReceived,
                         [this](const QByteArray& b) { pictures.push_back(b); });
        socket.open(QUrl(QStringLiteral("ws://127.0.0.1:%1/ws").arg(port)));
    }
    // Only the first text counts: a state push or a reply ahead of the greeting makes this false,
    // as does a wait that runs out. The && keeps front() from being called on an empty vector.
    bool hello() {
        return waitFor([this] { return !texts.empty(); }) &&
               texts.front()[QStringLiteral("type")].toString() == u"hello";
    }
    // Sends text and waits for the reply of that id.
    QJsonObject call(const QString& text, int id) {
        // The search below covers all texts received so far, so an id must be new to this client
        // or texts must be cleared first. Otherwise an older reply with the same id would be taken
        // for the answer at once.
        socket.sendTextMessage(text);
        QJsonObject reply;
        waitFor([&] {
            for (const QJsonObject& o : texts)
                if (o[QStringLiteral("type")].toString() == u"reply" &&
                    o[QStringLiteral("id")] == id)
                    reply = o;
            return !reply.isEmpty();
        });
        // Still empty when no reply came in time. Its "ok" then reads as false, just like a
        // refusal, so a test that expects a refusal should check the error's name too.
        return reply;
    }
    // The last state pushed (empty: none since the hello).
    QJsonObject lastPush() const {
        // Searched from the newest back. The greeting and the reply to GetState carry a state as
        // well, but have other types and are passed over.
        for (auto it = texts.rbegin(); it != texts.rend(); ++it)
            if ((*it)[QStringLiteral("type")].toString() == u"state") return *it;
        return {};
    }
    // Counts from the last time texts was cleared, not from the connection; each comparison adds 0
    // or 1.
    int pushes() const {
        int n = 0;
        for (const QJsonObject& o : texts) n += o[QStringLiteral("type")].toString() == u"state";
        return n;
    }
};

// A whole run with the five stops of route 12 on disk, its WebSocket open on the loopback. No
// route is set yet, so a test that steps has to send or call SetRoute first.
class WebRemoteTest : public ::testing::Test {
protected:
    void SetUp() override {
        f.writeRoute(QStringLiteral("12"), numberedRoute(5));
        // Port 0 lets the system choose a free port, so tests running side by side do not collide.
        // A failed ASSERT in SetUp keeps the test's body from running against a server that is not
        // there.
        ASSERT_TRUE(web().listenFor({true, QStringLiteral("127.0.0.1"), 0}));
    }
    WebRemote& web() { return f.run().webRemote(); }
    // Asked anew at each call, because listening again can bring another port.
    quint16 port() { return web().port(); }
    int stopIndex() { return f.run().remote().state()[QStringLiteral("StopIndex")].toInt(); }
    RunFixture f;
};

}  // namespace

TEST_F(WebRemoteTest, AClientIsGreetedWithTheStateAndTheProtocolVersion) {
    Client c(port());
    ASSERT_TRUE(c.hello());
    EXPECT_EQ(c.texts.front()[QStringLiteral("protocol")].toInt(), 1);
    const QJsonObject state = c.texts.front()[QStringLiteral("state")].toObject();
    EXPECT_EQ(state, f.run().remote().state());
    // 0 means that no route is set; the first stop of a route is 1.
    EXPECT_EQ(state[QStringLiteral("StopIndex")].toInt(), 0);
}

TEST_F(WebRemoteTest, CallsDoWhatTheConsoleDoesAndEveryClientSeesTheChange) {
    // Three parts: a gives the commands, b later asks for the state, and watching sends nothing,
    // which shows that a push does not depend on having called.
    Client a(port()), b(port()), watching(port());
    ASSERT_TRUE(a.hello() && b.hello() && watching.hello());
    QJsonObject reply =
        a.call(R"({"id":1,"method":"SetRoute","params":{"route":12,"section":1}})", 1);
    EXPECT_EQ(reply, (QJsonObject{{"type", "reply"}, {"id", 1}, {"ok", true}}));
    // Read right after the reply, without a wait: the command has to be carried out by the time
    // its reply is here.
    EXPECT_EQ(f.panel().stopNameLine().text(), QStringLiteral("停留所1"));
    reply = a.call(R"({"id":2,"method":"Step"})", 2);
    EXPECT_TRUE(reply[QStringLiteral("ok")].toBool());
    EXPECT_EQ(f.panel().stopNameLine().text(), QStringLiteral("停留所2"));
    // Every client hears of it, with the whole state and what changed.
    for (Client* c : {&a, &b, &watching}) {
        // Waits for the value and not just for a push, since SetRoute has already caused one with
        // an earlier stop. The number is 2 after one step because SetRoute put the run at stop 1.
        ASSERT_TRUE(waitFor([c] {
            return c->lastPush()[QStringLiteral("state")][QStringLiteral("StopIndex")] == 2;
        }));
        const QJsonObject push = c->lastPush();
        EXPECT_EQ(push[QStringLiteral("protocol")].toInt(), 1);
        // Only contained, not equal: other fields, such as the stop's name, change with the same
        // step.
        EXPECT_TRUE(
            push[QStringLiteral("changed")].toArray().contains(QStringLiteral("StopIndex")));
        EXPECT_EQ(push[QStringLiteral("state")][QStringLiteral("StopName")].toString(),
                  QStringLiteral("停留所2"));
    }
    // The state on demand is the same.
    reply = b.call(R"({"id":3,"method":"GetState"})", 3);
    EXPECT_EQ(reply[QStringLiteral("state")].toObject(), f.run().remote().state());
}

TEST_F(WebRemoteTest, ARefusalIsTheReplyWithTheSystemsMessageAndNoBox) {
    Client c(port());
    ASSERT_TRUE(c.hello());
    const QJsonObject reply =
        c.call(R"({"id":1,"method":"SetRoute","params":{"route":77,"section":1}})", 1);
    // Route 77 was never written to the fixture's folder. An empty object from a wait that ran out
    // would pass this line too; the error's name below tells the two apart.
    EXPECT_FALSE(reply[QStringLiteral("ok")].toBool());
    EXPECT_EQ(reply[QStringLiteral("error")].toString(),
              QStringLiteral("io.github.zarumina.Zarumina1.Error.NoData"));
    EXPECT_TRUE(reply[QStringLiteral("message")].toString().startsWith(
        QStringLiteral("指定した系統のデータがありません")));
    // A box would stand on the bus's screen, where the remote client cannot close it; the reason
    // goes into the reply instead.
    EXPECT_TRUE(f.messages.shown.empty());
    // Stepping before a route is the disabled button's refusal.
    EXPECT_EQ(c.call(R"({"id":2,"method":"Step"})", 2)[QStringLiteral("error")].toString(),
              QStringLiteral("io.github.zarumina.Zarumina1.Error.Refused"));
}

TEST_F(WebRemoteTest, AMalformedMessageGetsAnErrorAndChangesNothing) {
    Client c(port());
    ASSERT_TRUE(c.hello());
    ASSERT_TRUE(c.call(R"({"id":1,"method":"SetRoute","params":{"route":12,"section":1}})",
                       1)[QStringLiteral("ok")]
                    .toBool());
    // The push that SetRoute causes must be in before the state is noted and the texts are
    // cleared. Coming later, it would be counted below as a change made by a malformed message.
    ASSERT_TRUE(waitFor([&] { return c.pushes() > 0; }));
    const QJsonObject before = f.run().remote().state();
    // Each of these would do something if it were read leniently: step in spite of the extra
    // count, write a file, or set section 2 from a route given as text.
    const char* malformed[] = {
        R"({"id":5,"method":"Step","params":{"count":3}})",
        R"({"id":5,"method":"SavePanelPicture","params":{"path":"/tmp/panel.png"}})",
        R"({"id":5,"method":"SetRoute","params":{"route":"12","section":2}})",
    };
    for (const char* text : malformed) {
        // All three messages use id 5, so the reply to the one before has to go, or call() would
        // return it again.
        c.texts.clear();
        const QJsonObject reply = c.call(QString::fromUtf8(text), 5);
        EXPECT_FALSE(reply[QStringLiteral("ok")].toBool()) << text;
        EXPECT_EQ(reply[QStringLiteral("error")].toString(),
                  QStringLiteral("io.github.zarumina.Zarumina1.Error.InvalidArgument"))
            << text;
    }
    // The cut-short one has no id to give back.
    c.texts.clear();
    // call() cannot be used here: it looks for a reply by its id, and this message has none. Any
    // text that comes in is taken as the answer.
    c.socket.sendTextMessage(QStringLiteral("not json"));
    ASSERT_TRUE(waitFor([&] { return !c.texts.empty(); }));
    EXPECT_TRUE(c.texts.back()[QStringLiteral("id")].isNull());
    c.socket.sendBinaryMessage("\x89PNG");
    // Two texts since the last clearing: the answer to "not json" and the one to the binary
    // message, which is answered and not silently dropped.
    ASSERT_TRUE(waitFor([&] { return c.texts.size() == 2; }));
    EXPECT_FALSE(c.texts.back()[QStringLiteral("ok")].toBool());
    // The state is compared as a whole, and the count below covers the time since the last
    // clearing. Together they show that nothing changed and that no client was told of a change.
    EXPECT_EQ(f.run().remote().state(), before);
    EXPECT_EQ(c.pushes(), 0);
}

TEST_F(WebRemoteTest, AWatchingClientGetsThePanelsPixelsAfterEveryRepaint) {
    Client c(port());
    ASSERT_TRUE(c.hello());
    c.call(R"({"id":1,"method":"SetRoute","params":{"route":12,"section":1}})", 1);
    ASSERT_TRUE(
        c.call(R"({"id":2,"method":"WatchPanel","params":{"on":true}})", 2)[QStringLiteral("ok")]
            .toBool());
    ASSERT_TRUE(waitFor([&] { return !c.pictures.empty(); }));
    // QImage's comparison also takes the format into account, and a decoded PNG may have another
    // one than the panel's picture. Both are converted first, so that only the pixels decide.
    auto samePixels = [](const QImage& a, const QImage& b) {
        return a.convertToFormat(QImage::Format_ARGB32) == b.convertToFormat(QImage::Format_ARGB32);
    };
    EXPECT_TRUE(
        samePixels(QImage::fromData(c.pictures.back(), "PNG"), f.run().remote().panelPicture()));
    c.call(R"({"id":3,"method":"Step"})", 3);
    // Compares the newest picture again and again, since one painted before the step may still be
    // on its way when the reply comes.
    ASSERT_TRUE(waitFor([&] {
        return samePixels(QImage::fromData(c.pictures.back(), "PNG"),
                          f.run().remote().panelPicture());
    }));
    // Transparent outside the rounded outline, as the window's picture is.
    const QImage last = QImage::fromData(c.pictures.back(), "PNG");
    // A corner pixel lies outside the outline (alpha 0), the middle one on the panel (255). This
    // shows that the transparency survives the PNG.
    EXPECT_EQ(qAlpha(last.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(last.pixel(last.width() / 2, last.height() / 2)), 255);
    // Off: no more pictures.
    c.call(R"({"id":4,"method":"WatchPanel","params":{"on":false}})", 4);
    // Counted after the reply to "off". Messages arrive in the order they were sent, so pictures
    // sent before that reply are already in the count.
    const size_t seen = c.pictures.size();
    c.call(R"({"id":5,"method":"StepBack"})", 5);
    // The push for stop 1 proves that the step back was done and made known, so the unchanged
    // count below does not merely come from looking too early.
    ASSERT_TRUE(waitFor(
        [&] { return c.lastPush()[QStringLiteral("state")][QStringLiteral("StopIndex")] == 1; }));
    EXPECT_EQ(c.pictures.size(), seen);
}

TEST(WebRemoteChoice, ReadsTheCommandLinesAddressAndPort) {
    struct Row {
        const char* text;
        bool valid;
        const char* address;
        int port;
    };
    // A port alone means the loopback. An IPv6 address needs its brackets, since in "::1:80" the
    // port cannot be told from the address. 65536 is one more than a port can be, "+80" has a sign
    // that a plain number conversion would accept, and a host name is refused because only numeric
    // addresses are taken.
    const Row rows[] = {
        {"8765", true, "127.0.0.1", 8765},
        {"0", true, "127.0.0.1", 0},
        {"0.0.0.0:8080", true, "0.0.0.0", 8080},
        {"192.168.1.20:80", true, "192.168.1.20", 80},
        {"[::1]:8765", true, "::1", 8765},
        {"[::]:8765", true, "::", 8765},
        {"", false, "", 0},
        {"65536", false, "", 0},
        {"-1", false, "", 0},
        {"+80", false, "", 0},
        {"host.example:80", false, "", 0},
        {"1.2.3.4:", false, "", 0},
        {"::1:80", false, "", 0},
        {"[::1]", false, "", 0},
    };
    for (const Row& r : rows) {
        const auto c = WebRemote::parseListen(QString::fromUtf8(r.text));
        // An ASSERT, as a wrong answer here would leave the lines below comparing an empty
        // optional.
        ASSERT_EQ(c.has_value(), r.valid) << r.text;
        if (!c) continue;
        EXPECT_TRUE(c->on);
        EXPECT_EQ(c->address, QString::fromUtf8(r.address)) << r.text;
        EXPECT_EQ(c->port, r.port) << r.text;
    }
    EXPECT_FALSE(WebRemote::needsToken(QHostAddress(QStringLiteral("127.0.0.1"))));
    EXPECT_FALSE(WebRemote::needsToken(QHostAddress(QStringLiteral("::1"))));
    EXPECT_TRUE(WebRemote::needsToken(QHostAddress(QStringLiteral("0.0.0.0"))));
    EXPECT_TRUE(WebRemote::needsToken(QHostAddress(QStringLiteral("192.168.1.20"))));
}

TEST(WebRemoteChoice, IsKeptBesideTheSettingsFileAndComesBackAtTheNextStart) {
    QTemporaryDir dir;
    const QString settings = dir.filePath(QStringLiteral("bus.in4"));
    // Derived from the settings file's path, so both runs below find the same file by being given
    // the same settings.
    const QString prefs = PanelView::preferencesPath(settings);
    QString token;
    {
        RunFixture f(RunFixture::Start::Yes, settings);
        EXPECT_FALSE(f.run().webServer().isListening());  // off by default
        // Through the dialog, as the user does it.
        RemoteDialog& dialog = f.run().remoteDialog();
        emit f.panel().remoteControlRequested();
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_FALSE(dialog.ui.enabled->isChecked());
        EXPECT_EQ(dialog.ui.address->text(), QStringLiteral("127.0.0.1"));
        EXPECT_EQ(dialog.ui.port->value(), 8765);
        // A port that is free now.
        quint16 free = 0;
        {
            // The probe binds port 0 to learn a free number and gives it up at the end of the
            // block, before the dialog's server needs it.
            QTcpServer probe;
            ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
            free = probe.serverPort();
        }
        // Changing the fields alone starts nothing here; the choice is handed over by the click on
        // apply.
        dialog.ui.enabled->setChecked(true);
        dialog.ui.port->setValue(free);
        dialog.ui.apply->click();
        EXPECT_TRUE(f.run().webServer().isListening());
        token = f.run().webRemote().token();
        EXPECT_EQ(token.size(), 32);
        // The token is kept at once; renewing it replaces it.
        EXPECT_EQ(PreferencesFile::read(prefs).at(QStringLiteral("web/token")), token);
        // The signal of the dialog's button is enough: the new token must be in use and in the
        // file by the time the emit returns.
        emit dialog.renewTokenClicked();
        EXPECT_NE(f.run().webRemote().token(), token);
        token = f.run().webRemote().token();
        EXPECT_EQ(PreferencesFile::read(prefs).at(QStringLiteral("web/token")), token);
        // On the loopback the address needs no token; the dialog shows it and its code.
        EXPECT_EQ(dialog.ui.url->text(), QStringLiteral("http://127.0.0.1:%1/").arg(free));
        EXPECT_FALSE(dialog.qrCode().isNull());
        EXPECT_FALSE(QFile::exists(settings));  // nothing of it in the settings file
    }
    // Read after the first run is destroyed, so these are the values that the next start will
    // find.
    const PreferencesFile::Values kept = PreferencesFile::read(prefs);
    EXPECT_EQ(kept.at(QStringLiteral("web/enabled")), QStringLiteral("true"));
    EXPECT_EQ(kept.at(QStringLiteral("web/address")), QStringLiteral("127.0.0.1"));
    EXPECT_FALSE(kept.at(QStringLiteral("web/port")).isEmpty());
    {
        RunFixture again(RunFixture::Start::Yes, settings);
        EXPECT_TRUE(again.run().webRemote().choice().on);
        // A run of a tool reads the choice and listens nowhere; the program starts it.
        EXPECT_FALSE(again.run().webServer().isListening());
        // Reading the choice and acting on it are separate steps, so a run made for another
        // purpose opens no port. The kept token is used again, and a link with it stays valid over
        // a restart.
        again.run().webRemote().startAsKept();
        EXPECT_TRUE(again.run().webServer().isListening());
        EXPECT_EQ(again.run().webRemote().token(), token);
    }
}

TEST(WebRemoteChoice, TheCommandLinesChoiceKeepsTheKeptToken) {
    QTemporaryDir dir;
    const QString settings = dir.filePath(QStringLiteral("bus.in4"));
    QString token;
    {
        RunFixture f(RunFixture::Start::Yes, settings);
        // Asking for the token is enough to have one made and kept; the first run never listens.
        token = f.run().webRemote().token();
    }
    RunFixture f(RunFixture::Start::Yes, settings);
    // listenFor() takes a choice for this run only, whereas apply() also keeps it. The second run
    // still uses the token that the first one left in the file.
    ASSERT_TRUE(f.run().webRemote().listenFor({true, QStringLiteral("127.0.0.1"), 0}));
    EXPECT_EQ(f.run().webRemote().token(), token);
    // ...and keeps nothing of its own choice.
    EXPECT_EQ(PreferencesFile::read(PanelView::preferencesPath(settings)).count("web/enabled"), 0u);
}

TEST(WebRemoteChoice, AReadOnlyRunKeepsNothing) {
    QTemporaryDir dir;
    const QString settings = dir.filePath(QStringLiteral("bus.in4"));
    // Declared before the run that uses these services, so that they are destroyed after it.
    FakeServices s;
    Zarumina run(s.services(), QStringLiteral("/usr/bin/zarumina"), settings,
                 SettingsAccess::ReadOnly);
    run.start();
    // Read-only concerns the files and not the server: the choice takes effect and a token of full
    // length exists, but for this run only.
    EXPECT_TRUE(run.webRemote().apply({true, QStringLiteral("127.0.0.1"), 0}));
    EXPECT_EQ(run.webRemote().token().size(), 32);
    EXPECT_FALSE(QFile::exists(PanelView::preferencesPath(settings)));
}

TEST_F(WebRemoteTest, TakingThePanelsPictureIsNoRepaintOfIt) {
    // A watching client gets a picture after every repaint: a picture that counted as a
    // repaint would send the next one at once, and so on for ever.
    f.run().remote().setRoute(12, 1);
    // Lets the repaint that setRoute() asked for happen before the spy is connected; otherwise it
    // would be counted as one caused by the picture.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    QSignalSpy repainted(&f.run().remote(), &RemoteCommands::panelRepainted);
    (void)f.run().remote().panelPicture();
    // A repaint may be queued and not done at once, so the event loop gets a few rounds to deliver
    // it before the count is read.
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    EXPECT_EQ(repainted.size(), 0);
}

TEST_F(WebRemoteTest, BeyondTheMachineEveryRequestNeedsTheToken) {
    // Every network of the machine, reached here through the loopback.
    ASSERT_TRUE(web().listenFor({true, QStringLiteral("0.0.0.0"), 0}));
    const QString token = web().token();
    EXPECT_TRUE(web().consoleUrl().endsWith(QStringLiteral("/?token=") + token))
        << web().consoleUrl().toStdString();
    // Sends a bare HTTP request over a plain socket and returns the status, or 0 if no connection
    // or no status line came. A plain socket leaves the target just as it is written in the test.
    auto status = [this](const QByteArray& target) {
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, port());
        if (!socket.waitForConnected(5000)) return 0;
        socket.write("GET " + target + " HTTP/1.1\r\nHost: 192.168.1.20\r\n\r\n");
        QByteArray answer;
        // The first line is enough. The wait also ends when the server closes the connection, so
        // an answer without a line does not use up the whole time.
        waitFor([&] {
            answer += socket.readAll();
            return answer.contains("\r\n") || socket.state() != QAbstractSocket::ConnectedState;
        });
        // The status follows "HTTP/1.1 ", which is 9 characters long: from "HTTP/1.1 403 ..."
        // mid(9, 3) takes "403".
        return answer.mid(9, 3).toInt();
    };
    // The page and the panel's picture are both refused without the token, so knowing the
    // picture's address is no way round it.
    EXPECT_EQ(status("/"), 403);
    EXPECT_EQ(status("/panel?zoom=2"), 403);
    EXPECT_EQ(status("/?token=" + token.toUtf8()), 200);
    EXPECT_EQ(status("/panel?zoom=2&token=" + token.toUtf8()), 200);
    // A new token: the old one opens nothing.
    web().renewToken();
    // The server was not restarted in between: the new token counts from the next request on.
    EXPECT_EQ(status("/?token=" + token.toUtf8()), 403);
    EXPECT_EQ(status("/?token=" + web().token().toUtf8()), 200);
    // Back on the loopback: no token.
    ASSERT_TRUE(web().listenFor({true, QStringLiteral("127.0.0.1"), 0}));
    EXPECT_EQ(web().consoleUrl(), QStringLiteral("http://127.0.0.1:%1/").arg(port()));
}

TEST(WebRemoteChoice, TheFileThatKeepsTheTokenIsTheUsersAlone) {
    QTemporaryDir dir;
    const QString settings = dir.filePath(QStringLiteral("bus.in4"));
    const QString prefs = PanelView::preferencesPath(settings);
    // The bits that must all be off. The owner's bits are left out of the mask, since they are set
    // and differ in how Qt reports them.
    constexpr QFile::Permissions kOthers =
        QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther;
    {
        // No preferences yet: the file is made for the token.
        RunFixture f(RunFixture::Start::Yes, settings);
        // Asking for the token creates the file, so this has to come before its permissions are
        // read.
        ASSERT_EQ(f.run().webRemote().token().size(), 32);
        ASSERT_TRUE(QFile::exists(prefs));
        EXPECT_EQ(QFile::permissions(prefs) & kOthers, QFile::Permissions());
    }
    {
        // Preferences the panel's zoom made, readable by all: closed when the token comes.
        QFile::remove(prefs);
        ASSERT_TRUE(PreferencesFile::write(prefs, {{QStringLiteral("panel/zoom"), "1"}}));
        // Set by hand, because whether a new file can be read by others depends on the umask of
        // the machine the test runs on.
        ASSERT_TRUE(QFile::setPermissions(prefs, QFile::permissions(prefs) | QFile::ReadOther));
        RunFixture f(RunFixture::Start::Yes, settings);
        f.run().webRemote().renewToken();
        EXPECT_EQ(QFile::permissions(prefs) & kOthers, QFile::Permissions());
        EXPECT_EQ(PreferencesFile::read(prefs).at(QStringLiteral("web/token")),
                  f.run().webRemote().token());
        // The token is added to what the file held; writing it must not drop the other
        // preferences.
        EXPECT_EQ(PreferencesFile::read(prefs).at(QStringLiteral("panel/zoom")), "1");
    }
}

TEST(WebRemoteChoice, AnAddressThatIsNoneIsNeitherKeptNorTried) {
    QTemporaryDir dir;
    const QString settings = dir.filePath(QStringLiteral("bus.in4"));
    RunFixture f(RunFixture::Start::Yes, settings);
    // The address is checked before anything else happens: apply() fails, the status text repeats
    // what was typed, and no file is written, so the next start does not meet the bad address
    // again.
    EXPECT_FALSE(f.run().webRemote().apply({true, QStringLiteral("not an address"), 8765}));
    EXPECT_TRUE(f.run().webRemote().statusText().contains(QStringLiteral("not an address")));
    EXPECT_FALSE(f.run().webServer().isListening());
    EXPECT_FALSE(QFile::exists(PanelView::preferencesPath(settings)));
}

TEST_F(WebRemoteTest, ApplyingTheSameChoiceAgainKeepsTheClients) {
    Client c(port());
    ASSERT_TRUE(c.hello());
    const WebRemote::Choice same = web().choice();
    // Opening the port again would cut off every client. An equal choice must therefore leave the
    // running server alone, which the call over the old socket shows.
    ASSERT_TRUE(web().apply(same));
    EXPECT_EQ(c.call(R"({"id":1,"method":"GetState"})", 1)[QStringLiteral("ok")], true);
    EXPECT_EQ(c.socket.state(), QAbstractSocket::ConnectedState);
}
