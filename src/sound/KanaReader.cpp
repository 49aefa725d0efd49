#include "sound/KanaReader.h"

#include <mecab.h>

#include <QDir>
#include <QStringList>

namespace zarumina {

namespace {

// The IPA dictionary in UTF-8; the system default may be another dictionary.
constexpr const char* kIpadicDir = "/var/lib/mecab/dic/ipadic-utf8";

// The reading of one MeCab node: the pronunciation (ninth feature) when known.
QString nodeReading(const mecab_node_t* node) {
    const QString surface = QString::fromUtf8(node->surface, node->length);
    const QStringList features = QString::fromUtf8(node->feature).split(u',');
    if (features.size() >= 9 && features[8] != u"*") return features[8];
    return surface;
}

QString partOfSpeech(const mecab_node_t* node) {
    return QString::fromUtf8(node->feature).section(u',', 0, 0);
}

}  // namespace

KanaReader::KanaReader() = default;

mecab_t* KanaReader::tagger() const {
    if (tried_) return mecab_;
    tried_ = true;
    if (QDir(QString::fromLatin1(kIpadicDir)).exists()) {
        const QByteArray arg = QByteArray("-d ") + kIpadicDir;
        mecab_ = mecab_new2(arg.constData());
    }
    if (mecab_ == nullptr) mecab_ = mecab_new2("");
    return mecab_;
}

KanaReader::~KanaReader() {
    if (mecab_ != nullptr) mecab_destroy(mecab_);
}

QString KanaReader::reading(const QString& text) const {
    QString folded = text.normalized(QString::NormalizationForm_KC);
    folded.remove(QChar::ReplacementCharacter);
    if (readings_.empty()) return dictionaryReading(folded).trimmed();
    // The pieces are joined as read, so that the pause after a particle before a name of
    // the file stays.
    QString out;
    for (const ReadingPiece& piece : applyReadings(folded, readings_))
        out += piece.reading ? piece.text : dictionaryReading(piece.text);
    return out.trimmed();
}

QString KanaReader::dictionaryReading(const QString& folded) const {
    if (folded.isEmpty() || tagger() == nullptr) return folded;
    const QByteArray utf8 = folded.toUtf8();
    const mecab_node_t* node = mecab_sparse_tonode2(mecab_, utf8.constData(), utf8.size());
    if (node == nullptr) return folded;
    QString out;
    for (; node != nullptr; node = node->next) {
        if (node->stat == MECAB_BOS_NODE || node->stat == MECAB_EOS_NODE) continue;
        // A space after each particle parts the phrases; punctuation keeps its own pause.
        const QString pos = partOfSpeech(node);
        if (pos == u"記号" && out.endsWith(u' ')) out.chop(1);
        out += nodeReading(node);
        if (pos == u"助詞") out += u' ';
    }
    return out;
}

}  // namespace zarumina
