#pragma once
// Where the frames of a clip go, fast enough that minutes of panel take seconds: PNG
// frames encoded on every core at a fast compression level, and a GIF or video made by
// ffmpeg from raw frames handed to it through a pipe. Each takes the frames in order from
// one thread (the one that draws them) and says at the end whether all of them arrived;
// what failed is then written on standard error once ("PATH: what failed").
//
// The pixels are those of the PNG frames written one by one at Qt's default level: PNG is
// lossless whatever the level, and ffmpeg is handed the very pixel format it decodes such
// a PNG to, so a GIF or video is the one it made from those files.

#include <QImage>
#include <QMutex>
#include <QProcess>
#include <QSemaphore>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QThreadPool>

#include <functional>

namespace zarumina::tools {

// Writes frame n as folder/frame-NNNNN.png (five digits) through the one writer, the
// encoding and writing on a pool of threads, a bounded number of frames in flight.
class PngFrameFolder {
public:
    explicit PngFrameFolder(QString folder);
    ~PngFrameFolder();
    PngFrameFolder(const PngFrameFolder&) = delete;
    PngFrameFolder& operator=(const PngFrameFolder&) = delete;

    // The file of frame n.
    QString framePath(int n) const;
    // Queues frame n; false once any frame has failed (the caller then stops drawing).
    bool add(int n, const QImage& picture);
    // Waits for every queued frame; true when all were written, else the first failure has
    // been written on standard error.
    bool finish();

private:
    QString folder_;
    QThreadPool pool_;
    QSemaphore slots_;  // frames that may still be queued or in work
    QMutex mutex_;
    QString failure_;  // the first failure, under mutex_
    bool failed() const;
};

// Feeds frames to one ffmpeg that makes out (a GIF or a video, by out's suffix). ffmpeg
// writes into scratch; the result then replaces out only whole, as every output does, and
// never one of the files inputs names (what the run read).
class FfmpegClip {
public:
    enum class Kind { Gif, Video };
    FfmpegClip(QString ffmpeg, QString out, Kind kind, double fps, QString scratch,
               QStringList inputs = {});
    ~FfmpegClip();
    FfmpegClip(const FfmpegClip&) = delete;
    FfmpegClip& operator=(const FfmpegClip&) = delete;

    // Hands frame n to ffmpeg (started at the first frame, which sets the size); false once
    // ffmpeg has failed. Waits while ffmpeg is behind, so memory stays bounded.
    bool add(const QImage& picture);
    // Closes the pipe, waits for ffmpeg, and replaces out with what it made. True when out
    // was written, else the failure has been written on standard error.
    bool finish();

    // The arguments after ffmpeg's name for frames of size at fps in pixel format pixFmt
    // (rawFrame's) on standard input, writing made.
    static QStringList arguments(Kind kind, QSize size, const QString& pixFmt, double fps,
                                 const QString& made);
    // The frame as ffmpeg is handed it (pixFmt set to ffmpeg's name of its format): with
    // alpha when the picture has an alpha channel, as its PNG then has, else RGB. ffmpeg
    // turns either order of the four channels into the same video or GIF.
    static QImage rawFrame(const QImage& picture, QString* pixFmt);

private:
    bool start(const QImage& first);
    bool fail();

    QString ffmpeg_, out_, made_;
    QStringList inputs_;
    Kind kind_;
    double fps_;
    QProcess process_;
    QSize size_;
    bool started_ = false, failed_ = false;
};

}  // namespace zarumina::tools
