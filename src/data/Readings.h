#pragma once
// The user's own readings of place names for the speech: "readings.csv" in the broadcast
// data folder, one "表記,読み" a line (the name as written, its reading in katakana or
// hiragana), UTF-8 or Shift-JIS. Lines starting with "#" and empty lines are skipped, and
// so is a first line "表記,読み". Before the text goes to the dictionary, every name of
// the file in it is replaced by its reading, the longest name first where names overlap
// ("灯台下行き" before "灯台下").
//
// A line that cannot be used (not two fields, an empty name, a reading that is not kana,
// a name given twice) is listed as a problem naming its line; every other line is used.
// Without the file nothing changes.

#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <vector>

namespace zarumina {

inline constexpr qint64 kMaxReadingsFileBytes = 1024 * 1024;
inline constexpr int kMaxReadings = 10000;

struct Reading {
    QString surface;  // folded as the speech folds its text (NFKC)
    QString kana;     // katakana
};

struct ReadingsFile {
    QString path;  // the file read; empty when there is none
    std::vector<Reading> entries;
    QStringList problems;  // "3行目: ..." one per line not used
};

inline const QString kReadingsFileName = QStringLiteral("readings.csv");

ReadingsFile parseReadings(QByteArrayView bytes);

// folder + "readings.csv" (folder ends in "/" or is empty); an empty result when the
// folder has no such regular file.
ReadingsFile loadReadings(const QString& folder);

struct ReadingPiece {
    QString text;
    bool reading = false;  // text is a reading from the file, to be spoken as it is
};

// text cut into the parts the file replaces (their readings) and the rest, in order.
std::vector<ReadingPiece> applyReadings(const QString& text, const std::vector<Reading>& entries);

// Hiragana to katakana; other characters unchanged.
QString toKatakana(const QString& kana);

}  // namespace zarumina
