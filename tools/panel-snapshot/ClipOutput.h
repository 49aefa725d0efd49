#pragma once
// Where the frames of a clip go, fast enough that minutes of panel take seconds: every
// frame is encoded once as PNG, on every core at a fast compression level, and the same
// bytes go to the frames' folder and, through a pipe, to each ffmpeg that makes a GIF or
// a video of them. Each takes the frames in order from one thread (the one that draws
// them) and says at the end whether all of them arrived; what failed is then written on
// standard error once ("PATH: what failed").
//
// PNG is lossless whatever the level, so a GIF or video is the very one ffmpeg makes of
// the frames' files. Handing ffmpeg PNG rather than raw pixels keeps the pipe small: a
// frame of the panel at 4x is 11 MB raw and some 150 KB as PNG, and ffmpeg decodes
// PNG faster than it reads 11 MB from a pipe.

#include <QByteArray>
#include <QImage>
#include <QMutex>
#include <QProcess>
#include <QSemaphore>
#include <QString>
#include <QStringList>
#include <QThreadPool>

#include <deque>
#include <functional>
#include <future>

namespace zarumina::tools {

// Encodes frames as PNG on a pool of threads and hands each frame's bytes to the sink in
// frame order, on the thread that adds them; a bounded number of frames in flight. A
// frame whose pixels are those of the frame before it is not encoded again.
class PngFrameEncoder {
public:
    // Returns false when it could not take the frame (it has said why); the encoder then
    // takes no more.
    using Sink = std::function<bool(int n, const QByteArray& png)>;
    explicit PngFrameEncoder(Sink sink);
    ~PngFrameEncoder();
    PngFrameEncoder(const PngFrameEncoder&) = delete;
    PngFrameEncoder& operator=(const PngFrameEncoder&) = delete;

    // Queues frame n; false once a frame could not be encoded or the sink refused one
    // (the caller then stops drawing).
    bool add(int n, const QImage& picture);
    // Hands on every queued frame; true when the sink took all of them.
    bool finish();

private:
    bool handOnOldest();
    struct Pending {
        int n;
        std::shared_future<QByteArray> png;  // empty bytes: the frame cannot be encoded
    };
    Sink sink_;
    QThreadPool pool_;
    std::deque<Pending> pending_;
    QImage last_;  // the pixels of the frame queued last, and its bytes
    std::shared_future<QByteArray> lastPng_;
    bool failed_ = false;
};

// Writes frame n as folder/frame-NNNNN.png (five digits) through the one writer, on a
// pool of threads (each file is flushed to the disk before it is renamed into place, and
// those waits overlap).
class PngFrameFolder {
public:
    explicit PngFrameFolder(QString folder);
    ~PngFrameFolder();
    PngFrameFolder(const PngFrameFolder&) = delete;
    PngFrameFolder& operator=(const PngFrameFolder&) = delete;

    // The file of frame n.
    QString framePath(int n) const;
    // Queues frame n's PNG; false once any frame has failed (the caller then stops).
    bool add(int n, const QByteArray& png);
    // Waits for every queued frame; true when all were written, else the first failure has
    // been written on standard error.
    bool finish();

private:
    bool failed() const;
    QString folder_;
    QThreadPool pool_;
    QSemaphore slots_;  // frames that may still be queued or in work
    mutable QMutex mutex_;
    QString failure_;  // the first failure, under mutex_
};

// Feeds PNG frames to one ffmpeg that makes out (a GIF or a video, by out's suffix).
// ffmpeg writes into scratch; the result then replaces out only whole, as every output
// does, and never one of the files inputs names (what the run read).
class FfmpegClip {
public:
    // Video: yuv420p, the format every player takes. AlphaVideo: a video that keeps the
    // transparency outside the panel's outline, for laying over footage (alphaFormats()).
    enum class Kind { Gif, Video, AlphaVideo };
    FfmpegClip(QString ffmpeg, QString out, Kind kind, double fps, QString scratch,
               QStringList inputs = {});
    ~FfmpegClip();
    FfmpegClip(const FfmpegClip&) = delete;
    FfmpegClip& operator=(const FfmpegClip&) = delete;

    // Hands one PNG frame to ffmpeg (started at the first frame); false once ffmpeg has
    // failed. Waits while ffmpeg is behind, so memory stays bounded.
    bool add(const QByteArray& png);
    // Closes the pipe, waits for ffmpeg, and replaces out with what it made. True when out
    // was written, else the failure has been written on standard error.
    bool finish();

    // The arguments after ffmpeg's name for PNG frames at fps on standard input, writing
    // made (whose suffix names the format).
    static QStringList arguments(Kind kind, double fps, const QString& made);
    // The suffixes of the videos that keep the alpha channel, with what each is:
    // "webm" (VP9 with alpha), "mov" (QuickTime Animation, lossless).
    static QStringList alphaFormats();

private:
    bool start();
    bool fail();

    QString ffmpeg_, out_, made_;
    QStringList inputs_;
    Kind kind_;
    double fps_;
    QProcess process_;
    bool started_ = false, failed_ = false;
};

}  // namespace zarumina::tools
