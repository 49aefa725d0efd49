/*
 * Connects the web server to the program's commands. Each text message is read by
 * web::readRequest, carried out by call on RemoteCommands and answered with one reply to its
 * sender, while changes of state go to all clients. Pictures of the panel go only to the clients
 * in watchers_, compressed one at a time on a pool thread and sent from this object's thread. The
 * address and port come from restore, from listenFor, or from apply, which also saves them; every
 * start goes through listen, which decides whether a token is needed.
 */
#include "operations/WebRemote.h"

#include "data/PreferencesFile.h"
#include "operations/RemoteCommands.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QNetworkInterface>
#include <QUrl>

namespace zarumina {
namespace {

const QString kOnKey = QStringLiteral("web/enabled");
const QString kAddressKey = QStringLiteral("web/address");
const QString kPortKey = QStringLiteral("web/port");
const QString kTokenKey = QStringLiteral("web/token");

QByteArray builtInPage(const QString& resource) {
    QFile f(resource);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A kept token that is one of ours (another text is made anew).
bool isToken(const QString& t) {
    // Only ASCII letters and digits, '-' and '_' pass, so consoleUrl can put the token in a query
    // without escaping. isLetterOrNumber alone would also accept letters of other scripts, hence
    // the limit of 128.
    if (t.size() < 32 || t.size() > 128) return false;
    for (QChar c : t)
        if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != u'-' && c != u'_') return false;
    return true;
}

}  // namespace

WebRemote::WebRemote(RemoteCommands& commands, WebServer& server, QString preferencesPath,
                     SettingsAccess access)
    : commands_(commands),
      server_(server),
      preferencesPath_(std::move(preferencesPath)),
      access_(access),
      encoder_(std::make_unique<QThreadPool>()) {
    encoder_->setMaxThreadCount(1);
    const QByteArray html = "text/html; charset=utf-8";
    server_.setPage(QStringLiteral("/"), {html, builtInPage(QStringLiteral(":/web/console.html"))});
    server_.setPage(QStringLiteral("/panel"),
                    {html, builtInPage(QStringLiteral(":/web/panel.html"))});
}

WebRemote::~WebRemote() = default;

// Reads a port alone, host:port or [host]:port. "[::1]:80" has its "]:" at 4, which gives the host
// "::1" and the port "80". An IPv6 address without brackets has more than one colon, so its whole
// text is taken as the port and refused. An empty host, as in ":8080", leaves the default address.
std::optional<WebRemote::Choice> WebRemote::parseListen(const QString& text) {
    QString host, port = text;
    if (text.startsWith(u'[')) {
        const qsizetype end = text.indexOf(u"]:");
        if (end < 0) return std::nullopt;
        host = text.mid(1, end - 1);
        port = text.mid(end + 2);
    } else if (text.count(u':') == 1) {
        host = text.section(u':', 0, 0);
        port = text.section(u':', 1);
    }
    bool ok = false;
    const int n = port.toInt(&ok);
    // toInt accepts a sign, and "-0" would even pass the range check as 0, so signs are refused by
    // the text.
    if (!ok || n < 0 || n > 65535 || port.startsWith(u'+') || port.startsWith(u'-')) return {};
    Choice c;
    c.on = true;
    c.port = n;
    if (!host.isEmpty()) {
        if (QHostAddress(host).isNull()) return std::nullopt;
        c.address = host;
    }
    return c;
}

bool WebRemote::needsToken(const QHostAddress& address) { return !WebServer::isLoopback(address); }

// Only reads the kept choice; startAsKept opens the server. Each value is judged on its own, so a
// bad port falls back to the default port without losing the address.
void WebRemote::restore() {
    const PreferencesFile::Values prefs = PreferencesFile::read(preferencesPath_);
    auto value = [&](const QString& key) {
        const auto kept = prefs.find(key);
        return kept == prefs.end() ? QString() : kept->second;
    };
    if (isToken(value(kTokenKey))) token_ = value(kTokenKey);
    Choice c;
    c.on = value(kOnKey) == u"true";
    if (!QHostAddress(value(kAddressKey)).isNull()) c.address = value(kAddressKey);
    bool ok = false;
    const int port = value(kPortKey).toInt(&ok);
    if (ok && port >= 1 && port <= 65535) c.port = port;
    choice_ = c;
}

void WebRemote::startAsKept() {
    if (choice_.on) listen(choice_);
}

// Takes the choice without saving it. It stays in choice_ even if listening fails.
bool WebRemote::listenFor(const Choice& choice) {
    choice_ = choice;
    if (!choice.on) {
        server_.close();
        return true;
    }
    return listen(choice);
}

bool WebRemote::apply(const Choice& choice) {
    // An address that is none is said in the dialog and neither kept nor tried.
    if (QHostAddress(choice.address).isNull()) {
        error_ = QStringLiteral("アドレス %1 は使えません。").arg(choice.address);
        return false;
    }
    // Saved before the start is tried, so a choice whose port is taken at the moment is kept all
    // the same.
    keep(choice);
    // The same choice again leaves the clients where they are.
    if (choice.on && server_.isListening() && choice.address == choice_.address &&
        choice.port == choice_.port)
        return true;
    return listenFor(choice);
}

void WebRemote::keep(const Choice& choice) {
    if (preferencesPath_.isEmpty() || access_ == SettingsAccess::ReadOnly) return;
    PreferencesFile::write(preferencesPath_,
                           {{kOnKey, choice.on ? QStringLiteral("true") : QStringLiteral("false")},
                            {kAddressKey, choice.address},
                            {kPortKey, QString::number(choice.port)}});
}

// Makes the token at its first use and holds it in token_ after that. With read-only settings or
// no preferences path it is not saved, so it lasts only as long as this object.
QString WebRemote::token() {
    if (token_.isEmpty()) {
        token_ = WebServer::makeToken();
        if (!preferencesPath_.isEmpty() && access_ == SettingsAccess::ReadWrite) {
            // The token opens the program to the network: the file that keeps it is the
            // user's alone, before it holds it (a replacement keeps the file's mode).
            const QFileInfo info(preferencesPath_);
            constexpr QFile::Permissions kOwnerOnly = QFile::ReadOwner | QFile::WriteOwner;
            if (!info.exists() && QDir().mkpath(info.absolutePath())) {
                QFile created(preferencesPath_);
                if (created.open(QIODevice::WriteOnly | QIODevice::NewOnly))
                    created.setPermissions(kOwnerOnly);
            } else if (info.isFile()) {
                QFile::setPermissions(preferencesPath_, kOwnerOnly);
            }
            PreferencesFile::write(preferencesPath_, {{kTokenKey, token_}});
        }
    }
    return token_;
}

void WebRemote::renewToken() {
    token_.clear();
    token();
    // The clients that came with the old token go; the new address brings them back.
    if (server_.isListening() && needsToken(server_.address())) listen(choice_);
}

// The one place where the server is opened. It also forgets the watchers, so a client that comes
// back must send WatchPanel again to get pictures.
bool WebRemote::listen(const Choice& choice) {
    watchers_.clear();
    const QHostAddress address(choice.address);
    if (address.isNull()) {
        error_ = QStringLiteral("アドレス %1 は使えません。").arg(choice.address);
        server_.close();
        return false;
    }
    // For a loopback address token is not called, so none is made or saved just for it.
    if (!server_.listen(address, static_cast<quint16>(choice.port),
                        needsToken(address) ? token() : QString())) {
        error_ = server_.errorString();
        return false;
    }
    error_.clear();
    return true;
}

QString WebRemote::consoleUrl() const {
    if (!server_.isListening()) return {};
    QHostAddress host = server_.address();
    // A wildcard address is no destination for another device, so the first IPv4 address that is
    // neither loopback nor link-local stands in for it; with none, the link is for this machine
    // only.
    if (host == QHostAddress::Any || host == QHostAddress::AnyIPv4 ||
        host == QHostAddress::AnyIPv6) {
        host = QHostAddress::LocalHost;
        for (const QHostAddress& a : QNetworkInterface::allAddresses()) {
            if (a.protocol() == QAbstractSocket::IPv4Protocol && !a.isLoopback() &&
                !a.isLinkLocal()) {
                host = a;
                break;
            }
        }
    }
    QUrl url;
    url.setScheme(QStringLiteral("http"));
    url.setHost(host.toString());
    url.setPort(server_.port());
    url.setPath(QStringLiteral("/"));
    // Asked of the address listened on, not of host: a wildcard needs the token even when host
    // fell back to localhost. token_ is already filled, because listen called token for such an
    // address.
    if (needsToken(server_.address())) url.setQuery(QStringLiteral("token=") + token_);
    return url.toString();
}

QString WebRemote::statusText() const {
    if (server_.isListening()) {
        const QString clients =
            QStringLiteral("待機中：%1 台が接続しています。").arg(server_.clientCount());
        if (!needsToken(server_.address())) return clients;
        return clients + QStringLiteral(
                             "ネットワークのほかの機器からも、トークン付きのアドレス"
                             "で開けます。");
    }
    // Looked at only when the server is not listening, so an address refused by apply does not
    // hide a server that still runs.
    if (!error_.isEmpty()) return QStringLiteral("開始できませんでした：%1").arg(error_);
    return QStringLiteral("停止中");
}

void WebRemote::clientConnected(WebServer::ClientId client) {
    server_.sendText(client, web::helloText(commands_.state()));
}

void WebRemote::clientDisconnected(WebServer::ClientId client) { watchers_.erase(client); }

void WebRemote::textReceived(WebServer::ClientId client, const QString& text) {
    const web::ReadResult read = web::readRequest(text.toUtf8());
    if (!read.request) {
        server_.sendText(
            client, web::replyText(read.id, false, remote_error::kInvalidArgument, read.error));
        return;
    }
    // call runs to its end here, so replies are sent in the order the requests are handled.
    server_.sendText(client, call(*read.request, client));
}

void WebRemote::binaryReceived(WebServer::ClientId client) {
    server_.sendText(client, web::replyText(QJsonValue(), false, remote_error::kInvalidArgument,
                                            QStringLiteral("a call is a JSON text message")));
}

QString WebRemote::call(const web::Request& r, WebServer::ClientId client) {
    using web::Method;
    // GetState and WatchPanel leave reply as constructed, and only GetState fills state, which
    // replyText omits when empty.
    RemoteReply reply;
    QJsonObject state;
    switch (r.method) {
        case Method::SetRoute:
            reply = commands_.setRoute(r.route, r.section);
            break;
        case Method::Step:
            reply = commands_.step();
            break;
        case Method::StepBack:
            reply = commands_.stepBack();
            break;
        case Method::Clear:
            reply = commands_.clear();
            break;
        case Method::SetLateNight:
            reply = commands_.setLateNight(r.on);
            break;
        case Method::SetBacklight:
            reply = commands_.setBacklight(r.level);
            break;
        case Method::AnnounceNext:
            reply = commands_.announceNext();
            break;
        case Method::AnnounceBack:
            reply = commands_.announceBack();
            break;
        case Method::StopAnnouncement:
            reply = commands_.stopAnnouncement();
            break;
        case Method::SetZoom:
            reply = commands_.setZoom(r.zoom);
            break;
        case Method::CopyPanelPicture:
            reply = commands_.copyPanelPicture();
            break;
        case Method::StartPauseDrive:
            reply = commands_.startPauseDrive();
            break;
        case Method::Quit:
            reply = commands_.quit();
            break;
        case Method::GetState:
            state = commands_.state();
            break;
        case Method::WatchPanel:
            if (r.on) {
                // The client joins before the picture is asked for. Its reply is still sent first,
                // because the encoded picture returns through the event queue. The other watchers
                // get this picture too.
                watchers_.insert(client);
                requestPanel();
            } else {
                watchers_.erase(client);
            }
            break;
    }
    return web::replyText(r.id, reply.ok, reply.error, reply.message, state);
}

void WebRemote::stateChanged(const QStringList& changed) {
    if (server_.clientCount() == 0) return;
    server_.sendTextToAll(web::stateText(commands_.reportedState(), changed));
}

void WebRemote::panelRepainted() {
    if (!watchers_.empty()) requestPanel();
}

void WebRemote::requestPanel() {
    // While one picture is being encoded, further requests only set a flag: three repaints in that
    // time lead to one more picture, taken afterwards and so showing the latest panel.
    if (encoding_) {
        pictureAsked_ = true;
        return;
    }
    const QImage picture = commands_.panelPicture();
    // Must stay before encoding_ is set, which only panelEncoded clears; returning after that
    // would stop all later pictures.
    if (picture.isNull()) return;
    encoding_ = true;
    // The pool's thread posts the bytes back to this object, which the pool outlives
    // only within this object's destruction (its events then go with it).
    encoder_->start([this, picture] {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "png");
        // A light compression (Qt's 80: zlib's level 1 or 2): some 20 KiB and 3 ms for the
        // panel at 1x, where 90 and above store it uncompressed (some 680 KiB) and the
        // strongest takes six times as long.
        writer.setQuality(80);
        // A failed write still posts, with no bytes, so that panelEncoded clears encoding_.
        if (!writer.write(picture)) png.clear();
        QMetaObject::invokeMethod(
            this, [this, png] { panelEncoded(png); }, Qt::QueuedConnection);
    });
}

void WebRemote::panelEncoded(const QByteArray& png) {
    // Cleared first, or requestPanel below would only set the flag again.
    encoding_ = false;
    // A client still behind gets the next picture instead of this one.
    if (!png.isEmpty())
        for (WebServer::ClientId c : watchers_) server_.sendBinary(c, png);
    if (pictureAsked_ && !watchers_.empty()) {
        pictureAsked_ = false;
        requestPanel();
    }
}

}  // namespace zarumina
