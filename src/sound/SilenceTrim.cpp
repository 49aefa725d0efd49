/*
 * Passes 16-bit samples on to a sink without the quiet ones at either end, carrying sounded_ and
 * held_ from one feed() to the next.
 */
#include "sound/SilenceTrim.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace zarumina {

namespace {

bool quiet(const char* sample) {
    int16_t s;
    std::memcpy(&s, sample, sizeof s);
    return std::abs(int(s)) <= SilenceTrim::kThreshold;
}

}  // namespace

void SilenceTrim::feed(QByteArrayView pcm) {
    const qsizetype n = pcm.size() / 2;
    const char* s = pcm.data();
    qsizetype first = 0;
    if (!sounded_) {
        while (first < n && quiet(s + 2 * first)) ++first;
        if (first == n) return;  // still the leading silence
        sounded_ = true;
    }
    // Finds where the closing quiet run starts: samples 0, 50, 3, 60, 0 send 50, 3, 60 and hold
    // the last 0.
    qsizetype last = n;
    while (last > first && quiet(s + 2 * (last - 1))) --last;
    if (last == first) {
        held_.append(pcm.sliced(2 * first, 2 * (n - first)));
        return;
    }
    // The held silence precedes this sound, so it goes out first.
    if (!held_.isEmpty()) {
        sink_(held_);
        held_.clear();
    }
    sink_(pcm.sliced(2 * first, 2 * (last - first)));
    if (last < n) held_.append(pcm.sliced(2 * last, 2 * (n - last)));
}

}  // namespace zarumina
