#include "platform/Cp932.h"

#include <iconv.h>

#include <cerrno>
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

// Decodes, reporting in *bad how many bytes had to be replaced.
QString decodeCounting(QByteArrayView bytes, qsizetype* bad) {
    *bad = 0;
    QString out;
    if (bytes.isEmpty()) return out;
    Iconv cd("UTF-16LE", "CP932");
    if (!cd.ok()) {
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
    out.reserve(bytes.size());
    std::vector<char16_t> buf(static_cast<size_t>(bytes.size()) * 2 + 8);
    auto* in = const_cast<char*>(bytes.data());
    size_t inLeft = static_cast<size_t>(bytes.size());
    while (inLeft > 0) {
        auto* outPtr = reinterpret_cast<char*>(buf.data());
        size_t outLeft = buf.size() * sizeof(char16_t);
        size_t r = iconv(cd.get(), &in, &inLeft, &outPtr, &outLeft);
        size_t produced = (buf.size() * sizeof(char16_t) - outLeft) / sizeof(char16_t);
        out.append(QStringView(buf.data(), static_cast<qsizetype>(produced)));
        if (r == static_cast<size_t>(-1)) {
            if (errno == E2BIG) continue;
            // EILSEQ (invalid byte) or EINVAL (a lead byte cut off at the end).
            out.append(QChar(kReplacement));
            ++*bad;
            ++in;
            --inLeft;
            cd.reset();
        }
    }
    return out;
}

}  // namespace

QString decode(QByteArrayView bytes) {
    qsizetype bad = 0;
    return decodeCounting(bytes, &bad);
}

bool isValid(QByteArrayView bytes) {
    qsizetype bad = 0;
    decodeCounting(bytes, &bad);
    return bad == 0;
}

std::optional<QByteArray> encode(QStringView text, qsizetype* badIndex) {
    QByteArray out;
    if (text.isEmpty()) return out;
    Iconv cd("CP932", "UTF-16LE");
    if (!cd.ok()) return std::nullopt;
    out.reserve(text.size() * 2);
    for (qsizetype i = 0; i < text.size();) {
        // One code point at a time, so that the failing character can be named.
        qsizetype n = (text[i].isHighSurrogate() && i + 1 < text.size()) ? 2 : 1;
        auto* in = reinterpret_cast<char*>(const_cast<QChar*>(text.data() + i));
        size_t inLeft = static_cast<size_t>(n) * 2;
        char tmp[16];
        char* outPtr = tmp;
        size_t outLeft = sizeof tmp;
        if (iconv(cd.get(), &in, &inLeft, &outPtr, &outLeft) == static_cast<size_t>(-1)) {
            if (badIndex) *badIndex = i;
            return std::nullopt;
        }
        out.append(tmp, static_cast<qsizetype>(outPtr - tmp));
        i += n;
    }
    return out;
}

QByteArray encodeLossy(QStringView text) {
    QByteArray out;
    for (qsizetype i = 0; i < text.size();) {
        qsizetype n = (text[i].isHighSurrogate() && i + 1 < text.size()) ? 2 : 1;
        auto piece = encode(text.mid(i, n));
        out.append(piece ? *piece : QByteArray("?"));
        i += n;
    }
    return out;
}

}  // namespace zarumina::cp932
