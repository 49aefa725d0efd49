#pragma once
// What can stand where a tool or the program expects a file but is none: FIFOs (also one
// a child feeds without end once a reader opens it), sockets, devices through links (the
// test's own device nodes, never the machine's devices, where the user may make them). The
// tests of the tools put them where an input is named and expect a refusal, at once.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

namespace zarumina::test {

class SpecialFiles {
public:
    explicit SpecialFiles(const QString& dir) : dir_(dir) {}
    ~SpecialFiles() {
        for (auto& p : feeders_) {
            p->kill();
            p->waitForFinished(5000);
        }
    }
    SpecialFiles(const SpecialFiles&) = delete;
    SpecialFiles& operator=(const SpecialFiles&) = delete;

    QString path(const QString& name) const { return dir_.filePath(name); }

    QString fifo(const QString& name) const {
        const QString p = path(name);
        return ::mkfifo(QFile::encodeName(p).constData(), 0600) == 0 ? p : QString();
    }

    // A FIFO that a child fills with zeros for as long as anyone reads it.
    QString fedFifo(const QString& name) {
        const QString p = fifo(name);
        if (p.isEmpty()) return p;
        auto feeder = std::make_unique<QProcess>();
        feeder->start(QStringLiteral("sh"),
                      {QStringLiteral("-c"), QStringLiteral("exec cat /dev/zero > \"$1\""),
                       QStringLiteral("sh"), p});
        if (!feeder->waitForStarted(10000)) return {};
        feeders_.push_back(std::move(feeder));
        return p;
    }

    // A bound Unix socket (left in place when its descriptor is closed).
    QString socket(const QString& name) const {
        const QString p = path(name);
        const QByteArray native = QFile::encodeName(p);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        if (native.size() >= static_cast<qsizetype>(sizeof addr.sun_path)) return {};
        std::copy(native.begin(), native.end(), addr.sun_path);
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        if (fd < 0) return {};
        const bool bound = ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
        ::close(fd);
        return bound ? p : QString();
    }

    QString link(const QString& name, const QString& target) const {
        const QString p = path(name);
        return ::symlink(QFile::encodeName(target).constData(), QFile::encodeName(p).constData()) ==
                       0
                   ? p
                   : QString();
    }

    QString folder(const QString& name) const { return dir_.mkdir(name) ? path(name) : QString(); }

    // A character device node of the test's own with the numbers of one of the machine's
    // (1,3 is /dev/null, 1,5 /dev/zero): a fault that replaced or wrote it harms only the
    // test's folder. Only the superuser can make one; any other user gets a link to the
    // machine's device, which that user cannot replace.
    QString device(const QString& name, unsigned major, unsigned minor,
                   const QString& machines) const {
        const QString p = path(name);
        if (::mknod(QFile::encodeName(p).constData(), S_IFCHR | 0666, makedev(major, minor)) == 0)
            return p;
        return link(name, machines);
    }

private:
    QDir dir_;
    std::vector<std::unique_ptr<QProcess>> feeders_;
};

// One kind of non-regular file, made under a name the test gives.
struct SpecialKind {
    const char* name;
    std::function<QString(SpecialFiles&, const QString& fileName)> make;
};

inline const std::vector<SpecialKind>& specialKinds() {
    static const std::vector<SpecialKind> kinds = {
        {"Fifo", [](SpecialFiles& s, const QString& n) { return s.fifo(n); }},
        {"FifoFedWithoutEnd", [](SpecialFiles& s, const QString& n) { return s.fedFifo(n); }},
        {"LinkToFifo",
         [](SpecialFiles& s, const QString& n) { return s.link(n, s.fifo(n + ".fifo")); }},
        {"Socket", [](SpecialFiles& s, const QString& n) { return s.socket(n); }},
        {"LinkToDevZero",
         [](SpecialFiles& s, const QString& n) {
             return s.link(n, s.device(n + ".zero", 1, 5, QStringLiteral("/dev/zero")));
         }},
        {"LinkToDevNull",
         [](SpecialFiles& s, const QString& n) {
             return s.link(n, s.device(n + ".null", 1, 3, QStringLiteral("/dev/null")));
         }},
    };
    return kinds;
}

}  // namespace zarumina::test
