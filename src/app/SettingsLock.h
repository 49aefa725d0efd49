#pragma once
// One program per settings file. A run takes a lock file beside its settings file
// ("<name>.in4.lock", QLockFile: the holder's process number, program and host) for as
// long as it runs. A second start on the same file finds it held and asks the user
// whether to bring the running program to the front or to start read-only (a run that
// saves nothing at its end). A lock whose holder has ended (a crash, a kill) is stale and
// taken over without a question; a settings file of another name has a lock of its own.
//
// The running program is brought to the front by a datagram to its FrontRequests, a
// socket of the abstract namespace named by the holder's process number (no file, gone
// with the process).

#include <QLockFile>
#include <QSocketNotifier>
#include <QString>

#include <functional>
#include <memory>

namespace zarumina {

class IMessageBox;

// The requests of later starts to come to the front, as Qt events: a datagram socket
// "zarumina-front-<process number>" of the abstract namespace, which only processes of
// this machine reach. What a datagram holds is not looked at: any one is a request.
class FrontRequests {
public:
    FrontRequests() = default;
    ~FrontRequests();
    FrontRequests(const FrontRequests&) = delete;
    FrontRequests& operator=(const FrontRequests&) = delete;

    // Takes requests from now on (a later start finds this run listening), and keeps them
    // until listen(); needs the application object. False when the socket cannot be had
    // (the run then cannot be brought to the front, and later starts run read-only).
    bool open();
    // Delivers requests to onRequest, on the thread of the event loop, beginning with one
    // taken since open() (opens first when not yet open).
    bool listen(std::function<void()> onRequest);

private:
    int fd_ = -1;
    std::unique_ptr<QSocketNotifier> notifier_;
    std::function<void()> onRequest_;
    bool pending_ = false;  // a request came before there was anyone to give it to
};

class SettingsLock {
public:
    enum class Start {
        Owner,           // the lock is this run's: a run that saves
        ReadOnly,        // another run holds it: a run that saves nothing
        BroughtToFront,  // the other run was asked to come to the front: end
    };

    // "<settings file>.lock".
    static QString lockPath(const QString& settingsPath);

    explicit SettingsLock(const QString& settingsPath);
    SettingsLock(const SettingsLock&) = delete;
    SettingsLock& operator=(const SettingsLock&) = delete;

    // Takes the lock, or asks what to do when another running program holds it (through
    // messages, with the question's "はい" for the front). bringToFront(pid) asks that
    // process to come to the front and says whether the request went out; when it could
    // not (another host), the run starts read-only. A lock that cannot be made at all (a
    // folder without write access) is no lock: the run goes on as the owner, and its save
    // reports what fails.
    Start acquire(IMessageBox& messages, const std::function<bool(qint64 pid)>& bringToFront);

    bool held() const { return lock_.isLocked(); }

    // The requests of later starts to come to the front: taken from the moment acquire()
    // makes the lock this run's (Start::Owner), so that a start while this run is still
    // being built finds it listening; delivered once the run listens.
    FrontRequests& frontRequests() { return frontRequests_; }

    // Sends the request to come to the front to the FrontRequests of process pid; false
    // when nothing listens there.
    static bool requestFront(qint64 pid);

private:
    QString settingsPath_;
    QLockFile lock_;
    FrontRequests frontRequests_;
};

}  // namespace zarumina
