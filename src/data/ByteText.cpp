/*
 * Measures and cuts text by encoding it to Shift-JIS, working on the bytes and decoding the piece;
 * an empty or wholly outside range gives nothing.
 */
#include "data/ByteText.h"

#include "platform/Cp932.h"

namespace zarumina {

int LenB_ASCII(const QString& text) { return static_cast<int>(cp932::encodeLossy(text).size()); }

QByteArray MidB(const QByteArray& cp932, int start, int count) {
    if (start < 1) start = 1;
    if (count <= 0 || start > cp932.size()) return {};
    return cp932.mid(start - 1, count);
}

QString MidB_ASCII(const QString& text, int start, int count) {
    return cp932::decode(MidB(cp932::encodeLossy(text), start, count));
}

}  // namespace zarumina
