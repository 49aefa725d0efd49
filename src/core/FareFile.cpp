/*
 * Turns a fare file into records and back, and copies records into a FareTable. Numbers are 16-bit
 * little-endian: a count first, then for each record the name's byte length, the name, the ticket
 * number and the fares. Reading only moves forward, so readCount() must come before readRecords(),
 * which has to be told how many records to expect.
 */
#include "core/FareFile.h"

#include "platform/Cp932.h"

#include <QtEndian>

namespace zarumina {
namespace {

// Records count from 1 in the message; readCount() passes 0 because it fails before the first one.
Failure pastEnd(int record) {
    return {kInputPastEndOfFile,
            QStringLiteral("ファイルの終わりを越えて読み込もうとしました（レコード %1）。")
                .arg(record)};
}

void appendLe16(QByteArray& out, uint16_t v) {
    out.append(static_cast<char>(v & 0xFF));
    out.append(static_cast<char>(v >> 8));
}

}  // namespace

// A read may return fewer bytes than asked, so this loops until len is reached. End of data and a
// read error both give false, and bytes already taken are not put back.
bool FareFileReader::readExact(char* dst, qint64 len) {
    qint64 got = 0;
    while (got < len) {
        qint64 r = dev_.read(dst + got, len - got);
        if (r <= 0) return false;
        got += r;
    }
    return true;
}

std::optional<int16_t> FareFileReader::readCount(Failure* failure) {
    char b[2];
    if (!readExact(b, 2)) {
        if (failure) *failure = pastEnd(0);
        return std::nullopt;
    }
    return qFromLittleEndian<int16_t>(b);
}

// A count of zero or less gives an empty list, not a failure; one short record discards the whole
// result.
std::optional<std::vector<RawFareRecord>> FareFileReader::readRecords(int n, Failure* failure) {
    std::vector<RawFareRecord> recs;
    if (n <= 0) return recs;
    recs.resize(static_cast<size_t>(n));
    char fixed[kFareRecordFixedBytes - 2];
    for (int i = 0; i < n; ++i) {
        RawFareRecord& r = recs[static_cast<size_t>(i)];
        char lenBytes[2];
        if (!readExact(lenBytes, 2)) {
            if (failure) *failure = pastEnd(i + 1);
            return std::nullopt;
        }
        const auto len = qFromLittleEndian<uint16_t>(lenBytes);
        // The length comes from the file: never reserve more than the device still holds.
        if (!dev_.isSequential() && dev_.bytesAvailable() < len) {
            if (failure) *failure = pastEnd(i + 1);
            return std::nullopt;
        }
        r.name.resize(len);
        if (!readExact(r.name.data(), len) || !readExact(fixed, sizeof fixed)) {
            if (failure) *failure = pastEnd(i + 1);
            return std::nullopt;
        }
        r.ticketNumber = qFromLittleEndian<int16_t>(fixed);
        // The ticket number takes bytes 0 and 1, so fare k starts at 2 + 2k: fare 3 is at bytes 8
        // and 9.
        for (int k = 0; k < kFareColumns; ++k)
            r.fares[static_cast<size_t>(k)] = qFromLittleEndian<int16_t>(fixed + 2 + 2 * k);
    }
    return recs;
}

// The table is cleared first, so a failure partway leaves it partly filled.
std::optional<Failure> storeFareRecords(FareTable& table, const std::vector<RawFareRecord>& recs) {
    table.ClearFareTable();
    for (size_t i = 0; i < recs.size(); ++i) {
        const auto row = static_cast<int32_t>(i + 1);
        const RawFareRecord& r = recs[i];
        if (auto f = table.SetFareData(row, 1, cp932::decode(r.name))) return f;
        if (auto f = table.SetFareData(row, 2, r.ticketNumber)) return f;
        for (int c = 3; c <= kFareColumns + 2; ++c)
            if (auto f = table.SetFareData(row, c, r.fares[static_cast<size_t>(c - 3)])) return f;
    }
    return std::nullopt;
}

QByteArray encodeFareFile(int16_t count, const std::vector<RawFareRecord>& recs) {
    QByteArray out;
    appendLe16(out, static_cast<uint16_t>(count));
    for (const RawFareRecord& r : recs) {
        appendLe16(out, static_cast<uint16_t>(r.name.size()));
        out.append(r.name);
        appendLe16(out, static_cast<uint16_t>(r.ticketNumber));
        for (int16_t f : r.fares) appendLe16(out, static_cast<uint16_t>(f));
    }
    return out;
}

}  // namespace zarumina
