/*
 * Runs a trip on a simulated clock, drawing its frames and collecting its sound. recordTrip moves
 * the shared ClipClock and ticks the drive; a sound played meanwhile reads that clock, is turned
 * into one stereo format and becomes a piece in the shared ClipAudio. A synchronous sound also
 * moves the clock on, and recordTrip takes a clock ahead of the frame as the drive being held.
 * ClipAudio::write belongs after the run, because later starts and cuts still shorten the pieces
 * it mixes.
 */
#include "panel-snapshot/TripClip.h"

#include "common/ToolOutput.h"
#include "controls/ChimeiCtl_DX.h"
#include "data/SoundFiles.h"
#include "operations/TripDrive.h"
#include "panel-snapshot/PanelFrames.h"
#include "platform/Files.h"
#include "platform/OutputFile.h"
#include "sound/mdlSndAPI.h"
#include "windows/Form1.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <limits>

namespace zarumina::tools {

namespace {

// An end not yet known: later than any frame's instant, so comparing with it needs no test of its
// own.
constexpr qint64 kNever = std::numeric_limits<qint64>::max();

// Milliseconds to audio frames, rounded down. Multiplying first keeps the part of a second: 500 ms
// gives half of kRate, where dividing first would give 0.
qint64 frameOf(qint64 ms) { return ms * ClipAudio::kRate / 1000; }

}  // namespace

// ---- the audio

ClipAudio::Pcm ClipAudio::toClipFormat(const int16_t* samples, qsizetype frames, int rate,
                                       int channels) {
    auto out = std::make_shared<std::vector<int16_t>>();
    if (frames <= 0 || rate <= 0 || (channels != 1 && channels != 2)) return out;
    // A mono source ignores c, so its one sample goes to both left and right.
    const auto sample = [&](qsizetype frame, int c) {
        return samples[frame * channels + (channels == 2 ? c : 0)];
    };
    if (rate == kRate) {
        out->reserve(static_cast<size_t>(frames) * 2);
        for (qsizetype f = 0; f < frames; ++f) {
            out->push_back(sample(f, 0));
            out->push_back(sample(f, 1));
        }
        return out;
    }
    // Counts the output positions from the first source frame up to the last, both included. Three
    // frames at half of kRate give floor(2 * 2) + 1 = 5, at source positions 0, 0.5, 1, 1.5 and 2.
    const auto count =
        static_cast<qsizetype>(std::floor(static_cast<double>(frames - 1) * kRate / rate)) + 1;
    out->reserve(static_cast<size_t>(count) * 2);
    for (qsizetype i = 0; i < count; ++i) {
        const double at = static_cast<double>(i) * rate / kRate;
        const auto f = std::min<qsizetype>(static_cast<qsizetype>(at), frames - 1);
        // At the last source frame there is no following one; it is then blended with itself
        // instead of reading past the end.
        const auto g = std::min<qsizetype>(f + 1, frames - 1);
        // The weight of the later frame: a quarter of the way from 100 to 200, w is 0.25 and the
        // result 125. A blend lies between its two samples, so it fits 16 bits without clipping.
        const double w = at - static_cast<double>(f);
        for (int c = 0; c < 2; ++c)
            out->push_back(
                static_cast<int16_t>(std::lround(sample(f, c) * (1 - w) + sample(g, c) * w)));
    }
    return out;
}

// Shortens pieces but keeps them in the list, as what sounded before the cut is still mixed. A
// piece that would start after the cut gets end == start, an empty span rather than a negative
// one.
void ClipAudio::cut(int channel, qint64 ms) {
    const qint64 at = frameOf(ms);
    for (Piece& p : pieces_)
        if (p.channel == channel && p.end > at) p.end = std::max(p.start, at);
}

void ClipAudio::start(int channel, qint64 ms, Pcm pcm) {
    // Cut before the check for empty sound, so starting a sound without samples still silences the
    // channel.
    cut(channel, ms);
    if (!pcm || pcm->empty()) return;
    const qint64 at = frameOf(ms);
    pieces_.push_back({channel, at, at + static_cast<qint64>(pcm->size() / 2), std::move(pcm)});
}

bool ClipAudio::write(const QString& path, qint64 minMs, const QStringList& inputs) const {
    // The length is the later of minMs and the end of the last piece; a piece already cut counts
    // only up to its cut.
    qint64 frames = frameOf(minMs);
    for (const Piece& p : pieces_) frames = std::max(frames, p.end);
    const qint64 dataBytes = frames * 4;
    // A wave's RIFF size field has 32 bits and counts 36 bytes of header besides the data, so the
    // limit is checked before the narrowing to quint32 below.
    if (dataBytes > std::numeric_limits<quint32>::max() - 36) {
        err(QStringLiteral("%1: the sound is longer than a wave file holds").arg(path));
        return false;
    }
    // The header of a 16-bit stereo PCM wave, then the mix a second at a time.
    const QByteArray header = waveHeader(static_cast<quint32>(dataBytes), kRate, 2);
    OutputFile file(path);
    for (const QString& in : inputs) file.refuseInput(in);
    if (!file.open() || !file.writeAll(header)) {
        err(file.describe());
        return false;
    }
    // Sums are held in 32 bits and clipped only once all pieces are in: 30000 + 10000 - 20000
    // stays 20000, whereas clipping after the second would give 12767.
    std::vector<int32_t> mix;
    QByteArray block;
    for (qint64 from = 0; from < frames; from += kRate) {
        const qint64 to = std::min(frames, from + kRate);
        mix.assign(static_cast<size_t>(to - from) * 2, 0);
        for (const Piece& p : pieces_) {
            // The part of the piece inside this second. For a piece that lies wholly outside it, a
            // is not below b and the loop adds nothing.
            const qint64 a = std::max(from, p.start), b = std::min(to, p.end);
            for (qint64 f = a; f < b; ++f)
                for (int c = 0; c < 2; ++c)
                    mix[static_cast<size_t>((f - from) * 2 + c)] +=
                        (*p.pcm)[static_cast<size_t>((f - p.start) * 2 + c)];
        }
        block.resize(static_cast<qsizetype>(mix.size()) * 2);
        for (size_t i = 0; i < mix.size(); ++i)
            qToLittleEndian(static_cast<int16_t>(std::clamp(mix[i], -32768, 32767)),
                            block.data() + i * 2);
        if (!file.writeAll(block)) break;
    }
    if (!file.commit()) {
        err(file.describe());
        return false;
    }
    return true;
}

// ---- the channels

ClipSound::ClipSound(ClipClock& clock, ClipAudio& audio, QString soundFont, QString ffmpeg)
    : clock_(clock),
      audio_(audio),
      midi_(std::move(soundFont), ClipAudio::kRate),
      ffmpeg_(std::move(ffmpeg)) {}

// The result is stored under the name as given, an empty one too, so a file that failed is neither
// decoded nor warned about again, and a file changed during the run keeps its first sound.
ClipAudio::Pcm ClipSound::load(const QString& fileName) {
    if (const auto it = loaded_.constFind(fileName); it != loaded_.cend()) return *it;
    ClipAudio::Pcm pcm = std::make_shared<std::vector<int16_t>>();
    QFile file;
    // A file that cannot be opened or exceeds the size limit gives an empty sound without the
    // warning below, which is for files that were read but not decoded.
    if (openRegularFile(file, fileName).ok() && file.size() <= mdlSndAPI::kMaxFileBytes) {
        const QByteArray bytes = file.read(mdlSndAPI::kMaxFileBytes);
        if (mdlSndAPI::kindOf(fileName) == mdlSndAPI::FileKind::Midi) {
            const QByteArray rendered = midi_.render(bytes);
            // Four bytes make one frame here: two channels of 16 bits.
            pcm = ClipAudio::toClipFormat(reinterpret_cast<const int16_t*>(rendered.constData()),
                                          rendered.size() / 4, ClipAudio::kRate, 2);
        } else if (const WavePcm wave = pcmOfWave(bytes); wave.ok()) {
            pcm = ClipAudio::toClipFormat(reinterpret_cast<const int16_t*>(wave.samples.data()),
                                          wave.samples.size() / (2 * wave.channels), wave.rate,
                                          wave.channels);
        } else if (const QByteArray decoded = decodeWithFfmpeg(fileName); !decoded.isEmpty()) {
            pcm = ClipAudio::toClipFormat(reinterpret_cast<const int16_t*>(decoded.constData()),
                                          decoded.size() / 4, ClipAudio::kRate, 2);
        } else if (!warned_.contains(fileName)) {
            warned_.append(fileName);
            err(QStringLiteral("%1: a sound the clip cannot decode (16-bit PCM waves and MIDI "
                               "files are rendered, other sounds through ffmpeg); silent in "
                               "the clip")
                    .arg(fileName));
        }
    }
    loaded_.insert(fileName, pcm);
    return pcm;
}

QByteArray ClipSound::decodeWithFfmpeg(const QString& fileName) const {
    if (ffmpeg_.isEmpty()) return {};
    // "file:" keeps a name that begins with "-" a file's name, never an option.
    QProcess decode;
    decode.setProcessChannelMode(QProcess::SeparateChannels);
    decode.setStandardErrorFile(QProcess::nullDevice());
    decode.start(
        ffmpeg_,
        {QStringLiteral("-nostdin"), QStringLiteral("-v"), QStringLiteral("error"),
         QStringLiteral("-i"), QStringLiteral("file:") + QFileInfo(fileName).absoluteFilePath(),
         QStringLiteral("-f"), QStringLiteral("s16le"), QStringLiteral("-ac"), QStringLiteral("2"),
         QStringLiteral("-ar"), QString::number(ClipAudio::kRate), QStringLiteral("pipe:1")});
    if (!decode.waitForStarted()) return {};
    // Closes ffmpeg's standard input, as nothing will be sent to it.
    decode.closeWriteChannel();
    QByteArray out;
    const QDeadlineTimer deadline(std::chrono::seconds(60));
    // Output can still be buffered after the process has ended, so the loop runs on until that is
    // read as well.
    while (decode.state() != QProcess::NotRunning || decode.bytesAvailable() > 0) {
        if (deadline.hasExpired()) {
            decode.kill();
            decode.waitForFinished(-1);
            return {};
        }
        // Waits a second at most, so that the deadline is checked even while ffmpeg writes
        // nothing.
        decode.waitForReadyRead(1000);
        out += decode.readAllStandardOutput();
        // A recording is a sentence or two; a sound longer than ten minutes is not one.
        if (out.size() > qint64{ClipAudio::kRate} * 4 * 600) {
            decode.kill();
            decode.waitForFinished(-1);
            return {};
        }
    }
    // Output of a run that failed is dropped whole, so a sound cut short by an error counts as not
    // decoded.
    if (decode.exitStatus() != QProcess::NormalExit || decode.exitCode() != 0) return {};
    return out;
}

// A synchronous play moves the clock by the sound's length and the pause: 2.5 s of sound with
// pauseMs 300 adds 2800 ms, and a negative pause counts as 0. A sound that comes out empty returns
// earlier and leaves the clock alone.
void ClipSound::PlaySoundFile(const QString& fileName, const QString& channel, bool synchronous,
                              int pauseMs) {
    // What the program's player does: only a regular file sounds, on one of the four
    // channels; a play cuts off the channel's sound, a file of another kind leaves it silent.
    const int ch = mdlSndAPI::channelIndex(channel);
    if (ch < 0 || !checkRegularFile(fileName).ok()) return;
    // Comes before the checks of kind and content, since a file that yields no sound still ends
    // what the channel was playing.
    audio_.cut(ch, clock_.ms());
    if (mdlSndAPI::kindOf(fileName) == mdlSndAPI::FileKind::Other) return;
    const ClipAudio::Pcm pcm = load(fileName);
    if (pcm->empty()) return;
    audio_.start(ch, clock_.ms(), pcm);
    // The program waits for the sound's end, then the pause: the drive's clock runs on.
    if (synchronous)
        clock_.advance(static_cast<qint64>(pcm->size() / 2) * 1000 / ClipAudio::kRate +
                       std::max(0, pauseMs));
}

// Covers the sound channels only; speech runs on until ClipSpeech cuts it.
void ClipSound::CloseAllSounds() {
    for (int ch = 0; ch < AudioMixer::kSoundChannels; ++ch) audio_.cut(ch, clock_.ms());
}

// ---- the speech

ClipSpeech::ClipSpeech(ClipClock& clock, ClipAudio& audio, ClipSound& sound, bool render,
                       const QString& settingsFile)
    : clock_(clock),
      audio_(audio),
      sound_(sound),
      render_(render),
      engine_(unusedMixer_, settingsFile, {}, true) {}

// The state is 1 from here on even without rendering, so a caller sees speech under way in both
// cases. Only an empty synthesis changes it: to -1 when the engine exists, to 0 when it could not
// be created.
void ClipSpeech::speak(const QString& text) {
    audio_.cut(AudioMixer::kSpeechChannel, clock_.ms());
    state_ = 1;
    if (!render_) return;
    const QByteArray pcm = engine_.synthesise(text);
    if (pcm.isEmpty()) {
        state_ = engine_.created() ? -1 : 0;
        return;
    }
    audio_.start(AudioMixer::kSpeechChannel, clock_.ms(),
                 ClipAudio::toClipFormat(reinterpret_cast<const int16_t*>(pcm.constData()),
                                         pcm.size() / 2, engine_.sampleRate(), 1));
}

void ClipSpeech::stop() {
    audio_.cut(AudioMixer::kSpeechChannel, clock_.ms());
    state_ = 0;
}

bool ClipSpeech::playRecording(const QString& file) {
    QFile f;
    // Opened on each call although load() keeps sounds: a recording removed since it was loaded is
    // then refused. Both refusals come before start(), which leaves the current speech playing.
    if (!openRegularFile(f, file).ok()) return false;
    const ClipAudio::Pcm pcm = sound_.load(file);
    if (pcm->empty()) return false;
    audio_.start(AudioMixer::kSpeechChannel, clock_.ms(), pcm);
    state_ = 1;
    return true;
}

// ---- the frames

bool recordTrip(Form1& panel, TripDrive& drive, ClipClock& clock, double fps,
                const std::function<bool(int, const QImage&)>& sink, qint64* endMs) {
    const qint64 start = drive.startMs();
    const int speed = drive.speed();
    // The clip instants at which the trip reaches an arrival or a departure.
    std::vector<qint64> due;
    // Timeline seconds become clip milliseconds, rounded up so that the trip has reached the
    // moment when the drive is ticked. At speed 3, a stop 10000 ms after the start is due at 3334
    // (trip time 10002); rounding down to 3333 would give 9999, just short of it.
    for (const TimelineStop& s : drive.timeline())
        for (const qint64 t : {s.arrival * 1000LL, s.departure * 1000LL})
            due.push_back((t - start + speed - 1) / speed);
    std::sort(due.begin(), due.end());
    // Stops can share an instant, as when arrival equals departure; one tick then serves both.
    due.erase(std::unique(due.begin(), due.end()), due.end());

    bool ended = false;
    qint64 endedAt = kNever;
    // Connected before start(), so an end signalled during the start is noticed too.
    const QMetaObject::Connection c =
        QObject::connect(&drive, &TripDrive::finished, [&] { ended = true; });
    ChimeiCtl_DX& line = panel.stopNameLine();
    clock.setMs(0);
    // Ticked at the clip's instants only.
    drive.setOwnTimer(false);
    drive.start();
    // A drive that did not start still gives one picture: with the end at 0, frame 0 passes and
    // frame 1 stops the loop.
    if (!drive.running()) {
        ended = true;
        endedAt = 0;
    }
    // A drive that could not step (nothing it presses is enabled) ends with its last
    // moment, a second on.
    const qint64 last = due.empty() ? 0 : due.back() + 1000;
    QImage shown;
    qint64 scrolled = 0;
    size_t next = 0;
    bool ok = true;
    for (int n = 0; ok; ++n) {
        const qint64 at = PanelFrames::instantMs(n, fps);
        if (ended && at > endedAt) break;
        // The drive's own moments up to this frame, each at its instant (or, after a
        // synchronous sound held the drive past it, as soon as it is free).
        while (!ended && next < due.size() && due[next] <= at) {
            // The clock is not set back: if a sound has carried it to 5000, a moment due at 4200
            // is ticked at 5000.
            clock.setMs(std::max(clock.ms(), due[next++]));
            drive.tick();
            if (ended) endedAt = clock.ms();
        }
        // Skipped while the clock is ahead of the frame, which is how a synchronous sound holds
        // the drive, and when a due moment has just been ticked at this very instant.
        if (!ended && clock.ms() < at) {
            clock.setMs(at);
            drive.tick();
            if (ended) endedAt = clock.ms();
        }
        if (!ended && at > last) {
            ended = true;
            endedAt = clock.ms();
        }
        // Tested again because the ticks above may have ended the trip between two frames: with an
        // end at 1010, the frame at 1033 is not drawn.
        if (ended && at > endedAt) break;
        if (!sink) continue;  // the sound alone
        // The name scrolls by frame time, not by the clock, which a sound may have pushed ahead.
        line.advanceScroll(static_cast<int>(at - scrolled));
        scrolled = at;
        QCoreApplication::processEvents();
        // While a synchronous sound holds the program, the panel is not repainted.
        if (shown.isNull() || clock.ms() <= at) shown = panel.snapshot();
        ok = sink(n, shown);
    }
    QObject::disconnect(c);
    drive.pause();
    // The end is still unknown when the sink stopped the run early; the clock's present instant is
    // given instead.
    if (endMs) *endMs = endedAt == kNever ? clock.ms() : endedAt;
    return ok;
}

}  // namespace zarumina::tools
