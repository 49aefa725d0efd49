#pragma once
// Writing a file whole or not at all: every output of the tools and the settings file.
//
// A regular file (or a name where nothing is yet) is written to a temporary file beside
// it, "<name>.tmp-XXXXXX", which is flushed, synced and checked, and renamed over the old
// file only when complete; a failure or an abandoned write removes the temporary file
// and leaves the old file exactly as it was. A symbolic link is written through: its
// target is replaced, the link stays. A FIFO or a device (/dev/null, a terminal,
// /dev/stdout on a pipe) is written directly, as cp does, and never renamed over, unless
// the caller refuses such outputs; what goes there is held until the commit, so a write
// given up half-way sends nothing. "-" is standard output, written the same way. A
// folder is refused, and so is an output that is one of the inputs (by device and inode:
// the same path, a hard or a symbolic link to it). A file its owner made read-only is not
// replaced.
//
// Failures carry the platform's error number and an English sentence naming the step
// that failed ("cannot create a temporary file in DIR: Permission denied").

#include <QByteArray>
#include <QByteArrayView>
#include <QIODevice>
#include <QString>

#include <sys/types.h>

#include <vector>

class QFileDevice;

namespace zarumina {

class OutputFile final : public QIODevice {
public:
    enum class Special {
        WriteDirectly,  // a FIFO or device is written as it is (the tools)
        Refuse,         // only a regular file or none (the settings file)
    };

    explicit OutputFile(QString path, Special special = Special::WriteDirectly);
    ~OutputFile() override;  // an uncommitted temporary file is removed
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // The output must not be this input, which may be missing (nothing to compare then).
    void refuseInput(const QString& path);
    void refuseInput(const QFileDevice& opened, const QString& name);

    // Checks the output and opens the temporary file (or the FIFO, device or standard
    // output). False with failure() and errnum() set: nothing was created.
    bool open();
    // Writes what is buffered, checks it, syncs a regular file and renames it over the old
    // one. False with failure() set: the temporary file is gone, the old file as it was.
    bool commit();
    // Removes the temporary file (nothing happens to the old one).
    void discard();

    // Writes bytes whole (false once any write failed; commit() then fails too).
    bool writeAll(QByteArrayView bytes);

    const QString& path() const { return path_; }
    // Where the bytes go: the link's target for a link, path() otherwise.
    const QString& target() const { return target_; }
    bool isStandardOutput() const { return path_ == u"-"; }
    const QString& failure() const { return failure_; }
    int errnum() const { return errnum_; }
    // The failure said of the named output: "PATH: failure".
    QString describe() const;

    bool isSequential() const override { return true; }

    // The pattern of the temporary files beside target: "<name>.tmp-" and six letters or
    // digits.
    static bool isTemporaryName(const QString& target, const QString& fileName);
    // Removes temporary files of target's name left by a write that was killed before its
    // rename: regular files of this user not modified for olderThanSeconds. Returns how
    // many were removed.
    static int removeStaleTemporaries(const QString& target, qint64 olderThanSeconds);

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override;

private:
    bool fail(int errnum, const QString& what);
    bool flushBuffer();

    QString path_;
    Special special_;
    QString target_;
    QString temporary_;
    int fd_ = -1;
    bool direct_ = false;
    bool broken_ = false;
    QByteArray buffer_;
    QString failure_;
    int errnum_ = 0;
    struct Identity {
        dev_t dev;
        ino_t ino;
        QString name;
    };
    std::vector<Identity> inputs_;
};

}  // namespace zarumina
