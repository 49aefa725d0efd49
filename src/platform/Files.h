#pragma once
// Opening the files a user names (fare, broadcast and settings files, plugins, pictures,
// sounds). Only a regular file is opened, also through a symbolic link: a FIFO, socket
// or device is refused before anything is read, so that no file can block the program
// or feed it without end. Failures carry a Japanese description of their own.

#include <QFile>
#include <QString>

namespace zarumina {

enum class OpenFailure {
    None,
    Missing,     // nothing there (also a dangling link)
    Folder,      // a folder
    NotRegular,  // a FIFO, socket or device
    Other,       // any other failure of the platform (errnum says which)
};

struct OpenResult {
    OpenFailure failure = OpenFailure::None;
    int errnum = 0;       // the platform's error number, 0 when none applies
    QString description;  // Japanese, for a message box; empty on success
    bool ok() const { return failure == OpenFailure::None; }
};

// Opens path for reading into file. The open never waits for a writer (the descriptor is
// opened non-blocking and checked for a regular file before it is used).
OpenResult openRegularFile(QFile& file, const QString& path);

// What stands at path, as openRegularFile would find it, without opening it.
OpenResult checkRegularFile(const QString& path);

// A Japanese description of the platform's error number errnum.
QString describeFileError(int errnum);

}  // namespace zarumina
