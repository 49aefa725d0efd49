// libzarumina-kana.so: the reading dictionary, MeCab.
#include <mecab.h>

#include "sound/SoundModules.h"

namespace zarumina::modules {
namespace {

// Owns the MeCab handle it is given, which must not be null; the factory below sees to that.
class MecabTagger final : public IKanaTagger {
public:
    explicit MecabTagger(mecab_t* mecab) : mecab_(mecab) {}
    ~MecabTagger() override { mecab_destroy(mecab_); }

    bool parse(const QByteArray& utf8, std::vector<KanaNode>& nodes) override {
        // The node list belongs to the tagger and is overwritten by its next parse, so the texts
        // are copied out. Results are appended to nodes, which is not cleared first.
        const mecab_node_t* node = mecab_sparse_tonode2(mecab_, utf8.constData(), utf8.size());
        if (node == nullptr) return false;
        for (; node != nullptr; node = node->next) {
            // MeCab frames each sentence with a begin and an end node that carry no word.
            if (node->stat == MECAB_BOS_NODE || node->stat == MECAB_EOS_NODE) continue;
            // surface points into the input without a terminator, so its length is needed; feature
            // is terminated.
            nodes.push_back(
                {QString::fromUtf8(node->surface, node->length), QString::fromUtf8(node->feature)});
        }
        return true;
    }

private:
    mecab_t* mecab_;
};

IKanaTagger* createKanaTagger(const char* dictionaryDir) {
    mecab_t* mecab = nullptr;
    if (dictionaryDir != nullptr && *dictionaryDir != '\0') {
        const QByteArray arg = QByteArray("-d ") + dictionaryDir;
        mecab = mecab_new2(arg.constData());
    }
    // Also reached when the given folder holds no usable dictionary.
    if (mecab == nullptr) mecab = mecab_new2("");  // the system's default dictionary
    return mecab != nullptr ? new MecabTagger(mecab) : nullptr;
}

constexpr ModuleTable kTable{kAbi, nullptr, nullptr, nullptr, &createKanaTagger};

}  // namespace
}  // namespace zarumina::modules

extern "C" __attribute__((visibility("default"))) const zarumina::modules::ModuleTable*
zarumina_sound_module() {
    return &zarumina::modules::kTable;
}
