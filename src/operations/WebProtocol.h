#pragma once
// The messages of the remote control's WebSocket ("/ws"): JSON text, one object a message.
//
// A client sends a call, the methods and arguments of the D-Bus interface under the same
// names, and an id of its own choosing (a number, a text or null) that the reply carries:
//   {"id": 1, "method": "SetRoute", "params": {"route": 12, "section": 1}}
//   {"id": 2, "method": "Step"}
// and gets one reply for each, in order:
//   {"type": "reply", "id": 1, "ok": true}
//   {"type": "reply", "id": 2, "ok": false, "error": "io.github.zarumina.Zarumina1.Error.Refused",
//    "message": "..."}
// The program sends, unasked, "hello" with the whole state when the client comes and
// "state" with the whole state and the names of what changed after every change
// (docs/remote-control.md has a whole session). Two calls are the web's own: "GetState"
// (the state in the reply) and "WatchPanel" (the panel's pictures as binary PNG messages
// while on). Nothing here names a file: SavePanelPicture is not offered.
//
// readRequest takes any bytes: whatever is not a call of this list with arguments of
// their types is an error with its reason, and no call; its reply carries
// remote_error::kInvalidArgument, as a wrong argument of the session bus does.

#include "operations/RemoteNames.h"

#include <QByteArrayView>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QStringList>

#include <optional>

namespace zarumina::web {

// The version of these messages, in "hello" and "state" ("protocol").
inline constexpr int kProtocolVersion = 1;

enum class Method {
    SetRoute,  // route, section
    Step,
    StepBack,
    Clear,
    SetLateNight,  // on
    SetBacklight,  // level
    AnnounceNext,
    AnnounceBack,
    StopAnnouncement,
    SetZoom,  // zoom
    CopyPanelPicture,
    StartPauseDrive,  // the drive's start or pause
    Quit,
    GetState,
    WatchPanel,  // on
};

struct Request {
    QJsonValue id;  // as the client sent it (null when it sent none)
    Method method = Method::GetState;
    int route = 0, section = 0, level = 0, zoom = 0;
    bool on = false;
};

struct ReadResult {
    std::optional<Request> request;
    QJsonValue id;  // the id, when one could be read, for the error's reply
    QString error;  // why there is no request
};

ReadResult readRequest(QByteArrayView text);

// The texts the program sends.
QString replyText(const QJsonValue& id, bool ok, const QString& error, const QString& message,
                  const QJsonObject& state = {});
QString helloText(const QJsonObject& state);
QString stateText(const QJsonObject& state, const QStringList& changed);

}  // namespace zarumina::web
