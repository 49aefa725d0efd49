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

}  // namespace zarumina::tools
