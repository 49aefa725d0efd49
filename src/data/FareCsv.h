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
// Reading back accepts lines with fewer than 150 fares (the rest are 0), CRLF or LF line
// ends, a UTF-8 byte-order mark and empty lines (skipped).
//
// Names are Unicode here and Shift-JIS in the file: a file whose names decode and encode
// back to the same bytes (every name written by this system does) survives
// dump -> build byte for byte, as long as it holds no bytes after its last record.

#include "data/CsvSplitter.h"
#include "data/FareFile.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QIODevice>
#include <QString>
#include <QStringList>
#include <QStringView>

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

// Where and why a CSV text is refused: the line on which the record starts.
using FareCsvError = CsvError;

// Parses CSV text into records with their names encoded in Shift-JIS. Refuses, at the
// first bad record and naming its line: a field count outside 2..152, a number that is
// not a whole decimal number or lies outside -32768..32767, a name that Shift-JIS cannot
// hold or that takes more than 65535 bytes, an unterminated quote, text after a closing
// quote, a double quote inside an unquoted field, and more than 32767 records.
std::optional<std::vector<RawFareRecord>> parseFareCsv(QStringView text, FareCsvError* error);

// zfdtool's three operations, on bytes and devices so that they run without files.

struct FareDump {
    QString csv;                     // one line per complete record, each ended by "\n"
    std::optional<Failure> failure;  // set when the file ends early (csv holds what came before)
    QStringList warnings;            // names that are not valid Shift-JIS
};

// Every record of a fare data file in CSV form (all N of them, also beyond 301).
FareDump dumpFareFile(QIODevice& device);

// The fare data file built from CSV given as UTF-8 bytes; N is the number of records.
// Invalid UTF-8 is refused naming its line.
std::optional<QByteArray> buildFareFile(QByteArrayView csvUtf8, FareCsvError* error);

struct FareFileCheck {
    std::optional<int16_t> count;  // the header's record count; empty when the file has none
    int recordsRead = 0;           // complete records found, at most max(count, 0)
    qint64 trailingBytes = 0;      // bytes after the last record (never read by the loader)
    QStringList problems;          // one readable line per problem, in file order
    // False when route setting refuses or fails the file whatever the start section:
    // no header, N < 2 (0: "no data", 1: every section is beyond it), N > 301 (the 302nd
    // record does not fit the table) or fewer than N complete records.
    bool usable = false;
};

FareFileCheck checkFareFile(QIODevice& device);

}  // namespace zarumina
