#pragma once
// The web console ("/"), the live panel page ("/panel") and their WebSocket ("/ws"): the
// commands of the remote control (RemoteCommands) over the messages of WebProtocol, on the
// run's WebServer.
//
// Off until the user turns it on: in the dialog "リモート操作" of the panel's menu (kept
// in the preferences beside the settings file, "<name>-panel.ini", never in the settings
// file) or for one run with "zarumina --web [ADDRESS:]PORT". It listens on 127.0.0.1
// unless the user names another address; on any other address every request must carry
// the run's token, made at its first use and kept in the preferences until renewed.
//
// Each client gets "hello" with the state, a reply to each call, and every change of the
// state as it happens; a client that watches the panel also gets the panel's picture, as
// PNG, after every repaint (each step of a scrolling name too).

#include "operations/WebProtocol.h"
#include "operations/mdlIniIoEx.h"
#include "platform/WebServer.h"

#include <QHostAddress>
#include <QObject>
#include <QString>
#include <QThreadPool>

#include <memory>
#include <set>

namespace zarumina {

class RemoteCommands;
struct RemoteReply;

class WebRemote : public QObject {
    Q_OBJECT
public:
    static constexpr int kDefaultPort = 8765;
    static inline const QString kDefaultAddress = QStringLiteral("127.0.0.1");

    struct Choice {
        bool on = false;
        QString address = kDefaultAddress;
        int port = kDefaultPort;
    };

    // preferencesPath: the preferences file (empty: none kept); with SettingsAccess::ReadOnly
    // it is only read (a token made then lasts for the run).
    WebRemote(RemoteCommands& commands, WebServer& server, QString preferencesPath,
              SettingsAccess access);
    ~WebRemote() override;

    // "[ADDRESS:]PORT" of the command line ("8765", "0.0.0.0:8765", "[::]:8765"); nothing
    // when it is not one (port 0 lets the system choose a free port).
    static std::optional<Choice> parseListen(const QString& text);
    // Whether a server on address asks for the token: every address but the loopback.
    static bool needsToken(const QHostAddress& address);

    // The choice and the token kept in the preferences (off and none when there are none),
    // at start-up; nothing listens yet (a tool's run never does).
    void restore();
    // The program's start: listening when the kept choice is on; a failure is only shown
    // in the dialog (no box at start-up).
    void startAsKept();
    // Listens as chosen for this run, without keeping the choice (the command line).
    // False with errorString().
    bool listenFor(const Choice& choice);
    // The dialog's choice: kept, then the server started, moved or stopped. False with
    // errorString() when it cannot listen.
    bool apply(const Choice& choice);
    // A new token: kept, and the clients of the old one let go.
    void renewToken();

    const Choice& choice() const { return choice_; }
    bool isListening() const { return server_.isListening(); }
    quint16 port() const { return server_.port(); }
    QString errorString() const { return error_; }
    // The address a browser opens, with "?token=..." when the server needs it; for an
    // address of every interface (0.0.0.0, ::) the machine's first address on its network.
    // Empty while not listening.
    QString consoleUrl() const;
    // What the dialog says of the state: listening, off, or why it cannot listen.
    QString statusText() const;

    // What comes from the clients and goes to them.
    void clientConnected(WebServer::ClientId client);
    void clientDisconnected(WebServer::ClientId client);
    void textReceived(WebServer::ClientId client, const QString& text);
    void binaryReceived(WebServer::ClientId client);
    void stateChanged(const QStringList& changed);
    void panelRepainted();

    // The token a request from beyond the machine carries, made (and kept) at its first use.
    QString token();

    // The reply to one call.
    QString call(const web::Request& request, WebServer::ClientId client);

private:
    bool listen(const Choice& choice);
    // Takes the panel's picture and has it encoded off the user-interface thread (a PNG
    // of the panel at 4x takes some 50 ms), then sent to every watcher; a picture asked
    // for while one is encoded is taken once that one is done, the latest only.
    void requestPanel();
    void panelEncoded(const QByteArray& png);
    void keep(const Choice& choice);

    RemoteCommands& commands_;
    WebServer& server_;
    QString preferencesPath_;
    SettingsAccess access_;
    Choice choice_;
    QString token_;
    QString error_;
    std::set<WebServer::ClientId> watchers_;  // clients that watch the panel
    bool encoding_ = false;                   // a picture is being encoded
    bool pictureAsked_ = false;               // and another was asked for meanwhile
    // Last, so that it is gone (its encoding done) before the rest of this object.
    std::unique_ptr<QThreadPool> encoder_;
};

}  // namespace zarumina
