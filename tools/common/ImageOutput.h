#pragma once
// Pictures the tools write: encoded as PNG in memory, then written through the one writer
// like every other output (an old picture is replaced only by a complete one).

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QString>

#include "common/ToolOutput.h"

namespace zarumina::tools {

inline bool writePng(const QString& path, const QImage& image, const QStringList& inputs = {}) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG")) {
        err(QStringLiteral("%1: the picture cannot be encoded as PNG").arg(path));
        return false;
    }
    return writeOutput(path, bytes, inputs);
}

}  // namespace zarumina::tools
