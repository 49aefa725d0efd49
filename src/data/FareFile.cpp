#include "data/FareFile.h"

#include "platform/Cp932.h"

#include <QScopeGuard>
#include <QtEndian>

#include <algorithm>
#include <cstring>

namespace zarumina {
namespace {

// Where a read failed: "レコード数" for the header, "レコード r" for record r.
QString place(int record) {
    return record == 0 ? QStringLiteral("レコード数") : QStringLiteral("レコード %1").arg(record);
}

Failure pastEnd(int record) {
    return {
        kInputPastEndOfFile,
        QStringLiteral("ファイルの終わりを越えて読み込もうとしました（%1）。").arg(place(record))};
}

void appendLe16(QByteArray& out, uint16_t v) {
    out.append(static_cast<char>(v & 0xFF));
    out.append(static_cast<char>(v >> 8));
}

}  // namespace

FareFileReader::ReadResult FareFileReader::readExact(char* dst, qint64 len) {
    qint64 got = 0;
    while (got < len) {
        const qint64 r = dev_.read(dst + got, len - got);
        if (r < 0) return dev_.atEnd() ? ReadResult::End : ReadResult::Error;
        if (r == 0) return ReadResult::End;
        got += r;
    }
    return ReadResult::Ok;
}

qint64 FareFileReader::remaining() {
    if (dev_.isSequential()) return -1;
    if (size_ < 0) size_ = dev_.size();
    return std::max<qint64>(size_ - dev_.pos(), 0);
}

Failure FareFileReader::readFailure(ReadResult result, int record) const {
    if (result == ReadResult::Error) {
        return {kDeviceIoError, QStringLiteral("デバイス I/O エラーです（%1：%2）。")
                                    .arg(place(record), dev_.errorString())};
    }
    return pastEnd(record);
}

Read<int16_t> FareFileReader::readCount() {
    char b[2];
    if (auto res = readExact(b, 2); res != ReadResult::Ok)
        return {std::nullopt, readFailure(res, 0)};
    return {qFromLittleEndian<int16_t>(b)};
}

Read<RawFareRecord> FareFileReader::readRecord(int recordNumber) {
    auto fail = [&](ReadResult res) -> Read<RawFareRecord> {
        return {std::nullopt, readFailure(res, recordNumber)};
    };
    RawFareRecord r;
    char lenBytes[2];
    if (auto res = readExact(lenBytes, 2); res != ReadResult::Ok) return fail(res);
    const auto len = qFromLittleEndian<uint16_t>(lenBytes);
    // The length comes from the file: never reserve more than the device still holds.
    if (const qint64 left = remaining(); left >= 0 && left < len) return fail(ReadResult::End);
    r.name.resize(len);
    if (auto res = readExact(r.name.data(), len); res != ReadResult::Ok) return fail(res);
    char fixed[kFareRecordFixedBytes - 2];
    if (auto res = readExact(fixed, sizeof fixed); res != ReadResult::Ok) return fail(res);
    r.ticketNumber = qFromLittleEndian<int16_t>(fixed);
    for (int k = 0; k < kFareColumns; ++k)
        r.fares[static_cast<size_t>(k)] = qFromLittleEndian<int16_t>(fixed + 2 + 2 * k);
    return {std::move(r)};
}

Read<std::vector<RawFareRecord>> FareFileReader::readRecords(int n) {
    std::vector<RawFareRecord> recs;
    if (n <= 0) return {std::move(recs)};
    // n comes from the file header: reserve only what the device can really hold, so that
    // a damaged count on a short file costs nothing.
    const qint64 fit = dev_.isSequential() ? 0 : dev_.bytesAvailable() / kFareRecordFixedBytes;
    recs.reserve(static_cast<size_t>(std::min<qint64>(n, fit)));
    for (int i = 1; i <= n; ++i) {
        auto r = readRecord(i);
        if (!r.ok()) return {std::nullopt, std::move(r.failure)};
        recs.push_back(std::move(*r.value));
    }
    return {std::move(recs)};
}

std::optional<Failure> FareFileReader::loadRecords(int n, FareTable& table) {
    // As ClearFareTable and then the stores: each record replaces its row, and when the
    // load ends, however it ends, every row after the last one stored is emptied.
    int stored = 0;
    const auto clearRest = qScopeGuard([&] { table.clearRowsFrom(stored + 1); });
    if (n <= 0) return std::nullopt;
    constexpr qint64 kNumberBytes = kFareRecordFixedBytes - 2;  // ticket number and fares
    // A random-access device is read in blocks, and what was read past the last record
    // used is given back by seeking; a sequential one is read exactly as far as needed.
    constexpr qint64 kBlock = 64 * 1024;
    const qint64 ahead = dev_.isSequential() ? 0 : kBlock;
    QByteArray buf;
    qint64 begin = 0;  // buf[begin, end) holds what was read and not used yet
    qint64 end = 0;
    ReadResult failed = ReadResult::Ok;
    const auto giveBack = qScopeGuard([&] {
        if (ahead > 0 && end > begin) dev_.seek(dev_.pos() - (end - begin));
    });
    // Makes len bytes available at buf[begin]; false when the device ends or fails first.
    auto fill = [&](qint64 len) {
        if (end - begin >= len) return true;
        if (begin > 0) {
            std::memmove(buf.data(), buf.constData() + begin, static_cast<size_t>(end - begin));
            end -= begin;
            begin = 0;
        }
        if (buf.size() < len + ahead) buf.resize(len + ahead);
        const qint64 want = ahead > 0 ? buf.size() : len;
        while (end < len) {
            const qint64 r = dev_.read(buf.data() + end, want - end);
            if (r <= 0) {
                failed = r < 0 && !dev_.atEnd() ? ReadResult::Error : ReadResult::End;
                return false;
            }
            end += r;
        }
        return true;
    };

    cp932::Decoder names;
    FareNumbers numbers;
    for (int i = 1; i <= n; ++i) {
        if (!fill(2)) return readFailure(failed, i);
        const qint64 len = qFromLittleEndian<uint16_t>(buf.constData() + begin);
        const qint64 need = 2 + len + kNumberBytes;
        // The length comes from the file: never hold more than the device still has.
        if (const qint64 left = remaining(); left >= 0 && end - begin + left < need)
            return readFailure(ReadResult::End, i);
        if (!fill(need)) return readFailure(failed, i);
        const char* record = buf.constData() + begin;
        begin += need;
        // A record that cannot be stored is still read whole, and nothing after it.
        if (i > kTableRows) return FareTable::indexFailure(i, 1);
        qFromLittleEndian<int16_t>(record + 2 + len, 1 + kFareColumns, &numbers);
        if (auto f = table.setRow(i, names.decode(QByteArrayView(record + 2, len)), numbers))
            return f;
        stored = i;
    }
    return std::nullopt;
}

std::optional<Failure> storeFareRecords(FareTable& table, const std::vector<RawFareRecord>& recs) {
    table.ClearFareTable();
    cp932::Decoder names;
    for (size_t i = 0; i < recs.size(); ++i) {
        const RawFareRecord& r = recs[i];
        if (auto f = table.setRow(static_cast<int32_t>(i + 1), names.decode(r.name),
                                  FareNumbers{r.ticketNumber, r.fares}))
            return f;
    }
    return std::nullopt;
}

std::optional<Failure> loadFareRecords(FareFileReader& reader, int n, FareTable& table) {
    return reader.loadRecords(n, table);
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
