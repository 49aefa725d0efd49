#pragma once
// How the tools open what they read: only a regular file (also through a link), never
// waiting on a FIFO; a refusal is written as "PATH: why".

#include "platform/Files.h"

#include <QFile>
#include <QString>

#include "common/ToolOutput.h"

namespace zarumina::tools {

inline bool openForReading(QFile& file, const QString& path) {
    const OpenResult r = openRegularFile(file, path);
    if (r.ok()) return true;
    err(QStringLiteral("%1: %2").arg(path, r.description));
    return false;
}

}  // namespace zarumina::tools
