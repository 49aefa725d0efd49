#include "data/GtfsFeedCsv.h"

#include <array>
#include <cstring>
#include <limits>

namespace zarumina {

namespace {

// One read of the device: large enough that the system calls cost nothing beside the
// parsing, small enough to stay in the cache.
constexpr qsizetype kBlockBytes = kFeedCsvBlockBytes;

// The bytes that end or break an unquoted field.
constexpr std::array<bool, 256> kSpecial = [] {
    std::array<bool, 256> t{};
    t[static_cast<unsigned char>(',')] = true;
    t[static_cast<unsigned char>('\n')] = true;
    t[static_cast<unsigned char>('\r')] = true;
    t[static_cast<unsigned char>('"')] = true;
    return t;
}();

// The first LF, CR or double quote in b[from, to), or to: eight bytes at a time.
qsizetype firstSpecial(const char* b, qsizetype from, qsizetype to) {
    constexpr quint64 ones = 0x0101010101010101ULL, highs = 0x8080808080808080ULL;
    auto hasByte = [](quint64 w, unsigned char v) {
        const quint64 x = w ^ (ones * v);
        return (x - ones) & ~x & highs;
    };
    qsizetype i = from;
    for (; i + 8 <= to; i += 8) {
        quint64 w;
        std::memcpy(&w, b + i, 8);
        if (hasByte(w, '\n') | hasByte(w, '\r') | hasByte(w, '"')) break;
    }
    for (; i < to; ++i)
        if (b[i] == '\n' || b[i] == '\r' || b[i] == '"') return i;
    return to;
}

bool isBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

}  // namespace

FeedCsv::FeedCsv(QIODevice& device, const FeedCsvLimits& limits)
    : dev_(device), limits_(limits), buf_(static_cast<size_t>(kBlockBytes)) {}

bool FeedCsv::fail(int line, const QString& message) {
    if (!error_) error_ = FeedCsvError{line, message};
    return false;
}

bool FeedCsv::fill() {
    if (limits_.deadline.hasExpired())
        return fail(0, QStringLiteral("the reading of the feed took longer than its time limit; "
                                      "stopped"));
    // The record begun so far moves to the front; the buffer grows only for a record longer
    // than what is left of it (a record is bounded, so the buffer is too).
    if (start_ > 0) {
        std::memmove(buf_.data(), buf_.data() + start_, static_cast<size_t>(end_ - start_));
        end_ -= start_;
        start_ = 0;
    }
    if (static_cast<qsizetype>(buf_.size()) - end_ < kBlockBytes / 2)
        buf_.resize(buf_.size() + static_cast<size_t>(kBlockBytes));
    const qint64 got = dev_.read(buf_.data() + end_, static_cast<qint64>(buf_.size()) - end_);
    if (got < 0) return fail(0, QStringLiteral("cannot be read: %1").arg(dev_.errorString()));
    if (got == 0) {
        atEnd_ = true;
        return true;
    }
    total_ += got;
    if (total_ > limits_.maxBytes)
        return fail(0, QStringLiteral("larger than %1 bytes (as read, a zip's entry unpacked); "
                                      "no more of it is read")
                           .arg(limits_.maxBytes));
    end_ += got;
    return true;
}

FeedCsv::Step FeedCsv::parse(bool atEnd) {
    const char* b = buf_.data();
    if (!bomChecked_) {
        if (end_ - start_ < 3 && !atEnd) return Step::More;
        if (end_ - start_ >= 3 && std::memcmp(b + start_, "\xEF\xBB\xBF", 3) == 0) start_ += 3;
        bomChecked_ = true;
    }
    qsizetype p = start_;
    if (p == end_) return atEnd ? Step::End : Step::More;
    // Empty lines hold no record (a run of them is skipped at once).
    if (b[p] == '\n' || b[p] == '\r') {
        while (p < end_ && (b[p] == '\n' || b[p] == '\r')) {
            if (b[p] == '\r' && p + 1 == end_ && !atEnd) break;  // CR LF or CR?
            p += b[p] == '\r' && p + 1 < end_ && b[p + 1] == '\n' ? 2 : 1;
            ++line_;
        }
        if (p == start_) return Step::More;
        start_ = p;
        return Step::Skipped;
    }
    fields_.clear();
    lazyEnd_ = -1;
    // Most records hold no quote: their end is the first line end, found a word at a time,
    // and their fields are split only when asked for (a row that is not selected costs
    // the search for its end and the check of its UTF-8).
    const qsizetype plainEnd = firstSpecial(b, p, end_);
    if (plainEnd < end_ && b[plainEnd] != '"') {
        if (b[plainEnd] == '\r' && plainEnd + 1 == end_ && !atEnd) {
            if (plainEnd - start_ > limits_.maxRecordBytes) return tooLongRecord();
            return Step::More;
        }
        const qsizetype next =
            plainEnd +
            (b[plainEnd] == '\r' && plainEnd + 1 < end_ && b[plainEnd + 1] == '\n' ? 2 : 1);
        if (next - start_ > limits_.maxRecordBytes) return tooLongRecord();
        if (!QByteArrayView(b + start_, plainEnd - start_).isValidUtf8()) {
            fail(line_, QStringLiteral("not valid UTF-8"));
            return Step::Failed;
        }
        lazyEnd_ = plainEnd;
        splitAt_ = start_;
        recordLine_ = line_;
        ++line_;
        start_ = next;
        return Step::Record;
    }
    if (plainEnd == end_ && !atEnd) {
        if (end_ - start_ > limits_.maxRecordBytes) return tooLongRecord();
        return Step::More;
    }
    int breaks = 0;               // line breaks inside quoted fields
    std::vector<size_t> doubled;  // the fields whose doubled quotes are to be undone
    auto tooLong = [&](qsizetype upTo) {
        if (upTo - start_ <= limits_.maxRecordBytes) return false;
        fail(line_, QStringLiteral("a record longer than %1 bytes").arg(limits_.maxRecordBytes));
        return true;
    };
    auto more = [&] { return tooLong(end_) ? Step::Failed : Step::More; };
    for (;;) {
        if (p < end_ && b[p] == '"') {
            const qsizetype content = ++p;
            bool hasDoubled = false;
            for (;;) {
                const void* q = std::memchr(b + p, '"', static_cast<size_t>(end_ - p));
                if (q == nullptr) {
                    if (!atEnd) return more();
                    fail(line_, QStringLiteral("unterminated quoted field"));
                    return Step::Failed;
                }
                p = static_cast<const char*>(q) - b;
                if (p + 1 == end_ && !atEnd) return more();  // a doubled quote or the end?
                if (p + 1 < end_ && b[p + 1] == '"') {
                    hasDoubled = true;
                    p += 2;
                    continue;
                }
                break;
            }
            for (qsizetype k = content; k < p; ++k)
                if (b[k] == '\n' || (b[k] == '\r' && !(k + 1 < p && b[k + 1] == '\n'))) ++breaks;
            if (hasDoubled) doubled.push_back(fields_.size());
            fields_.emplace_back(content, p - content);
            ++p;  // the closing quote
            if (p < end_ && b[p] != ',' && b[p] != '\n' && b[p] != '\r') {
                fail(line_, QStringLiteral("text after a closing quote"));
                return Step::Failed;
            }
        } else {
            const qsizetype fieldStart = p;
            while (p < end_ && !kSpecial[static_cast<unsigned char>(b[p])]) ++p;
            if (p < end_ && b[p] == '"') {
                fail(line_, QStringLiteral("a double quote inside an unquoted field (quote the "
                                           "whole field and double the quote)"));
                return Step::Failed;
            }
            fields_.emplace_back(fieldStart, p - fieldStart);
        }
        if (tooLong(p)) return Step::Failed;
        if (p == end_) {
            if (!atEnd) return more();
            break;  // the last record, without a line end
        }
        if (b[p] == ',') {
            ++p;
            continue;
        }
        if (b[p] == '\r' && p + 1 == end_ && !atEnd) return more();
        p += b[p] == '\r' && p + 1 < end_ && b[p + 1] == '\n' ? 2 : 1;
        ++breaks;
        break;
    }
    if (tooLong(p)) return Step::Failed;  // its line end included
    if (!QByteArrayView(b + start_, p - start_).isValidUtf8()) {
        fail(line_, QStringLiteral("not valid UTF-8"));
        return Step::Failed;
    }
    // The record is complete and never parsed again: its doubled quotes are undone in place.
    for (const size_t f : doubled) {
        auto& [offset, length] = fields_[f];
        char* s = buf_.data() + offset;
        qsizetype w = 0;
        for (qsizetype r = 0; r < length; ++r, ++w) {
            s[w] = s[r];
            if (s[r] == '"') ++r;
        }
        length = w;
    }
    recordLine_ = line_;
    line_ += breaks;
    start_ = p;
    return Step::Record;
}

bool FeedCsv::next() {
    while (!error_) {
        switch (parse(atEnd_)) {
            case Step::Record:
                return true;
            case Step::Skipped:
                continue;
            case Step::End:
            case Step::Failed:
                return false;
            case Step::More:
                fill();
                continue;
        }
    }
    return false;
}

bool FeedCsv::readHeader() {
    if (!next()) {
        if (!error_) error_ = FeedCsvError{1, QStringLiteral("no header line")};
        return false;
    }
    columns_.clear();
    field(std::numeric_limits<int>::max());  // every field split
    for (int c = static_cast<int>(fields_.size()) - 1; c >= 0; --c)
        columns_.insert(field(c).toByteArray(), c);  // the first of two equal names counts
    return true;
}

FeedCsv::Step FeedCsv::tooLongRecord() {
    fail(line_, QStringLiteral("a record longer than %1 bytes").arg(limits_.maxRecordBytes));
    return Step::Failed;
}

QByteArrayView FeedCsv::field(int column) const {
    if (column < 0) return {};
    // A plain record is split up to the column asked for.
    while (lazyEnd_ >= 0 && column >= static_cast<int>(fields_.size()) && splitAt_ <= lazyEnd_) {
        const char* b = buf_.data();
        qsizetype to = splitAt_;
        while (to < lazyEnd_ && b[to] != ',') ++to;  // fields are short: no call of memchr
        fields_.emplace_back(splitAt_, to - splitAt_);
        splitAt_ = to + 1;
    }
    if (column >= static_cast<int>(fields_.size())) return {};
    const auto [offset, length] = fields_[static_cast<size_t>(column)];
    const char* s = buf_.data() + offset;
    qsizetype from = 0, to = length;
    while (from < to && isBlank(s[from])) ++from;
    while (to > from && isBlank(s[to - 1])) --to;
    return QByteArrayView(s + from, to - from);
}

// The field's own blanks only: an ideographic space (U+3000) or a no-break space is part
// of a name or an id, and the ids are matched byte for byte.
QString FeedCsv::text(int column) const { return QString::fromUtf8(field(column)); }

}  // namespace zarumina
