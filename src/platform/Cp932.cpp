#include "platform/Cp932.h"

#include <iconv.h>

#include <cerrno>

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

Decoder::Decoder() : cd_(iconv_open("UTF-16LE", "CP932")) {}

Decoder::~Decoder() {
    if (cd_ != reinterpret_cast<iconv_t>(-1)) iconv_close(static_cast<iconv_t>(cd_));
}

QString Decoder::decode(QByteArrayView bytes) {
    qsizetype bad = 0;
    return decodeCounting(static_cast<iconv_t>(cd_), bytes, &bad);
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
