/*
 * Writes an output so that an existing regular file stays whole until the new one is complete. The
 * calls run refuseInput(), open(), writes, commit(). For a regular target the bytes go through
 * buffer_ into a temporary file beside it, which commit() renames over it; standard output, FIFOs
 * and devices are written directly, and only at the commit. Without a commit, discard() drops
 * everything, also from the destructor. The first failed flush sets broken_, which makes later
 * writes and the commit fail.
 */
#include "platform/OutputFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileDevice>
#include <QFileInfo>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zarumina {
namespace {

constexpr qsizetype kBufferBytes = 64 * 1024;
constexpr char kTemporaryInfix[] = ".tmp-";
constexpr int kTemporaryRandom = 6;

QString systemText(int errnum) { return QString::fromLocal8Bit(std::strerror(errnum)); }

// The process's file mode creation mask, without changing it (umask() would, for a
// moment, for every thread).
mode_t currentUmask() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : status.readAll().split('\n')) {
            if (!line.startsWith("Umask:")) continue;
            bool ok = false;
            // The kernel prints the mask in octal: "0022" gives 022, and a new file then gets 0666
            // & ~022 = 0644.
            const uint mask = line.mid(6).trimmed().toUInt(&ok, 8);
            if (ok) return static_cast<mode_t>(mask);
        }
    }
    // The usual mask, for when /proc cannot be read or has no such line.
    return 022;
}

// write() may take only part of the data or be interrupted by a signal, so it is repeated from
// where it stopped.
bool writeFully(int fd, const char* data, qsizetype size, int* errnum) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, static_cast<size_t>(size));
        if (n < 0) {
            if (errno == EINTR) continue;
            *errnum = errno;
            return false;
        }
        // Taking nothing without an error would loop for ever, so it counts as a full disk.
        if (n == 0) {
            *errnum = ENOSPC;
            return false;
        }
        data += n;
        size -= n;
    }
    return true;
}

}  // namespace

OutputFile::OutputFile(QString path, Special special) : path_(std::move(path)), special_(special) {}

OutputFile::~OutputFile() { discard(); }

// Inputs are remembered by device and inode, so open() recognises one under another name, through
// a link or as a redirected standard output. A path that cannot be examined is not recorded. Call
// this before open(), which does the comparison.
void OutputFile::refuseInput(const QString& path) {
    struct stat st {};
    if (!path.isEmpty() && ::stat(QFile::encodeName(path).constData(), &st) == 0)
        inputs_.push_back({st.st_dev, st.st_ino, path});
}

// Asks the open descriptor, so the identity is that of the file being read even if its name has
// since come to mean another.
void OutputFile::refuseInput(const QFileDevice& opened, const QString& name) {
    struct stat st {};
    if (opened.handle() >= 0 && ::fstat(opened.handle(), &st) == 0)
        inputs_.push_back({st.st_dev, st.st_ino, name});
}

// Returns false so that callers can record a failure and return in one statement. With errnum 0
// the text stands alone, without a system message.
bool OutputFile::fail(int errnum, const QString& what) {
    errnum_ = errnum;
    failure_ = errnum != 0 ? what + QStringLiteral(": ") + systemText(errnum) : what;
    return false;
}

QString OutputFile::describe() const {
    return (isStandardOutput() ? QStringLiteral("standard output") : path_) + QStringLiteral(": ") +
           failure_;
}

bool OutputFile::open() {
    if (isOpen()) return fail(0, QStringLiteral("already open"));
    failure_.clear();
    errnum_ = 0;
    broken_ = false;
    buffer_.clear();
    auto isInput = [&](const struct stat& st) -> const Identity* {
        for (const Identity& i : inputs_)
            if (i.dev == st.st_dev && i.ino == st.st_ino) return &i;
        return nullptr;
    };
    auto refuseAsInput = [&](const Identity& i) {
        return fail(0,
                    QStringLiteral("the output is the input %1; nothing is written").arg(i.name));
    };

    if (path_.isEmpty()) return fail(ENOENT, QStringLiteral("no output named"));
    if (isStandardOutput()) {
        struct stat st {};
        if (::fstat(STDOUT_FILENO, &st) != 0) return fail(errno, QStringLiteral("cannot write"));
        if (const Identity* i = isInput(st)) return refuseAsInput(*i);
        // What was printed before comes first.
        std::fflush(stdout);
        fd_ = STDOUT_FILENO;
        direct_ = true;
        target_ = path_;
        // Unbuffered turns off QIODevice's own buffer, so buffer_ is the only place where bytes
        // wait.
        return QIODevice::open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    }

    const QByteArray native = QFile::encodeName(path_);
    struct stat link {
    }, st{};
    // lstat() looks at a link itself, so a dangling one counts as existing and is refused below
    // instead of being replaced by a file.
    const bool exists = ::lstat(native.constData(), &link) == 0;
    if (!exists && errno != ENOENT) return fail(errno, QStringLiteral("cannot write"));
    mode_t mode = 0666 & ~currentUmask();
    bool keepOwner = false;
    target_ = path_;
    if (exists) {
        if (::stat(native.constData(), &st) != 0)
            return fail(errno, S_ISLNK(link.st_mode)
                                   ? QStringLiteral("the symbolic link leads nowhere")
                                   : QStringLiteral("cannot write"));
        if (S_ISDIR(st.st_mode)) return fail(0, QStringLiteral("is a folder; nothing is written"));
        if (const Identity* i = isInput(st)) return refuseAsInput(*i);
        if (!S_ISREG(st.st_mode)) {
            // A socket is refused whatever special_ says, since open() cannot open one.
            if (special_ == Special::Refuse || S_ISSOCK(st.st_mode))
                return fail(0, QStringLiteral("not a regular file (a FIFO, socket or device)"));
            // Written as it is: a rename would put a regular file in the device's place.
            // A FIFO waits here for its reader, as for any writer.
            const int fd = ::open(native.constData(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
            if (fd < 0) return fail(errno, QStringLiteral("cannot open"));
            struct stat opened {};
            // The path may have come to name something else between stat() and open(), so the
            // descriptor itself is checked before use.
            if (::fstat(fd, &opened) != 0 || S_ISREG(opened.st_mode) || S_ISDIR(opened.st_mode)) {
                ::close(fd);
                return fail(0, QStringLiteral("changed while it was opened; nothing is written"));
            }
            fd_ = fd;
            direct_ = true;
            return QIODevice::open(QIODevice::WriteOnly | QIODevice::Unbuffered);
        }
        // A link is written through: its target is what is replaced.
        if (S_ISLNK(link.st_mode)) {
            const QString canonical = QFileInfo(path_).canonicalFilePath();
            if (canonical.isEmpty()) return fail(ENOENT, QStringLiteral("cannot write"));
            // Renaming over path_ would replace the link and leave the file it points to as it
            // was.
            target_ = canonical;
        }
        // A file its owner made read-only is not replaced, as cp would not write it.
        if (::access(QFile::encodeName(target_).constData(), W_OK) != 0)
            return fail(errno, QStringLiteral("cannot write"));
        mode = st.st_mode & 07777;
        keepOwner = true;
    }

    const QFileInfo where(target_);
    // The temporary stands in the target's own folder because rename() cannot cross file systems.
    QByteArray pattern = QFile::encodeName(where.absolutePath() + u'/' + where.fileName() +
                                           QString::fromLatin1(kTemporaryInfix)) +
                         QByteArray(kTemporaryRandom, 'X');
    // mkostemp() creates a file that did not exist before and writes its name into pattern. It
    // starts with mode 0600, so the wanted mode is set afterwards.
    const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0)
        return fail(errno, QStringLiteral("cannot create a temporary file in %1")
                               .arg(QDir::toNativeSeparators(where.absolutePath())));
    temporary_ = QFile::decodeName(pattern);
    fd_ = fd;
    direct_ = false;
    // The new file keeps the old one's permissions (and owner, where that is allowed).
    ::fchmod(fd, mode);
    if (keepOwner && (st.st_uid != ::geteuid() || st.st_gid != ::getegid()) &&
        ::fchown(fd, st.st_uid, st.st_gid) != 0) {
        // Only the superuser may give a file away: the new file is then this user's.
    }
    return QIODevice::open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

// Success means only that the bytes were accepted: a write error may show at a later write or at
// the commit, so commit()'s result must be checked.
qint64 OutputFile::writeData(const char* data, qint64 size) {
    if (broken_ || fd_ < 0) return -1;
    buffer_.append(data, static_cast<qsizetype>(size));
    // What goes directly to a FIFO or device is held until the commit, so that a writer
    // that gives up half-way sends nothing at all.
    if (!direct_ && buffer_.size() >= kBufferBytes && !flushBuffer()) return -1;
    return size;
}

bool OutputFile::writeAll(QByteArrayView bytes) {
    return !broken_ && write(bytes.data(), bytes.size()) == bytes.size();
}

bool OutputFile::flushBuffer() {
    if (broken_) return false;
    int e = 0;
    if (!writeFully(fd_, buffer_.constData(), buffer_.size(), &e)) {
        // Part of the buffer may already be written, and a retry would repeat it, so the output is
        // given up for good.
        broken_ = true;
        buffer_.clear();
        return fail(e, QStringLiteral("write error"));
    }
    buffer_.clear();
    return true;
}

bool OutputFile::commit() {
    if (!isOpen() || fd_ < 0) return fail(0, QStringLiteral("not open"));
    if (!flushBuffer()) {
        discard();
        return false;
    }
    if (direct_) {
        // fd_ is cleared before the close so that a later discard() cannot close the same number
        // again, which might by then belong to another file.
        const int fd = std::exchange(fd_, -1);
        QIODevice::close();
        // Standard output stays open for the rest of the process.
        if (fd != STDOUT_FILENO && ::close(fd) != 0 && errno != EINTR)
            return fail(errno, QStringLiteral("write error"));
        return true;
    }
    // On the disk before the rename: a crash then leaves the old file or the new one.
    if (::fsync(fd_) != 0) {
        // discard() makes system calls that can change errno, so it is saved first.
        const int e = errno;
        discard();
        return fail(e, QStringLiteral("write error"));
    }
    const int fd = std::exchange(fd_, -1);
    if (::close(fd) != 0 && errno != EINTR) {
        const int e = errno;
        discard();
        return fail(e, QStringLiteral("write error"));
    }
    if (::rename(QFile::encodeName(temporary_).constData(),
                 QFile::encodeName(target_).constData()) != 0) {
        const int e = errno;
        discard();
        return fail(e, QStringLiteral("cannot replace %1").arg(target_));
    }
    // The temporary name no longer exists after the rename; clearing it leaves the destructor
    // nothing to unlink.
    temporary_.clear();
    QIODevice::close();
    return true;
}

// Can be called in any state and repeatedly: each resource is released only if held, then marked
// as gone.
void OutputFile::discard() {
    if (fd_ >= 0 && fd_ != STDOUT_FILENO) ::close(fd_);
    fd_ = -1;
    if (!temporary_.isEmpty()) ::unlink(QFile::encodeName(temporary_).constData());
    temporary_.clear();
    buffer_.clear();
    if (isOpen()) QIODevice::close();
}

// For target "a.txt", "a.txt.tmp-x7Kq2B" matches, while "a.txt.tmp-x7Kq2" is one character short.
bool OutputFile::isTemporaryName(const QString& target, const QString& fileName) {
    const QString prefix = QFileInfo(target).fileName() + QString::fromLatin1(kTemporaryInfix);
    if (fileName.size() != prefix.size() + kTemporaryRandom || !fileName.startsWith(prefix))
        return false;
    // The limit of 128 keeps isalnum() within the values it is defined for.
    for (QChar c : QStringView(fileName).sliced(prefix.size()))
        if (!(c.unicode() < 128 && std::isalnum(c.unicode()))) return false;
    return true;
}

int OutputFile::removeStaleTemporaries(const QString& target, qint64 olderThanSeconds) {
    const QFileInfo where(target);
    QDir dir = where.absoluteDir();
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    int removed = 0;
    // Every name is looked at: a name filter would read "[" or "?" in the target's own
    // name as a pattern and miss its temporaries; isTemporaryName is the exact test.
    for (const QString& name :
         dir.entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks)) {
        if (!isTemporaryName(target, name)) continue;
        const QByteArray native = QFile::encodeName(dir.filePath(name));
        struct stat st {};
        // Only this user's regular files of at least the given age go, since a younger one may
        // belong to a write still under way. A modification time in the future gives a negative
        // age, which keeps the file for any limit from 0 up.
        if (::lstat(native.constData(), &st) != 0 || !S_ISREG(st.st_mode) ||
            st.st_uid != ::geteuid() || now - st.st_mtime < olderThanSeconds)
            continue;
        if (::unlink(native.constData()) == 0) ++removed;
    }
    return removed;
}

}  // namespace zarumina
