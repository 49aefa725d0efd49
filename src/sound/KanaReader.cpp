#include "sound/KanaReader.h"

#include <QDir>
#include <QStringList>

#include "sound/SoundModules.h"

namespace zarumina {

namespace {

// The IPA dictionary in UTF-8; the system default may be another dictionary.
constexpr const char* kIpadicDir = "/var/lib/mecab/dic/ipadic-utf8";

// The reading of one word: the pronunciation (ninth feature) when known.
QString nodeReading(const modules::KanaNode& node) {
    const QStringList features = node.feature.split(u',');
    if (features.size() >= 9 && features[8] != u"*") return features[8];
    return node.surface;
}

QString partOfSpeech(const modules::KanaNode& node) { return node.feature.section(u',', 0, 0); }

}  // namespace

KanaReader::KanaReader() = default;

modules::IKanaTagger* KanaReader::tagger() const {
    if (tried_.load(std::memory_order_acquire)) return tagger_.get();
    std::lock_guard lock(loadMutex_);
    if (!tried_.load(std::memory_order_relaxed)) {
        const modules::ModuleTable* module = modules::load(modules::kKanaModule);
        if (module != nullptr && module->createKanaTagger != nullptr) {
            const bool ipadic = QDir(QString::fromLatin1(kIpadicDir)).exists();
            tagger_.reset(module->createKanaTagger(ipadic ? kIpadicDir : nullptr));
        }
        tried_.store(true, std::memory_order_release);
    }
    return tagger_.get();
}

KanaReader::~KanaReader() = default;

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
    std::vector<modules::KanaNode> nodes;
    if (!tagger_->parse(folded.toUtf8(), nodes)) return folded;
    QString out;
    for (const modules::KanaNode& node : nodes) {
        // A space after each particle parts the phrases; punctuation keeps its own pause.
        const QString pos = partOfSpeech(node);
        if (pos == u"記号" && out.endsWith(u' ')) out.chop(1);
        out += nodeReading(node);
        if (pos == u"助詞") out += u' ';
    }
    return out;
}

}  // namespace zarumina
