#pragma once
// Rows of a table of cases print as their names, in test listings and in failures,
// instead of as bytes. A test file brings it in with "using test::PrintTo;" in the
// namespace of its row types, where GoogleTest's printer finds it. The same names name
// the cases: INSTANTIATE_TEST_SUITE_P(Cases, Suite, ::testing::ValuesIn(kRows), rowName).

#include <QString>

#include <ostream>
#include <string>
#include <type_traits>

namespace zarumina::test {

template <typename Row>
requires requires(const Row& r) { r.name; }
void PrintTo(const Row& row, std::ostream* os) {
    if constexpr (std::is_convertible_v<decltype(row.name), QString> &&
                  !std::is_convertible_v<decltype(row.name), std::string>)
        *os << QString(row.name).toStdString();
    else
        *os << row.name;
}

// The test name of a row with a name (a C string, std::string or QString).
inline constexpr auto rowName = [](const auto& info) {
    const auto& name = info.param.name;
    if constexpr (std::is_convertible_v<decltype(name), QString> &&
                  !std::is_convertible_v<decltype(name), std::string>)
        return QString(name).toStdString();
    else
        return std::string(name);
};

}  // namespace zarumina::test
