#include "data/FareFile.h"

#include "platform/Cp932.h"

#include <QtEndian>

#include <algorithm>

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

Failure FareFileReader::readFailure(ReadResult result, int record) const {
    if (result == ReadResult::Error) {
        return {kDeviceIoError, QStringLiteral("デバイス I/O エラーです（%1：%2）。")
                                    .arg(place(record), dev_.errorString())};
    }
    return pastEnd(record);
}

std::optional<int16_t> FareFileReader::readCount(Failure* failure) {
    char b[2];
    if (auto res = readExact(b, 2); res != ReadResult::Ok) {
        if (failure) *failure = readFailure(res, 0);
        return std::nullopt;
    }
    return qFromLittleEndian<int16_t>(b);
}

std::optional<RawFareRecord> FareFileReader::readRecord(int recordNumber, Failure* failure) {
    auto fail = [&](ReadResult res) -> std::optional<RawFareRecord> {
        if (failure) *failure = readFailure(res, recordNumber);
        return std::nullopt;
    };
    RawFareRecord r;
    char lenBytes[2];
    if (auto res = readExact(lenBytes, 2); res != ReadResult::Ok) return fail(res);
    const auto len = qFromLittleEndian<uint16_t>(lenBytes);
    // The length comes from the file: never reserve more than the device still holds.
    if (!dev_.isSequential() && dev_.bytesAvailable() < len) return fail(ReadResult::End);
    r.name.resize(len);
    if (auto res = readExact(r.name.data(), len); res != ReadResult::Ok) return fail(res);
    char fixed[kFareRecordFixedBytes - 2];
    if (auto res = readExact(fixed, sizeof fixed); res != ReadResult::Ok) return fail(res);
    r.ticketNumber = qFromLittleEndian<int16_t>(fixed);
    for (int k = 0; k < kFareColumns; ++k)
        r.fares[static_cast<size_t>(k)] = qFromLittleEndian<int16_t>(fixed + 2 + 2 * k);
    return r;
}

std::optional<std::vector<RawFareRecord>> FareFileReader::readRecords(int n, Failure* failure) {
    std::vector<RawFareRecord> recs;
    if (n <= 0) return recs;
    // n comes from the file header: reserve only what the device can really hold, so that
    // a damaged count on a short file costs nothing.
    const qint64 fit = dev_.isSequential() ? 0 : dev_.bytesAvailable() / kFareRecordFixedBytes;
    recs.reserve(static_cast<size_t>(std::min<qint64>(n, fit)));
    for (int i = 1; i <= n; ++i) {
        auto r = readRecord(i, failure);
        if (!r) return std::nullopt;
        recs.push_back(std::move(*r));
    }
    return recs;
}

namespace {

// Stores one record into row; names decodes its name, number is one value reused for
// every field, so that no QVariant is built per store.
std::optional<Failure> storeFareRecord(FareTable& table, int32_t row, const RawFareRecord& r,
                                       cp932::Decoder& names, QVariant& number) {
    if (auto f = table.SetFareData(row, 1, names.decode(r.name))) return f;
    number.setValue(int{r.ticketNumber});
    if (auto f = table.SetFareData(row, 2, number)) return f;
    for (int c = 3; c <= kFareColumns + 2; ++c) {
        number.setValue(int{r.fares[static_cast<size_t>(c - 3)]});
        if (auto f = table.SetFareData(row, c, number)) return f;
    }
    return std::nullopt;
}

}  // namespace

std::optional<Failure> storeFareRecords(FareTable& table, const std::vector<RawFareRecord>& recs) {
    table.ClearFareTable();
    cp932::Decoder names;
    QVariant number{0};
    for (size_t i = 0; i < recs.size(); ++i)
        if (auto f = storeFareRecord(table, static_cast<int32_t>(i + 1), recs[i], names, number))
            return f;
    return std::nullopt;
}

std::optional<Failure> loadFareRecords(FareFileReader& reader, int n, FareTable& table) {
    table.ClearFareTable();
    cp932::Decoder names;
    QVariant number{0};
    Failure failure;
    for (int i = 1; i <= n; ++i) {
        const auto r = reader.readRecord(i, &failure);
        if (!r) return failure;
        if (auto f = storeFareRecord(table, i, *r, names, number)) return f;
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
