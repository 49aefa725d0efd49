// The silence the synthesiser puts around the voice is cut, the pauses between its words
// stay, and what may be played is passed on as soon as it comes.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "sound/SilenceTrim.h"
#include "support/RowNames.h"

namespace zarumina {
namespace {

using test::PrintTo;
using Samples = std::vector<int16_t>;

QByteArray bytesOf(const Samples& s) {
    return QByteArray(reinterpret_cast<const char*>(s.data()), qsizetype(s.size() * 2));
}

Samples samplesOf(const QByteArray& b) {
    Samples s(size_t(b.size() / 2));
    if (!s.empty()) std::memcpy(s.data(), b.constData(), s.size() * 2);
    return s;
}

struct TrimCase {
    const char* name;
    std::vector<Samples> pieces;  // as the synthesiser hands them over
    Samples played;
};

// Silence is a magnitude of 16 or less (-66 dB).
const TrimCase kCases[] = {
    {"LeadingSilenceIsCut", {{0, 0, 3, -16, 16, 900, -700}}, {900, -700}},
    {"TrailingSilenceIsCut", {{900, -700, 0, 12, 0}}, {900, -700}},
    {"APauseBetweenStays", {{900, 0, 0, -5, 0, 800}}, {900, 0, 0, -5, 0, 800}},
    {"AcrossPieces", {{0, 0}, {0, 300}, {0, 0}, {4}, {-400, 0}, {0}}, {300, 0, 0, 4, -400}},
    {"OnlySilenceIsNothing", {{0, 0, 16, -16}, {0}}, {}},
    {"JustAboveIsAudible", {{0, 17, 0}, {-17}}, {17, 0, -17}},
    {"NothingAtAll", {}, {}},
};

class SilenceTrimCases : public ::testing::TestWithParam<TrimCase> {};

TEST_P(SilenceTrimCases, PlaysTheVoiceOnly) {
    QByteArray out;
    SilenceTrim trim([&out](QByteArrayView pcm) { out.append(pcm); });
    for (const Samples& piece : GetParam().pieces) trim.feed(bytesOf(piece));
    EXPECT_EQ(samplesOf(out), GetParam().played);
    EXPECT_EQ(trim.sounded(), !GetParam().played.empty());
}

INSTANTIATE_TEST_SUITE_P(Trim, SilenceTrimCases, ::testing::ValuesIn(kCases),
                         zarumina::test::rowName);

// The voice goes on as soon as it comes, so playing can begin while the rest is made; only
// a silence is held back until it is known to be a pause.
TEST(SilenceTrim, PassesTheVoiceOnAtOnce) {
    QByteArray out;
    SilenceTrim trim([&out](QByteArrayView pcm) { out.append(pcm); });
    trim.feed(bytesOf({0, 0, 500, 600, 0, 0}));
    EXPECT_EQ(samplesOf(out), (Samples{500, 600}));
    trim.feed(bytesOf({0, 700}));
    EXPECT_EQ(samplesOf(out), (Samples{500, 600, 0, 0, 0, 700}));
}

}  // namespace
}  // namespace zarumina
