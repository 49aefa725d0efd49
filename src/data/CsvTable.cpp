/*
 * Reads foreign CSV data under size limits. The free functions take in a whole file and settle its
 * encoding, while CsvStream feeds its splitter one UTF-8 line at a time. An error in reading or
 * splitting ends up in error_, after which the stream gives no more records. readHeader has to run
 * before the records, as it uses up the first one and fills the column lookup.
 */
#include "data/CsvTable.h"

#include "platform/Cp932.h"

#include <QStringDecoder>

namespace zarumina {

DecodedText decodeUtf8OrCp932(QByteArrayView bytes) {
    QByteArrayView body = bytes;
    if (body.startsWith("\xEF\xBB\xBF")) body = body.sliced(3);
    // Stateless, so that a multi-byte sequence cut off at the end counts as an error too and sends
    // the bytes to Shift-JIS.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(body);
    if (!utf8.hasError()) return {text, TextEncoding::Utf8};
    return {cp932::decode(bytes), TextEncoding::Cp932};
}

std::optional<QByteArray> readAtMost(QIODevice& device, qint64 maxBytes, QString* error) {
    QByteArray bytes;
    for (;;) {
        // Reads up to one byte past the limit, enough to prove that the input is too large without
        // taking in the rest.
        const QByteArray chunk =
            device.read(std::min<qint64>(1 << 20, maxBytes + 1 - bytes.size()));
        if (chunk.isEmpty()) break;
        bytes += chunk;
        if (bytes.size() > maxBytes) {
            if (error) *error = QStringLiteral("larger than %1 bytes").arg(maxBytes);
            return std::nullopt;
        }
    }
    return bytes;
}

QString cellName(int column, int line) {
    QString letters;
    // Letters have no zero, hence the c - 1: column 27 starts as c = 28, gives B, goes on with c =
    // 1, gives A, and the result is AB.
    for (int c = column + 1; c > 0; c = (c - 1) / 26) letters.prepend(QChar(u'A' + (c - 1) % 26));
    return letters + QString::number(line);
}

// The splitter's callback holds this, so the stream must stay where it was built.
CsvStream::CsvStream(QIODevice& device, qint64 maxBytes, qint64 maxRecordBytes)
    : dev_(device),
      maxBytes_(maxBytes),
      maxRecordBytes_(maxRecordBytes),
      splitter_([this](QString& text, bool continuing) { return more(text, continuing); }) {}

bool CsvStream::more(QString& text, bool continuing) {
    if (error_) return false;
    if (!continuing) recordBytes_ = 0;
    // An overlong line comes back cut at two bytes above the limit, which is still enough for the
    // record check below to refuse it.
    const QByteArray raw = dev_.readLine(maxRecordBytes_ + 2);
    // A blank line still holds its line end, so empty bytes mean that no input is left.
    if (raw.isEmpty()) return false;
    ++line_;
    total_ += raw.size();
    recordBytes_ += raw.size();
    if (total_ > maxBytes_) {
        error_ = CsvError{line_, QStringLiteral("the file is larger than %1 bytes").arg(maxBytes_)};
        return false;
    }
    if (recordBytes_ > maxRecordBytes_) {
        error_ =
            CsvError{line_, QStringLiteral("a record longer than %1 bytes").arg(maxRecordBytes_)};
        return false;
    }
    QByteArrayView bytes = raw;
    if (line_ == 1 && bytes.startsWith("\xEF\xBB\xBF")) bytes = bytes.sliced(3);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    text += utf8.decode(bytes);
    if (utf8.hasError()) {
        error_ = CsvError{line_, QStringLiteral("not valid UTF-8")};
        return false;
    }
    return true;
}

bool CsvStream::readHeader() {
    auto rec = next();
    if (!rec) {
        if (!error_) error_ = CsvError{1, QStringLiteral("no header line")};
        return false;
    }
    header_.clear();
    for (const QString& name : rec->fields) header_.append(name.trimmed());
    // When a header name occurs twice, the later column replaces the earlier one in the lookup.
    for (int i = 0; i < header_.size(); ++i) columns_.insert(header_[i], i);
    return true;
}

std::optional<CsvRecord> CsvStream::next() {
    if (error_) return std::nullopt;
    auto rec = splitter_.next();
    // A reading error comes first, as the splitter sees it only as an early end and may return a
    // partial record or its own complaint.
    if (error_) return std::nullopt;
    if (!rec && splitter_.error()) error_ = splitter_.error();
    return rec;
}

QString CsvStream::field(const CsvRecord& record, int column) {
    if (column < 0 || column >= record.fields.size()) return {};
    return record.fields[column].trimmed();
}

}  // namespace zarumina
