#pragma once
// A feed file's CSV read at the speed of reading it: large blocks from the device into one
// buffer, each record split in place into byte views of its fields, nothing decoded or
// copied until a caller asks for a field's text. A caller selects its rows by comparing
// bytes (a trip_id, a zone) and keeps only those, so that a stop_times.txt of a gigabyte
// costs one buffer of memory and the time of reading it.
//
// The text: UTF-8 (a byte-order mark at the start skipped), RFC 4180 fields (quoted fields
// may hold commas, doubled quotes and line breaks), LF, CR LF or lone CR line ends, empty
// lines skipped. Refused, naming the line where the record starts: invalid UTF-8, an
// unterminated quote, text after a closing quote, a double quote inside an unquoted
// field, a record longer than the record limit. The file is read up to its byte limit and
// until the deadline; either ends the reading with an error.

#include <QByteArrayView>
#include <QDeadlineTimer>
#include <QHash>
#include <QIODevice>
#include <QString>

#include <optional>
#include <utility>
#include <vector>

namespace zarumina {

// The size of one read of the device (the buffer grows beyond it only for a record that
// does not fit what is left of it).
inline constexpr qsizetype kFeedCsvBlockBytes = qsizetype{1} << 20;

struct FeedCsvError {
    int line = 0;  // 1-based line where the refused record starts; 0 for the whole file
    QString message;
};

struct FeedCsvLimits {
    qint64 maxBytes = 0;        // of the whole file as read (a zip's entry unpacked)
    qint64 maxRecordBytes = 0;  // of one record, line ends (also quoted ones) included
    QDeadlineTimer deadline;    // the reading stops with an error once it has passed
};

class FeedCsv {
public:
    FeedCsv(QIODevice& device, const FeedCsvLimits& limits);

    // Reads the header line; false (error() set) when the file has none.
    bool readHeader();
    // The column of a header name (trimmed), -1 when the file has none.
    int column(QByteArrayView name) const { return columns_.value(name.toByteArray(), -1); }

    // Moves to the next record; false at the end of the file or on an error (error()).
    bool next();
    // The line on which the current record starts.
    int line() const { return recordLine_; }
    // Field `column` of the current record without the ASCII blanks around it (spaces,
    // tabs, line ends); empty for a column the record lacks or -1. Valid until the next
    // call of next().
    QByteArrayView field(int column) const;
    // The same decoded (the bytes are valid UTF-8: the record was checked), the same
    // characters: other spaces (U+3000, U+00A0) belong to the text.
    QString text(int column) const;

    const std::optional<FeedCsvError>& error() const { return error_; }

private:
    enum class Step { Record, Skipped, More, End, Failed };
    Step parse(bool atEnd);
    bool fill();
    bool fail(int line, const QString& message);

    QIODevice& dev_;
    FeedCsvLimits limits_;
    std::vector<char> buf_;
    qsizetype start_ = 0;  // the first byte not yet parsed
    qsizetype end_ = 0;    // the end of the bytes read
    bool atEnd_ = false;   // the device has nothing more
    bool bomChecked_ = false;
    qint64 total_ = 0;
    int line_ = 1;  // the line at start_
    int recordLine_ = 0;
    Step tooLongRecord();
    // Offset and length in buf_ of the fields split so far; of a record without quotes
    // only up to the column asked for (lazyEnd_ is then its end, splitAt_ the next field).
    mutable std::vector<std::pair<qsizetype, qsizetype>> fields_;
    mutable qsizetype splitAt_ = 0;
    qsizetype lazyEnd_ = -1;
    QHash<QByteArray, int> columns_;
    std::optional<FeedCsvError> error_;
};

}  // namespace zarumina
