#pragma once
// What the command-line tools print: UTF-8 text, written as bytes (a name may hold any
// character, also NUL), each line ended by a line feed.

#include <QByteArray>
#include <QString>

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

}  // namespace zarumina::tools
