#include "app/RemoteBus.h"

#include "operations/RemoteCommands.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QJsonArray>

namespace zarumina {

RemoteBus::RemoteBus(RemoteCommands& commands) : commands_(commands) {
    connect(&commands_, &RemoteCommands::stateChanged, this, &RemoteBus::changed);
}

RemoteBus::Registration RemoteBus::registerOn(QDBusConnection connection) {
    if (!connection.isConnected()) return Registration::NoBus;
    // The object first: a caller that sees the name finds the object behind it.
    if (!connection.registerObject(
            QString::fromLatin1(kBusPath), this,
            QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllProperties))
        return Registration::NameTaken;
    const auto owned = connection.interface()->registerService(
        QString::fromLatin1(kBusName), QDBusConnectionInterface::DontQueueService,
        QDBusConnectionInterface::DontAllowReplacement);
    if (!owned.isValid() || owned.value() != QDBusConnectionInterface::ServiceRegistered) {
        connection.unregisterObject(QString::fromLatin1(kBusPath));
        return Registration::NameTaken;
    }
    connection_ = connection;
    return Registration::Registered;
}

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

QVariant RemoteBus::value(const char* key) const {
    const QString name = QString::fromLatin1(key);
    return busValue(commands_.state().value(name));
}

int RemoteBus::route() const { return value("Route").toInt(); }
int RemoteBus::section() const { return value("Section").toInt(); }
int RemoteBus::stopIndex() const { return value("StopIndex").toInt(); }
int RemoteBus::stopCount() const { return value("StopCount").toInt(); }
QString RemoteBus::stopName() const { return value("StopName").toString(); }
QString RemoteBus::nextStopName() const { return value("NextStopName").toString(); }
QStringList RemoteBus::fares() const { return value("Fares").toStringList(); }
QStringList RemoteBus::labels() const { return value("Labels").toStringList(); }
bool RemoteBus::lateNight() const { return value("LateNight").toBool(); }
int RemoteBus::backlight() const { return value("Backlight").toInt(); }
bool RemoteBus::displayCleared() const { return value("DisplayCleared").toBool(); }
bool RemoteBus::speechAvailable() const { return value("SpeechAvailable").toBool(); }
bool RemoteBus::speaking() const { return value("Speaking").toBool(); }
int RemoteBus::zoom() const { return value("Zoom").toInt(); }
QString RemoteBus::version() const { return value("Version").toString(); }
bool RemoteBus::driveRunning() const { return value("DriveRunning").toBool(); }

void RemoteBus::answer(const RemoteReply& reply) {
    if (!reply.ok && calledFromDBus()) sendErrorReply(reply.error, reply.message);
}

void RemoteBus::SetRoute(int route, int section) { answer(commands_.setRoute(route, section)); }
void RemoteBus::Step() { answer(commands_.step()); }
void RemoteBus::StepBack() { answer(commands_.stepBack()); }
void RemoteBus::Clear() { answer(commands_.clear()); }
void RemoteBus::SetLateNight(bool on) { answer(commands_.setLateNight(on)); }
void RemoteBus::SetBacklight(int level) { answer(commands_.setBacklight(level)); }
void RemoteBus::AnnounceNext() { answer(commands_.announceNext()); }
void RemoteBus::AnnounceBack() { answer(commands_.announceBack()); }
void RemoteBus::StopAnnouncement() { answer(commands_.stopAnnouncement()); }
void RemoteBus::SetZoom(int k) { answer(commands_.setZoom(k)); }
void RemoteBus::CopyPanelPicture() { answer(commands_.copyPanelPicture()); }
void RemoteBus::SavePanelPicture(const QString& path) { answer(commands_.savePanelPicture(path)); }
void RemoteBus::StartDrive() { answer(commands_.setDriveRunning(true)); }
void RemoteBus::PauseDrive() { answer(commands_.setDriveRunning(false)); }

void RemoteBus::Quit() {
    if (!calledFromDBus()) {
        commands_.quit();
        return;
    }
    // The program ends when the call returns: the answer goes out first, and a call to the
    // bus behind it returns only once the bus has it (a connection keeps its order).
    const QDBusMessage call = message();
    call.setDelayedReply(true);
    QDBusConnection bus = connection();
    const RemoteReply reply = commands_.quit();
    // A settings file that could not be written is named, though the program still ends.
    bus.send(reply.ok ? call.createReply() : call.createErrorReply(reply.error, reply.message));
    bus.interface()->serviceOwner(QString::fromLatin1(kBusName));
}

void RemoteBus::changed(const QStringList& keys) {
    if (!connection_.isConnected()) return;
    const QJsonObject state = commands_.state();
    QVariantMap values;
    for (const QString& key : keys) values.insert(key, busValue(state.value(key)));
    QDBusMessage signal = QDBusMessage::createSignal(
        QString::fromLatin1(kBusPath), QStringLiteral("org.freedesktop.DBus.Properties"),
        QStringLiteral("PropertiesChanged"));
    signal << QString::fromLatin1(kBusInterface) << values << QStringList();
    connection_.send(signal);
}

}  // namespace zarumina
