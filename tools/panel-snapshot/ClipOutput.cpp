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

#include <png.h>

namespace zarumina::tools {

namespace {

// A frame as PNG, fast: 8-bit RGBA, every row filtered by its difference to the row above
// ("Up") and packed at zlib's fastest level. The panel's flat colours repeat from row to
// row, so the one filter packs a 4x frame about as tightly as Qt's writer (which has
// libpng try all five filters on every row) in a quarter of the time; the pixels are the
// same. Empty when it cannot be encoded.
QByteArray encodeFramePng(const QImage& image) {
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    QByteArray out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        return {};
    }
    // libpng reports its errors by a jump back here.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(
        png, &out,
        [](png_structp p, png_bytep data, png_size_t n) {
            static_cast<QByteArray*>(png_get_io_ptr(p))
                ->append(reinterpret_cast<const char*>(data), static_cast<qsizetype>(n));
        },
        [](png_structp) {});
    png_set_IHDR(png, info, static_cast<png_uint_32>(argb.width()),
                 static_cast<png_uint_32>(argb.height()), 8, PNG_COLOR_TYPE_RGB_ALPHA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // The picture's resolution, as Qt writes it: square pixels to whoever reads the frames.
    if (argb.dotsPerMeterX() > 0 && argb.dotsPerMeterY() > 0)
        png_set_pHYs(png, info, static_cast<png_uint_32>(argb.dotsPerMeterX()),
                     static_cast<png_uint_32>(argb.dotsPerMeterY()), PNG_RESOLUTION_METER);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP);
    png_set_compression_level(png, 1);
    png_write_info(png, info);
    // ARGB32 lies in memory as B, G, R, A (little-endian) or A, R, G, B (big-endian).
    if (Q_BYTE_ORDER == Q_LITTLE_ENDIAN)
        png_set_bgr(png);
    else
        png_set_swap_alpha(png);
    for (int y = 0; y < argb.height(); ++y)
        png_write_row(png, const_cast<png_bytep>(argb.constScanLine(y)));
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

// Frames queued beyond the ones being encoded.
constexpr int kFramesAhead = 4;

// ffmpeg is let fall this many bytes behind before the next frame waits for it.
constexpr qint64 kPipeAhead = 16 << 20;

}  // namespace

// ---- PNG frames

PngFrameEncoder::PngFrameEncoder(Sink sink) : sink_(std::move(sink)) {}

PngFrameEncoder::~PngFrameEncoder() { pool_.waitForDone(); }

bool PngFrameEncoder::add(int n, const QImage& picture) {
    if (failed_) return false;
    // A still panel gives the same picture frame after frame: its bytes are those of the
    // frame before.
    if (lastPng_.valid() && picture == last_) {
        pending_.push_back({n, lastPng_});
    } else {
        // Frames are independent once drawn: each is encoded on a thread of its own.
        auto promise = std::make_shared<std::promise<QByteArray>>();
        lastPng_ = promise->get_future().share();
        last_ = picture;
        pool_.start([promise, picture] { promise->set_value(encodeFramePng(picture)); });
        pending_.push_back({n, lastPng_});
    }
    // Enough frames ahead to keep every thread busy while the next frame is drawn, few
    // enough that a 4x clip stays small in memory.
    while (static_cast<int>(pending_.size()) > pool_.maxThreadCount() + kFramesAhead)
        if (!handOnOldest()) return false;
    return true;
}

bool PngFrameEncoder::handOnOldest() {
    const Pending frame = pending_.front();
    pending_.pop_front();
    const QByteArray& png = frame.png.get();
    if (png.isEmpty()) {
        err(QStringLiteral("frame %1: the picture cannot be encoded as PNG").arg(frame.n));
        failed_ = true;
    } else if (!sink_(frame.n, png)) {
        failed_ = true;
    }
    return !failed_;
}

bool PngFrameEncoder::finish() {
    while (!failed_ && !pending_.empty()) handOnOldest();
    pending_.clear();
    pool_.waitForDone();
    return !failed_;
}

PngFrameFolder::PngFrameFolder(QString folder)
    : folder_(std::move(folder)), slots_(pool_.maxThreadCount() + kFramesAhead) {}

PngFrameFolder::~PngFrameFolder() { pool_.waitForDone(); }

QString PngFrameFolder::framePath(int n) const {
    return QDir(folder_).filePath(QStringLiteral("frame-%1.png").arg(n, 5, 10, QChar(u'0')));
}

bool PngFrameFolder::failed() const {
    QMutexLocker lock(&mutex_);
    return !failure_.isEmpty();
}

bool PngFrameFolder::add(int n, const QByteArray& png) {
    if (failed()) return false;
    slots_.acquire();
    pool_.start([this, path = framePath(n), png] {
        const QSemaphoreReleaser done(slots_);
        OutputFile file(path);
        if (file.open() && file.writeAll(png) && file.commit()) return;
        QMutexLocker lock(&mutex_);
        if (failure_.isEmpty()) failure_ = file.describe();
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

QStringList FfmpegClip::alphaFormats() { return {QStringLiteral("webm"), QStringLiteral("mov")}; }

QStringList FfmpegClip::arguments(Kind kind, double fps, const QString& made) {
    QStringList args{
        QStringLiteral("-y"),    QStringLiteral("-nostdin"),   QStringLiteral("-loglevel"),
        QStringLiteral("error"), QStringLiteral("-framerate"), QString::number(fps),
        QStringLiteral("-f"),    QStringLiteral("image2pipe"), QStringLiteral("-c:v"),
        QStringLiteral("png"),   QStringLiteral("-i"),         QStringLiteral("pipe:0")};
    // Square pixels, as the PNG frames say of themselves: the clip is then the very one
    // ffmpeg made of those files.
    if (kind == Kind::Gif) {
        // One palette made from the frames themselves: the panel's few colours stay exact.
        args << QStringLiteral("-vf")
             << QStringLiteral(
                    "setsar=1,split[a][b];[a]palettegen=reserve_transparent=0[p];[b]["
                    "p]paletteuse");
    } else if (kind == Kind::Video) {
        args << QStringLiteral("-vf") << QStringLiteral("setsar=1") << QStringLiteral("-pix_fmt")
             << QStringLiteral("yuv420p");
    } else if (QFileInfo(made).suffix().compare(u"mov", Qt::CaseInsensitive) == 0) {
        // QuickTime Animation: lossless with its alpha, and a still panel costs almost
        // nothing between its changes.
        args << QStringLiteral("-vf") << QStringLiteral("setsar=1") << QStringLiteral("-c:v")
             << QStringLiteral("qtrle") << QStringLiteral("-pix_fmt") << QStringLiteral("argb");
    } else {
        // VP9 keeps alpha only in 4:2:0. The encoder's real-time setting makes some 800
        // frames a second of the 1x panel, its default a hundred; at a constant quality
        // of 15 the panel's lamps stay sharp.
        args << QStringLiteral("-vf") << QStringLiteral("setsar=1") << QStringLiteral("-c:v")
             << QStringLiteral("libvpx-vp9") << QStringLiteral("-pix_fmt")
             << QStringLiteral("yuva420p") << QStringLiteral("-deadline")
             << QStringLiteral("realtime") << QStringLiteral("-cpu-used") << QStringLiteral("8")
             << QStringLiteral("-row-mt") << QStringLiteral("1") << QStringLiteral("-b:v")
             << QStringLiteral("0") << QStringLiteral("-crf") << QStringLiteral("15");
    }
    args << made;
    return args;
}

bool FfmpegClip::fail() {
    if (!failed_)
        std::fprintf(stderr, "panel-snapshot: ffmpeg could not write %s\n",
                     out_.toUtf8().constData());
    failed_ = true;
    return false;
}

bool FfmpegClip::start() {
    started_ = true;
    process_.start(ffmpeg_, arguments(kind_, fps_, made_));
    return process_.waitForStarted() || fail();
}

bool FfmpegClip::add(const QByteArray& png) {
    if (failed_) return false;
    if (!started_ && !start()) return false;
    if (process_.write(png) != png.size()) return fail();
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
