#pragma once
// A small web server for a local remote control: a few built-in pages by GET and one
// WebSocket at "/ws", with the checks that keep it to the people meant to use it. It
// knows nothing of what the pages or the messages mean.
//
// Each connection sends one request head (at most kMaxHeadBytes, within kHeadTimeoutMs),
// which is answered and closed, or, at "/ws", upgraded to a WebSocket:
//   - with a token (listen(..., token)), every request carries it as "token=..." in its
//     query, compared in constant time; without it or with another one the answer is 403;
//   - without a token (the caller listens on the loopback only), the Host header must
//     name the loopback ("127.0.0.1:PORT", "localhost:PORT", "[::1]:PORT"), so that a page
//     of another site whose name was pointed at this machine reaches nothing (403);
//   - a WebSocket opened by a page of another origin (an Origin header that is not
//     "http://" and the request's Host) is refused with 403; clients without an Origin
//     (scripts, tools) are let in;
//   - at most kMaxClients WebSockets at once (503 beyond), and a message or frame over
//     kMaxMessageBytes closes its connection (close code 1009);
//   - a method other than GET or HEAD is 405, a path that is no page 404.
// The pages go out with Cache-Control: no-store and Referrer-Policy: no-referrer, so that
// the token of their address is neither kept nor passed on.

#include <QByteArray>
#include <QHostAddress>
#include <QObject>
#include <QString>

#include <map>
#include <memory>
#include <set>

class QTcpServer;
class QTcpSocket;
class QWebSocket;
class QWebSocketServer;

namespace zarumina {

class WebServer : public QObject {
    Q_OBJECT
public:
    static constexpr int kMaxClients = 16;
    static constexpr qint64 kMaxMessageBytes = 64 * 1024;
    static constexpr qint64 kMaxHeadBytes = 16 * 1024;
    static constexpr int kHeadTimeoutMs = 10000;
    // Connections still sending their request head, beyond which new ones are closed.
    static constexpr int kMaxWaitingHeads = 32;
    // A client that has this much still to receive gets no further binary messages.
    static constexpr qint64 kMaxBacklogBytes = 4 * 1024 * 1024;

    using ClientId = quint64;

    struct Page {
        QByteArray contentType;  // "text/html; charset=utf-8"
        QByteArray body;
    };

    explicit WebServer(QObject* parent = nullptr);
    ~WebServer() override;

    // The page served at path ("/", "/panel"); the query does not choose the page.
    void setPage(const QString& path, Page page);

    // Listens on address:port (0: a free port, see port()); token: required of every
    // request when not empty. Closes what was open first. False with errorString().
    bool listen(const QHostAddress& address, quint16 port, const QString& token);
    // Stops listening and closes every connection.
    void close();
    bool isListening() const;
    QHostAddress address() const;
    quint16 port() const;
    QString errorString() const { return error_; }

    // The loopback (127.0.0.0/8, ::1): the machine itself.
    static bool isLoopback(const QHostAddress& address);
    // A new random token: 32 characters of [A-Za-z0-9_-] (192 bits from the system's
    // random source).
    static QString makeToken();
    // Whether a equals b, in a time that depends on their lengths only.
    static bool sameToken(QByteArrayView a, QByteArrayView b);

    int clientCount() const { return static_cast<int>(clients_.size()); }
    void sendText(ClientId client, const QString& text);
    // Sends bytes unless the client is still behind by kMaxBacklogBytes (then false:
    // nothing is sent).
    bool sendBinary(ClientId client, const QByteArray& bytes);
    void sendTextToAll(const QString& text);

signals:
    void clientConnected(zarumina::WebServer::ClientId client);
    void textReceived(zarumina::WebServer::ClientId client, const QString& text);
    // A binary message, which nothing here takes: the receiver answers it.
    void binaryReceived(zarumina::WebServer::ClientId client);
    void clientDisconnected(zarumina::WebServer::ClientId client);

private:
    void acceptConnections();
    void readHead(QTcpSocket* socket);
    void answer(QTcpSocket* socket, int status, const QByteArray& contentType = {},
                const QByteArray& body = {}, bool withBody = true);
    void acceptWebSocket();
    void forget(QTcpSocket* socket);

    std::unique_ptr<QTcpServer> tcp_;
    std::unique_ptr<QWebSocketServer> ws_;
    std::map<QString, Page> pages_;
    QString token_;
    QString error_;
    int waitingHeads_ = 0;
    std::set<QObject*> handed_;  // sockets handed to the WebSocket server, alive
    ClientId nextClient_ = 1;
    std::map<ClientId, QWebSocket*> clients_;
};

}  // namespace zarumina
