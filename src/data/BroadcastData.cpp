/*
 * Turns the bytes of a broadcast file into records, all or nothing: the first bad line discards
 * what was read before it and reports its number. The bytes are cut into lines, then each line is
 * decoded, split into fields and checked for three fields and two valid flags. Until a record is
 * filled, lines and fields are views, so the file's bytes and the decoded line must outlive them.
 * Finding the file's name and writing one record back are separate from this path.
 */
#include "data/BroadcastData.h"

#include <QDir>
#include <QFileInfo>
#include <QVarLengthArray>
#include <limits>
#include <optional>

#include "platform/Cp932.h"

namespace zarumina {

namespace {

// A field of a line: a view into the decoded line, or the text itself when doubled quotes
// had to be undone.
struct Field {
    // A null view is the signal to use unquoted, so an empty field needs a view that is empty but
    // not null.
    QStringView view;
    QString unquoted;
    QString text() const { return view.isNull() ? unquoted : view.toString(); }
    QStringView chars() const { return view.isNull() ? QStringView(unquoted) : view; }
};

// On an error, fields holds only those finished before the bad one.
struct LineParse {
    QVarLengthArray<Field, 4> fields;
    QString error;
};

bool isBlank(QChar c) { return c == u' ' || c == u'\t'; }

// Splits one decoded line into its fields; see the header for the rules. Fields are taken
// as whole stretches of the line, not character by character: a large file has a hundred
// thousand lines.
LineParse splitFields(QStringView line) {
    LineParse out;
    qsizetype pos = 0;
    const qsizetype n = line.size();
    for (;;) {
        while (pos < n && isBlank(line[pos])) ++pos;
        Field field;
        // Quotes enclose a field only when one is its first non-blank character; in ab"c the quote
        // is plain text.
        if (pos < n && line[pos] == u'"') {
            ++pos;
            bool closed = false;
            bool doubled = false;
            qsizetype from = pos;
            while (pos < n) {
                const qsizetype quote = line.indexOf(u'"', pos);
                if (quote < 0) {
                    pos = n;
                    break;
                }
                // For "a""b" the first pass appends a" and restarts behind the pair, and the
                // second appends b, giving a"b.
                if (quote + 1 < n && line[quote + 1] == u'"') {
                    // A doubled quote stands for one.
                    field.unquoted += line.sliced(from, quote + 1 - from);
                    doubled = true;
                    pos = from = quote + 2;
                    continue;
                }
                if (doubled) {
                    field.unquoted += line.sliced(from, quote - from);
                } else {
                    field.view = line.sliced(from, quote - from);
                    // An empty stretch is still a field, not an absent view.
                    if (field.view.isNull()) field.view = QStringView(u"");
                }
                pos = quote + 1;
                closed = true;
                break;
            }
            if (!closed) {
                out.error =
                    QStringLiteral("unterminated quote in field %1").arg(out.fields.size() + 1);
                return out;
            }
            while (pos < n && isBlank(line[pos])) ++pos;
            if (pos < n && line[pos] != u',') {
                out.error = QStringLiteral("text after the closing quote of field %1")
                                .arg(out.fields.size() + 1);
                return out;
            }
        } else {
            const qsizetype start = pos;
            const qsizetype comma = line.indexOf(u',', pos);
            pos = comma < 0 ? n : comma;
            qsizetype end = pos;
            while (end > start && isBlank(line[end - 1])) --end;
            field.view = line.sliced(start, end - start);
            if (field.view.isNull()) field.view = QStringView(u"");
        }
        out.fields.append(std::move(field));
        // A comma at the very end starts another round, which yields an empty field: x,1, has
        // three fields and its sound flag reads as 0. An empty line still gives one field, so the
        // count check in parseLine refuses it.
        if (pos < n && line[pos] == u',') {
            ++pos;
            continue;
        }
        return out;
    }
}

// Returns nothing for text that is not a number or does not fit 16 bits: 40000 converts to int but
// is refused rather than wrapped. Blanks inside a quoted flag are trimmed here.
std::optional<int16_t> parseFlag(QStringView field) {
    const QStringView t = field.trimmed();
    if (t.isEmpty()) return int16_t{0};
    bool ok = false;
    const int v = t.toInt(&ok, 10);
    if (!ok || v < std::numeric_limits<int16_t>::min() || v > std::numeric_limits<int16_t>::max())
        return std::nullopt;
    return static_cast<int16_t>(v);
}

BroadcastParse failure(int line, const QString& what) {
    BroadcastParse p;
    p.errorLine = line;
    p.error = line > 0 ? QStringLiteral("line %1: %2").arg(line).arg(what) : what;
    return p;
}

// The lines of the file as byte views; CR LF, LF and CR each end a line. Bytes 0x0A and
// 0x0D never occur inside a Shift-JIS character, so splitting before decoding is safe.
std::vector<QByteArrayView> splitLines(QByteArrayView bytes) {
    std::vector<QByteArrayView> lines;
    qsizetype start = 0;
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char c = bytes[i];
        if (c != '\r' && c != '\n') continue;
        lines.push_back(bytes.sliced(start, i - start));
        // Skips the LF of a CR LF pair; otherwise each such line end would add an empty line.
        if (c == '\r' && i + 1 < n && bytes[i + 1] == '\n') ++i;
        start = i + 1;
    }
    if (start < n) lines.push_back(bytes.sliced(start));
    while (!lines.empty() && lines.back().isEmpty()) lines.pop_back();
    return lines;
}

QString parseLine(QByteArrayView line, BroadcastRecord* record, cp932::Decoder& decoder);

}  // namespace

BroadcastParse parseBroadcastData(QByteArrayView bytes) {
    if (bytes.size() > kMaxBroadcastFileBytes) return failure(0, QStringLiteral("file too large"));
    const std::vector<QByteArrayView> lines = splitLines(bytes);
    if (lines.empty()) return failure(0, QStringLiteral("no lines"));

    BroadcastParse result;
    result.records.reserve(lines.size());
    // One converter for the whole file: set up for each line, it cost more than the line.
    cp932::Decoder decoder;
    for (size_t i = 0; i < lines.size(); ++i) {
        BroadcastRecord record;
        const QString error = parseLine(lines[i], &record, decoder);
        if (!error.isEmpty()) return failure(static_cast<int>(i + 1), error);
        result.records.push_back(std::move(record));
    }
    return result;
}

QString parseBroadcastLine(QByteArrayView line, BroadcastRecord* record) {
    cp932::Decoder decoder;
    return parseLine(line, record, decoder);
}

namespace {

// record may be null for a check alone, and is written only once both flags are valid, so a
// refused line leaves it as it was.
QString parseLine(QByteArrayView line, BroadcastRecord* record, cp932::Decoder& decoder) {
    if (line.size() > kMaxBroadcastLineBytes) return QStringLiteral("line too long");
    const QString decoded = decoder.decode(line);
    const LineParse fields = splitFields(decoded);
    if (!fields.error.isEmpty()) return fields.error;
    if (fields.fields.size() != 3)
        return QStringLiteral("%1 fields instead of 3").arg(fields.fields.size());
    const auto step = parseFlag(fields.fields[1].chars());
    if (!step) return QStringLiteral("step flag is not a 16-bit integer");
    const auto sound = parseFlag(fields.fields[2].chars());
    if (!sound) return QStringLiteral("sound flag is not a 16-bit integer");
    if (record) *record = {fields.fields[0].text(), *step, *sound};
    return {};
}

}  // namespace

BroadcastParse readBroadcastData(QIODevice& device) {
    if (!device.isReadable()) return failure(0, QStringLiteral("not readable"));
    // Reading one byte past the limit lets parseBroadcastData see that a file is too large;
    // stopping at the limit would accept a file cut short.
    return parseBroadcastData(device.read(kMaxBroadcastFileBytes + 1));
}

// The names are joined as they stand, so a folder that is not empty must bring its own trailing
// separator.
QString broadcastFilePath(const QString& folder, const QString& baseName) {
    const QString name = baseName + QStringLiteral("tp.csv");
    const QString exact = folder + name;
    if (FileExists(exact)) return exact;
    // An empty folder means the current directory for the listing, while the returned path stays
    // without a folder.
    const QDir dir(folder.isEmpty() ? QStringLiteral(".") : folder);
    const QStringList entries = dir.entryList(QDir::Files | QDir::Hidden, QDir::Name);
    for (const QString& entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0) return folder + entry;
    }
    return exact;
}

bool FileExists(const QString& path) {
    if (path.isEmpty()) return false;
    return QFileInfo(path).isFile();
}

QByteArray encodeBroadcastLine(const BroadcastRecord& record) {
    QString text = record.Text;
    // Doubling keeps an inner quote from ending the enclosed field when splitFields reads it: a"b
    // is written as a""b.
    text.replace(u'"', QStringLiteral("\"\""));
    const QString line =
        QStringLiteral("\"%1\",%2,%3").arg(text).arg(record.StepFlag).arg(record.SoundFlag);
    return cp932::encodeLossy(line);
}

}  // namespace zarumina
