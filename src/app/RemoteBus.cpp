/*
 * Carries calls from the session bus to RemoteCommands and carries state changes back, across two
 * threads. A call arrives at RemoteBusObject on the bus's thread, where relay() either answers
 * with an error or queues the command to RemoteBus::run, which executes it on the RemoteBus's
 * thread and sends the delayed answer. In the other direction changed() replaces a copy of the
 * state under a mutex and then sends PropertiesChanged, and property reads are served from that
 * copy. Signals go out only after a successful registerOn; the destructor takes the object off the
 * bus before it stops the thread.
 */
#include "app/RemoteBus.h"

#include "operations/RemoteCommands.h"

#include <QDBusConnectionInterface>
#include <QDBusContext>
#include <QDBusMessage>
#include <QJsonArray>
#include <QMutexLocker>

#include <optional>

namespace zarumina {

// The object on the bus, on the bus's thread: it touches nothing of the run but what any
// thread may ask (RemoteCommands::refusalOnAnyThread, the argument checks) and the state
// last reported.
class RemoteBusObject final : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "io.github.zarumina.Zarumina1")
    Q_PROPERTY(int Route READ route)
    Q_PROPERTY(int Section READ section)
    Q_PROPERTY(int StopIndex READ stopIndex)
    Q_PROPERTY(int StopCount READ stopCount)
    Q_PROPERTY(QString StopName READ stopName)
    Q_PROPERTY(QString NextStopName READ nextStopName)
    Q_PROPERTY(QStringList Fares READ fares)
    Q_PROPERTY(QStringList Labels READ labels)
    Q_PROPERTY(bool LateNight READ lateNight)
    Q_PROPERTY(int Backlight READ backlight)
    Q_PROPERTY(bool DisplayCleared READ displayCleared)
    Q_PROPERTY(bool SpeechAvailable READ speechAvailable)
    Q_PROPERTY(bool Speaking READ speaking)
    Q_PROPERTY(int Zoom READ zoom)
    Q_PROPERTY(QString Version READ version)
    Q_PROPERTY(bool DriveRunning READ driveRunning)

public:
    explicit RemoteBusObject(RemoteBus& bus) : bus_(bus) {}

    // The key must equal the property's name: changed() sends the state's keys as property names,
    // so a differing one would be read and signalled under two names.
    int route() const { return value("Route").toInt(); }
    int section() const { return value("Section").toInt(); }
    int stopIndex() const { return value("StopIndex").toInt(); }
    int stopCount() const { return value("StopCount").toInt(); }
    QString stopName() const { return value("StopName").toString(); }
    QString nextStopName() const { return value("NextStopName").toString(); }
    QStringList fares() const { return value("Fares").toStringList(); }
    QStringList labels() const { return value("Labels").toStringList(); }
    bool lateNight() const { return value("LateNight").toBool(); }
    int backlight() const { return value("Backlight").toInt(); }
    bool displayCleared() const { return value("DisplayCleared").toBool(); }
    bool speechAvailable() const { return value("SpeechAvailable").toBool(); }
    bool speaking() const { return value("Speaking").toBool(); }
    int zoom() const { return value("Zoom").toInt(); }
    QString version() const { return value("Version").toString(); }
    bool driveRunning() const { return value("DriveRunning").toBool(); }

public slots:
    // registerOn exports the slots as they stand, so a slot's name and parameters are what callers
    // use. The arguments are checked here on the bus's thread and captured by value, because the
    // slot has returned by the time the command runs.
    void SetRoute(int route, int section) {
        relay(RemoteCommands::checkRoute(route, section),
              [route, section](RemoteCommands& c) { return c.setRoute(route, section); });
    }
    void Step() {
        relay({}, [](RemoteCommands& c) { return c.step(); });
    }
    void StepBack() {
        relay({}, [](RemoteCommands& c) { return c.stepBack(); });
    }
    void Clear() {
        relay({}, [](RemoteCommands& c) { return c.clear(); });
    }
    void SetLateNight(bool on) {
        relay({}, [on](RemoteCommands& c) { return c.setLateNight(on); });
    }
    void SetBacklight(int level) {
        relay(RemoteCommands::checkBacklight(level),
              [level](RemoteCommands& c) { return c.setBacklight(level); });
    }
    void AnnounceNext() {
        relay({}, [](RemoteCommands& c) { return c.announceNext(); });
    }
    void AnnounceBack() {
        relay({}, [](RemoteCommands& c) { return c.announceBack(); });
    }
    void StopAnnouncement() {
        relay({}, [](RemoteCommands& c) { return c.stopAnnouncement(); });
    }
    void SetZoom(int k) {
        relay(RemoteCommands::checkZoom(k), [k](RemoteCommands& c) { return c.setZoom(k); });
    }
    void CopyPanelPicture() {
        relay({}, [](RemoteCommands& c) { return c.copyPanelPicture(); });
    }
    void SavePanelPicture(const QString& path) {
        relay(RemoteCommands::checkPicturePath(path),
              [path](RemoteCommands& c) { return c.savePanelPicture(path); });
    }
    // The program ends when the call returns: the answer goes out first.
    void Quit() {
        relay(
            {}, [](RemoteCommands& c) { return c.quit(); }, true);
    }
    void StartDrive() {
        relay({}, [](RemoteCommands& c) { return c.setDriveRunning(true); });
    }
    void PauseDrive() {
        relay({}, [](RemoteCommands& c) { return c.setDriveRunning(false); });
    }

private:
    QVariant value(const char* key) const {
        return RemoteBus::busValue(bus_.reported(QString::fromLatin1(key)));
    }

    // Answers the call now when its arguments are wrong (as the command would) or the run
    // cannot take it, else hands it to the program's thread, which answers it.
    void relay(std::optional<RemoteReply> bad, RemoteBus::Command command, bool flush = false) {
        // Without a bus message there is nobody to answer, so a direct call does nothing.
        if (!calledFromDBus()) return;
        // Wrong arguments come first: a bad zoom is reported as such even while the run could not
        // take the command.
        if (!bad) bad = bus_.commands_.refusalOnAnyThread();
        if (bad) {
            sendErrorReply(bad->error, bad->message);
            return;
        }
        // Keeps Qt from sending an empty success when the slot returns; run() sends the real
        // answer later.
        setDelayedReply(true);
        // message() and connection() are valid only during this slot, so both are copied into the
        // queued call. With bus_ as the context, the lambda runs on that object's thread.
        QMetaObject::invokeMethod(
            &bus_,
            [bus = &bus_, call = message(), connection = connection(), command = std::move(command),
             flush] { bus->run(call, connection, command, flush); },
            Qt::QueuedConnection);
    }

    // Outlives this object, which the destructor of RemoteBus deletes in its body, before its own
    // members go.
    RemoteBus& bus_;
};

// The copy of the state is filled first, so a property read before the first change has values.
// The object is moved before its thread starts, so none of its slots can run half set up.
RemoteBus::RemoteBus(RemoteCommands& commands) : commands_(commands), reported_(commands.state()) {
    connect(&commands_, &RemoteCommands::stateChanged, this, &RemoteBus::changed);
    thread_.setObjectName(QStringLiteral("session bus"));
    object_ = std::make_unique<RemoteBusObject>(*this);
    object_->moveToThread(&thread_);
    thread_.start();
}

RemoteBus::~RemoteBus() {
    // No call reaches the object once it is off the bus; one already handed over is
    // dropped with this object's pending events.
    if (connection_.isConnected()) connection_.unregisterObject(QString::fromLatin1(kBusPath));
    // The object is deleted only after wait(): until then the thread could still be inside one of
    // its slots.
    thread_.quit();
    thread_.wait();
    object_.reset();
}

RemoteBus::Registration RemoteBus::registerOn(QDBusConnection connection) {
    if (!connection.isConnected()) return Registration::NoBus;
    // The object first: a caller that sees the name finds the object behind it.
    if (!connection.registerObject(
            QString::fromLatin1(kBusPath), object_.get(),
            QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllProperties))
        return Registration::NameTaken;
    // DontQueueService makes a taken name fail at once instead of putting this run in line for it,
    // and DontAllowReplacement keeps a later program from taking it over.
    const auto owned = connection.interface()->registerService(
        QString::fromLatin1(kBusName), QDBusConnectionInterface::DontQueueService,
        QDBusConnectionInterface::DontAllowReplacement);
    if (!owned.isValid() || owned.value() != QDBusConnectionInterface::ServiceRegistered) {
        // Undone, so that a run without the name leaves no object on the connection.
        connection.unregisterObject(QString::fromLatin1(kBusPath));
        return Registration::NameTaken;
    }
    // Kept only on success: until then changed() refreshes the copy but sends nothing, and the
    // destructor has nothing to unregister.
    connection_ = connection;
    return Registration::Registered;
}

// A missing key arrives as undefined and ends as 0, as does a fraction such as 2.5. An array
// element that is no string becomes an empty text, so the positions of the others hold.
QVariant RemoteBus::busValue(const QJsonValue& value) {
    if (value.isBool()) return value.toBool();
    if (value.isString()) return value.toString();
    if (value.isArray()) {
        QStringList texts;
        for (const QJsonValue& v : value.toArray()) texts << v.toString();
        return texts;
    }
    return value.toInt();
}

QJsonValue RemoteBus::reported(const QString& key) const {
    // Returned by value, so the copy is made before the lock is released.
    const QMutexLocker lock(&reportedLock_);
    return reported_.value(key);
}

void RemoteBus::run(const QDBusMessage& call, QDBusConnection bus, const Command& command,
                    bool flush) {
    // The run may have changed since relay() asked, so the command's own reply decides what the
    // caller gets.
    const RemoteReply reply = command(commands_);
    bus.send(reply.ok ? call.createReply() : call.createErrorReply(reply.error, reply.message));
    // A call to the bus behind the answer returns only once the bus has it (a connection
    // keeps its order).
    if (flush) bus.interface()->serviceOwner(QString::fromLatin1(kBusName));
}

// Takes over the whole state but signals just the given keys: with "Zoom" alone in keys, the copy
// is replaced in full and the signal carries Zoom only.
void RemoteBus::changed(const QStringList& keys) {
    const QJsonObject& state = commands_.reportedState();
    {
        // Before the signal: a caller that reads on it reads the new values.
        const QMutexLocker lock(&reportedLock_);
        reported_ = state;
    }
    if (!connection_.isConnected()) return;
    QVariantMap values;
    for (const QString& key : keys) values.insert(key, busValue(state.value(key)));
    QDBusMessage signal = QDBusMessage::createSignal(
        QString::fromLatin1(kBusPath), QStringLiteral("org.freedesktop.DBus.Properties"),
        QStringLiteral("PropertiesChanged"));
    // The last list is for properties named without a value; it stays empty because each key goes
    // out with its new value.
    signal << QString::fromLatin1(kBusInterface) << values << QStringList();
    connection_.send(signal);
}

}  // namespace zarumina

#include "RemoteBus.moc"
