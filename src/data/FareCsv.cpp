#include "data/FareCsv.h"

#include "data/CsvSplitter.h"

#include "platform/Cp932.h"

#include <QStringDecoder>

#include <algorithm>

namespace zarumina {
namespace {

constexpr qsizetype kMaxNameBytes = 0xFFFF;  // the name length is a 16-bit field
constexpr int kMaxRecords = 32767;           // the record count is a 16-bit signed field

QString fieldLabel(int field) {
    if (field == 2) return QStringLiteral("ticket number");
    return QStringLiteral("Fares(%1)").arg(field - 2);
}

// A whole decimal number in -32768..32767, spaces around it allowed.
std::optional<int16_t> parseInt16(const QString& field, QString* why) {
    const QString t = field.trimmed();
    qsizetype i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == u'-' || t[i] == u'+')) negative = t[i++] == u'-';
    if (i == t.size()) {
        *why = QStringLiteral("\"%1\" is not a whole number").arg(field);
        return std::nullopt;
    }
    long value = 0;
    for (; i < t.size(); ++i) {
        if (t[i] < u'0' || t[i] > u'9') {
            *why = QStringLiteral("\"%1\" is not a whole number").arg(field);
            return std::nullopt;
        }
        value = std::min(value * 10 + (t[i].unicode() - u'0'), 100000L);
    }
    if (negative) value = -value;
    if (value < -32768 || value > 32767) {
        *why = QStringLiteral("%1 is outside -32768..32767").arg(t);
        return std::nullopt;
    }
    return static_cast<int16_t>(value);
}

std::optional<RawFareRecord> toRecord(const CsvRecord& csv, FareCsvError* error) {
    auto fail = [&](const QString& message) -> std::optional<RawFareRecord> {
        if (error) *error = {csv.line, message};
        return std::nullopt;
    };
    const auto n = csv.fields.size();
    if (n < 2 || n > kFareCsvFields) {
        return fail(QStringLiteral("%1 fields; a record has a name, a ticket number and up "
                                   "to %2 fares (2..%3 fields)")
                        .arg(n)
                        .arg(kFareColumns)
                        .arg(kFareCsvFields));
    }
    RawFareRecord rec;
    const QString& name = csv.fields[0];
    qsizetype bad = 0;
    auto bytes = cp932::encode(name, &bad);
    if (!bytes) {
        const char32_t cp = QStringView(name).mid(bad).toUcs4().value(0);
        return fail(QStringLiteral("stop name: character U+%1 (position %2) cannot be written "
                                   "in Shift-JIS")
                        .arg(static_cast<uint>(cp), 4, 16, QLatin1Char('0'))
                        .arg(QStringView(name).left(bad).toUcs4().size() + 1));
    }
    if (bytes->size() > kMaxNameBytes)
        return fail(QStringLiteral("stop name takes %1 bytes; at most %2 fit")
                        .arg(bytes->size())
                        .arg(kMaxNameBytes));
    rec.name = *bytes;
    for (qsizetype f = 1; f < n; ++f) {
        QString why;
        auto v = parseInt16(csv.fields[f], &why);
        if (!v) {
            return fail(QStringLiteral("field %1 (%2): %3")
                            .arg(f + 1)
                            .arg(fieldLabel(static_cast<int>(f + 1)), why));
        }
        if (f == 1)
            rec.ticketNumber = *v;
        else
            rec.fares[static_cast<size_t>(f - 2)] = *v;
    }
    return rec;
}

QString invalidNameWarning(int record, const QByteArray& name) {
    return QStringLiteral("record %1: stop name is not valid Shift-JIS (bytes %2)")
        .arg(record)
        .arg(QString::fromLatin1(name.toHex(' ')));
}

}  // namespace

QString quoteFareCsvField(const QString& field) {
    const bool quote = field.contains(u',') || field.contains(u'"') || field.contains(u'\n') ||
                       field.contains(u'\r') || field.startsWith(u' ') || field.endsWith(u' ');
    if (!quote) return field;
    QString out = field;
    out.replace(u'"', QStringLiteral("\"\""));
    return u'"' + out + u'"';
}

QString formatFareCsvLine(const RawFareRecord& rec) {
    QString line = quoteFareCsvField(cp932::decode(rec.name));
    line.reserve(line.size() + 6 * kFareCsvFields);
    line += u',';
    line += QString::number(rec.ticketNumber);
    for (int16_t f : rec.fares) {
        line += u',';
        line += QString::number(f);
    }
    return line;
}

std::optional<std::vector<RawFareRecord>> parseFareCsv(QStringView text, FareCsvError* error) {
    std::vector<RawFareRecord> recs;
    CsvSplitter splitter(text);
    while (auto csv = splitter.next()) {
        if (recs.size() == static_cast<size_t>(kMaxRecords)) {
            if (error)
                *error = {csv->line, QStringLiteral("more than %1 records").arg(kMaxRecords)};
            return std::nullopt;
        }
        auto rec = toRecord(*csv, error);
        if (!rec) return std::nullopt;
        recs.push_back(std::move(*rec));
    }
    if (splitter.error()) {
        if (error) *error = *splitter.error();
        return std::nullopt;
    }
    return recs;
}

FareDump dumpFareFile(QIODevice& device) {
    FareDump dump;
    FareFileReader reader(device);
    Failure failure;
    const auto count = reader.readCount(&failure);
    if (!count) {
        dump.failure = failure;
        return dump;
    }
    for (int r = 1; r <= *count; ++r) {
        auto rec = reader.readRecord(r, &failure);
        if (!rec) {
            dump.failure = failure;
            break;
        }
        if (!cp932::isValid(rec->name)) dump.warnings.append(invalidNameWarning(r, rec->name));
        dump.csv += formatFareCsvLine(*rec);
        dump.csv += u'\n';
    }
    return dump;
}

std::optional<QByteArray> buildFareFile(QByteArrayView csvUtf8, FareCsvError* error) {
    // Decoded line by line so that invalid UTF-8 can be named by its line.
    QString text;
    int line = 1;
    for (qsizetype start = 0; start < csvUtf8.size();) {
        qsizetype end = csvUtf8.indexOf('\n', start);
        end = end < 0 ? csvUtf8.size() : end + 1;
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        text += utf8.decode(csvUtf8.sliced(start, end - start));
        if (utf8.hasError()) {
            if (error) *error = {line, QStringLiteral("not valid UTF-8")};
            return std::nullopt;
        }
        start = end;
        ++line;
    }
    auto recs = parseFareCsv(text, error);
    if (!recs) return std::nullopt;
    return encodeFareFile(static_cast<int16_t>(recs->size()), *recs);
}

FareFileCheck checkFareFile(QIODevice& device) {
    FareFileCheck check;
    FareFileReader reader(device);
    Failure failure;
    check.count = reader.readCount(&failure);
    if (!check.count) {
        check.problems.append(
            QStringLiteral("short file: no record count (the file holds "
                           "fewer than 2 bytes)"));
        return check;
    }
    const int n = *check.count;
    bool complete = true;
    for (int r = 1; r <= n; ++r) {
        auto rec = reader.readRecord(r, &failure);
        if (!rec) {
            check.problems.append(QStringLiteral("short file: record %1 of %2 is cut off (%3)")
                                      .arg(r)
                                      .arg(n)
                                      .arg(failure.description));
            complete = false;
            break;
        }
        ++check.recordsRead;
        if (!cp932::isValid(rec->name))
            check.problems.append(invalidNameWarning(r, rec->name));
        else if (cp932::encode(cp932::decode(rec->name)) != rec->name)
            check.problems.append(
                QStringLiteral("record %1: stop name uses a duplicate Shift-JIS code that "
                               "dump and build write back as its standard code")
                    .arg(r));
    }
    if (n < 2)
        check.problems.append(
            QStringLiteral("record count %1 outside 2..%2: route setting refuses it for every "
                           "start section")
                .arg(n)
                .arg(kTableRows));
    else if (n > kTableRows)
        check.problems.append(QStringLiteral("record count %1 outside 2..%2: records after %2 "
                                             "do not fit the fare table")
                                  .arg(n)
                                  .arg(kTableRows));
    if (complete) {
        check.trailingBytes = device.readAll().size();
        if (check.trailingBytes > 0)
            check.problems.append(QStringLiteral("%1 bytes after the last record (never read)")
                                      .arg(check.trailingBytes));
    }
    check.usable = complete && n >= 2 && n <= kTableRows;
    return check;
}

}  // namespace zarumina
