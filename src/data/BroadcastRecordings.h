#pragma once
// Recordings that stand in for lines of the broadcast data: the folder "<route>tp/" beside
// "<route>tp.csv" (its name is the broadcast file's without ".csv") holds one sound file
// a line, named after the line number padded to three digits or unpadded: "001.wav" or
// "1.wav" for line 1. The suffix is one of kRecordingSuffixes, in any letter case; the
// device decodes whatever of them it can. A line without such a file is spoken.
//
// Among several files of one line the padded name comes first, then the suffixes in the
// order of kRecordingSuffixes. Whether a file can be played is known only when it is.

#include <QString>
#include <QStringList>
#include <vector>

namespace zarumina {

inline const QStringList kRecordingSuffixes = {QStringLiteral("wav"), QStringLiteral("ogg"),
                                               QStringLiteral("flac"), QStringLiteral("mp3")};
// A recording is a sentence or two: larger files are not played (the line is spoken).
inline constexpr qint64 kMaxRecordingBytes = 32 * 1024 * 1024;

struct BroadcastRecordings {
    QString folder;              // the folder looked in; it need not exist
    std::vector<QString> files;  // line k (1-based) at [k-1]: its recording, empty for none

    // The recording of line (1-based); empty for none or a line outside the table.
    QString file(int line) const;
    int recorded() const;
    // The lines without a recording, ascending.
    std::vector<int> missing() const;
    // Every line of a non-empty table has a recording.
    bool all() const { return !files.empty() && missing().empty(); }
};

// What the settings dialog tells of the route's recordings.
struct RecordingsStatus {
    QString folder;            // empty: no route's broadcast data is loaded
    int lines = 0;             // lines of the broadcast data
    int recorded = 0;          // lines with a recording
    std::vector<int> missing;  // lines without one, ascending
    // Lines whose recording could not be played (unreadable or not a sound the device
    // decodes): they are spoken instead until the data is loaded again.
    std::vector<int> unplayable;
};

// "<broadcast file without .csv>/".
QString recordingsFolder(const QString& broadcastFile);

// The recordings of the lineCount lines of broadcastFile.
BroadcastRecordings findRecordings(const QString& broadcastFile, int lineCount);

}  // namespace zarumina
