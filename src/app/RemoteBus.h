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

#include <QDBusConnection>
#include <QDBusContext>
#include <QJsonValue>
#include <QObject>
#include <QStringList>
#include <QVariantMap>

namespace zarumina {

class RemoteCommands;
struct RemoteReply;

inline constexpr const char* kBusName = "io.github.zarumina.Zarumina";
inline constexpr const char* kBusPath = "/io/github/zarumina/Zarumina";
inline constexpr const char* kBusInterface = "io.github.zarumina.Zarumina1";

class RemoteBus final : public QObject, protected QDBusContext {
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
    explicit RemoteBus(RemoteCommands& commands);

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

    int route() const;
    int section() const;
    int stopIndex() const;
    int stopCount() const;
    QString stopName() const;
    QString nextStopName() const;
    QStringList fares() const;
    QStringList labels() const;
    bool lateNight() const;
    int backlight() const;
    bool displayCleared() const;
    bool speechAvailable() const;
    bool speaking() const;
    int zoom() const;
    QString version() const;
    bool driveRunning() const;

public slots:
    void SetRoute(int route, int section);
    void Step();
    void StepBack();
    void Clear();
    void SetLateNight(bool on);
    void SetBacklight(int level);
    void AnnounceNext();
    void AnnounceBack();
    void StopAnnouncement();
    void SetZoom(int k);
    void CopyPanelPicture();
    void SavePanelPicture(const QString& path);
    void Quit();
    void StartDrive();
    void PauseDrive();

private:
    QVariant value(const char* key) const;
    // Sends the error of a refused or failed command as the call's answer.
    void answer(const RemoteReply& reply);
    void changed(const QStringList& keys);

    RemoteCommands& commands_;
    QDBusConnection connection_{QString()};
};

}  // namespace zarumina
