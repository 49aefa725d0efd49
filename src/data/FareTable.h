#pragma once
// The loaded fare data: a fixed table of 301 stops, each with its name, its
// numbered-ticket number and 150 fares (one per ticket number).
//
// Fare values are stored as they come; 0 and -1 are no-fare markers that go to the
// digit cells unchanged (the cell's zero mode decides how they look).

#include <QString>
#include <QVariant>

#include <array>
#include <cstdint>
#include <optional>

namespace zarumina {

inline constexpr int kFareColumns = 150;
inline constexpr int kTableRows = 301;

struct FareRecord {
    QString StopName;
    int16_t TicketNumber = 0;
    std::array<int16_t, kFareColumns> Fares{};  // Fares(k) is Fares[k - 1], k = 1..150

    // Fares(k) for k = 1..150; any other k reads as 0 (no such column).
    int16_t fare(int k) const { return (k >= 1 && k <= kFareColumns) ? Fares[k - 1] : 0; }
    bool operator==(const FareRecord&) const = default;
};

// A failure with a number and a readable description, as route setting reports it.
struct Failure {
    int number = 0;
    QString description;
};

// Failure numbers used by the data layer.
enum FailureNumber : int {
    kOverflow = 6,
    kSubscriptOutOfRange = 9,
    kTypeMismatch = 13,
    kFileNotFound = 53,
    kBadFileNameOrNumber = 52,
    kDeviceIoError = 57,
    kInputPastEndOfFile = 62,
    kPermissionDenied = 70,
    kPathFileAccessError = 75,
};

// Converts to a 16-bit integer as stores do: a fraction rounds to the nearest integer,
// halves to the even neighbour (2.5 -> 2, 3.5 -> 4); outside -32768..32767 is an overflow.
std::optional<int16_t> toInt16(const QVariant& data, Failure* failure = nullptr);

class FareTable {
public:
    // Every row 1..301: empty name, ticket number 0, all fares 0.
    void ClearFareTable();

    // Stores one field: Column 1 = StopName, 2 = TicketNumber, c = Fares(c - 2) for
    // c = 3..152. Row must be 1..301. Returns the failure instead of storing when the row
    // or column is out of range or a number does not fit 16 bits.
    std::optional<Failure> SetFareData(int32_t Row, int Column, const QVariant& Data);

    // Row r = 1..301. Any other r reads an empty record (never out of bounds).
    const FareRecord& row(int r) const;

    bool operator==(const FareTable&) const = default;

private:
    std::array<FareRecord, kTableRows> rows_{};
};

}  // namespace zarumina
