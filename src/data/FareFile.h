#pragma once
// Reader of the binary fare data file (one per route, "<route>.zfd").
//
// Layout, all integers little-endian, no signature or checksum:
//   0   int16   N, the record count
//   2   N records, back to back:
//         uint16  L, length of the stop name in bytes
//         L bytes the stop name in Shift-JIS, no terminator
//         int16   ticket number
//         150 x int16  Fares(1)..Fares(150)
// A record is 304 + L bytes. Bytes after the N-th record are never read.

#include "data/FareTable.h"

#include <QByteArray>
#include <QIODevice>

#include <vector>

namespace zarumina {

struct RawFareRecord {
    QByteArray name;  // Shift-JIS bytes as stored
    int16_t ticketNumber = 0;
    std::array<int16_t, kFareColumns> fares{};
};

inline constexpr qint64 kFareRecordFixedBytes = 304;

class FareFileReader {
public:
    explicit FareFileReader(QIODevice& device) : dev_(device) {}

    // Reads the record count N from the start of the file. Fails on a file shorter than
    // two bytes.
    Read<int16_t> readCount();

    // Reads n records after the count. A file that ends before n records have been read
    // fails (kInputPastEndOfFile) naming the record that is cut off; nothing partial is
    // returned. n <= 0 gives an empty list. A device that reports a read error fails with
    // kDeviceIoError instead.
    Read<std::vector<RawFareRecord>> readRecords(int n);

    // Reads the next record; recordNumber (1-based) only names it in a failure. For callers
    // that want the records before a cut-off one (the dump and check tools).
    Read<RawFareRecord> readRecord(int recordNumber);

    // Route setting's load (loadFareRecords): clears table, then reads n records and
    // stores each into its row as it comes, the numbers as they lie in the file. The
    // device is left just after the last record read.
    std::optional<Failure> loadRecords(int n, FareTable& table);

private:
    enum class ReadResult { Ok, End, Error };
    ReadResult readExact(char* dst, qint64 len);
    // The bytes the device still holds after its position, or -1 for a sequential device
    // that cannot tell. The size is taken once, at the first call.
    qint64 remaining();
    Failure readFailure(ReadResult result, int record) const;
    QIODevice& dev_;
    qint64 size_ = -1;
};

// Steps 4 and 5 of loading: clears table and stores every record in order, as SetFareData
// would field by field (name decoded from Shift-JIS, numbers as they are). Stops at the
// first failure and returns it, as storing a 302nd record does.
std::optional<Failure> storeFareRecords(FareTable& table, const std::vector<RawFareRecord>& recs);

// Reads n records and stores each at once, as route setting loads a route: stops at the
// first record that cannot be read or stored (a 302nd record), so that a damaged count
// never makes the reader hold or read thousands of records nobody can use. The reader
// reads nothing after the last record it needs (a 302nd record is read, then refused).
std::optional<Failure> loadFareRecords(FareFileReader& reader, int n, FareTable& table);

// Writes records in the file format (tools and tests build files with it).
QByteArray encodeFareFile(int16_t count, const std::vector<RawFareRecord>& recs);

}  // namespace zarumina
