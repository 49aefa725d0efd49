/*
 * Opens a named path for reading only if it leads to a regular file, and turns each refusal into a
 * result with a failure kind, an error number and a Japanese text. The path is checked first with
 * stat, then the opened descriptor is checked again with fstat, and both go through the same
 * classification. Only after the second check does the descriptor pass to the caller's QFile.
 */
#include "platform/Files.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zarumina {
namespace {

OpenResult failed(OpenFailure f, int errnum) {
    OpenResult r;
    r.failure = f;
    r.errnum = errnum;
    switch (f) {
        // These two kinds have fixed texts, since for NotRegular errnum is 0 and would describe
        // nothing.
        case OpenFailure::NotRegular:
            r.description =
                QStringLiteral("通常のファイルではありません（FIFO、ソケットまたはデバイス）。");
            break;
        case OpenFailure::Folder:
            r.description = QStringLiteral("フォルダーです。");
            break;
        default:
            r.description = describeFileError(errnum);
            break;
    }
    return r;
}

OpenResult classify(const struct stat& st) {
    if (S_ISDIR(st.st_mode)) return failed(OpenFailure::Folder, EISDIR);
    if (!S_ISREG(st.st_mode)) return failed(OpenFailure::NotRegular, 0);
    return {};
}

OpenResult fromErrno(int errnum) {
    return failed(errnum == ENOENT ? OpenFailure::Missing : OpenFailure::Other, errnum);
}

}  // namespace

QString describeFileError(int errnum) {
    switch (errnum) {
        case ENOENT:
            return QStringLiteral("ファイルが見つかりません。");
        case EACCES:
        case EPERM:
            return QStringLiteral("アクセスが拒否されました。");
        case EISDIR:
            return QStringLiteral("フォルダーです。");
        case ELOOP:
            return QStringLiteral("シンボリック リンクが循環しているか、多すぎます。");
        case ENAMETOOLONG:
            return QStringLiteral("ファイル名が長すぎます。");
        case ENOTDIR:
            return QStringLiteral("パスの途中にフォルダーでないものがあります。");
        case ENXIO:
        case ENODEV:
            return QStringLiteral("デバイスの準備ができていません。");
        case EIO:
            return QStringLiteral("デバイス I/O エラーです。");
        case EMFILE:
        case ENFILE:
            return QStringLiteral("開いているファイルが多すぎます。");
        case ENOMEM:
            return QStringLiteral("メモリが不足しています。");
        default:
            return QStringLiteral("ファイルを開けません（エラー番号 %1）。").arg(errnum);
    }
}

OpenResult checkRegularFile(const QString& path) {
    struct stat st {};
    // An empty path counts as a missing file, without asking the platform.
    if (path.isEmpty()) return fromErrno(ENOENT);
    // stat follows symbolic links, so a link is judged by its target and a dangling one gives
    // ENOENT, hence Missing.
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) return fromErrno(errno);
    return classify(st);
}

OpenResult openRegularFile(QFile& file, const QString& path) {
    // What is not a regular file is refused before it is opened (a socket cannot even be
    // opened, a device could be read without end).
    if (OpenResult r = checkRegularFile(path); !r.ok()) return r;
    // O_NONBLOCK: opening a FIFO must not wait for a writer; the descriptor is checked
    // before anything is read, so a file swapped in after a check cannot slip through.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return fromErrno(errno);
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        // Saved first, because close may overwrite errno.
        const int e = errno;
        ::close(fd);
        return fromErrno(e);
    }
    if (OpenResult r = classify(st); !r.ok()) {
        ::close(fd);
        return r;
    }
    // Non-blocking mode was needed only for the open; the other status flags are kept as they are.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    // Opening by descriptor gives the QFile no name, so it is set here for fileName() to return
    // path.
    file.setFileName(path);
    // With AutoCloseHandle the QFile owns the descriptor once this succeeds; until then every
    // failing path must close it here.
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return fromErrno(EIO);
    }
    return {};
}

}  // namespace zarumina
