#pragma once
// Splitting comma-separated text into records of fields, as the fare CSV and the
// settings text write them (RFC 4180: a quoted field may hold commas, doubled quotes and
// line breaks). A line end is LF, CRLF or a lone CR; empty lines hold no record; a UTF-8
// byte-order mark at the start is skipped.

#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

namespace zarumina {

struct CsvError {
    int line = 0;  // 1-based line on which the refused record starts
    QString message;
};

// One record's raw fields and the line it starts on.
struct CsvRecord {
    int line = 0;
    QStringList fields;
};

class CsvSplitter {
public:
    explicit CsvSplitter(QStringView text);

    // The next record, or nothing at the end of the text or on an error (error() tells).
    std::optional<CsvRecord> next();

    const std::optional<CsvError>& error() const { return error_; }

private:
    bool atLineEnd() const;
    void skipLineEnd();
    // Reads one field up to (not over) the comma or line end that ends it.
    std::optional<QString> readField(int recordLine);

    QStringView text_;
    qsizetype pos_ = 0;
    int line_ = 1;
    std::optional<CsvError> error_;
};

}  // namespace zarumina
