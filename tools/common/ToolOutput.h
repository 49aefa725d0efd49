#pragma once
// What the command-line tools print: UTF-8 text, written as bytes (a name may hold any
// character, also NUL), each line ended by a line feed; and the files they write, each
// through the one writer (platform/OutputFile.h): whole or not at all, the old file kept
// on any failure, a FIFO or device written directly, "-" standard output.

#include "platform/OutputFile.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <cstdio>

namespace zarumina::tools {

inline void printTo(FILE* stream, const QString& text) {
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stream);
}

inline void out(const QString& line) { printTo(stdout, line + u'\n'); }
inline void err(const QString& line) { printTo(stderr, line + u'\n'); }

// Standard output was written in full (a full disk or a closed pipe is a failure, said on
// standard error).
inline bool flushed() {
    if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return true;
    err(QStringLiteral("standard output: write error"));
    return false;
}

// Writes bytes as the output at path, never over one of inputs; false when that failed,
// the failure then written ("PATH: what failed").
inline bool writeOutput(const QString& path, QByteArrayView bytes, const QStringList& inputs = {}) {
    OutputFile file(path);
    for (const QString& in : inputs) file.refuseInput(in);
    if (file.open() && file.writeAll(bytes) && file.commit()) return true;
    err(file.describe());
    return false;
}

}  // namespace zarumina::tools
