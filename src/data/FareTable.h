#pragma once
// The loaded fare data: a fixed table of 301 stops, each with its name, its
// numbered-ticket number and 150 fares (one per ticket number).
//
// Fare values are stored as they come; 0 and -1 are no-fare markers that go to the
// digit cells unchanged (the cell's zero mode decides how they look).

#include "data/Failure.h"

#include <QString>
#include <QVariant>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace zarumina {

inline constexpr int kFareColumns = 150;
inline constexpr int kTableRows = 301;

// One stop as a value: what a row of the table holds, for building and comparing rows.
struct FareRecord {
    QString StopName;
    int16_t TicketNumber = 0;
    std::array<int16_t, kFareColumns> Fares{};  // Fares(k) is Fares[k - 1], k = 1..150

    // Fares(k) for k = 1..150; any other k reads as 0 (no such column).
    int16_t fare(int k) const { return (k >= 1 && k <= kFareColumns) ? Fares[k - 1] : 0; }
    bool operator==(const FareRecord&) const = default;
};

// The numbers of one stop as the table keeps them: the ticket number, then Fares(1..150),
// 151 16-bit values with no gap, in the order of a record of the fare data file.
struct FareNumbers {
    int16_t TicketNumber = 0;
    std::array<int16_t, kFareColumns> Fares{};
    bool operator==(const FareNumbers&) const = default;
};
static_assert(sizeof(FareNumbers) == 2 * (1 + kFareColumns), "no padding between the rows");

// A row of the table as it stands, read in place (valid while the table is unchanged).
struct FareRow {
    const QString& StopName;
    const int16_t& TicketNumber;
    const std::array<int16_t, kFareColumns>& Fares;  // Fares(k) is Fares[k - 1]

    // Fares(k) for k = 1..150; any other k reads as 0 (no such column).
    int16_t fare(int k) const { return (k >= 1 && k <= kFareColumns) ? Fares[k - 1] : 0; }
    FareRecord record() const { return {StopName, TicketNumber, Fares}; }
    bool operator==(const FareRecord& r) const {
        return StopName == r.StopName && TicketNumber == r.TicketNumber && Fares == r.Fares;
    }
};

// Converts to a 16-bit integer as stores do: a fraction rounds to the nearest integer,
// halves to the even neighbour (2.5 -> 2, 3.5 -> 4); outside -32768..32767 is an overflow.
std::optional<int16_t> toInt16(const QVariant& data, Failure* failure = nullptr);

// The table in typed form: the 301 names as strings, the numbers of all rows in one
// contiguous block. SetFareData stores one field as the loading sequence describes it;
// the fare file reader fills whole rows (setRow) without converting field by field.
class FareTable {
public:
    FareTable();

    // Every row 1..301: empty name, ticket number 0, all fares 0.
    void ClearFareTable();
    // The same for rows first..301 only.
    void clearRowsFrom(int32_t first);

    // Stores one field: Column 1 = StopName, 2 = TicketNumber, c = Fares(c - 2) for
    // c = 3..152. Row must be 1..301. Returns the failure instead of storing when the row
    // or column is out of range or a number does not fit 16 bits.
    std::optional<Failure> SetFareData(int32_t Row, int Column, const QVariant& Data);

    // Row r = 1..301. Any other r reads an empty row (never out of bounds).
    FareRow row(int r) const;

    // Stores a whole row r = 1..301 at once: its name and its numbers, taken as they are.
    // Any other r fails as SetFareData does for that row's first field.
    std::optional<Failure> setRow(int32_t r, QString name, const FareNumbers& numbers);

    // The failure of a store into a row or column outside the table.
    static Failure indexFailure(int32_t row, int column);

    bool operator==(const FareTable&) const = default;

private:
    std::vector<QString> names_;        // kTableRows names, row r at r - 1
    std::vector<FareNumbers> numbers_;  // kTableRows rows of numbers, one block
};

}  // namespace zarumina
