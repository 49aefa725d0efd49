#pragma once
// The fare data file as readable text, for zfdtool and the demo routes.
//
// One line per record, UTF-8, comma-separated, 152 fields:
//   stop name, ticket number, Fares(1), ..., Fares(150)
// for example
//   市役所前,3,170,170,0,-1,-1,...
//   "本町,一丁目",2,170,0,-1,...
// A name holding a comma, a double quote, a line break or a leading or trailing space is
// quoted as in RFC 4180 (inner quotes doubled); every other field is written as it is.
// Reading back accepts lines with fewer than 150 fares (the rest are 0), LF, CR LF or
// lone CR line ends, a UTF-8 byte-order mark at the start of the file and empty lines
// (skipped). A U+FEFF anywhere else is a character of a field (a name cannot hold it).
//
// Names are Unicode here and Shift-JIS in the file: a file whose names decode and encode
// back to the same bytes (every name written by this system does) survives
// dump -> build byte for byte, as long as it holds at most 301 records and no bytes after
// its last record.

#include "data/FareCsvNames.h"
#include "data/FareFile.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QIODevice>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace zarumina {

inline constexpr int kFareCsvFields = 2 + kFareColumns;  // name, ticket number, 150 fares

// A field as the CSV writes it: quoted when it holds a comma, a double quote, CR or LF, or
// starts or ends with a space; otherwise unchanged.
QString quoteFareCsvField(const QString& field);

// One record as one line, without the line end; the name is decoded from Shift-JIS
// (bytes that are not Shift-JIS become U+FFFD).
QString formatFareCsvLine(const RawFareRecord& rec);

struct FareCsvError {
    int line = 0;  // 1-based line on which the refused record starts (of an invalid UTF-8
                   // byte: its own line); 0 for the whole file
    QString message;
    bool writing = false;  // the output could not be written; message is the device's
};

// Parses CSV text into records with their names encoded in Shift-JIS. Refuses, at the
// first bad record and naming its line: a field count outside 2..152, a number that is
// not a whole decimal number or lies outside -32768..32767, a name that Shift-JIS cannot
// hold or that takes more than 65535 bytes, an unterminated quote, text after a closing
// quote, a double quote inside an unquoted field, and more than 32767 records (the count
// is a 16-bit field).
Read<std::vector<RawFareRecord>, FareCsvError> parseFareCsv(QStringView text);

// zfdtool's three operations, on devices so that they run without files. Each streams:
// it holds one record at a time, hands its output on line by line and stops reading at the
// limits below, so that no input, however large, costs more than one record's memory.

// Build reads at most this many bytes of CSV (every dump of a usable fare file fits) ...
inline constexpr qint64 kMaxFareCsvFileBytes = qint64{64} * 1024 * 1024;
// ... and a record of at most this many bytes, counted from its first byte to its line
// end (line breaks inside a quoted name included). The longest name a record can hold,
// 65535 bytes of half-width kana, takes 196,605 bytes of UTF-8.
inline constexpr qsizetype kMaxFareCsvLineBytes = 256 * 1024;

// Reads fare CSV record by record. From a device: UTF-8 bytes, refused naming the line
// of an invalid byte (lines counted as the fields are: LF, CR LF and a lone CR each end
// one), a byte-order mark only as the very first bytes, and the two byte limits above.
// From text: decoded already, a leading U+FEFF skipped, no byte limits. Either way at
// most maxRecords records; one more is refused naming its line. Names are kept as written
// unless width asks for full-width forms (FareCsvNames.h).
class FareCsvReader {
public:
    FareCsvReader(QIODevice& csvUtf8, int maxRecords, NameWidth width = NameWidth::Keep);
    FareCsvReader(QStringView text, int maxRecords, NameWidth width = NameWidth::Keep);
    ~FareCsvReader();
    FareCsvReader(const FareCsvReader&) = delete;
    FareCsvReader& operator=(const FareCsvReader&) = delete;

    // The next record with its name in Shift-JIS, or nothing at the end of the input or on
    // an error (error() tells).
    std::optional<RawFareRecord> next();
    const std::optional<FareCsvError>& error() const;

private:
    class Impl;
    std::unique_ptr<Impl> impl_;
};

struct FareDump {
    std::optional<int16_t> count;    // the header's record count; empty when the file has none
    int records = 0;                 // complete records written
    std::optional<Failure> failure;  // set when the file ends early or cannot be read
    bool pastTable = false;          // count > 301: records after the 301st were not read
};

// Writes every record of a fare data file, up to the 301st, to csvLine as one CSV line
// each (without its line end) as it is read, and a warning for every name that is not
// valid Shift-JIS to warning.
FareDump dumpFareFile(QIODevice& device, const std::function<void(const QString&)>& csvLine,
                      const std::function<void(const QString&)>& warning);

// The fare data file built from CSV read from csv (UTF-8), at most 301 records (the fare
// table holds no more): written to out record by record and the count, known at the end,
// written last (out must be able to seek). Gives the record count. On a refusal the
// failure names the line; when out cannot be written, failure.writing is set and its
// message is out's. Either way out holds a partial file, which the caller discards. Names as in
// FareCsvReader.
Read<int16_t, FareCsvError> buildFareFile(QIODevice& csv, QIODevice& out,
                                          NameWidth width = NameWidth::Keep);

// The same on bytes in memory (tests, fuzzers).
Read<QByteArray, FareCsvError> buildFareFile(QByteArrayView csvUtf8);

struct FareFileCheck {
    std::optional<int16_t> count;  // the header's record count; empty when the file has none
    int recordsRead = 0;           // complete records found, at most min(max(count, 0), 301)
    qint64 trailingBytes = 0;      // bytes after the last record (never read by the loader)
    int problemCount = 0;          // how many problems were reported
    // False when route setting refuses or fails the file whatever the start section:
    // no header, N < 2 (0: "no data", 1: every section is beyond it), N > 301 (the 302nd
    // record does not fit the table) or fewer than N complete records.
    bool usable = false;
};

// Checks a fare data file against what route setting accepts: count is told the header's
// record count as soon as it is read, problem every problem as it is found, one readable
// line each, in file order. Records after the 301st are not read; bytes after the last
// record are counted without being read when the device can seek.
FareFileCheck checkFareFile(QIODevice& device, const std::function<void(int16_t)>& count,
                            const std::function<void(const QString&)>& problem);

}  // namespace zarumina
