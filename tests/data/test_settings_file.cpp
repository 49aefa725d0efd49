// The settings file's bytes: where every field lies, its size, reading short and damaged
// files, texts too long for their count, and the values the controls would refuse.
#include "data/SettingsFile.h"

#include "support/FailingDevice.h"
#include "support/RowNames.h"

#include <gtest/gtest.h>

#include <QBuffer>

#include <functional>

namespace zarumina {

// A failing comparison prints the fields that are not 0 or empty.
void PrintTo(const SettingsFile& s, std::ostream* os) {
    forEachSettingsField(s, [&](const SettingsField& f, const auto& v) {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, QString>) {
            if (!v.isEmpty()) *os << f.number << "=\"" << v.toStdString() << "\" ";
        } else if (v != 0) {
            *os << f.number << "=" << v << " ";
        }
    });
}

}  // namespace zarumina

namespace {

using zarumina::test::PrintTo;

using namespace zarumina;

QByteArray hex(const char* h) { return QByteArray::fromHex(h); }

// ---- Where each field lies

// In a file whose texts are all empty (every text is the two bytes 00 00), the offset of
// each field follows from the sizes of the fields before it: 2 for int16 and for an
// empty text, 4 for int32.
struct PlaceCase {
    const char* name;
    std::function<void(SettingsFile&)> set;
    qsizetype offset;
    QByteArray bytes;
    bool text = false;  // replaces an empty text's two bytes 00 00
};

class FieldPlace : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(FieldPlace, IsWhereTheLayoutPutsIt) {
    const PlaceCase& c = GetParam();
    SettingsFile s;
    c.set(s);
    const auto bytes = encodeSettings(s);
    ASSERT_TRUE(bytes);
    // The empty file: zeros, but for the cell count 18 at 246. Only the field differs.
    QByteArray expected(356, '\0');
    expected[246] = 18;
    expected.replace(c.offset, c.text ? 2 : c.bytes.size(), c.bytes);
    EXPECT_EQ(bytes->toHex(' '), expected.toHex(' '));
}

INSTANTIATE_TEST_SUITE_P(
    Layout, FieldPlace,
    ::testing::Values(
        // FolderSettings: two texts; "abc" is its count 3 and the bytes.
        PlaceCase{"F1FareFolder", [](auto& s) { s.Folders.FareFolder = "abc"; }, 0,
                  hex("0300616263"), true},
        PlaceCase{"F2BroadcastFolder", [](auto& s) { s.Folders.BroadcastFolder = "x"; }, 2,
                  hex("010078"), true},
        // PanelSettings from 4.
        PlaceCase{"F3TicketLabels", [](auto& s) { s.Panel.TicketLabels = 1; }, 4, hex("0100")},
        PlaceCase{"F4LabelColourOff", [](auto& s) { s.Panel.TicketLabelColors[0] = 0x00FFFFFF; }, 6,
                  hex("ffffff00")},
        PlaceCase{"F6LabelColourOn2", [](auto& s) { s.Panel.TicketLabelColors[2] = 0x00C0FFC0; },
                  14, hex("c0ffc000")},
        PlaceCase{"F7NumberingMode", [](auto& s) { s.Panel.NumberingMode = 11; }, 18, hex("0b00")},
        PlaceCase{"F8ZeroPad", [](auto& s) { s.Panel.ZeroPad = 2; }, 20, hex("0200")},
        PlaceCase{"F9BuiltInPanels", [](auto& s) { s.Panel.BuiltInPanels = -1; }, 22, hex("ffff")},
        PlaceCase{"F10Individual", [](auto& s) { s.Panel.IndividualPanels = -1; }, 24, hex("ffff")},
        PlaceCase{"F11OffBuiltIn", [](auto& s) { s.Panel.BuiltInPicture[0] = -1; }, 26,
                  hex("ffff")},
        PlaceCase{"F12OffUser", [](auto& s) { s.Panel.UserPicture[0] = -1; }, 28, hex("ffff")},
        PlaceCase{"F14On1User", [](auto& s) { s.Panel.UserPicture[1] = -1; }, 32, hex("ffff")},
        PlaceCase{"F15On2BuiltIn", [](auto& s) { s.Panel.BuiltInPicture[2] = -1; }, 34,
                  hex("ffff")},
        PlaceCase{"F19On2PictureFile", [](auto& s) { s.Panel.PictureFiles[2] = "p"; }, 42,
                  hex("010070"), true},
        // DigitSettings from 44.
        PlaceCase{"F20DigitBack", [](auto& s) { s.Digits.Colors[0] = 0x00808080; }, 44,
                  hex("80808000")},
        PlaceCase{"F22DigitLit", [](auto& s) { s.Digits.Colors[2] = 0x0072D2F8; }, 52,
                  hex("f8d27200")},
        PlaceCase{"F23StopOrderShown", [](auto& s) { s.Digits.InfoBoxes[0] = 1; }, 56, hex("0100")},
        PlaceCase{"F25CountFromZero", [](auto& s) { s.Digits.InfoBoxes[4] = 1; }, 60, hex("0100")},
        PlaceCase{"F27TicketCell", [](auto& s) { s.Digits.InfoLists[1] = 17; }, 64, hex("1100")},
        PlaceCase{"F31Column", [](auto& s) { s.Digits.InfoLists[4] = 149; }, 72, hex("9500")},
        PlaceCase{"F32ColumnCell", [](auto& s) { s.Digits.InfoLists[3] = 5; }, 74, hex("0500")},
        // StopNameSettings from 76.
        PlaceCase{"F33StopNameBack", [](auto& s) { s.StopName.BackColor = 0x00404040; }, 76,
                  hex("40404000")},
        PlaceCase{"F35FontMode", [](auto& s) { s.StopName.FontMode = 4; }, 84, hex("0400")},
        PlaceCase{"F37TsugiwaMode", [](auto& s) { s.StopName.TsugiwaMode = 2; }, 88, hex("0200")},
        PlaceCase{"F38TsugiwaColour", [](auto& s) { s.StopName.TsugiwaColor = 0x0000FFFF; }, 90,
                  hex("ffff0000")},
        PlaceCase{"F40TsugiwaBold", [](auto& s) { s.StopName.TsugiwaBold = 1; }, 96, hex("0100")},
        // SoundSettings from 98.
        PlaceCase{"F41RouteSound", [](auto& s) { s.Sound.Sounds[0] = "a"; }, 98, hex("010061"),
                  true},
        PlaceCase{"F43StepAlways", [](auto& s) { s.Sound.Option2[0] = -1; }, 102, hex("ffff")},
        PlaceCase{"F46StepAsync", [](auto& s) { s.Sound.Option6[1] = -1; }, 108, hex("ffff")},
        PlaceCase{"F47StepSound", [](auto& s) { s.Sound.Sounds[7] = "b"; }, 110, hex("010062"),
                  true},
        PlaceCase{"F48StepColumn", [](auto& s) { s.Sound.StepColumn = 3; }, 112, hex("0300")},
        PlaceCase{"F51StepSoundFor3", [](auto& s) { s.Sound.Sounds[10] = "c"; }, 118, hex("010063"),
                  true},
        PlaceCase{"F53PreByFlag", [](auto& s) { s.Sound.Option2[3] = -1; }, 122, hex("ffff")},
        PlaceCase{"F54PreSync", [](auto& s) { s.Sound.Option7[0] = -1; }, 124, hex("ffff")},
        PlaceCase{"F56PreSound", [](auto& s) { s.Sound.Sounds[3] = "d"; }, 128, hex("010064"),
                  true},
        PlaceCase{"F59PreSoundFor3", [](auto& s) { s.Sound.Sounds[6] = "e"; }, 134, hex("010065"),
                  true},
        // PreviewSettings from 136.
        PlaceCase{"F60UsePreview", [](auto& s) { s.Preview.UsePreview = 1; }, 136, hex("0100")},
        PlaceCase{"F61Plugin", [](auto& s) { s.Preview.PluginFile = "f"; }, 138, hex("010066"),
                  true},
        PlaceCase{"F64FixedDateChosen", [](auto& s) { s.Preview.PrintDate[2] = -1; }, 144,
                  hex("ffff")},
        PlaceCase{"F65FixedDate", [](auto& s) { s.Preview.FixedDate = "2009/12/31"; }, 146,
                  hex("0a00323030392f31322f3331"), true},
        // ConsoleSettings from 148.
        PlaceCase{"F66EntryMode", [](auto& s) { s.Console.EntryMode = 1; }, 148, hex("0100")},
        PlaceCase{"F67ScrollSpeed", [](auto& s) { s.Console.ScrollSpeed = 2000; }, 150,
                  hex("d0070000")},
        PlaceCase{"F68StartWait", [](auto& s) { s.Console.ScrollStartWait = 3000; }, 154,
                  hex("b80b0000")},
        PlaceCase{"F69LateNight", [](auto& s) { s.Console.LateNight = 1; }, 158, hex("0100")},
        PlaceCase{"F70Unfolded", [](auto& s) { s.Console.PreviewUnfolded = 1; }, 160, hex("0100")},
        PlaceCase{"F71ConsoleLeft", [](auto& s) { s.Console.Left = 10500; }, 162, hex("04290000")},
        PlaceCase{"F72ConsoleTop", [](auto& s) { s.Console.Top = -15; }, 166, hex("f1ffffff")},
        // PanelPosition, CustomColors, the count, the cells.
        PlaceCase{"F73PanelLeft", [](auto& s) { s.PanelPos.Left = 1500; }, 170, hex("dc050000")},
        PlaceCase{"F74PanelTop", [](auto& s) { s.PanelPos.Top = 1; }, 174, hex("01000000")},
        PlaceCase{"F75FirstCustomColour", [](auto& s) { s.CustomColors[0] = 0x00123456; }, 178,
                  hex("56341200")},
        PlaceCase{"F75LastCustomColour", [](auto& s) { s.CustomColors[16] = 0x00ABCDEF; }, 242,
                  hex("efcdab00")},
        PlaceCase{"F77Cell1Shift", [](auto& s) { s.Cells[0].Shift = 3; }, 248, hex("0300")},
        PlaceCase{"F78Cell1ZeroMode", [](auto& s) { s.Cells[0].ZeroMode = 2; }, 250, hex("0200")},
        PlaceCase{"F79Cell1FillZero", [](auto& s) { s.Cells[0].FillZero = 1; }, 252, hex("0100")},
        PlaceCase{"F130Cell18FillZero", [](auto& s) { s.Cells[17].FillZero = 4; }, 354,
                  hex("0400")}),
    zarumina::test::rowName);

// ---- Sizes and texts

TEST(SettingsBytes, EmptyTextsMake356BytesWithTheCount18AtItsPlace) {
    const auto bytes = encodeSettings(SettingsFile{});
    ASSERT_TRUE(bytes);
    EXPECT_EQ(bytes->size(), 356);
    EXPECT_EQ(bytes->mid(246, 2), hex("1200"));
}

TEST(SettingsBytes, TheUsualFixedDateMakes366) {
    SettingsFile s;
    s.Preview.FixedDate = QStringLiteral("2024/05/06");
    EXPECT_EQ(encodeSettings(s)->size(), 366);
}

TEST(SettingsBytes, FiveFullWidthCharactersAreStoredWithTheCount10) {
    SettingsFile s;
    s.Folders.FareFolder = QStringLiteral("運賃データ");
    const auto bytes = encodeSettings(s);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(bytes->size(), 366);
    // 運 89 5E, 賃 92 C0, デ 83 66, ー 81 5B, タ 83 5E
    EXPECT_EQ(bytes->left(12).toHex(' '), hex("0a00895e92c08366815b835e").toHex(' '));
}

TEST(SettingsBytes, ACharacterShiftJisCannotHoldIsWrittenAsQuestionMark) {
    SettingsFile s;
    s.Sound.Sounds[0] = QStringLiteral("é.wav");
    EXPECT_EQ(encodeSettings(s)->mid(98, 7), QByteArray("\x05\x00?.wav", 7));
}

// A text's count is two bytes: 65535 bytes fit, one more is refused, naming the field.
TEST(SettingsBytes, ATextLongerThan65535BytesIsRefused) {
    SettingsFile s;
    s.Sound.Sounds[7] = QString(65535, u'a');
    EXPECT_EQ(encodeSettings(s)->size(), 356 + 65535);
    s.Sound.Sounds[7] += u'a';
    Failure f;
    EXPECT_FALSE(encodeSettings(s, &f));
    EXPECT_EQ(f.number, 6);
    EXPECT_TRUE(f.description.contains(QStringLiteral("項目 47（送り・戻し時のサウンド）")))
        << f.description.toStdString();
}

// Distinct values in every field: texts "項目NN" (N the field number, two digits: 6 bytes
// each, so 8 with the count), numbers from a running count.
SettingsFile distinctSettings() {
    SettingsFile s;
    int k = 0;
    forEachSettingsField(s, [&](const SettingsField& f, auto& v) {
        ++k;
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, QString>)
            v = QStringLiteral("項目%1").arg(f.number, 2, 10, QLatin1Char('0'));
        else if constexpr (std::is_same_v<T, int16_t>)
            v = static_cast<int16_t>(k % 2 ? -k : k);
        else
            v = 0x01010101 * k;
    });
    return s;
}

TEST(SettingsBytes, EveryFieldReadsBackAsWritten) {
    const SettingsFile s = distinctSettings();
    const auto bytes = encodeSettings(s);
    ASSERT_TRUE(bytes);
    const SettingsRead r = decodeSettings(*bytes);
    EXPECT_EQ(r.settings, s);
    EXPECT_EQ(r.firstMissingField, 0);
    EXPECT_EQ(r.usedBytes, bytes->size());
}

// ---- Reading short and damaged files

struct ShortCase {
    const char* name;
    qsizetype keep;  // bytes of the distinct file kept
    int firstMissing;
};

class ShortFile : public ::testing::TestWithParam<ShortCase> {};

// Fields past the end read as 0 or "", the ones before as written.
TEST_P(ShortFile, ReadsZerosFromTheFirstMissingField) {
    const SettingsFile full = distinctSettings();
    const QByteArray bytes = encodeSettings(full)->left(GetParam().keep);
    const SettingsRead r = decodeSettings(bytes);
    EXPECT_EQ(r.firstMissingField, GetParam().firstMissing);
    SettingsFile expected = full;
    forEachSettingsField(expected, [&](const SettingsField& f, auto& v) {
        if (f.number >= GetParam().firstMissing) v = {};
    });
    EXPECT_EQ(r.settings, expected);
}

// Each of the distinct file's 17 texts takes 6 bytes more than an empty one, so a field
// after k texts lies 6 * k bytes after its place in the empty file: the console (field
// 66, after all 17) at 148 + 102 = 250, the scroll speed at 252, the cells at 248 + 102 =
// 350, cell 5's zero mode (field 90) at 350 + 4 * 6 + 2 = 376.
INSTANTIATE_TEST_SUITE_P(Cuts, ShortFile,
                         ::testing::Values(ShortCase{"Empty", 0, 1}, ShortCase{"OneByte", 1, 1},
                                           ShortCase{"InsideTheFirstTextsBytes", 5, 1},
                                           // as many bytes as the text, without its count
                                           ShortCase{"TheFirstTextsBytesButNotItsCount", 6, 1},
                                           ShortCase{"TheFirstTextAllButItsLastByte", 7, 1},
                                           ShortCase{"AfterTheFolders", 16, 3},
                                           ShortCase{"BeforeTheConsole", 250, 66},
                                           ShortCase{"InsideTheScrollSpeed", 254, 67},
                                           ShortCase{"InsideTheCells", 377, 90},
                                           ShortCase{"AllButTheLastByte", 356 + 102 - 1, 130}),
                         zarumina::test::rowName);

TEST(SettingsRead, BytesAfterTheLastCellAreIgnored) {
    const SettingsFile s = distinctSettings();
    const QByteArray bytes = *encodeSettings(s);
    const SettingsRead r = decodeSettings(bytes + QByteArray("trailing"));
    EXPECT_EQ(r.settings, s);
    EXPECT_EQ(r.firstMissingField, 0);
    EXPECT_EQ(r.usedBytes, bytes.size());
}

TEST(SettingsRead, BytesThatAreNotShiftJisDecodeAsReplacementCharacters) {
    QByteArray bytes = *encodeSettings(SettingsFile{});
    bytes.replace(0, 2, hex("0300") + "a\xff" + "b");
    EXPECT_EQ(decodeSettings(bytes).settings.Folders.FareFolder, QStringLiteral("a\uFFFDb"));
}

// A count that claims more bytes than there are: that text and everything after it read
// as empty and 0, never as bytes of the fields that follow.
TEST(SettingsRead, ATextCountBeyondTheEndCutsTheRestOff) {
    QByteArray bytes = *encodeSettings(distinctSettings());
    bytes.replace(0, 2, hex("ffff"));
    const SettingsRead r = decodeSettings(bytes);
    EXPECT_EQ(r.firstMissingField, 1);
    SettingsFile zeros;
    zeros.CellCount = 0;
    EXPECT_EQ(r.settings, zeros);
}

TEST(SettingsRead, ADeviceErrorIsReported) {
    test::FailingDevice dev(*encodeSettings(distinctSettings()), 100);
    const Read<SettingsRead> r = readSettings(dev);
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(r.failure.number, 57);
}

TEST(SettingsRead, FromADevice) {
    const SettingsFile s = distinctSettings();
    QByteArray bytes = *encodeSettings(s);
    QBuffer buf(&bytes);
    ASSERT_TRUE(buf.open(QIODevice::ReadOnly));
    const auto r = readSettings(buf).value;
    ASSERT_TRUE(r);
    EXPECT_EQ(r->settings, s);
}

// ---- Values the controls refuse

struct RefusalCase {
    const char* name;
    std::function<void(SettingsFile&)> set;
    const char* refused;  // the start of the description, "" when nothing is refused
};

class Refusal : public ::testing::TestWithParam<RefusalCase> {};

// A file that every control takes: the scroll bars inside their ranges, the rest 0.
SettingsFile acceptable() {
    SettingsFile s;
    s.Console.ScrollSpeed = 1;
    return s;
}

TEST_P(Refusal, NamesTheFieldAndTheValue) {
    SettingsFile s = acceptable();
    GetParam().set(s);
    const std::vector<Failure> refused = refusedSettings(s);
    if (*GetParam().refused == '\0') {
        EXPECT_TRUE(refused.empty()) << refused.front().description.toStdString();
        return;
    }
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_EQ(refused[0].number, 380);
    EXPECT_TRUE(refused[0].description.startsWith(QString::fromUtf8(GetParam().refused)))
        << refused[0].description.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Values, Refusal,
    ::testing::Values(
        RefusalCase{"AcceptableFile", [](auto&) {}, ""},
        // Lists: -1 (none) up to their last entry.
        RefusalCase{"NoSelectionIsTaken", [](auto& s) { s.StopName.FontMode = -1; }, ""},
        RefusalCase{"LastNumberingEntry", [](auto& s) { s.Panel.NumberingMode = 11; }, ""},
        RefusalCase{"NumberingPastTheList", [](auto& s) { s.Panel.NumberingMode = 12; },
                    "項目 7（整理券番号表示設定）の値 12 は使えません"},
        RefusalCase{"BelowNoSelection", [](auto& s) { s.StopName.TsugiwaMode = -2; },
                    "項目 37（「次は」表示オプション）の値 -2"},
        RefusalCase{"FontPastTheList", [](auto& s) { s.StopName.FontMode = 5; }, "項目 35"},
        RefusalCase{"TsugiwaFontPastTheList", [](auto& s) { s.StopName.TsugiwaFontMode = 4; },
                    "項目 39"},
        RefusalCase{"LastColumn", [](auto& s) { s.Digits.InfoLists[4] = 149; }, ""},
        RefusalCase{"ColumnPastTheList", [](auto& s) { s.Digits.InfoLists[4] = 150; },
                    "項目 31（データの列）の値 150"},
        RefusalCase{"CellPastTheList", [](auto& s) { s.Digits.InfoLists[3] = 18; }, "項目 32"},
        RefusalCase{"StepColumnPastTheList", [](auto& s) { s.Sound.StepColumn = 150; }, "項目 48"},
        // Check boxes: 0, 1, 2.
        RefusalCase{"GreyedBox", [](auto& s) { s.Panel.TicketLabels = 2; }, ""},
        RefusalCase{"BoxOfThree", [](auto& s) { s.Panel.TicketLabels = 3; },
                    "項目 3（整理券番号自動表示機能を使用）の値 3"},
        RefusalCase{"NegativeBox", [](auto& s) { s.Console.PreviewUnfolded = -1; }, "項目 70"},
        RefusalCase{"LateNightBox", [](auto& s) { s.Console.LateNight = 7; }, "項目 69"},
        // Scroll bars: 1..2000 and 0..3000, stored in 32 bits.
        RefusalCase{"SpeedZeroOfAShortFile", [](auto& s) { s.Console.ScrollSpeed = 0; },
                    "項目 67（ｽｸﾛｰﾙ速度）の値 0 は使えません（1～2000）"},
        RefusalCase{"FastestSpeed", [](auto& s) { s.Console.ScrollSpeed = 2000; }, ""},
        RefusalCase{"SpeedPastTheBar", [](auto& s) { s.Console.ScrollSpeed = 2001; }, "項目 67"},
        RefusalCase{"WaitPast16Bits", [](auto& s) { s.Console.ScrollStartWait = 65536; },
                    "項目 68（ｽｸﾛｰﾙ間隔）の値 65536"},
        RefusalCase{"NegativeWait", [](auto& s) { s.Console.ScrollStartWait = -1; }, "項目 68"},
        // What the controls take as they come.
        RefusalCase{"AnyOptionButtonValue", [](auto& s) { s.Sound.Option2[0] = 5; }, ""},
        RefusalCase{"AnyEntryMode", [](auto& s) { s.Console.EntryMode = 9; }, ""},
        RefusalCase{"AnyCellSetting", [](auto& s) { s.Cells[4].ZeroMode = 99; }, ""},
        RefusalCase{"AnyPosition", [](auto& s) { s.PanelPos.Left = -1000000; }, ""},
        RefusalCase{"AnyCellCount", [](auto& s) { s.CellCount = -3; }, ""}),
    zarumina::test::rowName);

TEST(Refusal, EveryRefusedFieldIsListedInFileOrder) {
    SettingsFile s = acceptable();
    s.Console.ScrollSpeed = 0;
    s.Panel.NumberingMode = 40;
    const auto refused = refusedSettings(s);
    ASSERT_EQ(refused.size(), 2u);
    EXPECT_TRUE(refused[0].description.startsWith(QStringLiteral("項目 7（")));
    EXPECT_TRUE(refused[1].description.startsWith(QStringLiteral("項目 67（")));
}

}  // namespace
