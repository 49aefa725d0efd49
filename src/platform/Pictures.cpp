#include "platform/Pictures.h"

#include <QDateTime>
#include <QFileInfo>
#include <QImageReader>
#include <QPixmap>
#include <QPixmapCache>

#include <cstdint>

namespace zarumina {

QImage carriedPicture(const Pixels& pixels, QImage::Format format) {
    return QImage(pixels.data, pixels.width, pixels.height, pixels.width * 4, format);
}

QImage readPng(const QString& path) {
    QImageReader reader(path, "png");
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

void readStylePictures() {
    const QString path =
        QStringLiteral(":/qt-project.org/styles/commonstyle/images/fusion_groupbox.png");
    const QImage frame = readPng(path);
    if (frame.isNull()) return;
    // Filed as Qt files a picture it has read by name: "qt_pixmap", the full name, then the
    // file's time in seconds, its size and the pixmap kind (0), each as its number's bytes
    // from the lowest, each byte low digit first. Should a later Qt file them otherwise, the
    // style reads the picture itself, as before.
    const QFileInfo info(path);
    auto hex = [](auto value) {
        static constexpr char kDigits[] = "0123456789abcdef";
        QString out;
        for (size_t i = 0; i < sizeof(value); ++i) {
            const auto byte = static_cast<unsigned>((value >> (8 * i)) & 0xFF);
            out += QLatin1Char(kDigits[byte & 0xF]);
            out += QLatin1Char(kDigits[byte >> 4]);
        }
        return out;
    };
    const QString key = QStringLiteral("qt_pixmap") + info.absoluteFilePath() +
                        hex(static_cast<uint32_t>(info.lastModified().toSecsSinceEpoch())) +
                        hex(static_cast<uint64_t>(info.size())) + hex(uint32_t{0});
    QPixmapCache::insert(key, QPixmap::fromImage(frame));
}

}  // namespace zarumina
