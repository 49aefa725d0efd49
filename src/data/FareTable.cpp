#include "data/FareTable.h"

#include <cmath>
#include <utility>

namespace zarumina {

namespace {

Failure overflow() { return {kOverflow, QStringLiteral("オーバーフローしました。")}; }

// An integer held as it is: only the range to check.
template <typename T>
bool integerToInt16(const QVariant& data, int16_t& out, Failure* failure) {
    const T v = *static_cast<const T*>(data.constData());
    if (std::cmp_less(v, -32768) || std::cmp_greater(v, 32767)) {
        if (failure) *failure = overflow();
        return false;
    }
    out = static_cast<int16_t>(v);
    return true;
}

// toInt16 with a plain result: a full route is 45,000 stores, and integers (as the loader
// stores every number) take a fast path that needs no conversion.
bool convertToInt16(const QVariant& data, int16_t& out, Failure* failure) {
    switch (data.typeId()) {
        case QMetaType::Int:
            return integerToInt16<int>(data, out, failure);
        case QMetaType::Short:
            return integerToInt16<short>(data, out, failure);
        case QMetaType::LongLong:
            return integerToInt16<qlonglong>(data, out, failure);
        case QMetaType::UInt:
            return integerToInt16<uint>(data, out, failure);
        case QMetaType::ULongLong:
            return integerToInt16<qulonglong>(data, out, failure);
        default:
            break;
    }
    bool ok = false;
    const double v = data.toDouble(&ok);
    if (!ok || !std::isfinite(v)) {
        if (failure) *failure = {kTypeMismatch, QStringLiteral("型が一致しません。")};
        return false;
    }
    const double r = std::nearbyint(v);  // default rounding mode: halves to even
    if (r < -32768.0 || r > 32767.0) {
        if (failure) *failure = overflow();
        return false;
    }
    out = static_cast<int16_t>(r);
    return true;
}

// Out of line: the row and column of every store stay in registers.
[[gnu::noinline]] Failure outOfRange(int32_t row, int column) {
    return {kSubscriptOutOfRange,
            QStringLiteral("インデックスが有効範囲にありません（行 %1、列 %2）。")
                .arg(row)
                .arg(column)};
}

}  // namespace

std::optional<int16_t> toInt16(const QVariant& data, Failure* failure) {
    int16_t v = 0;
    if (!convertToInt16(data, v, failure)) return std::nullopt;
    return v;
}

void FareTable::ClearFareTable() { rows_.fill(FareRecord{}); }

std::optional<Failure> FareTable::SetFareData(int32_t Row, int Column, const QVariant& Data) {
    if (Row < 1 || Row > kTableRows) return outOfRange(Row, Column);
    FareRecord& rec = rows_[static_cast<size_t>(Row - 1)];
    if (Column == 1) {
        rec.StopName = Data.toString();
        return std::nullopt;
    }
    if (Column != 2 && (Column < 3 || Column > kFareColumns + 2)) return outOfRange(Row, Column);
    int16_t& field = Column == 2 ? rec.TicketNumber : rec.Fares[static_cast<size_t>(Column - 3)];
    Failure f;
    if (!convertToInt16(Data, field, &f)) return f;
    return std::nullopt;
}

const FareRecord& FareTable::row(int r) const {
    static const FareRecord kEmpty{};
    if (r < 1 || r > kTableRows) return kEmpty;
    return rows_[static_cast<size_t>(r - 1)];
}

}  // namespace zarumina
