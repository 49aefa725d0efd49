// The arithmetic of route setting, stop display and route entry.
#include "data/RouteRules.h"

#include <gtest/gtest.h>

#include "support/RowNames.h"

#include <QString>

namespace {

using zarumina::test::PrintTo;

using namespace zarumina;

using zarumina::test::rowName;

// Six functions are checked against tables, each with its own row type, fixture and test. A test
// makes one call with the row's input and compares the result exactly. The fixtures hold no state,
// so rows can be added or reordered freely. Most rows sit at an edge: empty text, zeros, or the
// last value before a limit and the first one past it.
struct SectionCase {
    const char* name;
    QString text;
    int16_t section;
};

class StartSection : public ::testing::TestWithParam<SectionCase> {};

// Text without leading digits gives the lower bound 1, the same as zero does, so there is no
// separate error result.
TEST_P(StartSection, ClampsTo1To300) {
    EXPECT_EQ(startSectionFromText(GetParam().text), GetParam().section);
}

// 301 is the first value held at 300. 99999999999 does not fit in 32 bits and must still end at
// 300 rather than wrap round to some other section. "12a" counts as 12 because reading stops at
// the letter.
INSTANTIATE_TEST_SUITE_P(
    All, StartSection,
    ::testing::Values(SectionCase{"Empty", "", 1}, SectionCase{"Zeros", "000", 1},
                      SectionCase{"Zero", "0", 1}, SectionCase{"One", "1", 1},
                      SectionCase{"Five", "5", 5}, SectionCase{"LeadingZeros", "007", 7},
                      SectionCase{"Max", "300", 300}, SectionCase{"JustPastMax", "301", 300},
                      SectionCase{"ThreeNines", "999", 300},
                      SectionCase{"Huge", "99999999999", 300},
                      SectionCase{"DigitsThenText", "12a", 12}, SectionCase{"NoDigits", "abc", 1}),
    rowName);

struct BaseNameCase {
    const char* name;
    QString route;
    QString baseName;
};

class RouteFileBaseName : public ::testing::TestWithParam<BaseNameCase> {};

// The result is never empty: when no digit other than zero is present, a single "0" is left.
TEST_P(RouteFileBaseName, DropsLeadingZeros) {
    EXPECT_EQ(routeFileBaseName(GetParam().route), GetParam().baseName);
}

// "00120" loses its two leading zeros and keeps the last one, giving "120". Stripping zeros at
// both ends would break this row and "10".
INSTANTIATE_TEST_SUITE_P(All, RouteFileBaseName,
                         ::testing::Values(BaseNameCase{"Plain", "12", "12"},
                                           BaseNameCase{"LeadingZeros", "00120", "120"},
                                           BaseNameCase{"FiveDigits", "00012", "12"},
                                           BaseNameCase{"AllDigits", "12345", "12345"},
                                           BaseNameCase{"TrailingZero", "10", "10"},
                                           BaseNameCase{"Empty", "", "0"},
                                           BaseNameCase{"AllZeros", "000", "0"},
                                           BaseNameCase{"Zero", "0", "0"}),
                         rowName);

// start is the text that a file name can be appended to directly.
struct FolderCase {
    const char* name;
    QString folder;
    QString start;
};

class FolderWithSeparator : public ::testing::TestWithParam<FolderCase> {};

TEST_P(FolderWithSeparator, StartsAPath) {
    EXPECT_EQ(folderWithSeparator(GetParam().folder), GetParam().start);
}

// An empty folder stays empty, because adding a slash would turn a relative file name into one at
// the root. A separator already at the end, slash or backslash, is not doubled.
INSTANTIATE_TEST_SUITE_P(All, FolderWithSeparator,
                         ::testing::Values(FolderCase{"Empty", "", ""},
                                           FolderCase{"Bare", "fares", "fares/"},
                                           FolderCase{"Slash", "fares/", "fares/"},
                                           FolderCase{"Backslash", "C:\\fares\\", "C:\\fares\\"},
                                           FolderCase{"Root", "/", "/"},
                                           FolderCase{"Absolute", "/srv/fares", "/srv/fares/"}),
                         rowName);

struct LeadingCase {
    const char* name;
    QString text;
    double value;
};

class LeadingNumber : public ::testing::TestWithParam<LeadingCase> {};

// Exact comparison of doubles works here because the expected values, 1e18 included, are whole
// numbers a double holds exactly.
TEST_P(LeadingNumber, ReadsLeadingDigits) {
    EXPECT_EQ(leadingNumber(GetParam().text), GetParam().value);
}

// 400 nines are far beyond the largest double, about 1.8e308, so the value is held at 1e18 instead
// of becoming infinite. "12a3" gives 12: digits after the first other character are not picked up
// again.
INSTANTIATE_TEST_SUITE_P(All, LeadingNumber,
                         ::testing::Values(LeadingCase{"Empty", "", 0},
                                           LeadingCase{"Zeros", "007", 7},
                                           LeadingCase{"StopsAtText", "12a3", 12},
                                           LeadingCase{"TextFirst", "a12", 0},
                                           LeadingCase{"Saturates", QString(400, u'9'), 1e18}),
                         rowName);

struct LateNightCase {
    const char* name;
    int16_t fare;
    int16_t shown;
};

class LateNightFare : public ::testing::TestWithParam<LateNightCase> {};

// -1 is a marker and passes through unchanged, where doubling would give -2. Other negative values
// are doubled like fares.
TEST_P(LateNightFare, DoublesAllButMinusOne) {
    EXPECT_EQ(lateNightFare(GetParam().fare), GetParam().shown);
}

// Results are held inside int16. 16383 doubles to 32766 and fits, while 16384 would give 32768 and
// is held at 32767. On the negative side -16384 gives exactly -32768, and -20000 would give
// -40000, so it is held at -32768.
INSTANTIATE_TEST_SUITE_P(
    All, LateNightFare,
    ::testing::Values(LateNightCase{"Fare", 210, 420}, LateNightCase{"MarkerMinus1", -1, -1},
                      LateNightCase{"MarkerZero", 0, 0}, LateNightCase{"MinusTwo", -2, -4},
                      LateNightCase{"LargestExact", 16383, 32766},
                      LateNightCase{"FirstHeld", 16384, 32767},
                      LateNightCase{"HeldHigh", 20000, 32767},
                      LateNightCase{"HeldLow", -20000, -32768},
                      LateNightCase{"LowestExact", -16384, -32768},
                      LateNightCase{"Min", -32768, -32768}, LateNightCase{"Max", 32767, 32767}),
    rowName);

// limit is the greatest number of digits the readout may hold.
struct KeypadCase {
    const char* name;
    QString readout;
    int digit;
    int limit;
    QString result;
};

class KeypadDigit : public ::testing::TestWithParam<KeypadCase> {};

// Once the readout is full, a further digit is dropped and the text comes back unchanged; earlier
// digits are not shifted out.
TEST_P(KeypadDigit, AppendsUpToTheLimit) {
    const KeypadCase& c = GetParam();
    EXPECT_EQ(appendKeypadDigit(c.readout, c.digit, c.limit), c.result);
}

// Route rows use a limit of 5 and section rows 3. "1234" takes a 5 and becomes "12345", which then
// ignores a 6. A zero typed into an empty readout is kept as "0".
INSTANTIATE_TEST_SUITE_P(
    All, KeypadDigit,
    ::testing::Values(KeypadCase{"FirstDigit", "", 1, 5, "1"},
                      KeypadCase{"ZeroDigit", "", 0, 3, "0"},
                      KeypadCase{"FifthRouteDigit", "1234", 5, 5, "12345"},
                      KeypadCase{"SixthRouteDigitIgnored", "12345", 6, 5, "12345"},
                      KeypadCase{"ThirdSectionDigit", "12", 3, 3, "123"},
                      KeypadCase{"FourthSectionDigitIgnored", "123", 4, 3, "123"}),
    rowName);

}  // namespace
