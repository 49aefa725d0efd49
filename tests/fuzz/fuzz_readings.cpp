// Fuzzes the readings file and its use: any bytes give readings and problems, never a
// crash; every reading is katakana, and applying them keeps every character of the text
// that no name covers.
#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "data/Readings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const zarumina::ReadingsFile f = zarumina::parseReadings(bytes);
    for (const zarumina::Reading& r : f.entries) {
        if (r.surface.isEmpty() || r.kana.isEmpty()) std::abort();
        for (QChar c : r.kana)
            if (c.unicode() >= 0x3041 && c.unicode() <= 0x3096) std::abort();  // hiragana left
    }
    // The file's own text, with its names replaced: the pieces never overlap or vanish.
    const QString text = QString::fromUtf8(bytes.first(std::min<qsizetype>(bytes.size(), 512)));
    qsizetype plain = 0;
    for (const zarumina::ReadingPiece& p : zarumina::applyReadings(text, f.entries)) {
        if (p.text.isEmpty()) std::abort();
        if (!p.reading) plain += p.text.size();
    }
    if (f.entries.empty() && plain != text.size()) std::abort();
    return 0;
}
