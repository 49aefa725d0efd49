#pragma once
// Runs a built tool as a user does and collects what it did. Every run has a guard: one
// that has not ended after the guard's seconds hangs, and is killed and reported so.

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <ostream>

// What a tool printed shows as text in a failure, not as UTF-16 units.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

namespace zarumina::test {

struct ToolRun {
    bool finished = false;  // ended by itself within the guard
    int exitCode = -1;      // -1 when it did not exit normally
    QString out;            // standard output, unless sent to a file
    QString err;            // standard error, unless sent to a file
};

struct ToolOptions {
    int guardMs = 20000;  // a hang guard, not a measure of speed
    QString outFile;      // standard output to this file instead (large outputs)
    QString errFile;      // standard error to this file instead
    QString workingDir;   // where it runs; the test's own folder when empty
};

inline ToolRun runTool(const QString& program, const QStringList& args,
                       const ToolOptions& options = {}) {
    QProcess p;
    if (!options.outFile.isEmpty()) p.setStandardOutputFile(options.outFile);
    if (!options.errFile.isEmpty()) p.setStandardErrorFile(options.errFile);
    if (!options.workingDir.isEmpty()) p.setWorkingDirectory(options.workingDir);
    p.start(program, args);
    ToolRun r;
    r.finished = p.waitForFinished(options.guardMs);
    if (!r.finished) {
        p.kill();
        p.waitForFinished(5000);
        return r;
    }
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    if (options.outFile.isEmpty()) r.out = QString::fromUtf8(p.readAllStandardOutput());
    if (options.errFile.isEmpty()) r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

// A fresh folder for a tool's input and output files.
struct ToolFolder {
    QString path(const QString& name) const { return dir.filePath(name); }
    QString write(const QString& name, const QByteArray& bytes) {
        QFile f(path(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return f.fileName();
    }
    QByteArray read(const QString& name) {
        QFile f(path(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QTemporaryDir dir;
};

}  // namespace zarumina::test
