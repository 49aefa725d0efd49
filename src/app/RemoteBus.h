#pragma once
// The run on the session bus, in the desktop's convention: the name of the desktop entry,
// io.github.zarumina.Zarumina, the object /io/github/zarumina/Zarumina and the interface
// io.github.zarumina.Zarumina1 (io.github.zarumina.Zarumina1.xml beside this file, installed
// in share/dbus-1/interfaces; docs/remote-control.md describes every member).
//
// Each method is a command of RemoteCommands; a refused or failed one answers with a
// D-Bus error whose name is the command's (…Error.Refused, …NoData, …InvalidArgument,
// …Failed) and whose message is the system's own text. The properties are
// RemoteCommands::state(), and org.freedesktop.DBus.Properties.PropertiesChanged carries
// every change with the new values.
//
// The object on the bus lives on a thread of its own. The lamp test holds the program's
// thread for three seconds without handling anything, and a call must not wait behind it:
// that thread answers a call itself when the run cannot take one (a route setting, a box
// of the run) and reads the properties from the state last reported; any other call it
// hands to the program's thread, which runs the command and sends the answer.

#include "operations/RemoteNames.h"

#include <QDBusConnection>
#include <QJsonObject>
#include <QJsonValue>
#include <QMutex>
#include <QObject>
#include <QStringList>
#include <QThread>

#include <functional>
#include <memory>

namespace zarumina {

class RemoteCommands;
class RemoteBusObject;
struct RemoteReply;

class RemoteBus final : public QObject {
    Q_OBJECT
public:
    explicit RemoteBus(RemoteCommands& commands);
    ~RemoteBus() override;

    enum class Registration {
        Registered,  // the object and the name are this run's
        NoBus,       // no session bus to be reached
        NameTaken,   // another program holds the name: this run has none
    };
    // Puts the object on connection and takes the name there (the program: the session
    // bus; tests: a bus of their own).
    Registration registerOn(QDBusConnection connection);

    // A value of state() as the bus carries it (int, bool, string, string array).
    static QVariant busValue(const QJsonValue& value);

private:
    friend class RemoteBusObject;
    using Command = std::function<RemoteReply(RemoteCommands&)>;
    // On the program's thread: runs the command of call and sends its answer; flush waits
    // until the bus has the answer (the program ends behind it).
    void run(const QDBusMessage& call, QDBusConnection bus, const Command& command, bool flush);
    // The state last reported, for the bus's thread.
    QJsonValue reported(const QString& key) const;
    void changed(const QStringList& keys);

    RemoteCommands& commands_;
    QDBusConnection connection_{QString()};
    mutable QMutex reportedLock_;
    QJsonObject reported_;
    QThread thread_;
    std::unique_ptr<RemoteBusObject> object_;
};

}  // namespace zarumina
