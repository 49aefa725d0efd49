/*
 * Decides whether this start owns its settings file and carries the bring-to-front request between
 * processes. acquire() opens the request socket on becoming owner; a start that finds the lock
 * held reads the holder's pid from it, and requestFront() sends a datagram to the address made
 * from that pid. In the owner, the notifier calls the callback or sets pending_, which a later
 * listen() turns into one queued call.
 */
#include "app/SettingsLock.h"

#include "data/AppInfo.h"
#include "platform/MessageBox.h"

#include <QDir>
#include <QFileInfo>
#include <QSysInfo>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <cstddef>
#include <cstring>

namespace zarumina {

QString SettingsLock::lockPath(const QString& settingsPath) {
    return settingsPath + QStringLiteral(".lock");
}

SettingsLock::SettingsLock(const QString& settingsPath)
    : settingsPath_(settingsPath), lock_(lockPath(settingsPath)) {
    // The lock lasts the whole run: it is never stale for its age, only when its holder is
    // gone.
    lock_.setStaleLockTime(0);
}

SettingsLock::Start SettingsLock::acquire(IMessageBox& messages,
                                          const std::function<bool(qint64 pid)>& bringToFront) {
    // QLockFile makes no folders, so without this a missing one would keep the lock from being
    // created.
    QDir().mkpath(QFileInfo(settingsPath_).absolutePath());
    // tryLock(0) does not wait. Only LockFailedError means another holder; other failures, such as
    // a lack of permission, still end as Owner.
    if (lock_.tryLock(0) || lock_.error() != QLockFile::LockFailedError) {
        frontRequests_.open();
        return Start::Owner;
    }
    qint64 pid = 0;
    QString host, program;
    lock_.getLockInfo(&pid, &host, &program);
    const QString text = QStringLiteral(
                             "設定ファイル %1 は、ほかのザルミナが使っています。\r\n\r\n"
                             "「はい」: 使っているザルミナを前面に出します。\r\n"
                             "「いいえ」: 読み取り専用で起動します（終了時に設定を保存しません）。")
                             .arg(QDir::toNativeSeparators(settingsPath_));
    if (messages.show(nullptr, text, kApplicationTitle, MsgButtons::YesNo, MsgIcon::Question) !=
        MsgResult::Yes)
        return Start::ReadOnly;
    // A pid means something only on its own machine; an empty host counts as this one. If the
    // lock's details cannot be read, pid stays 0 and the run is read-only.
    const bool sameHost = host.isEmpty() || host == QSysInfo::machineHostName();
    if (sameHost && pid > 0 && bringToFront(pid)) return Start::BroughtToFront;
    return Start::ReadOnly;
}

namespace {

// The address of the requests of process pid: "\0zarumina-front-<pid>".
socklen_t frontAddress(qint64 pid, sockaddr_un& addr) {
    addr = {};
    addr.sun_family = AF_UNIX;
    const QByteArray name = "zarumina-front-" + QByteArray::number(pid);
    std::memcpy(addr.sun_path + 1, name.constData(), static_cast<size_t>(name.size()));
    // The length counts the leading zero byte and the name without a terminator: pid 1234 gives 1
    // + 15 + 4 = 20 bytes of sun_path. Abstract names match over exactly this length.
    return static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
}

}  // namespace

bool SettingsLock::requestFront(qint64 pid) {
    if (pid <= 0) return false;
    const int fd = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return false;
    sockaddr_un addr;
    const socklen_t length = frontAddress(pid, addr);
    const bool sent =
        ::sendto(fd, "front", 5, MSG_NOSIGNAL, reinterpret_cast<sockaddr*>(&addr), length) == 5;
    ::close(fd);
    return sent;
}

FrontRequests::~FrontRequests() {
    // The notifier goes first, so that it does not watch a closed descriptor.
    notifier_.reset();
    if (fd_ >= 0) ::close(fd_);
}

bool FrontRequests::open() {
    if (fd_ >= 0) return true;
    fd_ = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd_ < 0) return false;
    sockaddr_un addr;
    const socklen_t length = frontAddress(::getpid(), addr);
    if (::bind(fd_, reinterpret_cast<sockaddr*>(&addr), length) != 0) {
        ::close(fd_);
        fd_ = -1;
        return false;
    }
    notifier_ = std::make_unique<QSocketNotifier>(fd_, QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, notifier_.get(), [this] {
        char buffer[64];
        // Reading until the non-blocking socket is empty turns three waiting datagrams into one
        // request.
        bool any = false;
        while (::recv(fd_, buffer, sizeof buffer, 0) >= 0) any = true;
        if (!any) return;
        if (onRequest_)
            onRequest_();
        else
            pending_ = true;
    });
    return true;
}

bool FrontRequests::listen(std::function<void()> onRequest) {
    if (!open()) return false;
    onRequest_ = std::move(onRequest);
    if (pending_ && onRequest_) {
        pending_ = false;
        // From the event loop, as every request comes.
        QMetaObject::invokeMethod(
            notifier_.get(), [this] { onRequest_(); }, Qt::QueuedConnection);
    }
    return true;
}

}  // namespace zarumina
