// The settings file as text: what in4tool prints and reads back.
#include "data/SettingsText.h"

#include <gtest/gtest.h>

namespace {

using namespace zarumina;

// Checks the text form of the settings by formatting a SettingsFile, editing a single line where a
// case calls for it, and parsing the result back. The edits depend on the exact line the formatter
// writes, because a replacement that finds no match leaves the text unchanged.
TEST(SettingsText, ReadsBackWhatItWrites) {
    SettingsFile s;
    s.Folders.FareFolder = QStringLiteral("a,b \"c\"\nd");  // comma, quotes, a line break
    s.Sound.Sounds[10] = QStringLiteral("サウンド.wav");
    s.Digits.Colors[1] = static_cast<int32_t>(0x80000005u);  // all 32 bits
    s.Console.Left = -2147483647 - 1;
    s.Cells[3].ZeroMode = -32768;
    CsvError e;
    const auto back = parseSettingsText(formatSettingsText(s), &e);
    ASSERT_TRUE(back) << e.line << ": " << e.message.toStdString();
    EXPECT_TRUE(*back == s);
}

TEST(SettingsText, AColourMayBeDecimalAndLinesMayEndInCrLf) {
    QString text = formatSettingsText(SettingsFile{});
    text.replace(QStringLiteral("20,digit background colour,0x00000000\n"),
                 QStringLiteral("20,digit background colour,8421504\n"));
    // The edit above matches a line ending in a bare \n, so the line breaks may only be changed
    // after it.
    text.replace(u'\n', QStringLiteral("\r\n"));
    const auto s = parseSettingsText(text, nullptr);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->Digits.Colors[0], 0x808080);
}

TEST(SettingsText, HexIsForColoursOnly) {
    QString text = formatSettingsText(SettingsFile{});
    text.replace(QStringLiteral("73,panel left,0\n"), QStringLiteral("73,panel left,0x10\n"));
    CsvError e;
    EXPECT_FALSE(parseSettingsText(text, &e));
    EXPECT_EQ(e.line, 73);
    EXPECT_EQ(e.message, QStringLiteral("field 73 (panel left): \"0x10\" is not a whole number"));
}

TEST(SettingsText, ATextOfMoreThan65535BytesIsRefused) {
    QString text = formatSettingsText(SettingsFile{});
    // The limit counts encoded bytes, not characters: 32768 characters of two bytes each in
    // Shift-JIS make 65536, one too many.
    text.replace(QStringLiteral("1,fare data folder,\"\"\n"),
                 QStringLiteral("1,fare data folder,\"%1\"\n").arg(QString(32768, u'運')));
    CsvError e;
    EXPECT_FALSE(parseSettingsText(text, &e));
    EXPECT_EQ(e.message,
              QStringLiteral("field 1 (fare data folder): 65536 bytes; a text holds up to 65535"));
}

}  // namespace
