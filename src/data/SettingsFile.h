#pragma once
// The settings file "<program>.in4": every option of the options window, the console's
// state and place, the panel's place, the colour dialog's custom colours and the digit
// settings of the 18 fare cells, kept from one run to the next.
//
// Layout: no header, no version, no padding; the fields follow each other directly, all
// integers little-endian:
//   int16  2 bytes, signed: check boxes 0/1/2, option buttons -1/0, list positions (-1 none)
//   int32  4 bytes, signed: colours 0x00BBGGRR, window positions in twips
//   text   uint16 n, then n bytes of Shift-JIS without terminator ("" is 00 00)
// The ten records in order: FolderSettings (fields 1-2), PanelSettings (3-19),
// DigitSettings (20-32), StopNameSettings (33-40), SoundSettings (41-59), PreviewSettings
// (60-65), ConsoleSettings (66-72), PanelPosition (73-74), CustomColors (75: 17 int32),
// the cell count (76, int16, always 18), then CellSettings of cells 1..18 (77 on: Shift,
// ZeroMode, FillZero of each). 356 bytes plus the bytes of the 17 texts: 356 with every
// text empty, 366 with a fixed date "yyyy/mm/dd".
//
// Worked example: the ticket-number labels shown, OFF colour white, are the bytes
//   01 00 | FF FF FF 00   (field 3 = 1, field 4 = 0x00FFFFFF)
// right after the two folder texts.

#include "data/Failure.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QIODevice>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <type_traits>
#include <vector>

namespace zarumina {

// Fields 1-2, the options' page 0.
struct FolderSettings {
    QString FareFolder;       // Text2(0)
    QString BroadcastFolder;  // Text2(1)
    bool operator==(const FolderSettings&) const = default;
};

// Fields 3-19, page 1. Per backlight state (0 OFF, 1 ON1, 2 ON2) the option buttons of
// its picture frame: the built-in picture or the user's.
struct PanelSettings {
    int16_t TicketLabels = 0;                    // Check1
    std::array<int32_t, 3> TicketLabelColors{};  // Command5(0..2)
    int16_t NumberingMode = 0;                   // Combo2
    int16_t ZeroPad = 0;                         // Check2
    int16_t BuiltInPanels = 0;                   // Option3(0)
    int16_t IndividualPanels = 0;                // Option3(1)
    std::array<int16_t, 3> BuiltInPicture{};     // Option3(7), Option3(3), Option3(4)
    std::array<int16_t, 3> UserPicture{};        // Option3(6), Option3(2), Option3(5)
    std::array<QString, 3> PictureFiles;         // txtSelectPanel(0..2)
    bool operator==(const PanelSettings&) const = default;
};

// Fields 20-32, page 2. The information digits by control index: Check3(0..4) and
// Combo4(0..4).
struct DigitSettings {
    std::array<int32_t, 3> Colors{};  // Command8(0..2): back, unlit, lit
    std::array<int16_t, 5> InfoBoxes{};
    std::array<int16_t, 5> InfoLists{};
    bool operator==(const DigitSettings&) const = default;
};

// Fields 33-40, page 3.
struct StopNameSettings {
    int32_t BackColor = 0;        // Command9(0)
    int32_t ForeColor = 0;        // Command9(1)
    int16_t FontMode = 0;         // Combo3
    int16_t Bold = 0;             // Check4
    int16_t TsugiwaMode = 0;      // Combo6
    int32_t TsugiwaColor = 0;     // Command9(2)
    int16_t TsugiwaFontMode = 0;  // Combo5
    int16_t TsugiwaBold = 0;      // Check5
    bool operator==(const StopNameSettings&) const = default;
};

// Fields 41-59, page 4. Sounds by box index (txtSelectSound(i)); box 2 is not a sound
// box and is not stored.
struct SoundSettings {
    std::array<QString, 11> Sounds;
    std::array<int16_t, 4> Option2{};
    std::array<int16_t, 2> Option6{};
    std::array<int16_t, 2> Option7{};
    int16_t StepColumn = 0;  // Combo1
    bool operator==(const SoundSettings&) const = default;
};

// Fields 60-65, page 5.
struct PreviewSettings {
    int16_t UsePreview = 0;              // chkUseSeiriPrev
    QString PluginFile;                  // txtSeiriPlgDir
    std::array<int16_t, 3> PrintDate{};  // Option4(0..2)
    QString FixedDate;                   // Label10, "yyyy/mm/dd"
    bool operator==(const PreviewSettings&) const = default;
};

// Fields 66-72, the console. Positions in twips (15 to a pixel).
struct ConsoleSettings {
    int16_t EntryMode = 0;
    int32_t ScrollSpeed = 0;      // HScroll1(0), widened from 16 bits
    int32_t ScrollStartWait = 0;  // HScroll1(1), widened from 16 bits
    int16_t LateNight = 0;        // Check2
    int16_t PreviewUnfolded = 0;  // Check4
    int32_t Left = 0;
    int32_t Top = 0;
    bool operator==(const ConsoleSettings&) const = default;
};

// Fields 73-74, the panel, in twips.
struct PanelPosition {
    int32_t Left = 0;
    int32_t Top = 0;
    bool operator==(const PanelPosition&) const = default;
};

// Fields 77 on, one per fare cell Degit(1..18).
struct CellSettings {
    int16_t Shift = 0;
    int16_t ZeroMode = 0;
    int16_t FillZero = 0;
    bool operator==(const CellSettings&) const = default;
};

inline constexpr int kCustomColorCount = 17;
inline constexpr int kSettingsCellCount = 18;

// The ten records, as the file holds them. A new value is all zeros and empty texts.
struct SettingsFile {
    FolderSettings Folders;
    PanelSettings Panel;
    DigitSettings Digits;
    StopNameSettings StopName;
    SoundSettings Sound;
    PreviewSettings Preview;
    ConsoleSettings Console;
    PanelPosition PanelPos;
    std::array<int32_t, kCustomColorCount> CustomColors{};
    int16_t CellCount = kSettingsCellCount;  // written as 18, ignored when read
    std::array<CellSettings, kSettingsCellCount> Cells{};
    bool operator==(const SettingsFile&) const = default;
};

// Bytes of the file with every text empty, and the most the layout can ever read.
inline constexpr qsizetype kSettingsFixedBytes = 356;
inline constexpr qsizetype kSettingsTextCount = 17;
inline constexpr qsizetype kSettingsMaxBytes = kSettingsFixedBytes + kSettingsTextCount * 0xFFFF;

// What the controls accept: the lengths of the fixed lists and the ranges of the
// console's scroll bars. The windows' lists are built to these sizes.
inline constexpr int kNumberingListSize = 12;     // Combo2
inline constexpr int kCellListSize = 18;          // Combo4(0..3)
inline constexpr int kColumnListSize = 150;       // Combo4(4), Combo1
inline constexpr int kFontListSize = 5;           // Combo3
inline constexpr int kTsugiwaModeListSize = 3;    // Combo6
inline constexpr int kTsugiwaFontListSize = 4;    // Combo5
inline constexpr int kScrollSpeedMin = 1;         // HScroll1(0)
inline constexpr int kScrollSpeedMax = 2000;      //
inline constexpr int kScrollStartWaitMin = 0;     // HScroll1(1)
inline constexpr int kScrollStartWaitMax = 3000;  //

// One field as the tool and the messages name it.
enum class FieldKind { Int16, Int32, Colour, Text };
enum class FieldRule {
    Any,       // every value is taken (texts, colours, positions, option buttons, cells)
    CheckBox,  // 0, 1 or 2
    Range,     // low..high (a list position: -1..size-1; a scroll bar: its range)
};
struct SettingsField {
    int number;  // 1..130; the 17 custom colours share 75
    int item;    // 1..17 of the custom colours, 1..18 of the cells, else 0
    FieldKind kind;
    const char* name;     // English words; "%1" stands for the item
    const char* meaning;  // the same in the options' words, for messages; "%1" likewise
    FieldRule rule = FieldRule::Any;
    int low = 0;
    int high = 0;

    QString displayName() const;
    QString displayMeaning() const;
    // Whether the control of this field takes v.
    bool accepts(qint64 v) const {
        switch (rule) {
            case FieldRule::CheckBox:
                return v >= 0 && v <= 2;
            case FieldRule::Range:
                return v >= low && v <= high;
            case FieldRule::Any:
                break;
        }
        return true;
    }
};

// Calls visit(field, value) for every field of s in file order, value being an int16_t&,
// int32_t& or QString& (const for a const s). The one description of the layout: the
// reader, the writer, the check and the tool all walk it.
template <typename Settings, typename Visit>
requires std::is_same_v<std::remove_const_t<Settings>, SettingsFile>
void forEachSettingsField(Settings& s, Visit&& visit);

// The layout as bytes. Texts are converted to Shift-JIS, a character it cannot hold as
// "?". Fails (kOverflow, naming the field) when a text needs more than 65535 bytes.
std::optional<QByteArray> encodeSettings(const SettingsFile& s, Failure* failure = nullptr);

struct SettingsRead {
    SettingsFile settings;
    // 0 when the bytes held every field; else the number of the first field that the end
    // of the bytes cut off or left out. That field and every later one read as 0 or "".
    int firstMissingField = 0;
    // Bytes the layout took; whatever follows the last cell is ignored.
    qsizetype usedBytes = 0;
};

// Reads the layout from bytes. Never fails: a short input reads as far as it goes (the
// missing fields 0 or empty, as older and damaged files need), texts decode from
// Shift-JIS with U+FFFD for bytes that are not.
SettingsRead decodeSettings(QByteArrayView bytes);

// The same from a device, reading at most kSettingsMaxBytes. Fails only when the device
// reports a read error (kDeviceIoError).
Read<SettingsRead> readSettings(QIODevice& device);

// Every value that its control would refuse, in file order: a list position its list
// does not hold (other than -1), a check box other than 0, 1 or 2, a scroll value outside
// its bar. Empty: every value can be applied.
struct SettingsRefusal {
    SettingsField field;
    qint64 value;
};
std::vector<SettingsRefusal> refusedFields(const SettingsFile& s);

// The same as failures of kInvalidPropertyValue, each with a description that names the
// field (number and meaning), the value and what the control takes, as the program
// shows them.
std::vector<Failure> refusedSettings(const SettingsFile& s);

inline constexpr int kInvalidPropertyValue = 380;

// ---- the layout

namespace settings_detail {

constexpr SettingsField field(int n, FieldKind k, const char* name, const char* meaning) {
    return {n, 0, k, name, meaning};
}
constexpr SettingsField checkBox(int n, const char* name, const char* meaning) {
    return {n, 0, FieldKind::Int16, name, meaning, FieldRule::CheckBox};
}
// A list position: -1 (none) .. size - 1.
constexpr SettingsField list(int n, const char* name, const char* meaning, int size) {
    return {n, 0, FieldKind::Int16, name, meaning, FieldRule::Range, -1, size - 1};
}
constexpr SettingsField option(int n, const char* name, const char* meaning) {
    return {n, 0, FieldKind::Int16, name, meaning};
}
constexpr SettingsField text(int n, const char* name, const char* meaning) {
    return {n, 0, FieldKind::Text, name, meaning};
}
constexpr SettingsField colour(int n, const char* name, const char* meaning) {
    return {n, 0, FieldKind::Colour, name, meaning};
}

}  // namespace settings_detail

template <typename Settings, typename Visit>
requires std::is_same_v<std::remove_const_t<Settings>, SettingsFile>
void forEachSettingsField(Settings& s, Visit&& visit) {
    using namespace settings_detail;
    using K = FieldKind;

    auto& f = s.Folders;
    visit(text(1, "fare data folder", "運賃データのフォルダー"), f.FareFolder);
    visit(text(2, "broadcast data folder", "放送用データのフォルダー"), f.BroadcastFolder);

    auto& p = s.Panel;
    visit(checkBox(3, "ticket-number labels shown", "整理券番号自動表示機能を使用"),
          p.TicketLabels);
    visit(colour(4, "ticket-number colour OFF", "整理券番号の色（OFF）"), p.TicketLabelColors[0]);
    visit(colour(5, "ticket-number colour ON1", "整理券番号の色（ON1）"), p.TicketLabelColors[1]);
    visit(colour(6, "ticket-number colour ON2", "整理券番号の色（ON2）"), p.TicketLabelColors[2]);
    visit(list(7, "numbering mode", "整理券番号表示設定", kNumberingListSize), p.NumberingMode);
    visit(checkBox(8, "leading zero for one-digit numbers", "数字が1桁の番号は頭に0を付け足す"),
          p.ZeroPad);
    visit(
        option(9, "built-in panels assigned automatically", "内蔵しているパネルを自動で割り当てる"),
        p.BuiltInPanels);
    visit(option(10, "panels set individually", "個別に設定する"), p.IndividualPanels);
    visit(option(11, "OFF built-in picture", "バックライトOFF時の画像：内蔵"), p.BuiltInPicture[0]);
    visit(option(12, "OFF user picture", "バックライトOFF時の画像：ユーザーパネル"),
          p.UserPicture[0]);
    visit(option(13, "ON1 built-in picture", "ON1の画像：内蔵"), p.BuiltInPicture[1]);
    visit(option(14, "ON1 user picture", "ON1の画像：ユーザーパネル"), p.UserPicture[1]);
    visit(option(15, "ON2 built-in picture", "ON2の画像：内蔵"), p.BuiltInPicture[2]);
    visit(option(16, "ON2 user picture", "ON2の画像：ユーザーパネル"), p.UserPicture[2]);
    visit(text(17, "OFF user picture file", "バックライトOFF時の画像ファイル"), p.PictureFiles[0]);
    visit(text(18, "ON1 user picture file", "ON1の画像ファイル"), p.PictureFiles[1]);
    visit(text(19, "ON2 user picture file", "ON2の画像ファイル"), p.PictureFiles[2]);

    auto& d = s.Digits;
    visit(colour(20, "digit background colour", "デジタル部品の背景色"), d.Colors[0]);
    visit(colour(21, "unlit segment colour", "未発光時の文字色"), d.Colors[1]);
    visit(colour(22, "lit segment colour", "発光時の文字色"), d.Colors[2]);
    visit(checkBox(23, "stop order shown", "停留所の順番を表示"), d.InfoBoxes[0]);
    visit(list(24, "stop order cell", "停留所の順番のコマ", kCellListSize), d.InfoLists[0]);
    visit(checkBox(25, "stop order counted from 0", "0から数える"), d.InfoBoxes[4]);
    visit(checkBox(26, "ticket number shown", "整理券番号を表示"), d.InfoBoxes[1]);
    visit(list(27, "ticket number cell", "整理券番号のコマ", kCellListSize), d.InfoLists[1]);
    visit(checkBox(28, "route number shown", "系統番号を表示"), d.InfoBoxes[2]);
    visit(list(29, "route number cell", "系統番号のコマ", kCellListSize), d.InfoLists[2]);
    visit(checkBox(30, "fare-data column shown", "データの列の値を表示"), d.InfoBoxes[3]);
    visit(list(31, "fare-data column", "データの列", kColumnListSize), d.InfoLists[4]);
    visit(list(32, "fare-data column cell", "データの列の値のコマ", kCellListSize), d.InfoLists[3]);

    auto& n = s.StopName;
    visit(colour(33, "stop-name background colour", "停名の背景色"), n.BackColor);
    visit(colour(34, "stop-name text colour", "停名の文字色"), n.ForeColor);
    visit(list(35, "stop-name font option", "停名のフォントオプション", kFontListSize), n.FontMode);
    visit(checkBox(36, "stop name bold", "停名の太字"), n.Bold);
    visit(list(37, "tsugiwa mode", "「次は」表示オプション", kTsugiwaModeListSize), n.TsugiwaMode);
    visit(colour(38, "tsugiwa colour", "「次は」の文字色"), n.TsugiwaColor);
    visit(list(39, "tsugiwa font option", "「次は」のフォントオプション", kTsugiwaFontListSize),
          n.TsugiwaFontMode);
    visit(checkBox(40, "tsugiwa bold", "「次は」の太字"), n.TsugiwaBold);

    auto& o = s.Sound;
    visit(text(41, "route setting sound", "系統設定時のサウンド"), o.Sounds[0]);
    visit(text(42, "key sound", "リセット時のサウンド"), o.Sounds[1]);
    visit(option(43, "step sound always box 7", "送り・戻し：常に右記のサウンドを鳴らす"),
          o.Option2[0]);
    visit(option(44, "step sound by fare-data column", "送り・戻し：列のデータから判断"),
          o.Option2[1]);
    visit(option(45, "step sound synchronous", "送り・戻し：同期再生"), o.Option6[0]);
    visit(option(46, "step sound asynchronous", "送り・戻し：非同期再生"), o.Option6[1]);
    visit(text(47, "step sound", "送り・戻し時のサウンド"), o.Sounds[7]);
    visit(list(48, "step sound column", "送り・戻し：運賃データの列", kColumnListSize),
          o.StepColumn);
    visit(text(49, "step sound for 1", "送り・戻し：「1」の場合"), o.Sounds[8]);
    visit(text(50, "step sound for 2", "送り・戻し：「2」の場合"), o.Sounds[9]);
    visit(text(51, "step sound for 3", "送り・戻し：「3」の場合"), o.Sounds[10]);
    visit(option(52, "pre-broadcast sound always box 3", "放送前：常に右記のサウンドを鳴らす"),
          o.Option2[2]);
    visit(option(53, "pre-broadcast sound by flag", "放送前：フラグから判断"), o.Option2[3]);
    visit(option(54, "pre-broadcast sound synchronous", "放送前：同期再生"), o.Option7[0]);
    visit(option(55, "pre-broadcast sound asynchronous", "放送前：非同期再生"), o.Option7[1]);
    visit(text(56, "pre-broadcast sound", "放送前のサウンド"), o.Sounds[3]);
    visit(text(57, "pre-broadcast sound for 1", "放送前：「1」の場合"), o.Sounds[4]);
    visit(text(58, "pre-broadcast sound for 2", "放送前：「2」の場合"), o.Sounds[5]);
    visit(text(59, "pre-broadcast sound for 3", "放送前：「3」の場合"), o.Sounds[6]);

    auto& v = s.Preview;
    visit(checkBox(60, "ticket preview used", "整理券プレビュー機能を使用する"), v.UsePreview);
    visit(text(61, "ticket plugin file", "整理券プラグイン"), v.PluginFile);
    visit(option(62, "print date today at every print", "日付：整理券印字と同時に日付を更新"),
          v.PrintDate[0]);
    visit(option(63, "print date of route setting", "日付：系統設定した時点の日付を保持"),
          v.PrintDate[1]);
    visit(option(64, "print date fixed", "日付：右記の日付に固定"), v.PrintDate[2]);
    visit(text(65, "fixed print date", "固定の日付"), v.FixedDate);

    auto& c = s.Console;
    visit(field(66, K::Int16, "entry mode", "系統設定の入力方法"), c.EntryMode);
    visit(SettingsField{67, 0, K::Int32, "stop-name scroll speed", "ｽｸﾛｰﾙ速度", FieldRule::Range,
                        kScrollSpeedMin, kScrollSpeedMax},
          c.ScrollSpeed);
    visit(SettingsField{68, 0, K::Int32, "stop-name scroll start wait", "ｽｸﾛｰﾙ間隔",
                        FieldRule::Range, kScrollStartWaitMin, kScrollStartWaitMax},
          c.ScrollStartWait);
    visit(checkBox(69, "late-night fares", "深夜料金"), c.LateNight);
    visit(checkBox(70, "preview unfolded", "整理券プレビューを開く"), c.PreviewUnfolded);
    visit(field(71, K::Int32, "console left", "集中操作盤の位置（左）"), c.Left);
    visit(field(72, K::Int32, "console top", "集中操作盤の位置（上）"), c.Top);

    visit(field(73, K::Int32, "panel left", "表示器の位置（左）"), s.PanelPos.Left);
    visit(field(74, K::Int32, "panel top", "表示器の位置（上）"), s.PanelPos.Top);

    for (int i = 0; i < kCustomColorCount; ++i)
        visit(SettingsField{75, i + 1, K::Colour, "custom colour %1", "作成した色 %1"},
              s.CustomColors[static_cast<size_t>(i)]);
    visit(field(76, K::Int16, "cell count", "コマの数"), s.CellCount);
    for (int i = 0; i < kSettingsCellCount; ++i) {
        auto& cell = s.Cells[static_cast<size_t>(i)];
        const int first = 77 + 3 * i;
        visit(SettingsField{first, i + 1, K::Int16, "cell %1 shift", "コマ %1 の桁ずらし"},
              cell.Shift);
        visit(SettingsField{first + 1, i + 1, K::Int16, "cell %1 zero mode", "コマ %1 のゼロ表示"},
              cell.ZeroMode);
        visit(SettingsField{first + 2, i + 1, K::Int16, "cell %1 fill zero", "コマ %1 のゼロ埋め"},
              cell.FillZero);
    }
}

}  // namespace zarumina
