#include "platform/WebServer.h"

#include <QRandomGenerator>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>
#include <QUrlQuery>
#include <QWebSocket>
#include <QWebSocketServer>

#include <array>
#include <optional>
#include <vector>

namespace zarumina {
namespace {

// The parts of a request head the checks read.
struct RequestHead {
    QByteArray method;
    QString path;
    QUrlQuery query;
    QByteArray host, origin, upgrade;
};

// The head up to its blank line, or nothing when it is not a request line and headers.
std::optional<RequestHead> parseHead(const QByteArray& head) {
    const QList<QByteArray> lines = head.split('\n');
    if (lines.isEmpty()) return std::nullopt;
    const QList<QByteArray> start = lines.first().trimmed().split(' ');
    if (start.size() != 3 || !start[2].startsWith("HTTP/1.")) return std::nullopt;
    RequestHead r;
    r.method = start[0];
    const QByteArray& target = start[1];
    if (!target.startsWith('/')) return std::nullopt;
    const qsizetype q = target.indexOf('?');
    r.path = QUrl::fromPercentEncoding(target.left(q < 0 ? target.size() : q));
    if (q >= 0) r.query.setQuery(QString::fromUtf8(target.mid(q + 1)));
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        if (line.isEmpty()) break;
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0) return std::nullopt;
        const QByteArray name = line.left(colon).trimmed().toLower();
        const QByteArray value = line.mid(colon + 1).trimmed();
        if (name == "host") {
            if (!r.host.isNull()) return std::nullopt;  // two hosts: which one was meant?
            r.host = value;
        } else if (name == "origin") {
            r.origin = value;
        } else if (name == "upgrade") {
            r.upgrade = value.toLower();
        }
    }
    return r;
}

// "127.0.0.1:8765", "localhost:8765", "[::1]:8765" (also without the port): the machine
// itself, by a name no other site can take.
bool isLoopbackHost(const QByteArray& host) {
    QByteArray name = host.toLower();
    if (name.startsWith('[')) {
        const qsizetype end = name.indexOf(']');
        if (end < 0) return false;
        name = name.mid(1, end - 1);
    } else if (const qsizetype colon = name.lastIndexOf(':'); colon >= 0) {
        name = name.left(colon);
    }
    if (name == "localhost") return true;
    QHostAddress address;
    return address.setAddress(QString::fromLatin1(name)) && WebServer::isLoopback(address);
}

QByteArray reasonOf(int status) {
    switch (status) {
        case 200:
            return "OK";
        case 400:
            return "Bad Request";
        case 403:
            return "Forbidden";
        case 404:
            return "Not Found";
        case 405:
            return "Method Not Allowed";
        case 431:
            return "Request Header Fields Too Large";
        case 503:
            return "Service Unavailable";
    }
    return "Error";
}

}  // namespace

WebServer::WebServer(QObject* parent) : QObject(parent) {}

WebServer::~WebServer() { close(); }

void WebServer::setPage(const QString& path, Page page) { pages_[path] = std::move(page); }

bool WebServer::isLoopback(const QHostAddress& address) {
    return address.isLoopback() && !address.isNull();
}

QString WebServer::makeToken() {
    std::array<quint32, 6> words{};
    QRandomGenerator::system()->fillRange(words.data(), words.size());
    const QByteArray raw(reinterpret_cast<const char*>(words.data()),
                         static_cast<qsizetype>(sizeof(words)));
    return QString::fromLatin1(
        raw.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

bool WebServer::sameToken(QByteArrayView a, QByteArrayView b) {
    if (a.size() != b.size()) return false;
    unsigned char diff = 0;
    for (qsizetype i = 0; i < a.size(); ++i) diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

bool WebServer::listen(const QHostAddress& address, quint16 port, const QString& token) {
    close();
    error_.clear();
    token_ = token;
    tcp_ = std::make_unique<QTcpServer>();
    if (!tcp_->listen(address, port)) {
        error_ = tcp_->errorString();
        tcp_.reset();
        return false;
    }
    tcp_->setMaxPendingConnections(kMaxWaitingHeads);
    connect(tcp_.get(), &QTcpServer::newConnection, this, &WebServer::acceptConnections);
    ws_ = std::make_unique<QWebSocketServer>(QStringLiteral("zarumina"),
                                             QWebSocketServer::NonSecureMode);
    ws_->setHandshakeTimeout(kHeadTimeoutMs);
    connect(ws_.get(), &QWebSocketServer::newConnection, this, &WebServer::acceptWebSocket);
    return true;
}

void WebServer::close() {
    // The clients first: their sockets may still be children of the servers.
    auto clients = std::move(clients_);
    clients_.clear();
    for (auto& [id, socket] : clients) {
        socket->disconnect(this);
        delete socket;
    }
    ws_.reset();
    tcp_.reset();
    waitingHeads_ = 0;
    handed_.clear();
}

bool WebServer::isListening() const { return tcp_ && tcp_->isListening(); }

QHostAddress WebServer::address() const { return tcp_ ? tcp_->serverAddress() : QHostAddress(); }

quint16 WebServer::port() const { return tcp_ ? tcp_->serverPort() : 0; }

void WebServer::acceptConnections() {
    while (tcp_ && tcp_->hasPendingConnections()) {
        QTcpSocket* socket = tcp_->nextPendingConnection();
        if (waitingHeads_ >= kMaxWaitingHeads) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        // Small messages go out at once: without it a message that follows another
        // unacknowledged one waits for the client's delayed acknowledgement (some 40 ms).
        socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        ++waitingHeads_;
        socket->setProperty("zaruminaWaiting", true);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readHead(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            forget(socket);
            socket->deleteLater();
        });
        // A head that never ends holds nothing for long.
        auto* timer = new QTimer(socket);
        timer->setSingleShot(true);
        connect(timer, &QTimer::timeout, this, [this, socket] {
            forget(socket);
            socket->abort();
            socket->deleteLater();
        });
        timer->start(kHeadTimeoutMs);
        if (socket->bytesAvailable() > 0) readHead(socket);
    }
}

void WebServer::forget(QTcpSocket* socket) {
    if (!socket->property("zaruminaWaiting").toBool()) return;
    socket->setProperty("zaruminaWaiting", false);
    --waitingHeads_;
}

void WebServer::answer(QTcpSocket* socket, int status, const QByteArray& contentType,
                       const QByteArray& body, bool withBody) {
    forget(socket);
    socket->disconnect(this);
    QByteArray type = contentType;
    QByteArray content = body;
    if (type.isEmpty()) {
        type = "text/plain; charset=utf-8";
        content = QByteArray::number(status) + ' ' + reasonOf(status) + '\n';
    }
    QByteArray head = "HTTP/1.1 " + QByteArray::number(status) + ' ' + reasonOf(status) +
                      "\r\nContent-Type: " + type +
                      "\r\nContent-Length: " + QByteArray::number(content.size()) +
                      "\r\nCache-Control: no-store"
                      "\r\nReferrer-Policy: no-referrer"
                      "\r\nX-Content-Type-Options: nosniff"
                      // The pages carry their scripts and styles; they reach only this
                      // server, and only their own WebSocket.
                      "\r\nContent-Security-Policy: default-src 'none'; script-src "
                      "'unsafe-inline'; style-src 'unsafe-inline'; img-src blob: data:; "
                      "connect-src 'self'; base-uri 'none'; form-action 'none'"
                      "\r\nConnection: close\r\n";
    if (status == 405) head += "Allow: GET, HEAD\r\n";
    head += "\r\n";
    socket->write(head);
    if (withBody) socket->write(content);
    // Closed once written; what the client still sends is dropped.
    connect(socket, &QTcpSocket::readyRead, socket, [socket] { socket->readAll(); });
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    socket->disconnectFromHost();
}

void WebServer::readHead(QTcpSocket* socket) {
    const QByteArray seen = socket->peek(kMaxHeadBytes + 1);
    const qsizetype end = seen.indexOf("\r\n\r\n");
    if (end < 0 || end + 4 > kMaxHeadBytes) {
        if (seen.size() > kMaxHeadBytes) answer(socket, 431);
        return;  // more to come
    }
    const std::optional<RequestHead> head = parseHead(seen.left(end + 2));
    if (!head) return answer(socket, 400);
    const bool get = head->method == "GET";
    if (!get && head->method != "HEAD") return answer(socket, 405);
    if (token_.isEmpty()) {
        if (!isLoopbackHost(head->host)) return answer(socket, 403);
    } else {
        const QString given =
            head->query.queryItemValue(QStringLiteral("token"), QUrl::FullyDecoded);
        if (!sameToken(given.toUtf8(), token_.toUtf8())) return answer(socket, 403);
    }
    if (head->path == u"/ws") {
        if (!get || head->upgrade != "websocket") return answer(socket, 400);
        // A page of another site may open a WebSocket here (browsers let it): only
        // this server's own pages may.
        if (!head->origin.isNull() && head->origin.toLower() != "http://" + head->host.toLower())
            return answer(socket, 403);
        if (static_cast<int>(handed_.size()) >= kMaxClients) return answer(socket, 503);
        forget(socket);
        socket->disconnect(this);
        for (QTimer* t : socket->findChildren<QTimer*>()) delete t;
        // Counted while its handshake runs and then as long as its WebSocket, which
        // takes it as its child (acceptWebSocket). A handshake that fails closes it.
        handed_.insert(socket);
        connect(socket, &QObject::destroyed, this, [this, socket] { handed_.erase(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [socket] {
            if (!qobject_cast<QWebSocket*>(socket->parent())) socket->deleteLater();
        });
        ws_->handleConnection(socket);
        return;
    }
    const auto page = pages_.find(head->path);
    if (page == pages_.end()) return answer(socket, 404);
    answer(socket, 200, page->second.contentType, page->second.body, get);
}

void WebServer::acceptWebSocket() {
    while (ws_ && ws_->hasPendingConnections()) {
        QWebSocket* socket = ws_->nextPendingConnection();
        // The connection under it goes with it (the WebSocket does not delete it).
        for (QObject* handed : handed_) {
            auto* tcp = static_cast<QTcpSocket*>(handed);
            if (!qobject_cast<QWebSocket*>(tcp->parent()) &&
                tcp->peerPort() == socket->peerPort() &&
                tcp->peerAddress() == socket->peerAddress())
                tcp->setParent(socket);
        }
        socket->setMaxAllowedIncomingMessageSize(kMaxMessageBytes);
        socket->setMaxAllowedIncomingFrameSize(kMaxMessageBytes);
        const ClientId id = nextClient_++;
        clients_[id] = socket;
        connect(socket, &QWebSocket::textMessageReceived, this,
                [this, id](const QString& text) { emit textReceived(id, text); });
        connect(socket, &QWebSocket::binaryMessageReceived, this,
                [this, id](const QByteArray&) { emit binaryReceived(id); });
        connect(socket, &QWebSocket::disconnected, this, [this, id, socket] {
            if (clients_.erase(id) == 0) return;
            // Its place is free at once, not only once it is deleted.
            for (QTcpSocket* tcp : socket->findChildren<QTcpSocket*>()) handed_.erase(tcp);
            socket->deleteLater();
            emit clientDisconnected(id);
        });
        emit clientConnected(id);
    }
}

namespace {

// A client that takes nothing of what it is sent holds no more of the program's memory:
// it is let go (the states it missed come again with the next connection's hello).
constexpr qint64 kMaxTextBacklogBytes = 4 * WebServer::kMaxBacklogBytes;

void sendOrDrop(QWebSocket* socket, const QString& text) {
    if (socket->bytesToWrite() > kMaxTextBacklogBytes)
        socket->abort();
    else
        socket->sendTextMessage(text);
}

}  // namespace

void WebServer::sendText(ClientId client, const QString& text) {
    const auto c = clients_.find(client);
    if (c != clients_.end()) sendOrDrop(c->second, text);
}

bool WebServer::sendBinary(ClientId client, const QByteArray& bytes) {
    const auto c = clients_.find(client);
    if (c == clients_.end() || c->second->bytesToWrite() >= kMaxBacklogBytes) return false;
    c->second->sendBinaryMessage(bytes);
    return true;
}

void WebServer::sendTextToAll(const QString& text) {
    // A client let go leaves the map: the sockets are taken first.
    std::vector<QWebSocket*> sockets;
    for (const auto& [id, socket] : clients_) sockets.push_back(socket);
    for (QWebSocket* socket : sockets) sendOrDrop(socket, text);
}

}  // namespace zarumina
