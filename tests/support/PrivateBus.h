#pragma once
// A session bus of the test's own: a dbus-daemon started for it and ended with it, so that
// nothing is registered on the user's bus and no other program answers there.

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

namespace zarumina::test {

class PrivateBus {
public:
    PrivateBus() {
        daemon_.setProgram(QStringLiteral("dbus-daemon"));
        daemon_.setArguments({QStringLiteral("--session"), QStringLiteral("--nofork"),
                              QStringLiteral("--nosyslog"), QStringLiteral("--print-address=1")});
        daemon_.start();
        if (!daemon_.waitForStarted(10000)) {
            why_ = QStringLiteral("dbus-daemon cannot be started: ") + daemon_.errorString();
            return;
        }
        // The address is its first line; a hang guard, not a measure of speed.
        while (!daemon_.canReadLine() && daemon_.waitForReadyRead(10000)) {
        }
        address_ = QString::fromUtf8(daemon_.readLine()).trimmed();
        if (address_.isEmpty()) why_ = QStringLiteral("dbus-daemon gave no address");
    }
    ~PrivateBus() {
        if (daemon_.state() == QProcess::NotRunning) return;
        daemon_.terminate();
        if (!daemon_.waitForFinished(5000)) {
            daemon_.kill();
            daemon_.waitForFinished(5000);
        }
    }
    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;

    // Empty when the bus runs; else why it does not (the test is then skipped with it).
    const QString& whyNot() const { return why_; }
    const QString& address() const { return address_; }
    // An environment whose session bus is this one.
    QProcessEnvironment environment(
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment()) const {
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), address_);
        return env;
    }

private:
    QProcess daemon_;
    QString address_;
    QString why_;
};

}  // namespace zarumina::test
