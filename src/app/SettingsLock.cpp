#include "app/SettingsLock.h"

#include "data/AppInfo.h"
#include "platform/MessageBox.h"

#include <QDir>
#include <QFileInfo>
#include <QSysInfo>

#include <pthread.h>
#include <sys/signalfd.h>
#include <unistd.h>
#include <csignal>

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
    QDir().mkpath(QFileInfo(settingsPath_).absolutePath());
    if (lock_.tryLock(0)) return Start::Owner;
    if (lock_.error() != QLockFile::LockFailedError) return Start::Owner;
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
    const bool sameHost = host.isEmpty() || host == QSysInfo::machineHostName();
    if (sameHost && pid > 0 && bringToFront(pid)) return Start::BroughtToFront;
    return Start::ReadOnly;
}

bool SettingsLock::requestFront(qint64 pid) {
    return pid > 0 && ::kill(static_cast<pid_t>(pid), SIGUSR1) == 0;
}

FrontRequests::FrontRequests() {
    sigset_t mask;
    sigemptyset(&mask);
    sigaddset(&mask, SIGUSR1);
    if (pthread_sigmask(SIG_BLOCK, &mask, nullptr) != 0) return;
    fd_ = ::signalfd(-1, &mask, SFD_NONBLOCK | SFD_CLOEXEC);
}

FrontRequests::~FrontRequests() {
    notifier_.reset();
    if (fd_ >= 0) ::close(fd_);
}

void FrontRequests::listen(std::function<void()> onRequest) {
    if (fd_ < 0) return;
    onRequest_ = std::move(onRequest);
    notifier_ = std::make_unique<QSocketNotifier>(fd_, QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, notifier_.get(), [this] {
        signalfd_siginfo info{};
        bool any = false;
        while (::read(fd_, &info, sizeof info) == static_cast<ssize_t>(sizeof info)) any = true;
        if (any && onRequest_) onRequest_();
    });
}

}  // namespace zarumina
