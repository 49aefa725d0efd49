// The samples of a wave file that a recording streams: 16-bit PCM mono or stereo, with
// other chunks around, padded chunks and a data chunk cut short; anything else is left to
// the device's own loader.
#include <gtest/gtest.h>

#include <QtEndian>

#include "data/SoundFiles.h"

namespace zarumina {
namespace {

// Keeps the low 16 bits, low byte first: 22050 is 0x5622 and becomes 22 56. The array gets its
// size first because the conversion writes into it.
QByteArray le16(int v) {
    QByteArray b(2, '\0');
    qToLittleEndian<quint16>(static_cast<quint16>(v), b.data());
    return b;
}
QByteArray le32(qint64 v) {
    QByteArray b(4, '\0');
    qToLittleEndian<quint32>(static_cast<quint32>(v), b.data());
    return b;
}
// The id must have four characters, hence the space in "fmt ". A declared size of 0 or more
// replaces the true one, to build a chunk that claims more than it holds.
QByteArray chunk(const char* id, const QByteArray& body, qint64 declared = -1) {
    QByteArray c = QByteArray(id, 4) + le32(declared < 0 ? body.size() : declared) + body;
    // An odd body gets a zero byte that its size does not count: "abc" declares 3 and takes 4.
    if (body.size() % 2 != 0 && declared < 0) c += '\0';
    return c;
}
// Bytes per second and per frame are derived: 44100 Hz stereo at 16 bits gives 176400 and 4.
QByteArray fmt(int format, int channels, int rate, int bits) {
    return chunk("fmt ", le16(format) + le16(channels) + le32(rate) +
                             le32(rate * channels * bits / 8) + le16(channels * bits / 8) +
                             le16(bits));
}
QByteArray riff(const QByteArray& chunks) {
    // The size counts "WAVE" and the chunks, but not the first eight bytes.
    return "RIFF" + le32(4 + chunks.size()) + "WAVE" + chunks;
}

TEST(WavePcm, SamplesOfSixteenBitPcm) {
    // The length is given because the bytes contain zeros, which would end a plain string early.
    const QByteArray eight("\x01\x00\x02\x00\x03\x00\x04\x00", 8);
    struct Case {
        const char* name;
        QByteArray file;
        int rate;  // 0: not taken
        int channels;
        QByteArray samples;
    };
    // DataLongerThanTheFile declares 100 bytes but has 9; a stereo frame takes 4, so 8 are kept.
    // CutInTheFormat leaves 10 of the format's 16 bytes.
    const Case cases[] = {
        {"Mono", riff(fmt(1, 1, 22050, 16) + chunk("data", eight)), 22050, 1, eight},
        {"Stereo", riff(fmt(1, 2, 44100, 16) + chunk("data", eight)), 44100, 2, eight},
        {"ChunksAroundAndAnOddOne",
         riff(chunk("LIST", "abc") + fmt(1, 1, 16000, 16) + chunk("fact", le32(4)) +
              chunk("data", eight) + chunk("id3 ", "x")),
         16000, 1, eight},
        {"DataLongerThanTheFile", riff(fmt(1, 2, 8000, 16) + chunk("data", eight + "\x05", 100)),
         8000, 2, eight},
        {"TheWritersOwn", encodeWave({1, 2, 3, 4}, 11025), 11025, 1, eight},
        {"EightBits", riff(fmt(1, 1, 22050, 8) + chunk("data", eight)), 0, 0, {}},
        {"Float", riff(fmt(3, 1, 22050, 16) + chunk("data", eight)), 0, 0, {}},
        {"ThreeChannels", riff(fmt(1, 3, 22050, 16) + chunk("data", eight)), 0, 0, {}},
        {"DataBeforeFormat", riff(chunk("data", eight) + fmt(1, 1, 22050, 16)), 0, 0, {}},
        {"NoData", riff(fmt(1, 1, 22050, 16)), 0, 0, {}},
        {"EmptyData", riff(fmt(1, 1, 22050, 16) + chunk("data", {})), 0, 0, {}},
        {"CutInTheFormat", riff(fmt(1, 1, 22050, 16)).left(30), 0, 0, {}},
        {"NotRiff", QByteArray("OggS") + QByteArray(40, '\0'), 0, 0, {}},
        {"Empty", QByteArray(), 0, 0, {}},
    };
    for (const Case& c : cases) {
        const WavePcm w = pcmOfWave(c.file);
        EXPECT_EQ(w.ok(), c.rate > 0) << c.name;
        // A refused file has no samples to compare; a wrong refusal has already failed above.
        if (!w.ok()) continue;
        EXPECT_EQ(w.rate, c.rate) << c.name;
        EXPECT_EQ(w.channels, c.channels) << c.name;
        EXPECT_EQ(w.samples.toByteArray(), c.samples) << c.name;
    }
}

}  // namespace
}  // namespace zarumina
