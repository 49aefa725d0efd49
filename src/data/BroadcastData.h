#pragma once
// The route's broadcast data file "<route>tp.csv": one announcement per line.
//
// Format: Shift-JIS (code page 932) text, no header. Each line is one record of exactly
// three comma-separated fields: the text, the step flag, the sound flag. Spaces before
// a field are ignored; the text may be enclosed in double quotes, which lets it hold
// commas (a doubled quote inside stands for one quote). The flags are decimal integers
// in the 16-bit signed range; an empty flag reads as 0.
//
//   次は市役所前です,1,2
//   "次は、市役所前です。お降りの方はボタンでお知らせください",1,1
//
// Lines end in CR LF as written by the tools of the bus company; a lone LF or a lone CR
// is accepted as a line end too, so files saved on other systems read the same. Empty
// lines at the end of the file are ignored; an empty line between records is an error.
// Bytes that are not valid Shift-JIS read as U+FFFD and do not fail the line.

#include <QByteArrayView>
#include <QIODevice>
#include <QString>
#include <cstdint>
#include <vector>

namespace zarumina {

struct BroadcastRecord {
    QString Text;           // the announcement to speak
    int16_t StepFlag = 0;   // 1: the tape buttons also step the stop data
    int16_t SoundFlag = 0;  // 1..3: pre-broadcast sound of that number; else none
};

struct BroadcastParse {
    std::vector<BroadcastRecord> records;  // empty on failure
    QString error;                         // readable description; empty on success
    int errorLine = 0;                     // 1-based line of the error, 0 for the whole file
    bool ok() const { return error.isEmpty(); }
};

// Files larger than this are refused as a whole, lines longer than kMaxLineBytes too:
// an announcement is a sentence or two.
inline constexpr qint64 kMaxBroadcastFileBytes = 4 * 1024 * 1024;
inline constexpr qsizetype kMaxBroadcastLineBytes = 64 * 1024;

// Parses a whole file. A file without any record is an error ("no lines").
BroadcastParse parseBroadcastData(QByteArrayView bytes);

// Parses one line, without its line end, into record; returns what is wrong with it
// (empty when nothing is). Writers check what they write line by line with it.
QString parseBroadcastLine(QByteArrayView line, BroadcastRecord* record);

// Reads the device to its end (at most kMaxBroadcastFileBytes) and parses it.
BroadcastParse readBroadcastData(QIODevice& device);

// The file that "<folder><baseName>tp.csv" names. When that exact name does not exist, a
// file of the folder whose name matches it without regard to letter case is taken (the
// options window writes the pattern as *****Tp.csv); among several, the first in name
// order. Returns the exact name when nothing matches.
QString broadcastFilePath(const QString& folder, const QString& baseName);

// True when path names an existing file (not a folder); false for an empty path. The
// name is taken literally: wildcard characters match only themselves.
bool FileExists(const QString& path);

// One record back in the file format, CP932 bytes without line end (tools and tests).
QByteArray encodeBroadcastLine(const BroadcastRecord& record);

}  // namespace zarumina
