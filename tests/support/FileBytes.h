#pragma once
// A file's bytes read or written whole, for tests that compare files byte for byte.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QString>

namespace zarumina::test {

// Empty when the file cannot be read.
inline QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline void writeAll(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    ASSERT_EQ(f.write(bytes), bytes.size()) << path.toStdString();
}

}  // namespace zarumina::test
