#pragma once
// Comma-separated files of other programs (spreadsheets, published timetables, the
// user's readings list) read the way those programs write them: RFC 4180 fields (quoted
// fields may hold commas, doubled quotes and line breaks), LF, CR LF or lone CR line
// ends, a UTF-8 byte-order mark at the start, and in Japanese UTF-8 or Shift-JIS
// (code page 932, what a spreadsheet saves as "CSV" on a Japanese desktop).
//
// Every read is bounded: a file larger than its limit is refused before it is decoded,
// and a streamed file holds one record at a time.

#include "data/CsvSplitter.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QIODevice>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace zarumina {

enum class TextEncoding { Utf8, Cp932 };

struct DecodedText {
    QString text;
    TextEncoding encoding = TextEncoding::Utf8;
};

// UTF-8 (a leading byte-order mark dropped) when the bytes are valid UTF-8, else
// Shift-JIS: a Shift-JIS file of kanji is almost never valid UTF-8, and an ASCII file
// reads the same either way.
DecodedText decodeUtf8OrCp932(QByteArrayView bytes);

// Reads all of device, at most maxBytes; more is refused with error set.
std::optional<QByteArray> readAtMost(QIODevice& device, qint64 maxBytes, QString* error);

// "C4": the spreadsheet name of the cell in 0-based column `column` of 1-based line `line`.
QString cellName(int column, int line);

// A CSV file with a header line, read record by record from a device of UTF-8 text (a
// byte-order mark allowed), as published feeds are. Header names are trimmed; a field
// is found by its header name.
class CsvStream {
public:
    // maxBytes bounds the whole file, maxRecordBytes one record.
    CsvStream(QIODevice& device, qint64 maxBytes, qint64 maxRecordBytes);

    // Reads the header line; false (error() set) when the file has none.
    bool readHeader();
    const QStringList& header() const { return header_; }
    // The column of a header name, -1 when the file has none.
    int column(const QString& name) const { return columns_.value(name, -1); }

    // The next record, or nothing at the end or on an error (error() tells).
    std::optional<CsvRecord> next();
    // Field `column` of a record, trimmed; empty for a column the record lacks or -1.
    static QString field(const CsvRecord& record, int column);

    const std::optional<CsvError>& error() const { return error_; }

private:
    bool more(QString& text, bool continuing);
    QIODevice& dev_;
    qint64 maxBytes_;
    qint64 maxRecordBytes_;
    qint64 total_ = 0;
    qint64 recordBytes_ = 0;
    int line_ = 0;
    CsvSplitter splitter_;
    QStringList header_;
    QHash<QString, int> columns_;
    std::optional<CsvError> error_;
};

}  // namespace zarumina
