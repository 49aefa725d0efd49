// Shift-JIS (CP932) through iconv: decoding never fails, encoding refuses and names the
// first character it cannot write.
#include "platform/Cp932.h"

#include <gtest/gtest.h>

#include "support/RowNames.h"

#include <QByteArray>
#include <QString>

namespace {

using zarumina::test::PrintTo;

using namespace zarumina;

struct DecodeCase {
    const char* name;
    QByteArray bytes;
    QString text;
    bool valid;
};

class Cp932Decode : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(Cp932Decode, GivesTextAndValidity) {
    const DecodeCase& c = GetParam();
    EXPECT_EQ(cp932::decode(c.bytes), c.text);
    EXPECT_EQ(cp932::isValid(c.bytes), c.valid);
}

// A decoder kept open gives the same, also after a text that ended in the middle of a
// character.
TEST_P(Cp932Decode, KeptDecoderGivesTheSame) {
    cp932::Decoder decoder;
    EXPECT_EQ(decoder.decode("\x89"), QStringLiteral("\uFFFD"));
    EXPECT_EQ(decoder.decode(GetParam().bytes), GetParam().text);
    EXPECT_EQ(decoder.decode(GetParam().bytes), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    All, Cp932Decode,
    ::testing::Values(
        // Valid text
        DecodeCase{"Empty", QByteArray(), QString(), true},
        DecodeCase{"Ascii", "Bus 12", QStringLiteral("Bus 12"), true},
        DecodeCase{"Kanji", "\x89\x77\x91\x4f", QStringLiteral("駅前"), true},
        DecodeCase{"ProlongedSoundMark", "\x83\x5a\x83\x93\x83\x5e\x81\x5b",
                   QStringLiteral("センター"), true},
        DecodeCase{"HalfWidthKatakana", "\xb1\xb2", QStringLiteral("ｱｲ"), true},
        DecodeCase{"NecExtension", "\x87\x40", QStringLiteral("①"), true},
        // Invalid bytes become one U+FFFD each and decoding goes on after them
        DecodeCase{"Byte80", "\x80", QStringLiteral("\uFFFD"), false},
        DecodeCase{"ByteA0",
                   "A\xa0"
                   "B",
                   QStringLiteral("A\uFFFDB"), false},
        DecodeCase{"BytesFDtoFF", "\xfd\xfe\xff", QStringLiteral("\uFFFD\uFFFD\uFFFD"), false},
        DecodeCase{"LeadByteCutOffAtEnd", "\x89\x77\x91", QStringLiteral("駅\uFFFD"), false},
        DecodeCase{"LeadByteWithBadTrail", "\x81\x20\x89\x77", QStringLiteral("\uFFFD 駅"), false},
        DecodeCase{"BadByteBetweenKanji", "\x89\x77\xff\x91\x4f", QStringLiteral("駅\uFFFD前"),
                   false}),
    zarumina::test::rowName);

// The table decoder reads every byte and every pair of bytes as the converter does,
// and so every text made of them: a lead byte before another lead byte, a pair cut off
// at the end, a bad trail read again on its own.
TEST(Cp932Decoder, AgreesWithTheConverterOnEveryByteAndPair) {
    cp932::Decoder decoder;
    int differ = 0;
    for (int a = 0; a < 256; ++a) {
        const QByteArray one(1, static_cast<char>(a));
        if (decoder.decode(one) != cp932::decode(one)) ++differ;
        for (int b = 0; b < 256; ++b) {
            const QByteArray two = one + static_cast<char>(b);
            if (decoder.decode(two) != cp932::decode(two) && ++differ < 5)
                ADD_FAILURE() << "bytes " << two.toHex().toStdString();
        }
    }
    EXPECT_EQ(differ, 0);
    // Runs of lead bytes, trails and bad bytes: a pair lies wherever the last one ended.
    const QByteArray runs[] = {"\x81\x81\x40",         "\x89\x89\x77\x77", "\xe0\xfc\x40\x81",
                               "\x81\x7f\x81\x80\x81", "\xa0\x89\x77\xfd", "\x82\xa0\x82"};
    for (const QByteArray& run : runs)
        EXPECT_EQ(decoder.decode(run), cp932::decode(run)) << run.toHex().toStdString();
}

struct EncodeCase {
    const char* name;
    QString text;
    std::optional<QByteArray> bytes;  // nothing: refused
    qsizetype badIndex;               // when refused
};

class Cp932Encode : public ::testing::TestWithParam<EncodeCase> {};

TEST_P(Cp932Encode, GivesBytesOrRefusesNamingTheCharacter) {
    const EncodeCase& c = GetParam();
    qsizetype bad = -99;
    const auto bytes = cp932::encode(c.text, &bad);
    ASSERT_EQ(bytes.has_value(), c.bytes.has_value());
    if (c.bytes) {
        EXPECT_EQ(*bytes, *c.bytes);
        EXPECT_EQ(bad, -99) << "badIndex is only written on a refusal";
        EXPECT_EQ(cp932::decode(*bytes), c.text) << "round trip";
    } else {
        EXPECT_EQ(bad, c.badIndex);
    }
}

INSTANTIATE_TEST_SUITE_P(
    All, Cp932Encode,
    ::testing::Values(
        EncodeCase{"Empty", QString(), QByteArray(), 0},
        EncodeCase{"Ascii", QStringLiteral("Bus 12"), QByteArray("Bus 12"), 0},
        EncodeCase{"StopName", QStringLiteral("県立総合医療センター前"),
                   QByteArray("\x8c\xa7\x97\xa7\x91\x8d\x8d\x87\x88\xe3\x97\xc3\x83\x5a\x83\x93"
                              "\x83\x5e\x81\x5b\x91\x4f"),
                   0},
        EncodeCase{"FullwidthTilde", QStringLiteral("～"), QByteArray("\x81\x60"), 0},
        EncodeCase{"HalfWidthKatakana", QStringLiteral("ｱ"), QByteArray("\xb1"), 0},
        // Refusals name the first character CP932 cannot hold, as a UTF-16 index
        EncodeCase{"AccentedLetter", QStringLiteral("駅前é"), std::nullopt, 2},
        EncodeCase{"EuroFirst", QStringLiteral("€駅"), std::nullopt, 0},
        EncodeCase{"EmojiSurrogatePair", QStringLiteral("ab😀c"), std::nullopt, 2},
        EncodeCase{"LoneHighSurrogateAtEnd", QString::fromUtf16(u"a\xD800"), std::nullopt, 1},
        EncodeCase{"LoneLowSurrogate",
                   QString::fromUtf16(u"\xDC00"
                                      "b"),
                   std::nullopt, 0},
        EncodeCase{"ReplacementCharacter", QStringLiteral("駅\uFFFD"), std::nullopt, 1}),
    zarumina::test::rowName);

TEST(Cp932EncodeLossy, ReplacesEachUnwritableCharacterByOneQuestionMark) {
    EXPECT_EQ(cp932::encodeLossy(QStringLiteral("駅€前😀")), QByteArray("\x89\x77?\x91\x4f?"));
    EXPECT_EQ(cp932::encodeLossy(QString()), QByteArray());
}

}  // namespace
