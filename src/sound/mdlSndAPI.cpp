/*
 * Plays a sound file on one of the mixer's channels, either waiting for its end or returning at
 * once. PlaySoundFile turns the channel name into an index, picks a decoder from the file name,
 * has load build the sound and hands that to the mixer. A failure at any step ends the play
 * without an error to the caller.
 */
#include "sound/mdlSndAPI.h"

#include <QFile>

#include "platform/Files.h"
#include "platform/Timing.h"

namespace zarumina {

mdlSndAPI::mdlSndAPI(AudioMixer& mixer, ISleeper& sleeper, QString soundFontPath, ChannelWait wait)
    : mixer_(mixer),
      sleeper_(sleeper),
      midi_(std::move(soundFontPath), AudioMixer::kFrequency),
      wait_(std::move(wait)) {
    // Calling an empty std::function would throw, so an omitted wait is replaced here.
    if (!wait_)
        wait_ = [](AudioMixer& m, int channel, int boundMs) { m.waitForEnd(channel, boundMs); };
}

int mdlSndAPI::channelIndex(const QString& channel) {
    static const QString names[] = {QStringLiteral("S1"), QStringLiteral("S2"),
                                    QStringLiteral("S3"), QStringLiteral("S4")};
    for (int i = 0; i < AudioMixer::kSoundChannels; ++i) {
        if (channel == names[i]) return i;
    }
    return -1;
}

mdlSndAPI::FileKind mdlSndAPI::kindOf(const QString& fileName) {
    // The cut comes before the trim, so "a.wav " yields "AV" and is Other.
    const QString tail = fileName.right(3).toUpper().trimmed();
    if (tail == u"WAV") return FileKind::Wave;
    if (tail == u"MID") return FileKind::Midi;
    return FileKind::Other;
}

std::unique_ptr<MixerSound> mdlSndAPI::load(const QString& fileName, FileKind kind) {
    if (!mixer_.open()) return nullptr;
    QFile file;
    if (!openRegularFile(file, fileName).ok() || file.size() > kMaxFileBytes) return nullptr;
    // The read is capped as well, because the file may grow after its size was checked.
    const QByteArray bytes = file.read(kMaxFileBytes);
    if (kind == FileKind::Wave) return mixer_.loadWave(bytes);
    const QByteArray pcm = midi_.render(bytes);
    return mixer_.fromPcm(pcm, AudioMixer::kFrequency, AudioMixer::kOutputChannels);
}

void mdlSndAPI::PlaySoundFile(const QString& fileName, const QString& channel, bool synchronous,
                              int pauseMs) {
    const int ch = channelIndex(channel);
    // Only a regular file sounds: a FIFO or device named as a sound is silence and leaves
    // the channel as it was.
    if (ch < 0 || !checkRegularFile(fileName).ok()) return;
    mixer_.close(ch);
    const FileKind kind = kindOf(fileName);
    if (kind == FileKind::Other) return;
    mixer_.setSound(ch, load(fileName, kind));
    if (!mixer_.hasSound(ch)) return;
    if (synchronous) {
        mixer_.play(ch);
        // A sound of 2000 ms is waited for at most 2500 ms.
        wait_(mixer_, ch, mixer_.lengthMs(ch) + kSyncMarginMs);
        if (pauseMs > 0) sleeper_.sleepMs(pauseMs);
    } else {
        mixer_.stop(ch);
        mixer_.play(ch);
    }
}

void mdlSndAPI::CloseAllSounds() {
    for (int ch = 0; ch < AudioMixer::kSoundChannels; ++ch) mixer_.close(ch);
}

}  // namespace zarumina
