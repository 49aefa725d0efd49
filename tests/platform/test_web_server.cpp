// The remote control's web server as a browser, a script or an intruder meets it: which
// requests it answers, which it refuses, how many WebSockets it keeps, and what it does
// with a message too large.
#include "platform/WebServer.h"

#include "support/EventWait.h"
#include "support/RowNames.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QTimer>
#include <QWebSocket>

#include <functional>
#include <memory>
#include <vector>

using namespace zarumina;

namespace {

using test::PrintTo;

// Sockets and their signals need one application object, and the statics make every call return
// the same one. Qt keeps references to argc and argv, so these have to live as long as the
// instance. Tests that listen or connect call this first.
QCoreApplication& app() {
    static int argc = 1;
    static char name[] = "platform_web_server";
    static char* argv[] = {name, nullptr};
    static QCoreApplication instance(argc, argv);
    return instance;
}

using test::waitFor;

const QString kToken = QStringLiteral("s3cret-Token_0123456789abcdefghij");

// Sends raw bytes and reads the status code of the answer (0: none before the server
// closed or five seconds passed).
struct RawAnswer {
    int status = 0;
    QByteArray bytes;
};
// Writes to a plain TCP socket because the rows include requests that a proper HTTP client would
// not send. Server and client share this thread, so the waits have to let events run; a blocking
// waitForReadyRead would keep the server from answering.
RawAnswer rawRequest(quint16 port, const QByteArray& request) {
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    if (!waitFor([&] { return socket.state() == QAbstractSocket::ConnectedState; })) return {};
    socket.write(request);
    RawAnswer a;
    // The condition also does the reading: each time it is tried it adds what has arrived, so an
    // answer that comes in pieces is put together. It ends at the blank line after the headers or
    // when the server closes.
    waitFor([&] {
        a.bytes += socket.readAll();
        return a.bytes.contains("\r\n\r\n") || socket.state() != QAbstractSocket::ConnectedState;
    });
    // Takes what arrived after the last read in the wait, such as the rest of a body behind the
    // headers.
    a.bytes += socket.readAll();
    // A first line "HTTP/1.1 404 Not Found" splits into four pieces, and the second gives 404. No
    // answer at all gives a single empty piece, so the status stays 0.
    const QList<QByteArray> start = a.bytes.left(a.bytes.indexOf("\r\n")).split(' ');
    if (start.size() >= 2) a.status = start[1].toInt();
    return a;
}

// Leaves out the blank line that ends the head, so a row can put an Origin before these lines and
// close the head itself. The key may be the same each time because the rows check the status and
// not the accept value computed from it.
QByteArray upgradeHeaders() {
    return "Upgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Version: 13\r\n"
           "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n";
}

struct RequestCase {
    const char* name;
    bool withToken;  // the server requires kToken
    // The request; PORT and TOKEN are put in.
    QByteArray request;
    int status;
};
// GoogleTest picks this overload by the argument's type, so a failing row is shown by its name
// instead of a dump of its bytes.
void PrintTo(const RequestCase& c, std::ostream* os) { *os << c.name; }

class Requests : public ::testing::TestWithParam<RequestCase> {};

TEST_P(Requests, AreAnsweredAsTheChecksSay) {
    app();
    const RequestCase& c = GetParam();
    WebServer server;
    server.setPage(QStringLiteral("/"), {"text/html; charset=utf-8", "<p>console</p>"});
    // Port 0 lets the system choose a free port, so the real number is known only after this call.
    // An empty token means the server asks for none.
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0, c.withToken ? kToken : QString()))
        << server.errorString().toStdString();
    QByteArray request = c.request;
    request.replace("PORT", QByteArray::number(server.port()));
    request.replace("TOKEN", kToken.toUtf8());
    const RawAnswer a = rawRequest(server.port(), request);
    EXPECT_EQ(a.status, c.status) << a.bytes.toStdString();
    // Only a served page has this body and these headers; the WebSocket rows succeed with 101 and
    // are judged by their status alone.
    if (a.status == 200) {
        EXPECT_TRUE(a.bytes.endsWith("<p>console</p>"));
        // The token of the address is neither kept nor passed on.
        EXPECT_TRUE(a.bytes.contains("Cache-Control: no-store"));
        EXPECT_TRUE(a.bytes.contains("Referrer-Policy: no-referrer"));
    }
}

// Ends its own line but not the head, so each row can add more headers before the blank line.
const QByteArray kHost = "Host: 127.0.0.1:PORT\r\n";

// Some rows also fix which check wins. An unknown path without the token gives 403 and not 404, so
// a caller without it does not learn which paths exist. With the right token a Host that is not
// the loopback is accepted, while without one it is refused. A missing Host gives 403, but two of
// them make the request malformed, 400. An Origin must match in its port as well as its host.
INSTANTIATE_TEST_SUITE_P(
    WebServer, Requests,
    ::testing::Values(
        // On the loopback, without a token: only a name of the machine itself.
        RequestCase{"loopback_page", false, "GET / HTTP/1.1\r\n" + kHost + "\r\n", 200},
        RequestCase{"loopback_by_name", false, "GET / HTTP/1.1\r\nHost: localhost:PORT\r\n\r\n",
                    200},
        RequestCase{"loopback_ipv6_name", false, "GET / HTTP/1.1\r\nHost: [::1]:PORT\r\n\r\n", 200},
        RequestCase{"another_site_pointed_here", false,
                    "GET / HTTP/1.1\r\nHost: attacker.example:PORT\r\n\r\n", 403},
        RequestCase{"no_host", false, "GET / HTTP/1.1\r\n\r\n", 403},
        RequestCase{"two_hosts", false,
                    "GET / HTTP/1.1\r\n" + kHost + "Host: attacker.example\r\n\r\n", 400},
        // With a token: every request carries it.
        RequestCase{"no_token", true, "GET / HTTP/1.1\r\n" + kHost + "\r\n", 403},
        RequestCase{"wrong_token", true, "GET /?token=wrong HTTP/1.1\r\n" + kHost + "\r\n", 403},
        RequestCase{"token_cut_short", true,
                    "GET /?token=s3cret-Token_0123456789abcdefghi HTTP/1.1\r\n" + kHost + "\r\n",
                    403},
        RequestCase{"token_longer", true, "GET /?token=TOKENx HTTP/1.1\r\n" + kHost + "\r\n", 403},
        RequestCase{"right_token", true, "GET /?token=TOKEN HTTP/1.1\r\n" + kHost + "\r\n", 200},
        RequestCase{"right_token_any_host", true,
                    "GET /?token=TOKEN HTTP/1.1\r\nHost: 192.168.1.20:PORT\r\n\r\n", 200},
        RequestCase{"no_token_unknown_path", true, "GET /nothing HTTP/1.1\r\n" + kHost + "\r\n",
                    403},
        // What the server does not serve.
        RequestCase{"unknown_path", false, "GET /etc/passwd HTTP/1.1\r\n" + kHost + "\r\n", 404},
        RequestCase{"dot_dot", false, "GET /../ HTTP/1.1\r\n" + kHost + "\r\n", 404},
        RequestCase{"post", false, "POST / HTTP/1.1\r\n" + kHost + "Content-Length: 0\r\n\r\n",
                    405},
        RequestCase{"not_http", false, "HELLO\r\n\r\n", 400},
        RequestCase{"absolute_target", false, "GET http://127.0.0.1/ HTTP/1.1\r\n" + kHost + "\r\n",
                    400},
        RequestCase{"header_without_colon", false, "GET / HTTP/1.1\r\n" + kHost + "junk\r\n\r\n",
                    400},
        RequestCase{"head_too_large", false,
                    "GET / HTTP/1.1\r\n" + kHost + "X-Fill: " + QByteArray(20000, 'a') + "\r\n\r\n",
                    431},
        // The WebSocket: scripts (no origin) and the server's own pages only.
        RequestCase{"websocket", false, "GET /ws HTTP/1.1\r\n" + kHost + upgradeHeaders() + "\r\n",
                    101},
        RequestCase{"websocket_own_origin", false,
                    "GET /ws HTTP/1.1\r\n" + kHost + "Origin: http://127.0.0.1:PORT\r\n" +
                        upgradeHeaders() + "\r\n",
                    101},
        RequestCase{"websocket_foreign_origin", false,
                    "GET /ws HTTP/1.1\r\n" + kHost + "Origin: http://attacker.example\r\n" +
                        upgradeHeaders() + "\r\n",
                    403},
        RequestCase{"websocket_origin_other_port", false,
                    "GET /ws HTTP/1.1\r\n" + kHost + "Origin: http://127.0.0.1:1\r\n" +
                        upgradeHeaders() + "\r\n",
                    403},
        RequestCase{"websocket_null_origin", false,
                    "GET /ws HTTP/1.1\r\n" + kHost + "Origin: null\r\n" + upgradeHeaders() + "\r\n",
                    403},
        RequestCase{"websocket_without_token", true,
                    "GET /ws HTTP/1.1\r\n" + kHost + upgradeHeaders() + "\r\n", 403},
        RequestCase{"websocket_with_token", true,
                    "GET /ws?token=TOKEN HTTP/1.1\r\n" + kHost + upgradeHeaders() + "\r\n", 101},
        RequestCase{"websocket_without_upgrade", false, "GET /ws HTTP/1.1\r\n" + kHost + "\r\n",
                    400}),
    test::rowName);

TEST(WebServer, HeadAnswersWithoutTheBody) {
    app();
    WebServer server;
    server.setPage(QStringLiteral("/"), {"text/html; charset=utf-8", "<p>console</p>"});
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0, {}));
    // The Host here carries no port and is still accepted.
    const RawAnswer a = rawRequest(server.port(), "HEAD / HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
    EXPECT_EQ(a.status, 200);
    // The length is the one a GET would have: "<p>console</p>" is 3 + 7 + 4 = 14 bytes, although
    // none of them are sent.
    EXPECT_TRUE(a.bytes.contains("Content-Length: 14\r\n"));
    EXPECT_FALSE(a.bytes.contains("console"));
}

// The signal handlers hold this object's address, so a Client must stay where it was made. A list
// of them therefore keeps pointers, not the objects themselves.
struct Client {
    std::unique_ptr<QWebSocket> socket = std::make_unique<QWebSocket>();
    QStringList received;
    bool closed = false;
    QWebSocketProtocol::CloseCode code = QWebSocketProtocol::CloseCodeNormal;
    explicit Client(quint16 port) {
        QObject::connect(socket.get(), &QWebSocket::textMessageReceived,
                         [this](const QString& t) { received << t; });
        QObject::connect(socket.get(), &QWebSocket::disconnected, [this] {
            closed = true;
            code = socket->closeCode();
        });
        // Opening only starts here and completes while events run, so the handlers connected above
        // miss nothing. The address has no token, so this client suits only servers that ask for
        // none.
        socket->open(QUrl(QStringLiteral("ws://127.0.0.1:%1/ws").arg(port)));
    }
    // Tells only that the client's side is connected. The server may not have announced or counted
    // the client yet, so tests that need its view wait for that separately.
    bool open() {
        return waitFor([this] { return socket->state() == QAbstractSocket::ConnectedState; });
    }
};

TEST(WebServer, CarriesMessagesBothWays) {
    app();
    WebServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0, {}));
    std::vector<WebServer::ClientId> connected;
    QStringList heard;
    // Connected before any client exists, so no id is missed.
    QObject::connect(&server, &WebServer::clientConnected,
                     [&](WebServer::ClientId id) { connected.push_back(id); });
    QObject::connect(&server, &WebServer::textReceived,
                     [&](WebServer::ClientId, const QString& t) { heard << t; });
    Client a(server.port()), b(server.port());
    ASSERT_TRUE(a.open() && b.open());
    // Both ids must be there before connected[1] is used below. The test takes that second id as
    // b's, since a was opened first.
    ASSERT_TRUE(waitFor([&] { return connected.size() == 2; }));
    a.socket->sendTextMessage(QStringLiteral("{\"method\":\"Step\"}"));
    ASSERT_TRUE(waitFor([&] { return !heard.isEmpty(); }));
    EXPECT_EQ(heard.first(), QStringLiteral("{\"method\":\"Step\"}"));
    server.sendTextToAll(QStringLiteral("all"));
    server.sendText(connected[1], QStringLiteral("b only"));
    // Waits for both counts together: one message for a, two for b. A private message sent to the
    // wrong client would leave the counts wrong and fail here.
    ASSERT_TRUE(waitFor([&] { return a.received.size() == 1 && b.received.size() == 2; }));
    EXPECT_EQ(a.received, QStringList{QStringLiteral("all")});
    // The extra parentheses keep the macro from splitting the list at its comma.
    EXPECT_EQ(b.received, (QStringList{QStringLiteral("all"), QStringLiteral("b only")}));
}

TEST(WebServer, KeepsAtMostSixteenClients) {
    app();
    WebServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0, {}));
    std::vector<std::unique_ptr<Client>> clients;
    // Each client is connected before the next begins, so a failure names the one that was
    // refused.
    for (int i = 0; i < WebServer::kMaxClients; ++i) {
        clients.push_back(std::make_unique<Client>(server.port()));
        ASSERT_TRUE(clients.back()->open()) << "client " << i + 1;
    }
    ASSERT_TRUE(waitFor([&] { return server.clientCount() == WebServer::kMaxClients; }));
    const QByteArray upgrade =
        "GET /ws HTTP/1.1\r\nHost: 127.0.0.1\r\n" + upgradeHeaders() + "\r\n";
    // Sent raw because the refusal is an HTTP status, given before any WebSocket exists.
    EXPECT_EQ(rawRequest(server.port(), upgrade).status, 503);
    // One leaves: another may come.
    clients.front()->socket->close();
    // Closing takes an exchange between both sides. Without waiting for the server to drop the
    // client, the next one could still meet a full house and be refused.
    ASSERT_TRUE(waitFor([&] { return server.clientCount() == WebServer::kMaxClients - 1; }));
    Client again(server.port());
    EXPECT_TRUE(again.open());
}

TEST(WebServer, ClosesAConnectionWhoseMessageIsTooLarge) {
    app();
    WebServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0, {}));
    int heard = 0;
    QObject::connect(&server, &WebServer::textReceived,
                     [&](WebServer::ClientId, const QString&) { ++heard; });
    Client fits(server.port()), tooLarge(server.port());
    ASSERT_TRUE(fits.open() && tooLarge.open());
    // The letter a is one byte in UTF-8, so the number of characters is the number of bytes. The
    // two messages sit on either side of the limit: exactly the maximum passes, one byte more does
    // not.
    fits.socket->sendTextMessage(QString(WebServer::kMaxMessageBytes, u'a'));
    tooLarge.socket->sendTextMessage(QString(WebServer::kMaxMessageBytes + 1, u'a'));
    ASSERT_TRUE(waitFor([&] { return tooLarge.closed; }));
    EXPECT_EQ(tooLarge.code, QWebSocketProtocol::CloseCodeTooMuchData);
    // Of the two messages only the fitting one is heard, and its connection stays open: the
    // penalty falls on the sender of the large message alone.
    ASSERT_TRUE(waitFor([&] { return heard == 1; }));
    EXPECT_FALSE(fits.closed);
}

TEST(WebServer, TokensAreRandomAndComparedWhole) {
    const QString a = WebServer::makeToken(), b = WebServer::makeToken();
    EXPECT_EQ(a.size(), 32);
    EXPECT_NE(a, b);
    // These 64 characters need no escaping in an address, so a token can stand after "?token=" as
    // it is.
    EXPECT_TRUE(a.contains(QRegularExpression(QStringLiteral("^[A-Za-z0-9_-]{32}$"))));
    EXPECT_TRUE(WebServer::sameToken("abc", "abc"));
    EXPECT_FALSE(WebServer::sameToken("abc", "abd"));
    // A correct beginning is not enough, and neither is an empty token against one that is set.
    EXPECT_FALSE(WebServer::sameToken("abc", "ab"));
    EXPECT_FALSE(WebServer::sameToken("", "a"));
}

TEST(WebServer, NamesAddressesOfTheMachineItself) {
    EXPECT_TRUE(WebServer::isLoopback(QHostAddress(QStringLiteral("127.0.0.1"))));
    EXPECT_TRUE(WebServer::isLoopback(QHostAddress(QStringLiteral("127.3.0.1"))));
    EXPECT_TRUE(WebServer::isLoopback(QHostAddress(QStringLiteral("::1"))));
    // This address and "::" stand for every interface when listened on, so a server there can be
    // reached from the network and must not count as local.
    EXPECT_FALSE(WebServer::isLoopback(QHostAddress(QStringLiteral("0.0.0.0"))));
    EXPECT_FALSE(WebServer::isLoopback(QHostAddress(QStringLiteral("::"))));
    EXPECT_FALSE(WebServer::isLoopback(QHostAddress(QStringLiteral("192.168.1.20"))));
    // A null address, such as one that could not be parsed, counts as not loopback.
    EXPECT_FALSE(WebServer::isLoopback(QHostAddress()));
}

TEST(WebServer, SaysWhyItCannotListen) {
    app();
    WebServer first, second;
    ASSERT_TRUE(first.listen(QHostAddress::LocalHost, 0, {}));
    // The first server is still listening, so its port is taken and the second cannot bind it. The
    // failure has to come back as false with a text, and leave the second server not listening.
    EXPECT_FALSE(second.listen(QHostAddress::LocalHost, first.port(), {}));
    EXPECT_FALSE(second.errorString().isEmpty());
    EXPECT_FALSE(second.isListening());
}

}  // namespace
