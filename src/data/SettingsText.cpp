/*
 * Turns a settings value into lines of text and back, with forEachSettingsField driving both
 * directions, so order, numbers and names come from one walk. Writing appends one line per visited
 * field. Reading pulls one CSV record per visited field, checks that it belongs to that field and
 * stores the value with the field's own type and limits. The first failure is kept, and a partly
 * filled value is never returned.
 */
#include "data/SettingsText.h"

#include "platform/Cp932.h"

#include <limits>
#include <type_traits>

namespace zarumina {
namespace {

// Inner quotes are doubled before the outer pair is added, or the outer pair would be doubled too:
// a"b becomes "a""b".
QString quoted(const QString& text) {
    QString out = text;
    out.replace(u'"', QStringLiteral("\"\""));
    return u'"' + out + u'"';
}

// The unsigned cast keeps negative values at eight digits: 255 gives 0x000000FF and -1 gives
// 0xFFFFFFFF. The prefix stays outside toUpper() so that its x remains small.
QString colourText(int32_t v) {
    return QStringLiteral("0x") +
           QString::number(static_cast<uint32_t>(v), 16).toUpper().rightJustified(8, u'0');
}

// A whole number in low..high: decimal, or hexadecimal after "0x" when hex is allowed
// (read as 32 unsigned bits, so 0xFFFFFFFF is -1).
std::optional<qint64> parseNumber(const QString& field, qint64 low, qint64 high, bool hex,
                                  QString* why) {
    const QString t = field.trimmed();
    bool ok = false;
    qint64 v = 0;
    if (hex && (t.startsWith(QStringLiteral("0x")) || t.startsWith(QStringLiteral("0X")))) {
        const qulonglong u = t.mid(2).toULongLong(&ok, 16);
        // A bare "0x" is refused, and so is anything above 32 bits: without the bound 0x100000000
        // would narrow to 0 and pass.
        ok = ok && t.size() > 2 && u <= 0xFFFFFFFFull;
        v = static_cast<int32_t>(static_cast<uint32_t>(u));
    } else {
        v = t.toLongLong(&ok, 10);
    }
    if (!ok) {
        *why = QStringLiteral("\"%1\" is not a whole number").arg(field);
        return std::nullopt;
    }
    if (v < low || v > high) {
        *why = QStringLiteral("%1 is outside %2..%3").arg(t).arg(low).arg(high);
        return std::nullopt;
    }
    return v;
}

}  // namespace

QString formatSettingsText(const SettingsFile& s) {
    QString out;
    forEachSettingsField(s, [&](const SettingsField& f, const auto& v) {
        using T = std::decay_t<decltype(v)>;
        out += QString::number(f.number) + u',' + f.displayName() + u',';
        if constexpr (std::is_same_v<T, QString>)
            out += quoted(v);
        else if (f.kind == FieldKind::Colour)
            out += colourText(v);
        else
            out += QString::number(v);
        out += u'\n';
    });
    return out;
}

std::optional<SettingsFile> parseSettingsText(QStringView text, CsvError* error) {
    CsvSplitter splitter(text);
    SettingsFile s;
    std::optional<CsvError> failure;
    int lastLine = 0;
    forEachSettingsField(s, [&](const SettingsField& f, auto& v) {
        // The walk cannot be stopped from here, so after a failure the remaining visits do
        // nothing. This keeps the first error and leaves the splitter where it was.
        if (failure) return;
        const auto rec = splitter.next();
        if (!rec) {
            // No record means either a quoting error, which the splitter reports itself, or the
            // end of the text, reported as the line after the last record read.
            failure = splitter.error().value_or(CsvError{
                lastLine + 1,
                QStringLiteral("field %1 (%2) is missing").arg(f.number).arg(f.displayName())});
            return;
        }
        lastLine = rec->line;
        auto fail = [&](const QString& why) { failure = CsvError{rec->line, why}; };
        if (rec->fields.size() != 3) {
            fail(QStringLiteral("%1 fields; a line has a number, a name and a value")
                     .arg(rec->fields.size()));
            return;
        }
        // Spaces around the number are tolerated, but the name must match exactly.
        if (rec->fields[0].trimmed() != QString::number(f.number) ||
            rec->fields[1] != f.displayName()) {
            fail(QStringLiteral("expected field %1 (%2), found %3 (%4)")
                     .arg(f.number)
                     .arg(f.displayName(), rec->fields[0], rec->fields[1]));
            return;
        }
        const QString& value = rec->fields[2];
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, QString>) {
            qsizetype bad = 0;
            // The encoding only checks that the text fits the settings file; the bytes are dropped
            // and the text itself is stored.
            const auto bytes = cp932::encode(value, &bad);
            if (!bytes) {
                fail(QStringLiteral("field %1 (%2): Shift-JIS cannot hold \"%3\"")
                         .arg(f.number)
                         .arg(f.displayName(), value.mid(bad, 1)));
            } else if (bytes->size() > 0xFFFF) {
                fail(QStringLiteral("field %1 (%2): %3 bytes; a text holds up to 65535")
                         .arg(f.number)
                         .arg(f.displayName())
                         .arg(bytes->size()));
            } else {
                v = value;
            }
        } else {
            QString why;
            constexpr bool wide = std::is_same_v<T, int32_t>;
            using L = std::numeric_limits<std::conditional_t<wide, int32_t, int16_t>>;
            // The limits follow the type of the value, and only colours may use hexadecimal. White
            // can be 0x00FFFFFF or 16777215, while 4294967295 is refused although 0xFFFFFFFF reads
            // as -1.
            const auto n =
                parseNumber(value, L::min(), L::max(), f.kind == FieldKind::Colour, &why);
            if (!n)
                fail(QStringLiteral("field %1 (%2): %3").arg(f.number).arg(f.displayName(), why));
            else
                v = static_cast<T>(*n);
        }
    });
    // With all fields read, one more call must give neither a record nor an error.
    if (!failure) {
        if (const auto extra = splitter.next())
            failure = CsvError{extra->line, QStringLiteral("a line after the last cell")};
        else if (splitter.error())
            failure = splitter.error();
    }
    if (failure) {
        if (error) *error = *failure;
        return std::nullopt;
    }
    return s;
}

}  // namespace zarumina
