#include "platform/Cp932.h"

#include <iconv.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <vector>

namespace zarumina::cp932 {
namespace {

// One conversion descriptor per call keeps the functions reentrant and free of
// shared state; opening one costs a few microseconds.
class Iconv {
public:
    Iconv(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~Iconv() {
        if (ok()) iconv_close(cd_);
    }
    Iconv(const Iconv&) = delete;
    Iconv& operator=(const Iconv&) = delete;
    bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
    iconv_t get() const { return cd_; }
    void reset() { iconv(cd_, nullptr, nullptr, nullptr, nullptr); }

private:
    iconv_t cd_;
};

constexpr char16_t kReplacement = u'\uFFFD';

// Decodes with cd (CP932 to UTF-16LE, or (iconv_t)-1 when there is none), reporting in
// *bad how many bytes had to be replaced.
QString decodeCounting(iconv_t cd, QByteArrayView bytes, qsizetype* bad) {
    *bad = 0;
    QString out;
    if (bytes.isEmpty()) return out;
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        // Without a converter, keep ASCII and replace the rest; never fail.
        for (char c : bytes) {
            auto u = static_cast<unsigned char>(c);
            if (u < 0x80) {
                out.append(QChar(u));
            } else {
                out.append(QChar(kReplacement));
                ++*bad;
            }
        }
        return out;
    }
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    // Every byte gives at most one UTF-16 unit, and the output always has room for it.
    out.resize(bytes.size());
    auto* in = const_cast<char*>(bytes.data());
    size_t inLeft = static_cast<size_t>(bytes.size());
    auto* outPtr = reinterpret_cast<char*>(out.data());
    size_t outLeft = static_cast<size_t>(out.size()) * sizeof(char16_t);
    while (inLeft > 0) {
        if (iconv(cd, &in, &inLeft, &outPtr, &outLeft) != static_cast<size_t>(-1)) break;
        if (errno == E2BIG) break;  // cannot happen: one unit per byte at most
        // EILSEQ (invalid byte) or EINVAL (a lead byte cut off at the end).
        *reinterpret_cast<char16_t*>(outPtr) = kReplacement;
        outPtr += sizeof(char16_t);
        outLeft -= sizeof(char16_t);
        ++*bad;
        ++in;
        --inLeft;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    out.truncate(static_cast<qsizetype>(reinterpret_cast<QChar*>(outPtr) - out.data()));
    return out;
}

QString decodeCounting(QByteArrayView bytes, qsizetype* bad) {
    if (bytes.isEmpty()) {
        *bad = 0;
        return {};
    }
    Iconv cd("UTF-16LE", "CP932");
    return decodeCounting(cd.get(), bytes, bad);
}

}  // namespace

QString decode(QByteArrayView bytes) {
    qsizetype bad = 0;
    return decodeCounting(bytes, &bad);
}

// The code chart of CP932 as the platform's converter reads it: what each byte means
// alone, and what each lead byte means with each trail byte. Read from iconv once per
// process, on the first use, and never changed after, so that a Decoder turns bytes into
// text by looking them up, with the very results of decode().
class Chart {
public:
    static constexpr char16_t kBad = 0xFFFF;  // a noncharacter: no byte sequence gives it
    static constexpr char16_t kLead = 0xFFFE;

    static const Chart& get() {
        static const Chart chart;
        return chart;
    }

    // The character of byte b alone, kBad, or kLead when b starts a two-byte character.
    char16_t single(unsigned char b) const { return single_[b]; }
    // The character of a lead byte and a trail byte, or kBad.
    char16_t pair(unsigned char lead, unsigned char trail) const {
        return pairs_[static_cast<size_t>(leadIndex_[lead]) * 256 + trail];
    }

private:
    Chart() {
        single_.fill(kBad);
        leadIndex_.fill(0);
        Iconv cd("UTF-16LE", "CP932");
        if (!cd.ok()) {
            // Without a converter decode() keeps ASCII and replaces the rest.
            for (int b = 0; b < 0x80; ++b) single_[static_cast<size_t>(b)] = char16_t(b);
            return;
        }
        for (int b = 0; b < 256; ++b) {
            const char in[1] = {static_cast<char>(b)};
            single_[static_cast<size_t>(b)] = convert(cd, in, 1, true);
        }
        for (int lead = 0; lead < 256; ++lead) {
            if (single_[static_cast<size_t>(lead)] != kLead) continue;
            leadIndex_[static_cast<size_t>(lead)] = static_cast<uint8_t>(pairs_.size() / 256);
            for (int trail = 0; trail < 256; ++trail) {
                const char in[2] = {static_cast<char>(lead), static_cast<char>(trail)};
                pairs_.push_back(convert(cd, in, 2, false));
            }
        }
    }

    // One character of exactly len bytes, kLead for a sequence cut off (only asked of a
    // single byte when mayBeLead), or kBad.
    static char16_t convert(Iconv& cd, const char* bytes, size_t len, bool mayBeLead) {
        cd.reset();
        auto* in = const_cast<char*>(bytes);
        size_t inLeft = len;
        char16_t out[4];
        auto* outPtr = reinterpret_cast<char*>(out);
        size_t outLeft = sizeof out;
        const size_t r = iconv(cd.get(), &in, &inLeft, &outPtr, &outLeft);
        const size_t units = (sizeof out - outLeft) / sizeof(char16_t);
        if (r == static_cast<size_t>(-1)) return mayBeLead && errno == EINVAL ? kLead : kBad;
        return inLeft == 0 && units == 1 && out[0] != kBad && out[0] != kLead ? out[0] : kBad;
    }

    std::array<char16_t, 256> single_{};
    std::array<uint8_t, 256> leadIndex_{};  // row of pairs_ for a lead byte
    std::vector<char16_t> pairs_;           // 256 entries per lead byte
};

Decoder::Decoder() : chart_(&Chart::get()) {}

Decoder::~Decoder() = default;

QString Decoder::decode(QByteArrayView bytes) {
    QString out;
    if (bytes.isEmpty()) return out;
    const Chart& chart = *chart_;
    // Every byte gives at most one UTF-16 unit.
    out = QString(bytes.size(), Qt::Uninitialized);
    auto* o = reinterpret_cast<char16_t*>(out.data());
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n;) {
        char16_t c = chart.single(b[i]);
        if (c == Chart::kLead) {
            // A lead byte without a valid trail is one bad byte; the trail is read again
            // as a character of its own.
            c = i + 1 < n ? chart.pair(b[i], b[i + 1]) : Chart::kBad;
            if (c != Chart::kBad) ++i;
        }
        *o++ = c == Chart::kBad ? kReplacement : c;
        ++i;
    }
    out.truncate(static_cast<qsizetype>(o - reinterpret_cast<char16_t*>(out.data())));
    return out;
}

bool isValid(QByteArrayView bytes) {
    qsizetype bad = 0;
    decodeCounting(bytes, &bad);
    return bad == 0;
}

namespace {

// Encodes one code point at a time, so that a character CP932 cannot hold can be named
// (badIndex) or, when lossy, replaced by "?" while the rest is converted.
std::optional<QByteArray> encodeWith(iconv_t cd, QStringView text, bool lossy,
                                     qsizetype* badIndex) {
    QByteArray out;
    out.reserve(text.size() * 2);
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype n = (text[i].isHighSurrogate() && i + 1 < text.size()) ? 2 : 1;
        auto* in = reinterpret_cast<char*>(const_cast<QChar*>(text.data() + i));
        size_t inLeft = static_cast<size_t>(n) * 2;
        char tmp[16];
        char* outPtr = tmp;
        size_t outLeft = sizeof tmp;
        if (iconv(cd, &in, &inLeft, &outPtr, &outLeft) == static_cast<size_t>(-1)) {
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
            if (!lossy) {
                if (badIndex) *badIndex = i;
                return std::nullopt;
            }
            out.append('?');
        } else {
            out.append(tmp, static_cast<qsizetype>(outPtr - tmp));
        }
        i += n;
    }
    return out;
}

}  // namespace

std::optional<QByteArray> encode(QStringView text, qsizetype* badIndex) {
    if (text.isEmpty()) return QByteArray();
    Iconv cd("CP932", "UTF-16LE");
    if (!cd.ok()) {
        if (badIndex) *badIndex = 0;
        return std::nullopt;
    }
    return encodeWith(cd.get(), text, false, badIndex);
}

QByteArray encodeLossy(QStringView text) {
    if (text.isEmpty()) return {};
    Iconv cd("CP932", "UTF-16LE");
    if (!cd.ok()) return QByteArray(text.size(), '?');
    return *encodeWith(cd.get(), text, true, nullptr);
}

}  // namespace zarumina::cp932
