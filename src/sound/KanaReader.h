#pragma once
// Turns Japanese text with kanji into the kana reading the speech engine speaks, with
// MeCab and the IPA dictionary. Each word is replaced by its pronunciation, not its
// spelling in kana, so the particle は becomes ワ and 東京 becomes トーキョー:
//   次は市役所前です  ->  ツギワ シヤクショマエデス
// Words the dictionary does not know, numbers and Latin letters stay as written (the
// engine reads those itself). Full-width digits and letters are folded to ASCII first.
//
// The user's readings (data/Readings) come before the dictionary: a name they list is
// spoken as its reading, and only the text between such names goes to MeCab.

#include "data/Readings.h"

#include <QString>

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

namespace zarumina {

namespace modules {
class IKanaTagger;
}

class KanaReader {
public:
    KanaReader();
    ~KanaReader();
    KanaReader(const KanaReader&) = delete;
    KanaReader& operator=(const KanaReader&) = delete;

    // False when the kana module (SoundModules.h), MeCab or its dictionary is missing; reading()
    // then returns its input folded but unconverted. The dictionary loads at the first reading (or
    // here), on whatever thread asks first; the others wait for it.
    bool valid() const { return tagger() != nullptr; }
    QString reading(const QString& text) const;

    // The readings applied before the dictionary; empty for none.
    void setReadings(std::vector<Reading> readings) { readings_ = std::move(readings); }

private:
    QString dictionaryReading(const QString& folded) const;
    modules::IKanaTagger* tagger() const;
    mutable std::mutex loadMutex_;
    mutable std::atomic<bool> tried_ = false;
    mutable std::unique_ptr<modules::IKanaTagger> tagger_;
    std::vector<Reading> readings_;
};

}  // namespace zarumina
