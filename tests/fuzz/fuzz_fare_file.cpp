// Fuzzes the fare data file reader and the store into the fare table, as route setting
// runs them: read the count, read N records, store them row by row.
//
// Invariants: no crash and no unbounded work (the reader never reserves more than the
// input holds); the table never holds more than 301 rows; a load that succeeds stores
// exactly the file's records and leaves every later row empty; more than 301 records fail
// while storing record 302 and never before. Route setting's load, which reads each record
// straight into its row, gives the same table and the same failure as reading all records
// first and storing them.
#include "data/FareFile.h"

#include "platform/Cp932.h"

#include <QBuffer>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>

namespace {

using namespace zarumina;

void require(bool ok) {
    if (!ok) std::abort();
}

// Route setting's load of the same bytes into a fresh table.
std::optional<Failure> loadDirect(QByteArray& bytes, FareTable& table) {
    QBuffer buf(&bytes);
    buf.open(QIODevice::ReadOnly);
    FareFileReader reader(buf);
    const int n = *reader.readCount().value;
    return loadFareRecords(reader, n, table);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QBuffer buf(&bytes);
    buf.open(QIODevice::ReadOnly);
    FareFileReader reader(buf);
    const Read<int16_t> count = reader.readCount();
    if (!count.ok()) {
        require(size < 2 && count.failure.number == kInputPastEndOfFile);
        return 0;
    }
    const int n = *count.value;
    const auto read = reader.readRecords(n);
    const std::optional<std::vector<RawFareRecord>>& recs = read.value;
    if (!recs) {
        // Only a positive count can run out of input; the bytes fall short of n records.
        require(read.failure.number == kInputPastEndOfFile && n > 0);
        require(static_cast<qint64>(size) <
                2 + static_cast<qint64>(n) * 0xFFFF + n * kFareRecordFixedBytes);
        // Loading directly fails too, unless it stopped at record 302 before the cut.
        auto direct = std::make_unique<FareTable>();
        const auto f = loadDirect(bytes, *direct);
        require(f && (f->number == kInputPastEndOfFile || f->number == kSubscriptOutOfRange));
        return 0;
    }
    require(recs->size() == static_cast<size_t>(std::max(n, 0)));
    // Every record takes at least 304 bytes: what was read fits the input.
    require(2 + static_cast<qint64>(recs->size()) * kFareRecordFixedBytes <=
            static_cast<qint64>(size));

    auto table = std::make_unique<FareTable>();
    const auto stored = storeFareRecords(*table, *recs);
    const size_t loaded = std::min(recs->size(), static_cast<size_t>(kTableRows));
    if (recs->size() > static_cast<size_t>(kTableRows)) {
        require(stored && stored->number == kSubscriptOutOfRange);
    } else {
        require(!stored);
    }
    for (size_t i = 0; i < loaded; ++i) {
        const FareRow row = table->row(static_cast<int>(i + 1));
        const RawFareRecord& rec = (*recs)[i];
        require(row.TicketNumber == rec.ticketNumber);
        require(row.Fares == rec.fares);
        require(row.StopName == cp932::decode(rec.name));
    }
    for (int r = static_cast<int>(loaded) + 1; r <= kTableRows + 1; ++r)
        require(table->row(r) == FareRecord{});

    auto direct = std::make_unique<FareTable>();
    const auto directStored = loadDirect(bytes, *direct);
    require(directStored.has_value() == stored.has_value());
    if (stored) require(directStored->number == stored->number);
    require(*direct == *table);
    return 0;
}
