#include "ClipOutput.h"

#include "common/ImageOutput.h"
#include "common/ToolOutput.h"
#include "platform/OutputFile.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>

#include <cstdio>

namespace zarumina::tools {

namespace {

// Qt's PNG writer maps a quality of 80 to zlib's level 1: the frames are a few flat
// colours, which the fastest level packs almost as tightly as the default does, at a
// fraction of the time.
constexpr int kFramePngQuality = 80;

// Frames queued beyond the ones being encoded: enough to keep every thread busy while the
// next frame is drawn, few enough that a 4x clip stays small in memory.
constexpr int kFramesAhead = 4;

// ffmpeg is let fall this many bytes behind before the next frame waits for it.
constexpr qint64 kPipeAhead = 16 << 20;

}  // namespace

// ---- PNG frames

PngFrameFolder::PngFrameFolder(QString folder)
    : folder_(std::move(folder)), slots_(pool_.maxThreadCount() + kFramesAhead) {}

PngFrameFolder::~PngFrameFolder() { pool_.waitForDone(); }

QString PngFrameFolder::framePath(int n) const {
    return QDir(folder_).filePath(QStringLiteral("frame-%1.png").arg(n, 5, 10, QChar(u'0')));
}

bool PngFrameFolder::failed() const {
    QMutexLocker lock(&const_cast<QMutex&>(mutex_));
    return !failure_.isEmpty();
}

bool PngFrameFolder::add(int n, const QImage& picture) {
    if (failed()) return false;
    // Frames are independent once drawn: each is encoded and written on its own thread.
    slots_.acquire();
    const QString path = framePath(n);
    pool_.start([this, path, picture] {
        const QSemaphoreReleaser done(slots_);
        QString failure;
        // Lossless at a fast level, as every frame is written.
        const QByteArray bytes = encodePng(picture, kFramePngQuality);
        if (bytes.isEmpty()) {
            failure = QStringLiteral("%1: the picture cannot be encoded as PNG").arg(path);
        } else {
            OutputFile file(path);
            if (!(file.open() && file.writeAll(bytes) && file.commit())) failure = file.describe();
        }
        if (failure.isEmpty()) return;
        QMutexLocker lock(&mutex_);
        if (failure_.isEmpty()) failure_ = failure;
    });
    return true;
}

bool PngFrameFolder::finish() {
    pool_.waitForDone();
    if (!failed()) return true;
    err(failure_);
    return false;
}

// ---- ffmpeg

FfmpegClip::FfmpegClip(QString ffmpeg, QString out, Kind kind, double fps, QString scratch,
                       QStringList inputs)
    : ffmpeg_(std::move(ffmpeg)),
      out_(std::move(out)),
      inputs_(std::move(inputs)),
      kind_(kind),
      fps_(fps) {
    // The output's own suffix tells ffmpeg the format; the name is its own, never an
    // option.
    made_ = QDir(scratch).filePath(QStringLiteral("encoded-%1.").arg(kind == Kind::Gif ? 0 : 1) +
                                   QFileInfo(out_).suffix());
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
}

FfmpegClip::~FfmpegClip() {
    if (process_.state() != QProcess::NotRunning) {
        process_.kill();
        process_.waitForFinished(-1);
    }
}

QStringList FfmpegClip::arguments(Kind kind, QSize size, const QString& pixFmt, double fps,
                                  const QString& made) {
    QStringList args{
        QStringLiteral("-y"),          QStringLiteral("-nostdin"),
        QStringLiteral("-loglevel"),   QStringLiteral("error"),
        QStringLiteral("-f"),          QStringLiteral("rawvideo"),
        QStringLiteral("-pix_fmt"),    pixFmt,
        QStringLiteral("-video_size"), QStringLiteral("%1x%2").arg(size.width()).arg(size.height()),
        QStringLiteral("-framerate"),  QString::number(fps),
        QStringLiteral("-i"),          QStringLiteral("pipe:0")};
    // Square pixels, as the PNG frames say of themselves: the clip is then the very one
    // ffmpeg made of those files.
    if (kind == Kind::Gif) {
        // One palette made from the frames themselves: the panel's few colours stay exact.
        args << QStringLiteral("-vf")
             << QStringLiteral(
                    "setsar=1,split[a][b];[a]palettegen=reserve_transparent=0[p];[b]["
                    "p]paletteuse");
    } else {
        args << QStringLiteral("-vf") << QStringLiteral("setsar=1") << QStringLiteral("-pix_fmt")
             << QStringLiteral("yuv420p");
    }
    args << made;
    return args;
}

QImage FfmpegClip::rawFrame(const QImage& picture, QString* pixFmt) {
    if (!picture.hasAlphaChannel()) {
        *pixFmt = QStringLiteral("rgb24");
        return picture.convertToFormat(QImage::Format_RGB888);
    }
    // The panel's own format, handed over as it lies in memory: no pass over the pixels.
    *pixFmt = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? QStringLiteral("bgra") : QStringLiteral("argb");
    return picture.convertToFormat(QImage::Format_ARGB32);
}

bool FfmpegClip::fail() {
    if (!failed_)
        std::fprintf(stderr, "panel-snapshot: ffmpeg could not write %s\n",
                     out_.toUtf8().constData());
    failed_ = true;
    return false;
}

bool FfmpegClip::start(const QImage& first) {
    started_ = true;
    size_ = first.size();
    QString pixFmt;
    rawFrame(first, &pixFmt);
    process_.start(ffmpeg_, arguments(kind_, size_, pixFmt, fps_, made_));
    return process_.waitForStarted() || fail();
}

bool FfmpegClip::add(const QImage& picture) {
    if (failed_) return false;
    if (!started_ && !start(picture)) return false;
    if (picture.size() != size_) return fail();
    QString pixFmt;
    const QImage raw = rawFrame(picture, &pixFmt);
    // Rows of the raw frame, without the padding a QImage may keep at their ends.
    const qsizetype row = static_cast<qsizetype>(raw.width()) * (raw.depth() / 8);
    if (raw.bytesPerLine() == row) {
        const qsizetype all = row * raw.height();
        if (process_.write(reinterpret_cast<const char*>(raw.constBits()), all) != all)
            return fail();
    } else {
        for (int y = 0; y < raw.height(); ++y)
            if (process_.write(reinterpret_cast<const char*>(raw.constScanLine(y)), row) != row)
                return fail();
    }
    while (process_.bytesToWrite() > kPipeAhead)
        if (!process_.waitForBytesWritten(-1)) return fail();
    return true;
}

bool FfmpegClip::finish() {
    if (failed_ || !started_) return fail();
    while (process_.bytesToWrite() > 0)
        if (!process_.waitForBytesWritten(-1)) return fail();
    process_.closeWriteChannel();
    if (!process_.waitForFinished(-1) || process_.exitStatus() != QProcess::NormalExit ||
        process_.exitCode() != 0)
        return fail();
    QFile result(made_);
    if (!result.open(QIODevice::ReadOnly)) {
        err(out_ + QStringLiteral(": ffmpeg wrote no file"));
        failed_ = true;
        return false;
    }
    OutputFile file(out_);
    for (const QString& in : inputs_) file.refuseInput(in);
    if (!file.open()) {
        err(file.describe());
        failed_ = true;
        return false;
    }
    char chunk[65536];
    for (qint64 n; (n = result.read(chunk, sizeof chunk)) > 0;)
        if (!file.writeAll(QByteArrayView(chunk, n))) break;
    if (result.error() != QFileDevice::NoError || !file.commit()) {
        err(file.failure().isEmpty() ? made_ + QStringLiteral(": ") + result.errorString()
                                     : file.describe());
        failed_ = true;
        return false;
    }
    return true;
}

}  // namespace zarumina::tools
