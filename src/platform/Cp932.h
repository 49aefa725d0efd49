#pragma once
// Shift-JIS (code page 932) text, as the fare and broadcast files, the settings file
// and the companion library's calls hold it. Conversion goes through iconv "CP932".

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <optional>

namespace zarumina::cp932 {

// Never fails: a byte sequence that is not valid CP932 becomes U+FFFD (one per bad byte)
// and decoding goes on after it.
QString decode(QByteArrayView bytes);

class Chart;

// decode() by table, for callers that decode many short texts in a row (the fare loader:
// one stop name per record), where a call of the converter costs more than the name. The
// table is read from the converter once per process, at the first Decoder; it gives the
// same results as decode().
class Decoder {
public:
    Decoder();
    ~Decoder();
    Decoder(const Decoder&) = delete;
    Decoder& operator=(const Decoder&) = delete;
    QString decode(QByteArrayView bytes);

private:
    const Chart* chart_;
};

// True when decode(bytes) holds no replacement character that the bytes did not encode.
bool isValid(QByteArrayView bytes);

// The CP932 bytes of text, or nothing when CP932 cannot hold one of its characters;
// badIndex then receives the index of the first such character.
std::optional<QByteArray> encode(QStringView text, qsizetype* badIndex = nullptr);

// For places that must produce bytes whatever the text: characters CP932 cannot hold
// become "?".
QByteArray encodeLossy(QStringView text);

}  // namespace zarumina::cp932
