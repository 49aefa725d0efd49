/*
 * Rewrites stop names in full-width forms and finds the characters that the stop-name line cannot
 * draw. fullWidthName works on Unicode text before it is encoded, while undrawableCharacters walks
 * the Shift-JIS bytes of a stored name and namesBeyondLine applies it to a list of records.
 */
#include "data/FareCsvNames.h"

#include "platform/Cp932.h"

namespace zarumina {

namespace {

// The range takes in the half-width punctuation and the two sound marks, so a mark stays in one
// run with its kana.
bool isHalfWidthKana(char16_t c) { return c >= 0xFF61 && c <= 0xFF9F; }

QString codePoint(uint c) {
    return QStringLiteral("U+") + QString::number(c, 16).toUpper().rightJustified(4, u'0');
}

}  // namespace

// Characters outside the three handled groups pass unchanged. A half-width mark after a kana that
// is already full-width is not joined to it but becomes a spacing mark.
QString fullWidthName(QStringView name) {
    QString out;
    out.reserve(name.size());
    for (qsizetype i = 0; i < name.size();) {
        const char16_t c = name[i].unicode();
        if (c == u' ') {
            out += QChar(0x3000);  // the ideographic space
            ++i;
        } else if (c > 0x20 && c < 0x7F) {
            out += QChar(static_cast<char16_t>(c + 0xFEE0));  // ！ (U+FF01) .. ～ (U+FF5E)
            ++i;
        } else if (isHalfWidthKana(c)) {
            // A run of half-width kana in compatibility form: full-width kana, a voiced or
            // semi-voiced mark joined to the kana before it.
            qsizetype end = i;
            while (end < name.size() && isHalfWidthKana(name[end].unicode())) ++end;
            // The run is normalised as a whole because a mark joins only a kana in the same
            // string: ｶﾞ becomes the single ガ.
            const QString run =
                name.mid(i, end - i).toString().normalized(QString::NormalizationForm_KC);
            for (const QChar k : run) {
                switch (k.unicode()) {
                    case 0x3099:  // a mark left alone: the spacing forms ゛ and ゜
                        out += QChar(0x309B);
                        break;
                    case 0x309A:
                        out += QChar(0x309C);
                        break;
                    case 0x30F7:  // ヷ..ヺ are not in Shift-JIS: the kana and ゛
                    case 0x30F8:
                    case 0x30F9:
                    case 0x30FA:
                        // Each of the four lies 8 above its plain kana: ヷ (U+30F7) gives ワ
                        // (U+30EF), then ゛.
                        out += QChar(static_cast<char16_t>(k.unicode() - 0x30F7 + 0x30EF));
                        out += QChar(0x309B);
                        break;
                    default:
                        out += k;
                }
            }
            i = end;
        } else {
            out += name[i];
            ++i;
        }
    }
    return out;
}

// Lists characters in name order, repeats included.
QStringList undrawableCharacters(QByteArrayView cp932Name) {
    QStringList out;
    const auto* s = reinterpret_cast<const unsigned char*>(cp932Name.data());
    const qsizetype n = cp932Name.size();
    for (qsizetype i = 0; i < n;) {
        const unsigned char b = s[i];
        const bool lead = (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
        if (lead && i + 1 < n) {
            // These lead bytes are the user-defined area of code page 932, which decodes to
            // private-use code points, so the code point is listed instead of the character.
            if (b >= 0xF0 && b <= 0xF9) {
                const QString c = cp932::decode(cp932Name.sliced(i, 2));
                out.append(codePoint(c.isEmpty() ? 0 : c[0].unicode()));
            }
            // Both bytes are passed over, since a second byte can look like ASCII: 表 is 0x95 0x5C,
            // and its 0x5C must not be listed as a backslash.
            i += 2;
            continue;
        }
        if (b < 0x80 || (b >= 0xA1 && b <= 0xDF)) {
            if (b < 0x20 || b == 0x7F)
                out.append(codePoint(b));
            else
                out.append(u'"' + cp932::decode(cp932Name.sliced(i, 1)) + u'"');
        }
        ++i;  // a single byte that is no Shift-JIS: the encoding check reports it
    }
    return out;
}

QStringList namesBeyondLine(const std::vector<RawFareRecord>& records) {
    QStringList lines;
    for (size_t r = 0; r < records.size(); ++r) {
        const QStringList chars = undrawableCharacters(records[r].name);
        if (chars.isEmpty()) continue;
        // The name and the list go into one arg() call, so a "%3" inside a name is not taken for a
        // placeholder.
        lines.append(QStringLiteral("record %1 (%2): the stop-name line cannot draw %3 (it "
                                    "draws full-width characters only)")
                         .arg(r + 1)
                         .arg(cp932::decode(records[r].name), chars.join(QStringLiteral(", "))));
    }
    return lines;
}

}  // namespace zarumina
