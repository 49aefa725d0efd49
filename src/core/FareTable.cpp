/*
 * Keeps fare records by 1-based row and column and converts incoming values to 16-bit numbers.
 * Column 1 is the stop name, column 2 the ticket number, and the fares follow from column 3.
 * Writing outside the table reports a failure, while reading outside it gives an empty record.
 */
#include "core/FareTable.h"

#include <cmath>

namespace zarumina {

std::optional<int16_t> toInt16(const QVariant& data, Failure* failure) {
    bool ok = false;
    double v = data.toDouble(&ok);
    if (!ok || !std::isfinite(v)) {
        if (failure) *failure = {kTypeMismatch, QStringLiteral("型が一致しません。")};
        return std::nullopt;
    }
    // The range is tested after rounding: 32767.4 becomes 32767 and passes, 32767.5 becomes 32768
    // and overflows.
    double r = std::nearbyint(v);  // default rounding mode: halves to even
    if (r < -32768.0 || r > 32767.0) {
        if (failure) *failure = {kOverflow, QStringLiteral("オーバーフローしました。")};
        return std::nullopt;
    }
    return static_cast<int16_t>(r);
}

void FareTable::ClearFareTable() { rows_.fill(FareRecord{}); }

std::optional<Failure> FareTable::SetFareData(int32_t Row, int Column, const QVariant& Data) {
    auto outOfRange = [&] {
        return Failure{kSubscriptOutOfRange,
                       QStringLiteral("インデックスが有効範囲にありません（行 %1、列 %2）。")
                           .arg(Row)
                           .arg(Column)};
    };
    if (Row < 1 || Row > kTableRows) return outOfRange();
    FareRecord& rec = rows_[static_cast<size_t>(Row - 1)];
    if (Column == 1) {
        rec.StopName = Data.toString();
        return std::nullopt;
    }
    if (Column != 2 && (Column < 3 || Column > kFareColumns + 2)) return outOfRange();
    Failure f;
    // Converted before anything is stored, so a rejected value leaves the old cell intact.
    auto v = toInt16(Data, &f);
    if (!v) return f;
    if (Column == 2)
        rec.TicketNumber = *v;
    else
        rec.Fares[static_cast<size_t>(Column - 3)] = *v;
    return std::nullopt;
}

const FareRecord& FareTable::row(int r) const {
    // Static, so the returned reference stays valid after the call.
    static const FareRecord kEmpty{};
    if (r < 1 || r > kTableRows) return kEmpty;
    return rows_[static_cast<size_t>(r - 1)];
}

}  // namespace zarumina
