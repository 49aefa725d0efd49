/*
 * Converts fare records between the binary fare data file and UTF-8 CSV text, and checks a binary
 * file without converting it. When building from a device, Utf8Lines hands decoded lines to a
 * CsvSplitter inside FareCsvReader::Impl, toRecord turns each split record into a RawFareRecord,
 * and buildFareFile writes it out and sets the count last. Dumping and checking take the other
 * way, through a FareFileReader that is asked for its count before its records. The functions
 * working on devices handle one record at a time, so a failure can come after earlier records were
 * already handed on.
 */
#include "data/FareCsv.h"

#include "data/CsvSplitter.h"
#include "data/FareCsvNames.h"
#include "platform/Cp932.h"

#include <QBuffer>
#include <QStringDecoder>

#include <algorithm>

namespace zarumina {
namespace {

constexpr qsizetype kMaxNameBytes = 0xFFFF;  // the name length is a 16-bit field
constexpr int kMaxRecords = 32767;           // the record count is a 16-bit signed field

// MiB is used only for an exact multiple, so the limits here print without rounding: 67108864
// gives "67108864 bytes (64 MiB)" and 262144 gives "262144 bytes (256 KiB)".
QString bytesLimit(qint64 bytes) {
    if (bytes % (1024 * 1024) == 0)
        return QStringLiteral("%1 bytes (%2 MiB)").arg(bytes).arg(bytes / (1024 * 1024));
    return QStringLiteral("%1 bytes (%2 KiB)").arg(bytes).arg(bytes / 1024);
}

// The lines of UTF-8 bytes from a device, decoded one at a time, within the byte limits
// of a fare CSV. Lines are counted as the splitter counts them, so that an invalid byte
// is named by the line the user's editor shows it on.
class Utf8Lines {
public:
    // Keeps a reference, so the device must outlive this object. A sequential device is not asked
    // for its size here; for it the file limit takes effect in fill(), as the bytes arrive.
    explicit Utf8Lines(QIODevice& device) : dev_(device) {
        // A file that is too large is refused before anything of it is read.
        if (!dev_.isSequential() && dev_.size() > kMaxFareCsvFileBytes) fileTooLarge();
    }

    // Appends the next line, decoded, with its line end to text (the splitter's More).
    bool next(QString& text, bool continuing) {
        // The first error is final: later calls give nothing and leave the device alone.
        if (error_) return false;
        if (continuing) {
            recordBytes_ += lastEndBytes_;  // the line break inside quotes is the record's
        } else {
            recordBytes_ = 0;
            recordLine_ = line_ + 1;
        }
        const int lineNo = line_ + 1;
        // Only the first line may start with a byte-order mark, which is not the record's.
        const qsizetype bom = lineNo == 1 ? 3 : 0;
        // What the record may still take. After a first line of 100 bytes ending in CR LF inside
        // quotes, recordBytes_ is 102 and 262042 bytes remain. The result can drop below zero, and
        // then even an empty continuation line is refused.
        const qint64 room = kMaxFareCsvLineBytes - recordBytes_;
        bytes_.clear();
        qsizetype endBytes = 0;
        char endChar = 0;
        for (;;) {
            if (at_ == chunk_.size() && !fill()) break;
            const char* p = chunk_.constData() + at_;
            const qsizetype n = chunk_.size() - at_;
            qsizetype i = 0;
            while (i < n && p[i] != '\n' && p[i] != '\r') ++i;
            if (bytes_.size() + i > room + bom) return tooLong();
            bytes_.append(p, i);
            at_ += i;
            if (at_ < chunk_.size()) {
                endChar = chunk_[at_++];
                endBytes = 1;
                // A CR that ends a chunk needs the next chunk to tell CR LF from a lone CR. fill()
                // replaces chunk_ and resets at_, which is why endChar was copied out first. At
                // the end of the input the CR counts as a line end of its own.
                if (endChar == '\r' && (at_ < chunk_.size() || fill()) && chunk_[at_] == '\n') {
                    ++at_;
                    endBytes = 2;
                }
                break;
            }
        }
        // fill() returns false at the plain end and on an error alike. Without this test a line
        // cut short by an error would be handed on as a whole one.
        if (error_) return false;
        // An empty line still has its line end and a last line without one still has bytes, so
        // both get past this test.
        if (bytes_.isEmpty() && endBytes == 0) return false;  // the end of the input
        if (lineNo == 1 && bytes_.startsWith("\xEF\xBB\xBF")) bytes_.remove(0, 3);
        if (bytes_.size() > room) return tooLong();
        // Stateless makes a multi-byte sequence cut off at the end of the line an error instead of
        // a state carried along. ConvertInitialBom keeps a U+FEFF that starts a later line, so it
        // stays a character of the field instead of vanishing.
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless |
                                                      QStringDecoder::Flag::ConvertInitialBom);
        text += utf8.decode(bytes_);
        // Has to follow the append, since the decoding happens there. text may already hold part
        // of the bad line; Impl::next() looks at error() before it uses what the splitter made of
        // it.
        if (utf8.hasError()) {
            error_ = FareCsvError{lineNo, QStringLiteral("not valid UTF-8")};
            return false;
        }
        if (endBytes == 2)
            text += QStringLiteral("\r\n");
        else if (endBytes == 1)
            text += QChar::fromLatin1(endChar);
        // Moved on only once the line is complete, so that during reading line_ + 1 names the line
        // in progress, also in the read error of fill().
        line_ = lineNo;
        lastEndBytes_ = endBytes;
        recordBytes_ += bytes_.size();
        return true;
    }

    const std::optional<FareCsvError>& error() const { return error_; }

private:
    static constexpr qint64 kChunk = 64 * 1024;

    // Reads the next chunk; false at the end of the input, on a read error and once the
    // file passes its limit (error_ tells the last two).
    bool fill() {
        if (ended_ || error_) return false;
        chunk_.resize(kChunk);
        at_ = 0;
        // Asks for at most one byte beyond the limit: a file of exactly 67108864 bytes passes, and
        // one more byte is enough to refuse it.
        const qint64 got =
            dev_.read(chunk_.data(), std::min(kChunk, kMaxFareCsvFileBytes + 1 - total_));
        // A sequential device may return -1 at its end, so a negative result is a read error only
        // when the device is not at its end. Clearing chunk_ while at_ is 0 keeps the state
        // "nothing unread".
        if (got <= 0) {
            chunk_.clear();
            ended_ = true;
            if (got < 0 && !dev_.atEnd())
                error_ = FareCsvError{line_ + 1,
                                      QStringLiteral("read error: %1").arg(dev_.errorString())};
            return false;
        }
        chunk_.resize(got);
        total_ += got;
        if (total_ > kMaxFareCsvFileBytes) {
            fileTooLarge();
            return false;
        }
        return true;
    }

    void fileTooLarge() {
        error_ = FareCsvError{0, QStringLiteral("file larger than %1: nothing is built from it")
                                     .arg(bytesLimit(kMaxFareCsvFileBytes))};
    }

    // Names the line on which the record starts, not the one that broke the limit, which may be
    // far down in a quoted field. Returns false so that next() can return the call itself.
    bool tooLong() {
        error_ = FareCsvError{
            recordLine_,
            QStringLiteral("record longer than %1").arg(bytesLimit(kMaxFareCsvLineBytes))};
        return false;
    }

    QIODevice& dev_;
    QByteArray chunk_;
    // Index in chunk_ of the next unread byte; equal to chunk_.size() when fill() is needed.
    qsizetype at_ = 0;
    qint64 total_ = 0;  // bytes read from the device
    bool ended_ = false;
    QByteArray bytes_;        // the line being read, without its end
    int line_ = 0;            // the line last handed on
    int recordLine_ = 0;      // the line on which the record in progress starts
    qint64 recordBytes_ = 0;  // bytes of the record in progress before this line
    // Length of the line end last handed on: 0, 1 or 2. It is added to recordBytes_ only if the
    // record goes on, so the end of a record's last line does not count against its limit.
    qsizetype lastEndBytes_ = 0;
    std::optional<FareCsvError> error_;
};

// field is the 1-based position in the CSV line: 3 gives Fares(1), 152 gives Fares(150). Position
// 1, the name, does not come here, as toRecord labels only numeric fields.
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
    // Catches an empty field, one of blanks only and a sign with no digits.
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
        // Held at 100000, so a long run of digits cannot overflow, while the held value still
        // fails the range test: "99999999999" ends as 100000 and is refused.
        value = std::min(value * 10 + (t[i].unicode() - u'0'), 100000L);
    }
    // The sign is applied before the range test, so -32768 is accepted although 32768 is not.
    if (negative) value = -value;
    if (value < -32768 || value > 32767) {
        *why = QStringLiteral("%1 is outside -32768..32767").arg(t);
        return std::nullopt;
    }
    return static_cast<int16_t>(value);
}

// Stops at the first field that does not fit and reports it with the line of the record. Fares the
// line leaves out keep the initial values of RawFareRecord. error may be null.
std::optional<RawFareRecord> toRecord(const CsvRecord& csv, NameWidth width, FareCsvError* error) {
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
    // Widened before encoding, so that both the Shift-JIS test and the byte limit apply to the
    // name that is stored.
    const QString name =
        width == NameWidth::FullWidth ? fullWidthName(csv.fields[0]) : csv.fields[0];
    qsizetype bad = 0;
    auto bytes = cp932::encode(name, &bad);
    if (!bytes) {
        // bad indexes UTF-16 units. Converting from there yields the whole code point even for a
        // surrogate pair, and the reported position counts code points from 1, so such a pair
        // before it counts once.
        const char32_t cp = QStringView(name).mid(bad).toUcs4().value(0);
        // U+FEFF is a byte-order mark only as the file's first character: anywhere else it
        // is part of the name, and one the file cannot hold.
        return fail(QStringLiteral("stop name: character U+%1 (position %2) cannot be written "
                                   "in Shift-JIS%3")
                        .arg(static_cast<uint>(cp), 4, 16, QLatin1Char('0'))
                        .arg(QStringView(name).left(bad).toUcs4().size() + 1)
                        .arg(cp == 0xFEFF ? QStringLiteral(" (a byte-order mark, which only the "
                                                           "start of the file may hold)")
                                          : QString()));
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
        // Index 1 is the ticket number, index 2 goes to fares[0] and index 151 to fares[149]. The
        // field count test above keeps the index inside the array.
        if (f == 1)
            rec.ticketNumber = *v;
        else
            rec.fares[static_cast<size_t>(f - 2)] = *v;
    }
    return rec;
}

// The bytes are shown in hex because the name cannot be decoded faithfully: 0x81 0x20 appears as
// "81 20".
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
    // Inner quotes are doubled before the outer pair is added, or the outer pair would be doubled
    // too: a"b becomes "a""b".
    out.replace(u'"', QStringLiteral("\"\""));
    return u'"' + out + u'"';
}

QString formatFareCsvLine(const RawFareRecord& rec) {
    QString line = quoteFareCsvField(cp932::decode(rec.name));
    // Only a size hint; the string grows when the numbers need more.
    line.reserve(line.size() + 6 * kFareCsvFields);
    line += u',';
    line += QString::number(rec.ticketNumber);
    for (int16_t f : rec.fares) {
        line += u',';
        line += QString::number(f);
    }
    return line;
}

// Joins the line source, the splitter and the record conversion, and turns the errors of all three
// into one FareCsvError. The splitter's callback captures this, so an Impl must stay at its
// address; FareCsvReader holds it on the heap and cannot be copied.
class FareCsvReader::Impl {
public:
    Impl(QIODevice& csv, int maxRecords, NameWidth width)
        : lines_(std::make_unique<Utf8Lines>(csv)),
          splitter_(
              [this](QString& text, bool continuing) { return lines_->next(text, continuing); }),
          maxRecords_(maxRecords),
          width_(width) {}
    Impl(QStringView text, int maxRecords, NameWidth width)
        : splitter_(text), maxRecords_(maxRecords), width_(width) {}

    std::optional<RawFareRecord> next() {
        // Reading does not resume after an error, so a caller cannot skip a bad record by calling
        // again.
        if (error_) return std::nullopt;
        auto csv = splitter_.next();
        // A line that could not be read explains whatever the splitter made of its absence
        // (an unterminated quote, an early end).
        if (lines_ && lines_->error()) return fail(*lines_->error());
        if (!csv) {
            if (const auto& e = splitter_.error()) return fail(FareCsvError{e->line, e->message});
            return std::nullopt;
        }
        // Tested only once a further record has arrived: with a limit of 301, a file of 301
        // records ends normally and the 302nd is refused with its line.
        if (records_ == maxRecords_) {
            return fail({csv->line,
                         maxRecords_ == kTableRows
                             ? QStringLiteral("more than %1 records: the fare table holds no more "
                                              "stops, route setting cannot load the file")
                                   .arg(kTableRows)
                             : QStringLiteral("more than %1 records").arg(maxRecords_)});
        }
        FareCsvError e;
        auto rec = toRecord(*csv, width_, &e);
        if (!rec) return fail(e);
        ++records_;
        return rec;
    }

    const std::optional<FareCsvError>& error() const { return error_; }

private:
    std::optional<RawFareRecord> fail(const FareCsvError& e) {
        error_ = e;
        return std::nullopt;
    }

    // Must stay declared before splitter_: members are initialised in this order, and the
    // splitter's callback reads through lines_.
    std::unique_ptr<Utf8Lines> lines_;  // empty when the text was given decoded
    CsvSplitter splitter_;
    int maxRecords_;
    NameWidth width_;
    int records_ = 0;
    std::optional<FareCsvError> error_;
};

FareCsvReader::FareCsvReader(QIODevice& csvUtf8, int maxRecords, NameWidth width)
    : impl_(std::make_unique<Impl>(csvUtf8, maxRecords, width)) {}
FareCsvReader::FareCsvReader(QStringView text, int maxRecords, NameWidth width)
    : impl_(std::make_unique<Impl>(text, maxRecords, width)) {}
FareCsvReader::~FareCsvReader() = default;
std::optional<RawFareRecord> FareCsvReader::next() { return impl_->next(); }
const std::optional<FareCsvError>& FareCsvReader::error() const { return impl_->error(); }

// All or nothing: records parsed before a bad one are dropped with it.
Read<std::vector<RawFareRecord>, FareCsvError> parseFareCsv(QStringView text) {
    std::vector<RawFareRecord> recs;
    FareCsvReader reader(text, kMaxRecords);
    while (auto rec = reader.next()) recs.push_back(std::move(*rec));
    if (reader.error()) return {std::nullopt, *reader.error()};
    return {std::move(recs)};
}

// A count of zero or less gives no lines and no failure. A record with an invalid name is still
// written, after its warning. When a record cannot be read, the lines before it have already gone
// to csvLine and dump.records tells how many.
FareDump dumpFareFile(QIODevice& device, const std::function<void(const QString&)>& csvLine,
                      const std::function<void(const QString&)>& warning) {
    FareDump dump;
    FareFileReader reader(device);
    const Read<int16_t> count = reader.readCount();
    dump.count = count.value;
    if (!count.ok()) {
        dump.failure = count.failure;
        return dump;
    }
    // Records after the 301st cannot be loaded: they are not read at all, so that a count
    // of 32767 with long names costs no more than a full table.
    const int n = std::min<int>(*dump.count, kTableRows);
    for (int r = 1; r <= n; ++r) {
        const Read<RawFareRecord> rec = reader.readRecord(r);
        if (!rec.ok()) {
            dump.failure = rec.failure;
            return dump;
        }
        if (!cp932::isValid(rec.value->name)) warning(invalidNameWarning(r, rec.value->name));
        csvLine(formatFareCsvLine(*rec.value));
        ++dump.records;
    }
    dump.pastTable = *dump.count > kTableRows;
    return dump;
}

// out must be empty and at its start, because the count is later written over position 0. The
// reader's limit of kTableRows keeps n well inside 16 bits.
Read<int16_t, FareCsvError> buildFareFile(QIODevice& csv, QIODevice& out, NameWidth width) {
    auto writeFailed = [&]() -> Read<int16_t, FareCsvError> {
        return {std::nullopt, {0, out.errorString(), true}};
    };
    auto write = [&](const QByteArray& bytes) { return out.write(bytes) == bytes.size(); };
    // The count is known only at the end: a placeholder now, the count over it last.
    if (!write(encodeFareFile(0, {}))) return writeFailed();
    FareCsvReader reader(csv, kTableRows, width);
    int16_t n = 0;
    while (auto rec = reader.next()) {
        // Encodes a file of this one record and drops its two count bytes, leaving just the record
        // to append.
        if (!write(encodeFareFile(0, {*rec}).sliced(2))) return writeFailed();
        ++n;
    }
    // On a refusal out keeps the placeholder count, whatever number of records was written behind
    // it.
    if (reader.error()) return {std::nullopt, *reader.error()};
    if (!out.seek(0) || !write(encodeFareFile(n, {}))) return writeFailed();
    return {n};
}

Read<QByteArray, FareCsvError> buildFareFile(QByteArrayView csvUtf8) {
    // Wraps the caller's bytes without copying them, so they must stay valid until the call
    // returns.
    QByteArray in = QByteArray::fromRawData(csvUtf8.data(), csvUtf8.size());
    QBuffer src(&in);
    src.open(QIODevice::ReadOnly);
    QByteArray file;
    QBuffer dst(&file);
    dst.open(QIODevice::WriteOnly);
    if (auto built = buildFareFile(src, dst); !built.ok()) return {std::nullopt, built.failure};
    return {std::move(file)};
}

namespace {

// Bytes after the current position, without reading them when the device can seek.
qint64 bytesLeft(QIODevice& device) {
    if (!device.isSequential()) return std::max<qint64>(0, device.size() - device.pos());
    qint64 total = 0;
    // skip() gives 0 or less once nothing is left, which ends the loop. The bytes are consumed, so
    // the device cannot be read further afterwards.
    for (qint64 k; (k = device.skip(64 * 1024)) > 0;) total += k;
    return total;
}

}  // namespace

// Keeps going after most problems so that one run reports as many as possible; a missing count
// ends the check, and a cut-off record ends the reading of records.
FareFileCheck checkFareFile(QIODevice& device, const std::function<void(int16_t)>& count,
                            const std::function<void(const QString&)>& problem) {
    FareFileCheck check;
    auto report = [&](const QString& p) {
        ++check.problemCount;
        problem(p);
    };
    FareFileReader reader(device);
    check.count = reader.readCount().value;
    if (!check.count) {
        report(
            QStringLiteral("short file: no record count (the file holds "
                           "fewer than 2 bytes)"));
        return check;
    }
    const int n = *check.count;
    count(*check.count);
    bool complete = true;
    for (int r = 1; r <= std::min(n, kTableRows); ++r) {
        const Read<RawFareRecord> read = reader.readRecord(r);
        if (!read.ok()) {
            report(QStringLiteral("short file: record %1 of %2 is cut off (%3)")
                       .arg(r)
                       .arg(n)
                       .arg(read.failure.description));
            // Where the next record would start is unknown after a cut, so the loop ends and
            // trailing bytes are not counted.
            complete = false;
            break;
        }
        const RawFareRecord& rec = *read.value;
        ++check.recordsRead;
        // A record gets at most one name report. The second test needs a valid name: it decodes
        // and encodes it again and compares the bytes.
        if (!cp932::isValid(rec.name))
            report(invalidNameWarning(r, rec.name));
        else if (cp932::encode(cp932::decode(rec.name)) != rec.name)
            report(QStringLiteral("record %1: stop name uses a duplicate Shift-JIS code that "
                                  "dump and build write back as its standard code")
                       .arg(r));
    }
    // Takes negative counts too; for them the loop above read nothing.
    if (n < 2)
        report(QStringLiteral("record count %1 outside 2..%2: route setting refuses it for every "
                              "start section")
                   .arg(n)
                   .arg(kTableRows));
    else if (n > kTableRows)
        report(QStringLiteral("record count %1 outside 2..%2: records after %2 do not fit the "
                              "fare table (not read)")
                   .arg(n)
                   .arg(kTableRows));
    // Only here does the device stand right behind the last record. With a count of 0 or less,
    // everything after the two count bytes is trailing.
    if (complete && n <= kTableRows) {
        check.trailingBytes = bytesLeft(device);
        if (check.trailingBytes > 0)
            report(QStringLiteral("%1 bytes after the last record (never read)")
                       .arg(check.trailingBytes));
    }
    // Name reports and trailing bytes do not matter here: a file of 5 whole records with extra
    // bytes has a problem and is still usable.
    check.usable = complete && n >= 2 && n <= kTableRows;
    return check;
}

}  // namespace zarumina
