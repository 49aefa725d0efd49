#pragma once
// Pictures the tools write: encoded as PNG in memory, then written through the one writer
// like every other output (an old picture is replaced only by a complete one).

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QString>

#include "common/ToolOutput.h"

namespace zarumina::tools {

// The PNG bytes of image at Qt's quality (-1: the default level); empty when it cannot be
// encoded.
inline QByteArray encodePng(const QImage& image, int quality = -1) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG", quality)) return {};
    return bytes;
}

inline bool writePng(const QString& path, const QImage& image, const QStringList& inputs = {}) {
    const QByteArray bytes = encodePng(image);
    if (bytes.isEmpty()) {
        err(QStringLiteral("%1: the picture cannot be encoded as PNG").arg(path));
        return false;
    }
    return writeOutput(path, bytes, inputs);
}

}  // namespace zarumina::tools
