/*
 * Walks once through the text with pos_, while line_ follows the line breaks passed. next gathers
 * fields until a line end or the end of the text, and readField leaves pos_ on the character that
 * ended the field. The end and an error both give nothing, so error() must be asked afterwards.
 */
#include "data/CsvSplitter.h"

namespace zarumina {

CsvSplitter::CsvSplitter(QStringView text) : text_(text) {
    if (text_.startsWith(u'\uFEFF')) text_ = text_.mid(1);
}

std::optional<CsvRecord> CsvSplitter::next() {
    while (pos_ < text_.size()) {
        CsvRecord rec;
        // Noted before the fields are read, because line breaks inside quotes move line_ on.
        rec.line = line_;
        if (atLineEnd()) {  // an empty line holds no record
            skipLineEnd();
            continue;
        }
        for (;;) {
            auto field = readField(rec.line);
            if (!field) return std::nullopt;
            rec.fields.append(*field);
            // The last record needs no line end. After a final comma, readField is called once
            // more at the end of the text and adds an empty field.
            if (pos_ >= text_.size()) return rec;
            if (atLineEnd()) {
                skipLineEnd();
                return rec;
            }
            ++pos_;  // the comma
        }
    }
    return std::nullopt;
}

// Reads the character at pos_ without a check, so pos_ must be inside the text.
bool CsvSplitter::atLineEnd() const { return text_[pos_] == u'\n' || text_[pos_] == u'\r'; }

void CsvSplitter::skipLineEnd() {
    if (text_[pos_] == u'\r' && pos_ + 1 < text_.size() && text_[pos_ + 1] == u'\n') ++pos_;
    ++pos_;
    ++line_;
}

std::optional<QString> CsvSplitter::readField(int recordLine) {
    QString out;
    if (pos_ < text_.size() && text_[pos_] == u'"') {
        ++pos_;
        for (;;) {
            if (pos_ >= text_.size()) {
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
            // Counts each break inside quotes once: the CR of a CR LF pair is passed over and its
            // LF counted, while a lone CR counts itself.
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
    const qsizetype start = pos_;
    while (pos_ < text_.size() && text_[pos_] != u',' && !atLineEnd()) {
        if (text_[pos_] == u'"') {
            error_ = CsvError{recordLine,
                              QStringLiteral("a double quote inside an unquoted field "
                                             "(quote the whole field and double the quote)")};
            return std::nullopt;
        }
        ++pos_;
    }
    return text_.mid(start, pos_ - start).toString();
}

}  // namespace zarumina
