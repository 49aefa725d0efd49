#pragma once
// The ticket plugin: a declarative description of a numbered ticket (整理券), a UTF-8
// TOML text file (docs/ticket-plugin-format.md). It says what the ticket can print
// (PluginInfo), carries a comment and the company names the operator can switch between,
// and lists what is drawn on the ticket, in order. Nothing in it is ever run: the reader
// accepts only the keys and values described here and refuses everything else with a
// reason and the place (line, column) where it was found.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <vector>

namespace zarumina {

// The abilities of a plugin: fourteen 32-bit fields, in this order. Only 1 means yes in
// the yes-or-no fields; CompanyCount means yes from 1 upward.
struct PluginInfo {
    int32_t Reserved = 0;       // not read by the program; always 0
    int32_t PreviewWidth = 0;   // ticket width, pixels (1..kMaxTicketSide)
    int32_t PreviewHeight = 0;  // ticket height, pixels (1..kMaxTicketSide)
    int32_t PrintsDate = 0;
    int32_t PrintsTime = 0;
    int32_t PrintsRoute = 0;
    int32_t PrintsStopName = 0;
    int32_t PrintsBarcode = 0;
    int32_t BarcodeCount = 0;        // 0..kMaxBarcodes
    int32_t RouteMax = 0;            // 1..99999: routes 1..RouteMax can be coded
    int32_t BarcodeRouteScheme = 0;  // 1: serial route number; 2: route number + flag
    int32_t StopRangeFrom = 0;       // 1..301, at most StopRangeTo
    int32_t StopRangeTo = 0;         // 1..301
    int32_t CompanyCount = 0;        // the number of company names, 0..kMaxCompanies
};

inline constexpr int kTicketFormatVersion = 1;
inline constexpr int kMaxTicketSide = 2000;
inline constexpr int kMaxBarcodes = 8;
inline constexpr int kMaxCompanies = 32;
inline constexpr int kMaxElements = 256;
inline constexpr int kMaxTextLength = 256;
inline constexpr int kMaxCommentLength = 4096;
inline constexpr qint64 kMaxPluginBytes = 1024 * 1024;
// How deep a file may nest, checked before the TOML parser sees it: the parser descends
// once for each part of a dotted key or table header and each list or inline table, and
// a file of a few kilobytes could otherwise exhaust the stack. The format itself needs
// two key parts ([[ticket.element]]) and two levels of brackets.
inline constexpr int kMaxKeyParts = 16;
inline constexpr int kMaxBracketDepth = 16;

// Colours of the ticket are 0xRRGGBB (written "#RRGGBB" in the file).
using TicketRgb = uint32_t;

struct TicketBox {
    int x = 0, y = 0, width = 0, height = 0;  // pixels from the ticket's top-left corner
};

enum class TextSource { Fixed, StopName, Date, Time, Route, TicketNumber, Company };
enum class TextAlign { Left, Center, Right };
enum class TicketFace { Gothic, Mincho };  // IPAGothic, IPAMincho
enum class DigitWidth { Half, Full };      // full: digits as "０".."９"

struct TicketText {
    TextSource source = TextSource::Fixed;
    QString text;  // the fixed text
    TicketBox box;
    TextAlign align = TextAlign::Left;
    TicketFace face = TicketFace::Gothic;
    int size = 12;  // pixels, 4..400; shrunk to fit the box when needed
    bool bold = false;
    TicketRgb color = 0x000000;
    DigitWidth digits = DigitWidth::Half;
    int pad = 0;         // numbers: zero-padded to this many digits, 0..9
    QString dateFormat;  // date: "yyyy年M月d日" and the like; empty: as given
    QString timeFormat;  // time: "HH:mm" and the like; empty: as given
};

struct TicketLine {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    int width = 1;  // pixels, 1..50
    TicketRgb color = 0x000000;
};

struct TicketFrame {  // a box, outlined and optionally filled
    TicketBox box;
    int width = 1;  // outline, pixels, 0..50 (0: none)
    TicketRgb color = 0x000000;
    std::optional<TicketRgb> fill;
};

enum class Symbology { Nw7, Itf, Code39, Code128, Qr };
enum class BarcodePart { Route, Ticket, Stop };

struct TicketBarcode {
    Symbology symbology = Symbology::Code128;
    TicketBox box;
    std::vector<BarcodePart> content;  // in this order, 1..3 parts
    int directionFlag = 0;             // the there-and-back flag, 0 or 1
    TicketRgb color = 0x000000;
};

struct TicketElement {
    enum class Kind { Text, Line, Frame, Barcode } kind = Kind::Text;
    TicketText text;
    TicketLine line;
    TicketFrame frame;
    TicketBarcode barcode;
};

struct TicketPlugin {
    PluginInfo info;
    QString comment;
    QStringList companies;
    TicketRgb background = 0xFFFFFF;
    std::vector<TicketElement> elements;
};

// What stops a file from being a plugin: the reason and where (1-based; 0 when the
// place is the whole file).
struct TicketPluginError {
    QString reason;
    int line = 0;
    int column = 0;
    QString text() const;  // "line 3, column 7: reason" or the reason alone
};

struct TicketPluginRead {
    std::optional<TicketPlugin> plugin;
    TicketPluginError error;  // meaningful when plugin is empty
    bool ok() const { return plugin.has_value(); }
};

// Reads a plugin from its bytes (at most kMaxPluginBytes).
TicketPluginRead readTicketPlugin(const QByteArray& bytes);

// Opens path (a regular file only, at most kMaxPluginBytes) and reads it.
TicketPluginRead loadTicketPlugin(const QString& path);

// The last plugin read, kept while its file holds the same bytes, so that drawing the
// ticket at every stop does not parse the file again. The file is read at every call and
// compared whole: a plugin rewritten with other content of the same size within the file
// system's time-stamp granularity is read again all the same.
class TicketPluginCache {
public:
    // The plugin in path, as loadTicketPlugin reads it.
    const TicketPluginRead& load(const QString& path);

private:
    QString path_;
    QByteArray bytes_;  // what read_ was read from; valid while path_ is not empty
    TicketPluginRead read_;
};

// The lines of the options window's ability list for info, in order: five yes/no lines,
// four more about the bar codes when PrintsBarcode is 1, and the company line. Only 1 is
// yes ("---> 可能"); CompanyCount is yes from 1 upward. Example: "日付の印字 ---> 可能",
// "バーコード本数 ---> 2", "停留所認識範囲 ---> 1 ～ 99", "社名切り替え:---> 不可".
QStringList pluginAbilityLines(const PluginInfo& info);

// The values a ticket is drawn with, as the stop display hands them over.
struct TicketValues {
    QString stopName;
    QString date;  // "MM-dd-yyyy" or "yyyy/MM/dd"; anything else is drawn as it is
    QString time;  // "HH:mm:ss"
    int32_t route = 0;
    int16_t ticket = 0;
    int16_t row = 0;
    int16_t company = -1;  // position in the company names, -1 none
};

// The text a text element shows for values (before it is fitted to its box).
QString ticketTextOf(const TicketText& element, const TicketPlugin& plugin,
                     const TicketValues& values);

// The digits a bar code carries for values. Route: serial scheme, the route number in
// as many digits as RouteMax has; route-and-flag scheme, the same followed by the flag
// digit; a route outside 1..RouteMax is coded as zeros. Ticket: three digits, a negative
// number as 0. Stop: the row in as many digits as StopRangeTo has, a row outside
// StopRangeFrom..StopRangeTo as zeros. Example: RouteMax 999, serial, route 12, ticket 5,
// row 3 in 1..99, parts route+ticket+stop -> "01200503".
QString barcodeContentOf(const TicketBarcode& element, const PluginInfo& info,
                         const TicketValues& values);

}  // namespace zarumina
