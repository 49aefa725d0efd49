#pragma once
// Splitting comma-separated text into records of fields, as the fare CSV and the
// settings text write them.

#include <QString>
#include <QStringList>
#include <QStringView>

#include <functional>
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

// Splits text into records of fields (RFC 4180: quoted fields may hold commas, doubled
// quotes and line breaks). A line end is LF, CRLF or a lone CR. The text is either all
// there from the start or comes a line at a time; every line comes whole, with its line
// end, so that looking one character ahead never needs the next line.
class CsvSplitter {
public:
    // Appends the next line with its line end to text; continuing tells that a record goes
    // on from the line before (a line break inside quotes). False at the end of the input.
    using More = std::function<bool(QString& text, bool continuing)>;

    // All the text at once; a leading U+FEFF is a byte-order mark and skipped.
    explicit CsvSplitter(QStringView text) : text_(text.toString()) {
        if (text_.startsWith(u'\uFEFF')) pos_ = 1;
    }
    // The text line by line from more. Only one record's text is held at a time.
    explicit CsvSplitter(More more) : more_(std::move(more)) {}

    // The next record, or nothing at the end of the text or on an error (error() tells).
    std::optional<CsvRecord> next() {
        while (available(false)) {
            CsvRecord rec;
            rec.line = line_;
            if (atLineEnd()) {  // an empty line holds no record
                skipLineEnd();
                continue;
            }
            for (;;) {
                auto field = readField(rec.line);
                if (!field) return std::nullopt;
                rec.fields.append(*field);
                if (!available(true)) return rec;
                if (atLineEnd()) {
                    skipLineEnd();
                    return rec;
                }
                ++pos_;  // the comma
            }
        }
        return std::nullopt;
    }

    const std::optional<CsvError>& error() const { return error_; }

private:
    // True when there is a character at pos_, asking for the next line when the text read
    // so far is used up (which is then dropped: a field never starts in one line and ends
    // in the next except inside quotes, which readField collects as it goes).
    bool available(bool continuing) {
        while (pos_ >= text_.size()) {
            if (!more_) return false;
            text_.clear();
            pos_ = 0;
            if (!more_(text_, continuing)) return false;
        }
        return true;
    }

    bool atLineEnd() const { return text_[pos_] == u'\n' || text_[pos_] == u'\r'; }

    void skipLineEnd() {
        if (text_[pos_] == u'\r' && pos_ + 1 < text_.size() && text_[pos_ + 1] == u'\n') ++pos_;
        ++pos_;
        ++line_;
    }

    // Reads one field up to (not over) the comma or line end that ends it.
    std::optional<QString> readField(int recordLine) {
        QString out;
        if (pos_ < text_.size() && text_[pos_] == u'"') {
            ++pos_;
            for (;;) {
                if (!available(true)) {
                    error_ = CsvError{recordLine, QStringLiteral("unterminated quoted field")};
                    return std::nullopt;
                }
                const QChar c = text_[pos_];
                if (c == u'"') {
                    if (pos_ + 1 < text_.size() && text_[pos_ + 1] == u'"') {
                        out.append(u'"');
                        pos_ += 2;
                        continue;
                    }
                    ++pos_;
                    break;
                }
                if (c == u'\n' ||
                    (c == u'\r' && !(pos_ + 1 < text_.size() && text_[pos_ + 1] == u'\n')))
                    ++line_;
                out.append(c);
                ++pos_;
            }
            if (pos_ < text_.size() && text_[pos_] != u',' && !atLineEnd()) {
                error_ = CsvError{recordLine, QStringLiteral("text after a closing quote")};
                return std::nullopt;
            }
            return out;
        }
        // A field may take a quarter of a megabyte: scanned as plain characters.
        const qsizetype start = pos_;
        const char16_t* chars = reinterpret_cast<const char16_t*>(text_.constData());
        for (const qsizetype end = text_.size(); pos_ < end; ++pos_) {
            const char16_t c = chars[pos_];
            if (c == u',' || c == u'\n' || c == u'\r') break;
            if (c == u'"') {
                error_ = CsvError{recordLine,
                                  QStringLiteral("a double quote inside an unquoted field "
                                                 "(quote the whole field and double the quote)")};
                return std::nullopt;
            }
        }
        return text_.mid(start, pos_ - start);
    }

    More more_;
    QString text_;
    qsizetype pos_ = 0;
    int line_ = 1;
    std::optional<CsvError> error_;
};

}  // namespace zarumina
