/*
 * Builds wave and MIDI files in memory and finds the samples inside an existing wave file. The
 * writers append field by field through small helpers that fix the byte order, so the order of the
 * calls is the file layout. encodeWave puts its samples after the head from waveHeader, while
 * pcmOfWave goes the other way and returns a view into the caller's bytes, which must outlive it.
 * encodeMidi sorts its events by tick first, because the track stores only the time between
 * neighbours.
 */
#include "data/SoundFiles.h"

#include <QSysInfo>
#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>

namespace zarumina {

namespace {

// Appends v as sizeof(T) bytes in the given byte order: the wave format is little-endian,
// the MIDI file format big-endian.
template <QSysInfo::Endian Order, typename T>
void putInt(QByteArray& b, T v) {
    char c[sizeof(T)];
    if constexpr (Order == QSysInfo::LittleEndian)
        qToLittleEndian(v, c);
    else
        qToBigEndian(v, c);
    b.append(c, sizeof(T));
}
void putLe32(QByteArray& b, uint32_t v) { putInt<QSysInfo::LittleEndian>(b, v); }
void putLe16(QByteArray& b, uint16_t v) { putInt<QSysInfo::LittleEndian>(b, v); }
void putBe32(QByteArray& b, uint32_t v) { putInt<QSysInfo::BigEndian>(b, v); }
void putBe16(QByteArray& b, uint16_t v) { putInt<QSysInfo::BigEndian>(b, v); }
// Writes v in groups of seven bits, highest group first, with the top bit set on each byte but the
// last. The groups are collected lowest first and appended backwards: 480 gives 0x60, then 0x83,
// and is written 83 60. Five bytes hold the 32 bits of v.
void putVarLen(QByteArray& b, uint32_t v) {
    char bytes[5];
    int n = 0;
    bytes[n++] = static_cast<char>(v & 0x7F);
    while ((v >>= 7) != 0) bytes[n++] = static_cast<char>(0x80 | (v & 0x7F));
    while (n > 0) b.append(bytes[--n]);
}

}  // namespace

QByteArray waveHeader(uint32_t dataBytes, int rate, int channels) {
    QByteArray b;
    b.reserve(44);
    b.append("RIFF", 4);
    // The RIFF size leaves out its own eight bytes of id and size: 44 - 8 = 36, plus the samples.
    putLe32(b, 36 + dataBytes);
    b.append("WAVEfmt ", 8);
    putLe32(b, 16);
    putLe16(b, 1);  // PCM
    putLe16(b, static_cast<uint16_t>(channels));
    putLe32(b, static_cast<uint32_t>(rate));
    // Bytes per second, two per sample: 44100 Hz in stereo gives 176400.
    putLe32(b, static_cast<uint32_t>(rate * channels * 2));
    putLe16(b, static_cast<uint16_t>(channels * 2));
    putLe16(b, 16);
    b.append("data", 4);
    putLe32(b, dataBytes);
    return b;
}

QByteArray encodeWave(const std::vector<int16_t>& samples, int rate, int channels) {
    QByteArray b = waveHeader(static_cast<uint32_t>(samples.size() * 2), rate, channels);
    for (int16_t s : samples) putLe16(b, static_cast<uint16_t>(s));
    return b;
}

WavePcm pcmOfWave(QByteArrayView file) {
    // The samples are handed out as a view of the file's bytes, which nothing here swaps, so they
    // suit a little-endian host only.
    if constexpr (QSysInfo::ByteOrder != QSysInfo::LittleEndian) return {};
    if (file.size() < 12 || file.first(4) != "RIFF" || file.sliced(8, 4) != "WAVE") return {};
    auto le16 = [&](qsizetype at) { return qFromLittleEndian<quint16>(file.data() + at); };
    auto le32 = [&](qsizetype at) { return qFromLittleEndian<quint32>(file.data() + at); };
    WavePcm w;
    bool haveFormat = false;
    qsizetype at = 12;
    while (at + 8 <= file.size()) {
        const QByteArrayView id = file.sliced(at, 4);
        // Signed 64 bits hold any 32-bit chunk size without turning negative.
        const qint64 size = le32(at + 4);
        const qsizetype body = at + 8;
        if (id == "fmt ") {
            if (size < 16 || body + 16 > file.size()) return {};
            const int format = le16(body), channels = le16(body + 2), bits = le16(body + 14);
            const quint32 rate = le32(body + 4);
            if (format != 1 || bits != 16 || (channels != 1 && channels != 2) || rate < 1000 ||
                rate > 384000)
                return {};
            w.rate = static_cast<int>(rate);
            w.channels = channels;
            haveFormat = true;
        } else if (id == "data") {
            // Without the format the frame size is unknown, so "data" cannot come first.
            if (!haveFormat) return {};
            const qsizetype frame = 2 * w.channels;
            // Cuts to what the file really holds, then to whole frames: 1003 bytes of stereo (4
            // bytes a frame) become 1000.
            const qsizetype length = std::min<qint64>(size, file.size() - body) / frame * frame;
            if (length <= 0) return {};
            w.samples = file.sliced(body, length);
            return w;
        }
        // A chunk of 5 bytes is followed by one pad byte that its size does not count, so the next
        // id lies 6 bytes on.
        at = body + size + (size & 1);  // chunks are padded to an even size
    }
    return {};
}

std::vector<int16_t> sineTone(double frequencyHz, int ms, int rate, int amplitude) {
    const int n = ms * rate / 1000;
    // 220 samples at 44100 Hz; at least 1, since the envelope divides by it.
    const int fade = std::max(1, 5 * rate / 1000);
    std::vector<int16_t> out(static_cast<size_t>(std::max(0, n)));
    for (int i = 0; i < n; ++i) {
        // The smallest of full level, rise and fall. The first and last samples are 0, and a tone
        // shorter than two fades stays below the full amplitude.
        const double env = std::min({1.0, double(i) / fade, double(n - 1 - i) / fade});
        out[size_t(i)] = static_cast<int16_t>(
            amplitude * env * std::sin(2 * std::numbers::pi * frequencyHz * i / rate));
    }
    return out;
}

QByteArray encodeMidi(const std::vector<MidiNote>& notes, int ticksPerQuarter,
                      int tempoUsPerQuarter, const std::vector<int>& programs) {
    // Events by time; note-offs sort before note-ons of the same tick.
    std::multimap<std::pair<int, int>, QByteArray> events;
    // order ranks events of one tick: 0 program change, 1 note-off, 2 note-on. With the off first,
    // a key struck again on the tick where its last note ends is not silenced at once.
    auto event = [&](int tick, int order, std::initializer_list<int> bytes) {
        QByteArray e;
        for (int v : bytes) e.append(static_cast<char>(v));
        events.emplace(std::make_pair(tick, order), e);
    };
    for (size_t ch = 0; ch < programs.size() && ch < 16; ++ch)
        event(0, 0, {0xC0 | int(ch), programs[ch] & 0x7F});
    for (const MidiNote& n : notes) {
        const int ch = n.channel & 0x0F;
        // Velocity is at least 1, because a note-on with velocity 0 means note-off in MIDI.
        event(n.start, 2, {0x90 | ch, n.key & 0x7F, std::clamp(n.velocity, 1, 127)});
        event(n.start + n.length, 1, {0x80 | ch, n.key & 0x7F, 0});
    }
    QByteArray track;
    // Tempo meta event.
    putVarLen(track, 0);
    // The three bytes of tempo follow, highest first: 500000 is 07 A1 20.
    track.append("\xFF\x51\x03", 3);
    track.append(static_cast<char>((tempoUsPerQuarter >> 16) & 0xFF));
    track.append(static_cast<char>((tempoUsPerQuarter >> 8) & 0xFF));
    track.append(static_cast<char>(tempoUsPerQuarter & 0xFF));
    int last = 0;
    for (const auto& [key, bytes] : events) {
        // Times are stored as the distance from the event before, which relies on the map's order
        // by tick.
        putVarLen(track, static_cast<uint32_t>(key.first - last));
        last = key.first;
        track.append(bytes);
    }
    putVarLen(track, 0);
    // The length is given because the text holds a zero byte, where a plain C string would end.
    track.append("\xFF\x2F\x00", 3);  // end of track

    QByteArray b;
    b.append("MThd", 4);
    putBe32(b, 6);
    putBe16(b, 0);  // format 0
    putBe16(b, 1);  // one track
    putBe16(b, static_cast<uint16_t>(ticksPerQuarter));
    b.append("MTrk", 4);
    // The chunk states its length before its content, so the track had to be finished first.
    putBe32(b, static_cast<uint32_t>(track.size()));
    b.append(track);
    return b;
}

}  // namespace zarumina
