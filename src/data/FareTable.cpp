/*
 * Keeps the fares of 301 stops in two parallel vectors, one of names and one of number blocks,
 * where row r sits at index r - 1 of both. Single fields arrive as QVariants and pass through
 * convertToInt16, which checks their range before the store; whole rows go in through setRow with
 * no conversion. Failures come back as values, not as exceptions. row() hands out references into
 * the vectors instead of copies.
 */
#include "data/FareTable.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace zarumina {

namespace {

Failure overflow() { return {kOverflow, QStringLiteral("オーバーフローしました。")}; }

// An integer held as it is: only the range to check.
template <typename T>
bool integerToInt16(const QVariant& data, int16_t& out, Failure* failure) {
    const T v = *static_cast<const T*>(data.constData());
    // std::cmp_less and std::cmp_greater compare by value across signedness. With a plain < the
    // -32768 would turn into a huge unsigned number for uint, and a value such as 5 would be
    // refused.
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
    // The range is checked after rounding, so 32767.4 fits, 32767.5 becomes 32768 and overflows,
    // and -32768.5 rounds to the even -32768 and fits.
    if (r < -32768.0 || r > 32767.0) {
        if (failure) *failure = overflow();
        return false;
    }
    out = static_cast<int16_t>(r);
    return true;
}

}  // namespace

std::optional<int16_t> toInt16(const QVariant& data, Failure* failure) {
    int16_t v = 0;
    if (!convertToInt16(data, v, failure)) return std::nullopt;
    return v;
}

Failure FareTable::indexFailure(int32_t row, int column) {
    return {kSubscriptOutOfRange,
            QStringLiteral("インデックスが有効範囲にありません（行 %1、列 %2）。")
                .arg(row)
                .arg(column)};
}

FareTable::FareTable() : names_(kTableRows), numbers_(kTableRows) {}

void FareTable::ClearFareTable() { clearRowsFrom(1); }

void FareTable::clearRowsFrom(int32_t first) {
    // The clamp turns a first below 1 into row 1 and one above 301 into 302, which gives index
    // 301, the end of both vectors, so nothing is cleared. With first = 300 the indexes 299 and
    // 300 are cleared.
    const auto from = static_cast<size_t>(std::clamp(first, 1, kTableRows + 1) - 1);
    for (size_t i = from; i < names_.size(); ++i) names_[i] = QString();
    std::fill(numbers_.begin() + static_cast<std::ptrdiff_t>(from), numbers_.end(), FareNumbers{});
}

std::optional<Failure> FareTable::SetFareData(int32_t Row, int Column, const QVariant& Data) {
    if (Row < 1 || Row > kTableRows) return indexFailure(Row, Column);
    const auto i = static_cast<size_t>(Row - 1);
    if (Column == 1) {
        names_[i] = Data.toString();
        return std::nullopt;
    }
    if (Column != 2 && (Column < 3 || Column > kFareColumns + 2)) return indexFailure(Row, Column);
    FareNumbers& numbers = numbers_[i];
    int16_t& field =
        Column == 2 ? numbers.TicketNumber : numbers.Fares[static_cast<size_t>(Column - 3)];
    Failure f;
    // convertToInt16 writes to field only on success, so a refused value leaves the old number in
    // place.
    if (!convertToInt16(Data, field, &f)) return f;
    return std::nullopt;
}

std::optional<Failure> FareTable::setRow(int32_t r, QString name, const FareNumbers& numbers) {
    if (r < 1 || r > kTableRows) return indexFailure(r, 1);
    const auto i = static_cast<size_t>(r - 1);
    names_[i] = std::move(name);
    numbers_[i] = numbers;
    return std::nullopt;
}

FareRow FareTable::row(int r) const {
    if (r < 1 || r > kTableRows) {
        // FareRow holds references, so the empty row must outlive the call; the statics provide
        // that.
        static const QString kNoName;
        static const FareNumbers kNoNumbers{};
        return {kNoName, kNoNumbers.TicketNumber, kNoNumbers.Fares};
    }
    const auto i = static_cast<size_t>(r - 1);
    return {names_[i], numbers_[i].TicketNumber, numbers_[i].Fares};
}

}  // namespace zarumina
