/*
 * Encodes, decodes and checks the settings by passing visitors to forEachSettingsField, which
 * alone sets the order and the types of the fields. Writing and reading therefore stay in step
 * when a field is changed there. readSettings collects the bytes of a device and leaves their
 * meaning to decodeSettings, and refusedSettings words the findings of refusedFields as messages.
 * Decoding does not check values against their ranges; a caller that needs this asks for the
 * refusals separately.
 */
#include "data/SettingsFile.h"

#include "platform/Cp932.h"

#include <QtEndian>

namespace zarumina {
namespace {

// Reads the fields one after another; a field that the bytes end inside or before reads
// as 0 or "", and the first such field is remembered.
class FieldReader {
public:
    // Keeps only a view, so the bytes must outlive the reader.
    explicit FieldReader(QByteArrayView bytes) : bytes_(bytes) {}

    void operator()(const SettingsField& f, int16_t& v) {
        v = has(f, 2) ? qFromLittleEndian<int16_t>(bytes_.data() + take(2)) : int16_t{0};
    }
    void operator()(const SettingsField& f, int32_t& v) {
        v = has(f, 4) ? qFromLittleEndian<int32_t>(bytes_.data() + take(4)) : 0;
    }
    // The length is looked at without being consumed, and length and text are then checked
    // together. If the length says 5 and 3 bytes follow, 7 bytes are needed but 5 are left: the
    // text stays empty and used() stops before the length.
    void operator()(const SettingsField& f, QString& v) {
        v.clear();
        if (!has(f, 2)) return;
        const auto n = qFromLittleEndian<uint16_t>(bytes_.data() + pos_);
        if (!has(f, 2 + qsizetype{n})) return;
        take(2);
        v = names_.decode(bytes_.sliced(take(n), n));
    }

    int firstMissing() const { return firstMissing_; }
    qsizetype used() const { return pos_; }

private:
    // Whether n more bytes are there for field f; once one field is missing, every later
    // one is too, so that a cut-off text never lets later fields start inside it.
    bool has(const SettingsField& f, qsizetype n) {
        if (firstMissing_ == 0 && bytes_.size() - pos_ >= n) return true;
        // Field numbers start at 1, which leaves 0 free to mean that nothing is missing.
        if (firstMissing_ == 0) firstMissing_ = f.number;
        return false;
    }
    // Returns the old position and moves past n bytes. It checks nothing itself, so has() must
    // have succeeded for those bytes first.
    qsizetype take(qsizetype n) {
        const qsizetype at = pos_;
        pos_ += n;
        return at;
    }

    QByteArrayView bytes_;
    qsizetype pos_ = 0;
    int firstMissing_ = 0;
    cp932::Decoder names_;
};

void appendLe16(QByteArray& out, int16_t v) {
    char b[2];
    qToLittleEndian(v, b);
    out.append(b, 2);
}

void appendLe32(QByteArray& out, int32_t v) {
    char b[4];
    qToLittleEndian(v, b);
    out.append(b, 4);
}

}  // namespace

QString SettingsField::displayName() const {
    const QString n = QString::fromUtf8(name);
    // Only names with an item hold a "%1"; item 3 turns "custom colour %1" into "custom colour 3".
    return item ? n.arg(item) : n;
}

QString SettingsField::displayMeaning() const {
    const QString m = QString::fromUtf8(meaning);
    return item ? m.arg(item) : m;
}

std::optional<QByteArray> encodeSettings(const SettingsFile& s, Failure* failure) {
    QByteArray out;
    out.reserve(kSettingsFixedBytes + 256);
    // The walk cannot be stopped from inside the visitor, so the first text that is too long is
    // remembered and the output is discarded after the walk.
    std::optional<Failure> tooLong;
    forEachSettingsField(s, [&](const SettingsField& f, const auto& v) {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, QString>) {
            const QByteArray bytes = cp932::encodeLossy(v);
            // The limit applies to the encoded bytes, not the characters, because the length is
            // stored in 16 bits.
            if (bytes.size() > 0xFFFF) {
                if (!tooLong)
                    tooLong =
                        Failure{kOverflow, QStringLiteral("項目 %1（%2）の文字列が長すぎます（%3 "
                                                          "バイト、65535 バイトまで）。")
                                               .arg(f.number)
                                               .arg(f.displayMeaning())
                                               .arg(bytes.size())};
                return;
            }
            // The casts keep the bit pattern: a length of 40000 is 0x9C40, written as 40 9C and
            // read back as unsigned.
            appendLe16(out, static_cast<int16_t>(static_cast<uint16_t>(bytes.size())));
            out.append(bytes);
        } else if constexpr (std::is_same_v<T, int16_t>) {
            appendLe16(out, v);
        } else {
            appendLe32(out, v);
        }
    });
    if (tooLong) {
        // The caller may pass null when the reason is of no interest.
        if (failure) *failure = *tooLong;
        return std::nullopt;
    }
    return out;
}

SettingsRead decodeSettings(QByteArrayView bytes) {
    SettingsRead r;
    FieldReader reader(bytes);
    // Passed as a named object, the reader is visited by reference, so its position and first
    // missing field can be asked for afterwards.
    forEachSettingsField(r.settings, reader);
    r.firstMissingField = reader.firstMissing();
    r.usedBytes = reader.used();
    return r;
}

Read<SettingsRead> readSettings(QIODevice& device) {
    QByteArray bytes;
    bytes.reserve(4096);
    char chunk[4096];
    // A device may return fewer bytes than asked for, so reading goes on until it ends or the
    // limit of 356 + 17 * 65535 = 1114451 bytes is reached.
    while (bytes.size() < kSettingsMaxBytes) {
        const qint64 want = std::min<qint64>(sizeof chunk, kSettingsMaxBytes - bytes.size());
        const qint64 got = device.read(chunk, want);
        if (got < 0) {
            // A negative result at the end of the device counts as the end, not as an error.
            if (device.atEnd()) break;
            return {std::nullopt,
                    {kDeviceIoError,
                     QStringLiteral("デバイス I/O エラーです（%1）。").arg(device.errorString())}};
        }
        if (got == 0) break;
        bytes.append(chunk, static_cast<qsizetype>(got));
    }
    return {decodeSettings(bytes)};
}

std::vector<SettingsRefusal> refusedFields(const SettingsFile& s) {
    std::vector<SettingsRefusal> out;
    forEachSettingsField(s, [&](const SettingsField& f, const auto& v) {
        using T = std::decay_t<decltype(v)>;
        // Texts are left out at compile time, since accepts() takes a number. The field is copied
        // into the result because the walk passes temporary descriptions.
        if constexpr (!std::is_same_v<T, QString>)
            if (!f.accepts(v)) out.push_back({f, v});
    });
    return out;
}

std::vector<Failure> refusedSettings(const SettingsFile& s) {
    std::vector<Failure> out;
    for (const SettingsRefusal& r : refusedFields(s)) {
        const SettingsField& f = r.field;
        // A check box field leaves low and high at 0, so its values are spelled out. A list shows
        // its range: the numbering mode with 12 entries accepts -1 to 11, so a value of 12 is
        // reported with "-1～11".
        const QString allowed = f.rule == FieldRule::CheckBox
                                    ? QStringLiteral("0、1、2 のいずれか")
                                    : QStringLiteral("%1～%2").arg(f.low).arg(f.high);
        out.push_back(
            {kInvalidPropertyValue, QStringLiteral("項目 %1（%2）の値 %3 は使えません（%4）。")
                                        .arg(f.number)
                                        .arg(f.displayMeaning())
                                        .arg(r.value)
                                        .arg(allowed)});
    }
    return out;
}

}  // namespace zarumina
