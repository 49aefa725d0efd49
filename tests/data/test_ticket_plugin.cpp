// The ticket plugin file: what a valid one gives, what a refused one says and where, and
// the texts and bar-code contents a ticket is drawn with.
#include "data/TicketPlugin.h"

#include "support/RowNames.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>

namespace zarumina {
using test::PrintTo;

namespace {

using zarumina::test::rowName;

// A small valid plugin; the refusal rows change one thing in it.
const char* const kValid = R"(format = 1
comment = """一行目
二行目"""
companies = ["東西バス", "南北交通"]

[abilities]
prints_date = true
prints_time = false
prints_route = true
prints_stop_name = true
prints_barcode = true
barcode_count = 1
route_max = 999
barcode_route_scheme = "route_and_flag"
stop_range_from = 1
stop_range_to = 99

[ticket]
width = 200
height = 100
background = "#FFFFEE"

[[ticket.element]]
kind = "text"
source = "ticket_number"
box = [10, 10, 80, 40]
digits = "full"
pad = 2

[[ticket.element]]
kind = "barcode"
symbology = "ITF"
box = [0, 60, 200, 40]
content = ["route", "ticket", "stop"]
direction_flag = 1
)";

// Every key of kValid is read back through a different member, so the test also fixes how texts
// become numbers: "route_and_flag" arrives as scheme 2. CompanyCount has no key of its own in the
// file; its 2 is the length of the companies list.
TEST(TicketPluginRead, ValidFileGivesItsAbilitiesCommentCompaniesAndElements) {
    const TicketPluginRead r = readTicketPlugin(kValid);
    // The lines below dereference r.plugin, so a refused file has to end the test here, with the
    // reader's own message in the output.
    ASSERT_TRUE(r.ok()) << r.error.text().toStdString();
    const PluginInfo& i = r.plugin->info;
    // The fourteen fields, in their order.
    const int32_t expected[14] = {0, 200, 100, 1, 0, 1, 1, 1, 1, 999, 2, 1, 99, 2};
    // Paired with expected by position alone: a field added to or moved in one array must move in
    // the other too. prints_time is the one false flag, so index 4 is the only 0 among the flags
    // at 3 to 7.
    const int32_t got[14] = {i.Reserved,     i.PreviewWidth, i.PreviewHeight,      i.PrintsDate,
                             i.PrintsTime,   i.PrintsRoute,  i.PrintsStopName,     i.PrintsBarcode,
                             i.BarcodeCount, i.RouteMax,     i.BarcodeRouteScheme, i.StopRangeFrom,
                             i.StopRangeTo,  i.CompanyCount};
    // EXPECT rather than ASSERT lets one run report every field that differs; "field 9", for
    // example, is RouteMax.
    for (int k = 0; k < 14; ++k) EXPECT_EQ(got[k], expected[k]) << "field " << k;
    EXPECT_EQ(r.plugin->comment, QStringLiteral("一行目\n二行目"));
    EXPECT_EQ(r.plugin->companies,
              (QStringList{QStringLiteral("東西バス"), QStringLiteral("南北交通")}));
    // The six hex digits are read as one number with red highest, and nothing is set above the 24
    // colour bits.
    EXPECT_EQ(r.plugin->background, 0xFFFFEEu);
    // The size is asserted because the next lines index both elements, and indexing past the end
    // of the vector is undefined.
    ASSERT_EQ(r.plugin->elements.size(), 2u);
    EXPECT_EQ(r.plugin->elements[0].kind, TicketElement::Kind::Text);
    EXPECT_EQ(r.plugin->elements[1].kind, TicketElement::Kind::Barcode);
    EXPECT_EQ(r.plugin->elements[1].barcode.symbology, Symbology::Itf);
}

// One row is one edit of kValid together with the error it must cause. Since the rest of the file
// stays valid, the refusal can only come from that edit.
struct Refused {
    const char* name;
    // `from` has to occur in kValid, and when it occurs more than once the earliest place is the
    // one edited.
    std::string from, to;  // kValid with the first `from` replaced by `to`
    int line;              // where the reader must point (0: the whole file)
    const char* says;      // a part of the reason
};
// GoogleTest prints a parameter through this operator, so a failure names the row instead of
// dumping the bytes of the struct.
std::ostream& operator<<(std::ostream& os, const Refused& r) { return os << r.name; }

class TicketPluginRefusal : public ::testing::TestWithParam<Refused> {};

// Applies the row's edit to a fresh copy of kValid, reads the result, and compares line and
// reason. The reason is matched by a part only, so its wording can grow around that part without
// touching the table.
TEST_P(TicketPluginRefusal, SaysWhyAndWhere) {
    const Refused& row = GetParam();
    std::string text = kValid;
    const size_t at = text.find(row.from);
    // When kValid is changed and a row's `from` is no longer in it, the row fails here by name;
    // replace() at npos would throw instead.
    ASSERT_NE(at, std::string::npos) << row.from;
    text.replace(at, row.from.size(), row.to);
    const TicketPluginRead r = readTicketPlugin(QByteArray::fromStdString(text));
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error.line, row.line) << r.error.text().toStdString();
    // The table gives no columns, so it is only required that one is reported along with the line.
    // Exact columns are checked by the nesting rows further down.
    if (row.line > 0) EXPECT_GT(r.error.column, 0);
    EXPECT_TRUE(r.error.reason.contains(QString::fromUtf8(row.says)))
        << r.error.text().toStdString();
}

// The line numbers are those of kValid, so a line inserted there shifts the expected line of each
// row below it. The limits are tried one step outside: 0 and 100000 for 1..99999, 2001 for a width
// up to 2000, 302 for a stop up to 301. For boxes the far edge counts: 150 + 80 = 230 passes the
// width of 200, and 61 + 40 = 101 passes the height of 100, while the unedited 60 + 40 = 100 just
// touches the edge and is accepted.
INSTANTIATE_TEST_SUITE_P(
    Table, TicketPluginRefusal,
    ::testing::Values(
        // not TOML at all
        Refused{"broken_string", "comment = \"\"\"", "comment = \"", 2, "not TOML"},
        Refused{"binary_junk", "[ticket]", "[ticket\x01", 18, "not TOML"},
        // the version
        Refused{"unknown_version", "format = 1", "format = 2", 1, "format 2 is not known"},
        Refused{"version_as_text", "format = 1", "format = \"1\"", 1, "whole number"},
        Refused{"no_version", "format = 1", "", 1, "lacks \"format\""},
        // missing and unknown keys
        Refused{"no_abilities", "[abilities]", "[other]", 6, "unknown key \"other\""},
        Refused{"missing_field", "prints_time = false\n", "", 6, "lacks \"prints_time\""},
        Refused{"misspelt_field", "prints_time", "print_time", 8, "unknown key \"print_time\""},
        Refused{"yes_no_as_number", "prints_time = false", "prints_time = 2", 8, "true or false"},
        // out of range
        Refused{"route_max_zero", "route_max = 999", "route_max = 0", 13, "outside 1..99999"},
        Refused{"route_max_huge", "route_max = 999", "route_max = 100000", 13, "outside 1..99999"},
        Refused{"barcode_count_big", "barcode_count = 1", "barcode_count = 9", 12, "outside 0..8"},
        Refused{"stop_range_reversed", "stop_range_from = 1", "stop_range_from = 100", 16,
                "below \"stop_range_from\""},
        Refused{"stop_range_past_table", "stop_range_to = 99", "stop_range_to = 302", 16,
                "outside 1..301"},
        Refused{"unknown_scheme", "\"route_and_flag\"", "\"both\"", 14, "one of serial"},
        Refused{"ticket_too_wide", "width = 200", "width = 2001", 19, "outside 1..2000"},
        Refused{"bad_colour", "\"#FFFFEE\"", "\"white\"", 21, "#RRGGBB"},
        Refused{"empty_company", "\"南北交通\"", "\"\"", 4, "company name is empty"},
        // elements
        Refused{"text_outside_ticket", "[10, 10, 80, 40]", "[150, 10, 80, 40]", 26,
                "outside the 200 × 100 ticket"},
        Refused{"barcode_below_ticket", "[0, 60, 200, 40]", "[0, 61, 200, 40]", 33,
                "outside the 200 × 100 ticket"},
        Refused{"empty_box", "[10, 10, 80, 40]", "[10, 10, 0, 40]", 26, "is empty"},
        Refused{"unknown_kind", "kind = \"text\"", "kind = \"picture\"", 24, "one of text"},
        Refused{"unknown_face", "digits = \"full\"", "face = \"Arial\"", 27, "one of IPAGothic"},
        Refused{"unknown_symbology", "\"ITF\"", "\"EAN\"", 32, "one of NW-7"},
        Refused{"unknown_content", "\"stop\"]", "\"fare\"]", 34, "\"route\", \"ticket\" and"},
        Refused{"flag_out_of_range", "direction_flag = 1", "direction_flag = 2", 35,
                "outside 0..1"},
        Refused{"element_key_unknown", "pad = 2", "script = \"x\"", 28, "unknown key \"script\""}),
    rowName);

TEST(TicketPluginRead, FileLargerThanOneMebibyteIsRefused) {
    std::string text = kValid;
    // kValid ends with a line break, so the '#' opens a comment line of its own and the text
    // before it stays a valid plugin.
    text += '#';
    // The filler alone is as long as the limit, so the whole text exceeds it by the length of
    // kValid and the '#'.
    text += std::string(kMaxPluginBytes, 'x');  // a comment line: valid TOML but too much
    const TicketPluginRead r = readTicketPlugin(QByteArray::fromStdString(text));
    ASSERT_FALSE(r.ok());
    EXPECT_TRUE(r.error.reason.contains(QStringLiteral("1 MiB")));
}

// Deep nesting is refused with its place before the parser sees it, whose recursion a
// file far below the size limit could otherwise drive into a stack overflow. The rows
// at the limits reach the parser, which refuses them for what they say.
std::string times(const std::string& s, int n) {
    // Gives s repeated n times, and an empty string for n = 0. n must not be negative, as the cast
    // would turn it into a huge size to reserve.
    std::string out;
    // The rows below ask for up to 40,000 repeats; reserving the full length first avoids growing
    // the string step by step.
    out.reserve(s.size() * static_cast<size_t>(n));
    for (int k = 0; k < n; ++k) out += s;
    return out;
}

// Unlike Refused, a row here carries its whole text, because the nesting itself is the input and
// most of kValid would only be in the way.
struct Deep {
    const char* name;
    std::string text;
    // Both count from 1. For a key with too many parts they give its first character, for brackets
    // the first one that goes too deep.
    int line, column;
    const char* says;
};
std::ostream& operator<<(std::ostream& os, const Deep& r) { return os << r.name; }

class TicketPluginNesting : public ::testing::TestWithParam<Deep> {};

TEST_P(TicketPluginNesting, IsRefusedWithItsPlace) {
    const Deep& row = GetParam();
    const TicketPluginRead r = readTicketPlugin(QByteArray::fromStdString(row.text));
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error.line, row.line) << r.error.text().toStdString();
    // The column is compared exactly, which shows that the scan points at the offending key or
    // bracket and not merely at its line.
    EXPECT_EQ(r.error.column, row.column) << r.error.text().toStdString();
    EXPECT_TRUE(r.error.reason.contains(QString::fromUtf8(row.says)))
        << r.error.text().toStdString();
}

// The limit is 16 for the parts of a key as well as for nested brackets, so the 17th is refused.
// In "lists" the brackets start at column 5 and the 17th is at 5 + 16 = 21; in "inline_tables"
// each level takes three characters, giving 5 + 16 * 3 = 53. In "after_kanji" the key is at column
// 18 by characters, though the three kanji take nine bytes in UTF-8. A key "a" with 15 times ".a"
// has 16 parts and passes the scan. In "lists_16_deep" column 14 is the second bracket, the first
// entry of companies, which is a list where a text is wanted.
INSTANTIATE_TEST_SUITE_P(
    Table, TicketPluginNesting,
    ::testing::Values(
        // 80 KB files of 40,000 parts, as a key, a table header, a list of tables
        Deep{"dotted_key", "format = 1\n  a" + times(".a", 39999) + " = 1\n", 2, 3,
             "more than 16 parts"},
        Deep{"table_header", "format = 1\n[a" + times(".a", 39999) + "]\n", 2, 2,
             "more than 16 parts"},
        Deep{"table_list_header", "[[a" + times(" . \"a\"", 39999) + "]]\n", 1, 3,
             "more than 16 parts"},
        Deep{"inline_table_key", "t = { x = 1, a" + times(".a", 99) + " = 1 }\n", 1, 14,
             "more than 16 parts"},
        Deep{"lists", "a = " + times("[", 40000) + times("]", 40000) + "\n", 1, 21,
             "nest more than 16"},
        Deep{"inline_tables", "a = " + times("{b=", 40000) + "1" + times("}", 40000), 1, 53,
             "nest more than 16"},
        Deep{"after_a_string_with_brackets", "s = \"[[[[[[[[[[[[[[[[[[\"\na = " + times("[", 17), 2,
             21, "nest more than 16"},
        // the column counts characters, as the parser's does
        Deep{"after_kanji", "t = { \"整理券\" = 1, a" + times(".a", 16) + " = 1 }\n", 1, 18,
             "more than 16 parts"},
        // at the limits: the parser has the word
        Deep{"key_of_16_parts", "format = 1\na" + times(".a", 15) + " = 1\n", 2, 1,
             "unknown key \"a\""},
        Deep{"lists_16_deep", "format = 1\ncompanies = " + times("[", 16) + times("]", 16) + "\n",
             2, 14, "must be a text"}),
    rowName);

// Dots and brackets inside strings and comments, and the dots of values, are not nesting;
// every kind of string ends where the parser ends it.
TEST(TicketPluginNesting, StringsCommentsAndValuesDoNotCount) {
    // The test hides long runs of dots and brackets in places where they mean nothing and expects
    // the file to be accepted. A scan that lost track of where a string ends would count them and
    // refuse it.
    std::string text = kValid;
    // 40 dots and 20 * 2 = 40 opening brackets, so either run is far beyond the limit of 16 if it
    // is counted at all.
    const std::string dots = times("a.", 40);
    const std::string brackets = times("[{", 20);
    // The ASSERT inside returns from the lambda only. If a text is not found, the failure is
    // recorded, that edit is left out and the test goes on.
    auto replace = [&text](const std::string& from, const std::string& to) {
        const size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        text.replace(at, from.size(), to);
    };
    // The file gets \""" after the brackets: the first quote is escaped and the two others are too
    // few to close the string, so it continues into the old comment and all three quotes belong to
    // its value.
    replace("comment = \"\"\"", "comment = \"\"\"" + dots + brackets + "\\\"\"\"");
    // Puts six entries before the two old ones, one for each way a string can end. """x""""" has
    // five quotes after the x, of which two are content and three close it. In '\' the backslash
    // is an ordinary character; were it taken as an escape, the string would run on to the next
    // quote and the brackets of the entry after it would be counted.
    replace("[\"東西バス\"", "['" + dots + brackets + "', \"\\\"" + dots + "\", '''" + brackets +
                                 "''', \"\"\"x\"\"\"\"\", '\\', '" + brackets + "', \"東西バス\"");
    // Here the comment follows a value on the same line; the one added next stands on a line of
    // its own at the end of the file.
    replace("width = 200", "width = 200 # " + dots + brackets);
    text += "# " + dots + brackets + "\n";
    const TicketPluginRead r = readTicketPlugin(QByteArray::fromStdString(text));
    ASSERT_TRUE(r.ok()) << r.error.text().toStdString();
    // Only the beginning is compared, since the two original lines of the comment still follow.
    EXPECT_TRUE(r.plugin->comment.startsWith(QString::fromStdString(dots + brackets + "\"\"\"")));
    // Six new entries and the two of kValid. The size is asserted before the entries are indexed.
    ASSERT_EQ(r.plugin->companies.size(), 8);
    EXPECT_EQ(r.plugin->companies[1], QString::fromStdString("\"" + dots));
    EXPECT_EQ(r.plugin->companies[3], QStringLiteral("x\"\""));
    EXPECT_EQ(r.plugin->companies[4], QStringLiteral("\\"));
    EXPECT_EQ(r.plugin->companies[5], QString::fromStdString(brackets));
}

TEST(TicketPluginLoad, ReadsARegularFileAndRefusesOthers) {
    QTemporaryDir dir;
    const QString good = dir.filePath(QStringLiteral("good.4SP"));
    QFile f(good);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(kValid);
    // QFile buffers what is written, so the file must be closed before it is loaded or the loader
    // could find it incomplete.
    f.close();
    EXPECT_TRUE(loadTicketPlugin(good).ok());

    // Each of these is refused with a description and no place in the file.
    const QString fifo = dir.filePath(QStringLiteral("fifo.4SP"));
    // An ordinary blocking open of a FIFO for reading waits for a writer, and none ever comes
    // here, so a loader that opened it like a plain file would hang the test.
    ASSERT_EQ(mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);
    for (const QString& path : {fifo, dir.path(), dir.filePath(QStringLiteral("missing.4SP"))}) {
        const TicketPluginRead r = loadTicketPlugin(path);
        EXPECT_FALSE(r.ok()) << path.toStdString();
        EXPECT_FALSE(r.error.reason.isEmpty()) << path.toStdString();
        EXPECT_EQ(r.error.line, 0) << path.toStdString();
    }
}

// The cache reads a plugin again whenever its file holds other bytes, also when the file
// keeps its size and its time stamp (rewritten within the file system's granularity).
TEST(TicketPluginCacheLoad, ReadsAgainWhatChangedEvenAtTheSameSizeAndTime) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("p.4SP"));
    const QString other = dir.filePath(QStringLiteral("q.4SP"));
    // Stays invalid until the first write fills it in; all later writes, to either file, reuse it.
    QDateTime stamp;
    // Writes text to file, its modification time set back to the first write's.
    auto write = [&stamp](const QString& file, const std::string& text) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text.data(), static_cast<qint64>(text.size()));
        // The bytes must reach the file before its time is set. Left in the buffer, they would be
        // written on closing and move the modification time again.
        f.flush();
        // The first write takes over the time the file system gave it, and the later ones put that
        // time back.
        if (!stamp.isValid())
            stamp = f.fileTime(QFileDevice::FileModificationTime);
        else
            ASSERT_TRUE(f.setFileTime(stamp, QFileDevice::FileModificationTime));
    };
    auto withBackground = [](const char* colour) {
        std::string text = kValid;
        // 7 is the length of "#FFFFEE". A colour of the same length keeps the file size unchanged,
        // which the test relies on.
        text.replace(text.find("#FFFFEE"), 7, colour);
        return text;
    };
    TicketPluginCache cache;
    // Returns the background colour, or -1 for a refused file. The wider signed type keeps -1
    // apart from every colour. The result is used at once and the reference is not kept beyond the
    // next load.
    auto background = [&cache](const QString& file) -> int64_t {
        const TicketPluginRead& r = cache.load(file);
        return r.ok() ? int64_t(r.plugin->background) : -1;
    };

    write(path, withBackground("#FFFFEE"));
    EXPECT_EQ(background(path), 0xFFFFEE);
    write(path, withBackground("#EEFFFF"));  // the same size and time
    EXPECT_EQ(background(path), 0xEEFFFF);
    // The colour stays and only the length grows, so this checks that a longer file under the same
    // time is still read properly.
    write(path, withBackground("#EEFFFF") + "# longer\n");  // the same time
    EXPECT_EQ(background(path), 0xEEFFFF);
    // Five hex digits do not make a colour, so the refusal has to take the place of the good
    // result loaded before.
    write(path, withBackground("#EEFFF"));  // no longer a plugin
    EXPECT_EQ(background(path), -1);
    // A refusal must not stick either: once the file is valid again, its new colour is returned.
    write(path, withBackground("#123456"));
    EXPECT_EQ(background(path), 0x123456);
    // Another file of the same bytes and time, then the first again.
    write(other, withBackground("#654321"));
    // The second file has the size and time of the first but another colour. A cache that
    // recognised files by size and time alone would answer 0x123456 here.
    EXPECT_EQ(background(other), 0x654321);
    EXPECT_EQ(background(path), 0x123456);
    // A file that has gone is gone, and comes back when it is written again.
    ASSERT_TRUE(QFile::remove(path));
    EXPECT_EQ(background(path), -1);
    // A repeated load of the missing file must still give its reason, not just an empty result.
    EXPECT_FALSE(cache.load(path).error.reason.isEmpty());
    write(path, withBackground("#123456"));
    EXPECT_EQ(background(path), 0x123456);
}

// The texts of a ticket: numbers padded and widened, dates and times reformatted.
struct TextCase {
    const char* name;
    TextSource source;
    DigitWidth digits;
    // The least number of digits, filled with zeros on the left before any widening: 7 with pad 3
    // becomes 007 and then ００７. With 0 nothing is added.
    int pad;
    // An empty format leaves the date or time exactly as the values hold it.
    const char* dateFormat;
    const char* timeFormat;
    const char* expected;
};
std::ostream& operator<<(std::ostream& os, const TextCase& r) { return os << r.name; }

class TicketTexts : public ::testing::TestWithParam<TextCase> {};

// Every row is drawn from the same values; the source picks one of them, and the remaining columns
// say how it is written.
TEST_P(TicketTexts, ShowTheValuesInTheirFormat) {
    const TextCase& c = GetParam();
    TicketPlugin plugin;
    plugin.companies = {QStringLiteral("東西バス"), QStringLiteral("南北交通")};
    TicketText e;
    e.source = c.source;
    e.text = QStringLiteral("整理券");
    e.digits = c.digits;
    e.pad = c.pad;
    e.dateFormat = QString::fromUtf8(c.dateFormat);
    e.timeFormat = QString::fromUtf8(c.timeFormat);
    TicketValues v;
    v.stopName = QStringLiteral("駅前");
    // The month comes first in this form: 03-05-2026 is the 5th of March, which the expected
    // 2026年3月5日 relies on.
    v.date = QStringLiteral("03-05-2026");
    v.time = QStringLiteral("08:07:09");
    v.route = 12;
    v.ticket = 7;
    // The index counts from 0, so 1 is the second company of the list.
    v.company = 1;
    EXPECT_EQ(ticketTextOf(e, plugin, v), QString::fromUtf8(c.expected));
}

// Widening touches the digits only: "M月d日" gives 3月5日 and then ３月５日, the kanji unchanged. The
// single letters M and d also drop the leading zeros of 03 and 05.
INSTANTIATE_TEST_SUITE_P(
    Table, TicketTexts,
    ::testing::Values(
        TextCase{"fixed", TextSource::Fixed, DigitWidth::Half, 0, "", "", "整理券"},
        TextCase{"stop_name", TextSource::StopName, DigitWidth::Half, 0, "", "", "駅前"},
        TextCase{"ticket_plain", TextSource::TicketNumber, DigitWidth::Half, 0, "", "", "7"},
        TextCase{"ticket_padded_full", TextSource::TicketNumber, DigitWidth::Full, 3, "", "",
                 "００７"},
        TextCase{"route_full", TextSource::Route, DigitWidth::Full, 0, "", "", "１２"},
        TextCase{"company_second", TextSource::Company, DigitWidth::Half, 0, "", "", "南北交通"},
        TextCase{"date_as_given", TextSource::Date, DigitWidth::Half, 0, "", "", "03-05-2026"},
        TextCase{"date_japanese", TextSource::Date, DigitWidth::Half, 0, "yyyy年M月d日", "",
                 "2026年3月5日"},
        TextCase{"date_japanese_full", TextSource::Date, DigitWidth::Full, 0, "M月d日", "",
                 "３月５日"},
        TextCase{"time_hours_minutes", TextSource::Time, DigitWidth::Half, 0, "", "HH:mm", "08:07"},
        TextCase{"time_as_given", TextSource::Time, DigitWidth::Half, 0, "", "", "08:07:09"}),
    rowName);

TEST(TicketTexts, FixedDateOfTheOptionsIsReformattedToo) {
    TicketText e;
    e.source = TextSource::Date;
    e.dateFormat = QStringLiteral("yyyy年M月d日");
    TicketValues v;
    // Here the year comes first and the separator is a slash, so the formatter has to recognise
    // this form beside the month-first one.
    v.date = QStringLiteral("2009/12/31");
    EXPECT_EQ(ticketTextOf(e, TicketPlugin{}, v), QStringLiteral("2009年12月31日"));
    v.date = QStringLiteral("昨日");  // not a date: drawn as it is
    EXPECT_EQ(ticketTextOf(e, TicketPlugin{}, v), QStringLiteral("昨日"));
}

TEST(TicketTexts, CompanyOutsideTheListShowsNothing) {
    TicketPlugin plugin;
    plugin.companies = {QStringLiteral("東西バス")};
    TicketText e;
    e.source = TextSource::Company;
    // With one company only index 0 is valid. The three values are one below the list, exactly one
    // past its end, and far beyond it.
    for (int16_t index : {int16_t(-1), int16_t(1), int16_t(300)}) {
        TicketValues v;
        v.company = index;
        EXPECT_EQ(ticketTextOf(e, plugin, v), QString()) << index;
    }
}

// Bar-code contents: the route by the plugin's scheme, the ticket, the stop in range.
struct ContentCase {
    const char* name;
    // 1 writes the route digits alone. The rows with 2 and with 0 both have the direction flag
    // written after the route.
    int scheme;  // BarcodeRouteScheme
    // The upper limits also set the widths: a routeMax of 999 gives the route three digits, and a
    // `to` of 20 gives the stop two.
    int routeMax, from, to, flag;
    int32_t route;
    // The ticket takes at least three digits and a negative one is written as 000. row is the
    // number that becomes the stop part.
    int16_t ticket, row;
    const char* expected;  // parts route, ticket, stop
};
std::ostream& operator<<(std::ostream& os, const ContentCase& r) { return os << r.name; }

class BarcodeContent : public ::testing::TestWithParam<ContentCase> {};

TEST_P(BarcodeContent, IsComposedFromRouteTicketAndStop) {
    const ContentCase& c = GetParam();
    PluginInfo info;
    info.BarcodeRouteScheme = c.scheme;
    info.RouteMax = c.routeMax;
    info.StopRangeFrom = c.from;
    info.StopRangeTo = c.to;
    TicketBarcode e;
    // The parts are joined in this order without separators, so a scanner can split the code only
    // by the fixed widths.
    e.content = {BarcodePart::Route, BarcodePart::Ticket, BarcodePart::Stop};
    e.directionFlag = c.flag;
    TicketValues v;
    v.route = c.route;
    v.ticket = c.ticket;
    v.row = c.row;
    EXPECT_EQ(barcodeContentOf(e, info, v), QString::fromLatin1(c.expected));
}

// "route_and_flag" reads as 012, 1, 005, 03: route 12 in three digits, the flag, ticket 5 in
// three, stop 3 in two. A route or stop outside its range becomes zeros of the same width, so the
// following parts keep their place: route 100 with a maximum of 99 gives 00, 005, 03. A ticket
// above 999 is not cut, and 1234 makes the code one digit longer.
INSTANTIATE_TEST_SUITE_P(
    Table, BarcodeContent,
    ::testing::Values(
        ContentCase{"serial", 1, 999, 1, 99, 0, 12, 5, 3, "01200503"},
        ContentCase{"route_and_flag", 2, 999, 1, 99, 1, 12, 5, 3, "012100503"},
        ContentCase{"scheme_other_than_1_has_flag", 0, 99, 1, 9, 0, 7, 5, 3, "0700053"},
        ContentCase{"route_above_max_is_zero", 1, 99, 1, 99, 0, 100, 5, 3, "0000503"},
        ContentCase{"route_zero_is_zero", 1, 99, 1, 99, 0, 0, 5, 3, "0000503"},
        ContentCase{"row_below_range_is_zero", 1, 99, 5, 20, 0, 12, 5, 3, "1200500"},
        ContentCase{"row_above_range_is_zero", 1, 99, 5, 20, 0, 12, 5, 21, "1200500"},
        ContentCase{"row_at_range_ends", 1, 99, 5, 20, 0, 12, 5, 20, "1200520"},
        // each range at its exact ends is coded, one past them is not
        ContentCase{"route_one", 1, 99, 1, 99, 0, 1, 5, 3, "0100503"},
        ContentCase{"route_at_max", 1, 99, 1, 99, 0, 99, 5, 3, "9900503"},
        ContentCase{"route_at_max_with_flag", 2, 99999, 1, 99, 1, 99999, 5, 3, "99999100503"},
        ContentCase{"route_past_max_with_flag", 2, 99999, 1, 99, 1, 100000, 5, 3, "00000100503"},
        ContentCase{"row_at_range_from", 1, 99, 5, 20, 0, 12, 5, 5, "1200505"},
        ContentCase{"row_below_range_from", 1, 99, 5, 20, 0, 12, 5, 4, "1200500"},
        ContentCase{"row_at_range_to_301", 1, 99, 1, 301, 0, 12, 5, 301, "12005301"},
        ContentCase{"row_past_range_to_301", 1, 99, 1, 301, 0, 12, 5, 302, "12005000"},
        ContentCase{"negative_ticket_is_zero", 1, 99, 1, 99, 0, 12, -4, 3, "1200003"},
        ContentCase{"large_ticket_keeps_digits", 1, 9, 1, 301, 0, 3, 1234, 301, "31234301"}),
    rowName);

}  // namespace
}  // namespace zarumina

namespace zarumina {
namespace {

// The bundled plugins are valid and say what they print.
struct DemoPlugin {
    // The file name without its extension, looked up in the demo/plugins directory of the source
    // tree.
    const char* name;
    int barcodes, companies;
};
std::ostream& operator<<(std::ostream& os, const DemoPlugin& r) { return os << r.name; }

class DemoPlugins : public ::testing::TestWithParam<DemoPlugin> {};

TEST_P(DemoPlugins, AreValid) {
    const DemoPlugin& d = GetParam();
    const QString path =
        QStringLiteral(ZARUMINA_SOURCE_DIR "/demo/plugins/") + QString::fromLatin1(d.name) + ".4SP";
    const TicketPluginRead r = loadTicketPlugin(path);
    ASSERT_TRUE(r.ok()) << r.error.text().toStdString();
    EXPECT_EQ(r.plugin->info.BarcodeCount, d.barcodes);
    // The flag has to agree with the count: "barcode" with 2 must give 1, the two others with 0
    // must give 0.
    EXPECT_EQ(r.plugin->info.PrintsBarcode, d.barcodes > 0 ? 1 : 0);
    EXPECT_EQ(r.plugin->info.CompanyCount, d.companies);
    EXPECT_FALSE(r.plugin->comment.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Bundled, DemoPlugins,
                         ::testing::Values(DemoPlugin{"plain", 0, 0}, DemoPlugin{"barcode", 2, 0},
                                           DemoPlugin{"companies", 0, 3}),
                         zarumina::test::rowName);

}  // namespace
}  // namespace zarumina

namespace zarumina {
namespace {

// The complete example of the format's documentation is a valid plugin, so that the
// document cannot drift from what the reader accepts.
TEST(TicketPluginDocumentation, ExampleIsAValidPlugin) {
    QFile doc(QStringLiteral(ZARUMINA_SOURCE_DIR "/docs/ticket-plugin-format.md"));
    ASSERT_TRUE(doc.open(QIODevice::ReadOnly));
    const QByteArray text = doc.readAll();
    // The first toml block of the document is the one taken, so the complete example has to come
    // before any other toml block.
    const qsizetype start = text.indexOf("```toml\n");
    ASSERT_GE(start, 0);
    // 8 is the length of the opening fence with its line break. Searching from behind it keeps the
    // opening fence from being found as the closing one.
    const qsizetype end = text.indexOf("```", start + 8);
    ASSERT_GT(end, start);
    // Passes on just the text between the fences, so a line number in an error counts from the
    // first line of the example.
    const TicketPluginRead r = readTicketPlugin(text.mid(start + 8, end - start - 8));
    ASSERT_TRUE(r.ok()) << r.error.text().toStdString();
    // Tied to the example's content: if the document's example gets another number of bar codes,
    // this number changes with it.
    EXPECT_EQ(r.plugin->info.BarcodeCount, 2);
}

}  // namespace
}  // namespace zarumina
