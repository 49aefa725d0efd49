/*
 * Reads the TOML description of a ticket into a TicketPlugin and works out the texts and bar code
 * contents that such a ticket shows. Bytes pass a size check, a scan for deep nesting and the TOML
 * parser before pluginOf turns the tables into plain values, checking each key on the way. Any
 * reader below pluginOf may throw a Refusal, and readTicketPlugin turns it into an error with line
 * and column. loadTicketPlugin and TicketPluginCache::load add the reading from disk, the cache
 * parsing again only when path or content has changed. ticketTextOf and barcodeContentOf then
 * combine a plugin with the values of one ticket.
 */
#include "data/TicketPlugin.h"

#include "platform/Files.h"

#include <QDate>
#include <QFile>
#include <QTime>

#include <toml++/toml.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

namespace zarumina {

// A line of 0 means that the error has no place in the text, as when the file cannot be opened or
// is too large; then the reason stands alone.
QString TicketPluginError::text() const {
    if (line <= 0) return reason;
    return QStringLiteral("line %1, column %2: %3").arg(line).arg(column).arg(reason);
}

namespace {

// A refusal that unwinds the reader to readTicketPlugin, which turns it into the error.
// It never leaves this file.
struct Refusal {
    TicketPluginError error;
};

QString qs(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// Being noreturn lets need() and choice() end in a refusal without a value to return. TOML regions
// count lines and columns from 1, so a refusal from here is shown with its place.
[[noreturn]] void refuse(const toml::source_region& where, const QString& reason) {
    throw Refusal{
        {reason, static_cast<int>(where.begin.line), static_cast<int>(where.begin.column)}};
}

// One table of the file, read key by key. Every key must be one the format knows, so
// that a misspelt key is reported rather than silently ignored.
class Table {
public:
    Table(const toml::table& table, QString name) : t_(table), name_(std::move(name)) {}

    // Each reader calls this with its full set of keys before reading them, so a new key has to be
    // added to that list as well as read. The refusal points at the unknown key itself.
    void allowOnly(std::initializer_list<std::string_view> keys) const {
        for (const auto& [key, node] : t_) {
            bool known = false;
            for (std::string_view k : keys) known = known || key.str() == k;
            if (!known)
                refuse(key.source(),
                       QStringLiteral("unknown key \"%1\" in %2").arg(qs(key.str()), name_));
        }
    }

    const toml::node* find(std::string_view key) const { return t_.get(key); }

    // There is no key to point at, so the refusal gives the place of the table that lacks it.
    const toml::node& need(std::string_view key) const {
        const toml::node* n = find(key);
        if (!n) refuse(t_.source(), QStringLiteral("%1 lacks \"%2\"").arg(name_, qs(key)));
        return *n;
    }

    int integer(std::string_view key, int lo, int hi) const {
        return intOf(need(key), key, lo, hi);
    }
    int integer(std::string_view key, int lo, int hi, int dflt) const {
        const toml::node* n = find(key);
        return n ? intOf(*n, key, lo, hi) : dflt;
    }

    bool boolean(std::string_view key, std::optional<bool> dflt = std::nullopt) const {
        // No default means that the key is required: need() then throws if it is missing. So n is
        // null only when dflt holds a value, and the next line may read it. string() and choice()
        // work the same way.
        const toml::node* n = dflt ? find(key) : &need(key);
        if (!n) return *dflt;
        if (!n->is_boolean())
            refuse(n->source(), QStringLiteral("\"%1\" must be true or false").arg(qs(key)));
        return n->as_boolean()->get();
    }

    QString string(std::string_view key, int maxLength,
                   std::optional<QString> dflt = std::nullopt) const {
        const toml::node* n = dflt ? find(key) : &need(key);
        // The default is returned as it is, without the check of type and length.
        if (!n) return *dflt;
        return stringOf(*n, key, maxLength);
    }

    // One of the words in choices; its position.
    int choice(std::string_view key, std::initializer_list<std::string_view> choices,
               std::optional<int> dflt = std::nullopt) const {
        // The position returned is cast to an enum by most callers, so the order of the words must
        // match the order of the enumerators. Reordering either one changes the meaning of
        // existing files without any error.
        const toml::node* n = dflt ? find(key) : &need(key);
        if (!n) return *dflt;
        const QString word = stringOf(*n, key, 64);
        int i = 0;
        QStringList names;
        for (std::string_view c : choices) {
            if (word == qs(c)) return i;
            names << qs(c);
            ++i;
        }
        // names is complete here, since the loop returns early only on a match; the message can
        // list every permitted word.
        refuse(n->source(), QStringLiteral("\"%1\" must be one of %2")
                                .arg(qs(key), names.join(QStringLiteral(", "))));
    }

    TicketRgb color(std::string_view key, TicketRgb dflt) const {
        const toml::node* n = find(key);
        return n ? colorOf(*n, key) : dflt;
    }

    // "#FF8000" becomes 0xFF8000, red in the highest byte. The length is checked before the digits
    // are read, so "#FFF" is refused and not taken for a small number.
    static TicketRgb colorOf(const toml::node& n, std::string_view key) {
        const QString s = stringOf(n, key, 7);
        bool ok = s.size() == 7 && s.startsWith(u'#');
        const uint v = ok ? s.mid(1).toUInt(&ok, 16) : 0;
        if (!ok)
            refuse(n.source(), QStringLiteral("\"%1\" must be a colour \"#RRGGBB\"").arg(qs(key)));
        return v;
    }

    static int intOf(const toml::node& n, std::string_view key, int lo, int hi) {
        // A float is refused even when it is whole: 5.0 is no integer in TOML.
        if (!n.is_integer())
            refuse(n.source(), QStringLiteral("\"%1\" must be a whole number").arg(qs(key)));
        const int64_t v = n.as_integer()->get();
        // Compared in 64 bits before the cast, so 4294967297 is refused and does not wrap round to
        // 1. Both lo and hi are permitted values.
        if (v < lo || v > hi)
            refuse(
                n.source(),
                QStringLiteral("\"%1\" is %2, outside %3..%4").arg(qs(key)).arg(v).arg(lo).arg(hi));
        return static_cast<int>(v);
    }

    static QString stringOf(const toml::node& n, std::string_view key, int maxLength) {
        if (!n.is_string())
            refuse(n.source(), QStringLiteral("\"%1\" must be a text").arg(qs(key)));
        const QString s = qs(n.as_string()->get());
        // QString counts UTF-16 units, so a character beyond U+FFFF counts as two.
        if (s.size() > maxLength)
            refuse(
                n.source(),
                QStringLiteral("\"%1\" is longer than %2 characters").arg(qs(key)).arg(maxLength));
        return s;
    }

    const toml::table& raw() const { return t_; }
    const QString& name() const { return name_; }

private:
    // Only a reference: the parsed root in readTicketPlugin has to live as long as any Table made
    // from it.
    const toml::table& t_;
    QString name_;
};

// The result refers into the parsed tree and copies nothing; what names the node in the message.
const toml::table& tableAt(const toml::node& n, const QString& what) {
    if (!n.is_table()) refuse(n.source(), QStringLiteral("%1 must be a table").arg(what));
    return *n.as_table();
}

// [x, y, width, height], inside a ticket of w × h pixels.
TicketBox boxOf(const Table& t, int w, int h) {
    const toml::node& n = t.need("box");
    const toml::array* a = n.as_array();
    // With the size known to be 4, get(i) below cannot be null.
    if (!a || a->size() != 4)
        refuse(n.source(), QStringLiteral("\"box\" must be [x, y, width, height]"));
    int v[4];
    for (size_t i = 0; i < 4; ++i) v[i] = Table::intOf(*a->get(i), "box", 0, kMaxTicketSide);
    if (v[2] < 1 || v[3] < 1) refuse(n.source(), QStringLiteral("\"box\" is empty"));
    // The box may touch the edge: on a ticket 300 wide, x 250 with width 50 fits, and width 51 is
    // refused.
    if (v[0] + v[2] > w || v[1] + v[3] > h)
        refuse(n.source(),
               QStringLiteral("\"box\" reaches outside the %1 × %2 ticket").arg(w).arg(h));
    return {v[0], v[1], v[2], v[3]};
}

std::pair<int, int> pointOf(const Table& t, std::string_view key, int w, int h) {
    const toml::node& n = t.need(key);
    const toml::array* a = n.as_array();
    if (!a || a->size() != 2)
        refuse(n.source(), QStringLiteral("\"%1\" must be [x, y]").arg(qs(key)));
    const int x = Table::intOf(*a->get(0), key, 0, kMaxTicketSide);
    const int y = Table::intOf(*a->get(1), key, 0, kMaxTicketSide);
    // Unlike a pixel index, a point may equal w or h, so a line can run right up to the far edge.
    if (x > w || y > h)
        refuse(n.source(),
               QStringLiteral("\"%1\" lies outside the %2 × %3 ticket").arg(qs(key)).arg(w).arg(h));
    return {x, y};
}

TicketText textOf(const Table& t, int w, int h) {
    // "kind" is in the list although it is not read here: pluginOf has read it from this same
    // table to choose the reader. The other element readers list it for the same reason.
    t.allowOnly({"kind", "source", "text", "box", "align", "face", "size", "bold", "color",
                 "digits", "pad", "date_format", "time_format"});
    TicketText e;
    e.source = static_cast<TextSource>(t.choice(
        "source", {"fixed", "stop_name", "date", "time", "route", "ticket_number", "company"}, 0));
    e.text = t.string("text", kMaxTextLength, QString());
    // The text read above is empty both for a missing key and for text = "". Only the missing key
    // is refused, so the table is asked again.
    if (e.source == TextSource::Fixed && !t.find("text"))
        refuse(t.raw().source(), QStringLiteral("a fixed text lacks \"text\""));
    e.box = boxOf(t, w, h);
    e.align = static_cast<TextAlign>(t.choice("align", {"left", "center", "right"}, 0));
    e.face = static_cast<TicketFace>(t.choice("face", {"IPAGothic", "IPAMincho"}, 0));
    e.size = t.integer("size", 4, 400, 12);
    e.bold = t.boolean("bold", false);
    e.color = t.color("color", 0x000000);
    e.digits = static_cast<DigitWidth>(t.choice("digits", {"half", "full"}, 0));
    e.pad = t.integer("pad", 0, 9, 0);
    // Neither format is checked here. They go to Qt's toString when the ticket is made, and an
    // empty one leaves the date or time as it was given.
    e.dateFormat = t.string("date_format", 64, QString());
    e.timeFormat = t.string("time_format", 64, QString());
    return e;
}

TicketLine lineOf(const Table& t, int w, int h) {
    t.allowOnly({"kind", "from", "to", "width", "color"});
    TicketLine e;
    std::tie(e.x1, e.y1) = pointOf(t, "from", w, h);
    std::tie(e.x2, e.y2) = pointOf(t, "to", w, h);
    e.width = t.integer("width", 1, 50, 1);
    e.color = t.color("color", 0x000000);
    return e;
}

TicketFrame frameOf(const Table& t, int w, int h) {
    t.allowOnly({"kind", "box", "width", "color", "fill"});
    TicketFrame e;
    e.box = boxOf(t, w, h);
    // Width 0 is permitted here, while a line needs at least 1.
    e.width = t.integer("width", 0, 50, 1);
    e.color = t.color("color", 0x000000);
    // Without "fill" the member keeps its initial state, so a missing colour is not mistaken for
    // black.
    if (const toml::node* f = t.find("fill")) e.fill = Table::colorOf(*f, "fill");
    return e;
}

TicketBarcode barcodeOf(const Table& t, int w, int h) {
    t.allowOnly({"kind", "symbology", "box", "content", "direction_flag", "color"});
    TicketBarcode e;
    // No default is given, so a bar code must name its symbology.
    e.symbology =
        static_cast<Symbology>(t.choice("symbology", {"NW-7", "ITF", "Code39", "Code128", "QR"}));
    e.box = boxOf(t, w, h);
    const toml::node& c = t.need("content");
    const toml::array* a = c.as_array();
    if (!a || a->empty() || a->size() > 3)
        refuse(c.source(),
               QStringLiteral("\"content\" must list 1 to 3 of \"route\", \"ticket\", \"stop\""));
    // The order of the list is kept, because barcodeContentOf joins the parts in that order. A
    // part may be named twice.
    for (const toml::node& part : *a) {
        const QString word = Table::stringOf(part, "content", 16);
        if (word == u"route")
            e.content.push_back(BarcodePart::Route);
        else if (word == u"ticket")
            e.content.push_back(BarcodePart::Ticket);
        else if (word == u"stop")
            e.content.push_back(BarcodePart::Stop);
        else
            refuse(part.source(),
                   QStringLiteral("\"content\" knows \"route\", \"ticket\" and \"stop\" only"));
    }
    e.directionFlag = t.integer("direction_flag", 0, 1, 0);
    e.color = t.color("color", 0x000000);
    return e;
}

TicketPlugin pluginOf(const toml::table& root) {
    const Table top(root, QStringLiteral("the file"));
    top.allowOnly({"format", "comment", "companies", "abilities", "ticket"});
    // The range is wide on purpose of the message: a format number other than the known one
    // reaches the refusal below, which names both numbers, instead of being called out of range.
    const int format = top.integer("format", 1, 1000000);
    if (format != kTicketFormatVersion)
        refuse(top.need("format").source(),
               QStringLiteral("format %1 is not known (this program reads format %2)")
                   .arg(format)
                   .arg(kTicketFormatVersion));

    TicketPlugin p;
    p.comment = top.string("comment", kMaxCommentLength, QString());

    // Without the key the list stays empty and CompanyCount becomes 0.
    if (const toml::node* c = top.find("companies")) {
        const toml::array* a = c->as_array();
        if (!a || a->size() > static_cast<size_t>(kMaxCompanies))
            refuse(c->source(), QStringLiteral("\"companies\" must be a list of at most %1 names")
                                    .arg(kMaxCompanies));
        for (const toml::node& name : *a) {
            const QString s = Table::stringOf(name, "companies", kMaxTextLength);
            // An empty name is refused here, so an empty result for a company in ticketTextOf
            // comes from an index outside the list.
            if (s.isEmpty()) refuse(name.source(), QStringLiteral("a company name is empty"));
            p.companies << s;
        }
    }

    const Table ab(tableAt(top.need("abilities"), QStringLiteral("[abilities]")),
                   QStringLiteral("[abilities]"));
    ab.allowOnly({"prints_date", "prints_time", "prints_route", "prints_stop_name",
                  "prints_barcode", "barcode_count", "route_max", "barcode_route_scheme",
                  "stop_range_from", "stop_range_to"});
    PluginInfo& info = p.info;
    info.PrintsDate = ab.boolean("prints_date");
    info.PrintsTime = ab.boolean("prints_time");
    info.PrintsRoute = ab.boolean("prints_route");
    info.PrintsStopName = ab.boolean("prints_stop_name");
    info.PrintsBarcode = ab.boolean("prints_barcode");
    info.BarcodeCount = ab.integer("barcode_count", 0, kMaxBarcodes);
    info.RouteMax = ab.integer("route_max", 1, 99999);
    // The stored scheme counts from 1: "serial" is 1 and "route_and_flag" is 2. barcodeContentOf
    // and pluginAbilityLines compare with 1.
    info.BarcodeRouteScheme = 1 + ab.choice("barcode_route_scheme", {"serial", "route_and_flag"});
    info.StopRangeFrom = ab.integer("stop_range_from", 1, 301);
    info.StopRangeTo = ab.integer("stop_range_to", 1, 301);
    // Equal ends are accepted and make a range of one stop.
    if (info.StopRangeFrom > info.StopRangeTo)
        refuse(ab.need("stop_range_to").source(),
               QStringLiteral("\"stop_range_to\" is below \"stop_range_from\""));
    // Taken from the list and not from a key of its own, so count and names cannot disagree.
    info.CompanyCount = static_cast<int32_t>(p.companies.size());

    const Table tk(tableAt(top.need("ticket"), QStringLiteral("[ticket]")),
                   QStringLiteral("[ticket]"));
    tk.allowOnly({"width", "height", "background", "element"});
    // The size has to be known before the elements are read, since each box and point is checked
    // against it.
    const int w = tk.integer("width", 1, kMaxTicketSide);
    const int h = tk.integer("height", 1, kMaxTicketSide);
    info.PreviewWidth = w;
    info.PreviewHeight = h;
    p.background = tk.color("background", 0xFFFFFF);

    int barcodes = 0;
    if (const toml::node* list = tk.find("element")) {
        const toml::array* a = list->as_array();
        if (!a)
            refuse(list->source(),
                   QStringLiteral("\"element\" must be a list of [[ticket.element]] tables"));
        if (a->size() > static_cast<size_t>(kMaxElements))
            refuse(list->source(), QStringLiteral("more than %1 elements").arg(kMaxElements));
        for (const toml::node& n : *a) {
            const Table t(tableAt(n, QStringLiteral("an element")), QStringLiteral("an element"));
            TicketElement e;
            // The words follow the order of TicketElement::Kind; the file's word "box" stands for
            // Frame.
            e.kind = static_cast<TicketElement::Kind>(
                t.choice("kind", {"text", "line", "box", "barcode"}));
            // Only the member that belongs to kind is filled, so a user of the element must look
            // at kind first.
            switch (e.kind) {
                case TicketElement::Kind::Text:
                    e.text = textOf(t, w, h);
                    break;
                case TicketElement::Kind::Line:
                    e.line = lineOf(t, w, h);
                    break;
                case TicketElement::Kind::Frame:
                    e.frame = frameOf(t, w, h);
                    break;
                case TicketElement::Kind::Barcode:
                    e.barcode = barcodeOf(t, w, h);
                    ++barcodes;
                    break;
            }
            p.elements.push_back(std::move(e));
        }
    }
    // Counts the bar codes really drawn, apart from the limit that "barcode_count" has for its own
    // value.
    if (barcodes > kMaxBarcodes)
        refuse(tk.raw().source(), QStringLiteral("more than %1 bar codes").arg(kMaxBarcodes));
    return p;
}

// 0..9 -> "０".."９" where the element asks for full-width digits.
QString widen(QString s, DigitWidth digits) {
    // The full-width digits lie in a row from U+FF10, so '7' becomes U+FF17. Signs, separators and
    // letters stay as they are.
    if (digits == DigitWidth::Full)
        for (QChar& c : s)
            if (c >= u'0' && c <= u'9') c = QChar(0xFF10 + (c.unicode() - u'0'));
    return s;
}

// The sign stands before the zeros and is not counted in width: -5 at width 3 gives "-005". A
// longer number is not cut: 1234 at width 3 stays "1234". With n in 64 bits, even the smallest
// 32-bit number can be negated.
QString padded(qint64 n, int width) {
    const QString digits = QString::number(n < 0 ? -n : n).rightJustified(width, u'0');
    return n < 0 ? u'-' + digits : digits;
}

int digitCount(int n) { return static_cast<int>(QString::number(n).size()); }

// The first place where text nests deeper than kMaxKeyParts or kMaxBracketDepth, found
// without parsing: the scan knows just enough of TOML to skip comments and the four kinds
// of strings, and counts the dots of each key (a key is a run of parts and dots that a
// newline, "=", ",", a bracket or a comment ends) and the brackets still open. Values
// never reach the limit (a float or a time has one dot). A text that is not TOML may be
// counted wrongly past its first fault, which the parser then reports; the scan only has
// to agree with the parser up to there. Lines and columns count as the parser's do: a
// column is a code point.
std::optional<TicketPluginError> nestingRefusal(std::string_view text) {
    const size_t n = text.size();
    size_t i = 0;
    int line = 1, column = 1;
    // Every move of i goes through here, which keeps line and column in step with it. It stops at
    // the end of the text, so a caller may ask for more than is left.
    auto advance = [&](size_t count) {
        for (; count > 0 && i < n; --count, ++i) {
            const auto c = static_cast<unsigned char>(text[i]);
            if (c == '\n') {
                ++line;
                column = 1;
            } else if ((c & 0xC0) != 0x80) {
                ++column;  // a continuation byte belongs to the code point before it
            }
        }
    };
    // Gives '\0' past the end, so looking ahead needs no check of the length.
    auto at = [&](size_t k) { return k < n ? text[k] : '\0'; };
    // From a quote to past the string's end, or to the end of its line when it has none
    // (the parser refuses that line).
    auto skipString = [&] {
        const char quote = text[i];
        const bool basic = quote == '"';
        // An empty string "" has no third quote and takes the one-line path below, where its
        // second quote ends it at once.
        if (at(i + 1) == quote && at(i + 2) == quote) {
            advance(3);
            while (i < n) {
                // Only double-quoted strings have escapes. Skipping both characters keeps an
                // escaped quote from counting towards the three that end the string; in a
                // single-quoted one a backslash is plain text.
                if (basic && text[i] == '\\') {
                    advance(2);
                } else if (text[i] == quote && at(i + 1) == quote && at(i + 2) == quote) {
                    // Up to two quotes more belong to the text: """a""""" ends after a"".
                    size_t run = 3;
                    while (run < 5 && at(i + run) == quote) ++run;
                    advance(run);
                    return;
                } else {
                    advance(1);
                }
            }
            return;
        }
        advance(1);
        while (i < n && text[i] != '\n') {
            if (text[i] == quote) {
                advance(1);
                return;
            }
            // A backslash before a line break moves by one only, so the loop still sees the break
            // and stops there. Otherwise the scan would run on into the next line as if it were
            // part of the string.
            advance(basic && text[i] == '\\' && at(i + 1) != '\n' ? 2 : 1);
        }
    };

    int depth = 0;  // lists and inline tables open
    int dots = 0;   // in the current key
    bool inKey = false;
    int keyLine = 0, keyColumn = 0;
    // For a.b = [[1]] the letter a opens a key, the dot counts one, "=" closes the key, and the
    // brackets take depth to 2 and back to 0. The double brackets of a [[ticket.element]] head
    // count in the same way.
    while (i < n) {
        const char c = text[i];
        switch (c) {
            case '#':
                while (i < n && text[i] != '\n') advance(1);
                inKey = false;
                continue;
            // Blanks do not end a key, since TOML reads a . b as the same key as a.b. Clearing
            // inKey here would restart the count of dots.
            case ' ':
            case '\t':
            case '\r':
                advance(1);
                continue;
            // A line break ends the key but leaves depth alone, because a list may run over
            // several lines.
            case '\n':
            case '=':
            case ',':
            case ']':
            case '}':
                // Held at 0, so that a stray closing bracket cannot make room for deeper nesting
                // later.
                depth = c == ']' || c == '}' ? std::max(0, depth - 1) : depth;
                inKey = false;
                advance(1);
                continue;
            case '[':
            case '{':
                if (++depth > kMaxBracketDepth)
                    return TicketPluginError{
                        QStringLiteral("lists and inline tables nest more than %1 deep")
                            .arg(kMaxBracketDepth),
                        line, column};
                inKey = false;
                advance(1);
                continue;
            default:
                break;
        }
        // The start is kept because the refusal points at the whole key and not at the dot that
        // went too far. Values pass through here too: 1.5 counts as a key with one dot.
        if (!inKey) {
            inKey = true;
            dots = 0;
            keyLine = line;
            keyColumn = column;
        }
        // A key of k parts has k - 1 dots, so the dot that brings the count to kMaxKeyParts
        // announces one part too many. With a limit of 3, a.b.c passes with two dots and a.b.c.d
        // is refused at its third.
        if (c == '.' && ++dots >= kMaxKeyParts)
            return TicketPluginError{
                QStringLiteral("a key of more than %1 parts").arg(kMaxKeyParts), keyLine,
                keyColumn};
        // A quoted part is skipped whole, so the dots and brackets inside it are not counted.
        if (c == '"' || c == '\'')
            skipString();
        else
            advance(1);
    }
    return std::nullopt;
}

}  // namespace

TicketPluginRead readTicketPlugin(const QByteArray& bytes) {
    TicketPluginRead r;
    if (bytes.size() > kMaxPluginBytes) {
        r.error.reason = QStringLiteral("the file is larger than 1 MiB");
        return r;
    }
    const std::string_view text(bytes.constData(), static_cast<size_t>(bytes.size()));
    // Has to come before the parser, which would otherwise meet the deep nesting first.
    if (std::optional<TicketPluginError> deep = nestingRefusal(text)) {
        r.error = *deep;
        return r;
    }
    try {
        const toml::table root = toml::parse(text);
        // Assigned only when pluginOf has returned, so a refused file leaves no half-filled
        // plugin. The values are copied out of root, which ends with this block.
        r.plugin = pluginOf(root);
    } catch (const toml::parse_error& e) {
        // The description belongs to the exception, so its text is copied into a QString before
        // the handler ends.
        r.error = {QStringLiteral("not TOML: ") + qs(e.description()),
                   static_cast<int>(e.source().begin.line),
                   static_cast<int>(e.source().begin.column)};
    } catch (const Refusal& e) {
        r.error = e.error;
    }
    return r;
}

namespace {

// The bytes of the plugin file at path, or why there are none.
std::optional<TicketPluginError> readPluginFile(const QString& path, QByteArray& bytes) {
    QFile file;
    const OpenResult opened = openRegularFile(file, path);
    // Line and column 0 make text() show the reason without a place.
    if (!opened.ok()) return TicketPluginError{opened.description, 0, 0};
    // One byte more than allowed tells a file that is too large from one that fits.
    bytes = file.read(kMaxPluginBytes + 1);
    // A read that fails midway may still hand over some bytes; only error() tells that from a
    // short file.
    if (file.error() != QFileDevice::NoError) return TicketPluginError{file.errorString(), 0, 0};
    return std::nullopt;
}

}  // namespace

TicketPluginRead loadTicketPlugin(const QString& path) {
    QByteArray bytes;
    if (std::optional<TicketPluginError> failed = readPluginFile(path, bytes)) {
        TicketPluginRead r;
        r.error = *failed;
        return r;
    }
    return readTicketPlugin(bytes);
}

// The file is read on every call and its content compared, so a change is noticed without relying
// on time stamps; only the parsing is saved. The reference returned is to read_, which a later
// call may overwrite.
const TicketPluginRead& TicketPluginCache::load(const QString& path) {
    QByteArray bytes;
    if (std::optional<TicketPluginError> failed = readPluginFile(path, bytes)) {
        // Forgetting path and bytes makes the next successful read parse again. If they were kept,
        // an unchanged file that became readable again would match them and return this error.
        path_.clear();
        bytes_.clear();
        read_ = TicketPluginRead{};
        read_.error = *failed;
        return read_;
    }
    // A file that was refused is remembered as well: the same bytes give the same error without
    // another parse.
    if (path_.isEmpty() || path != path_ || bytes != bytes_) {
        read_ = readTicketPlugin(bytes);
        path_ = path;
        // Moved only after the parse, which still needs the bytes.
        bytes_ = std::move(bytes);
    }
    return read_;
}

QStringList pluginAbilityLines(const PluginInfo& i) {
    auto yesNo = [](int32_t v) {
        // Only 1 counts as yes; any other value is shown as not possible.
        return v == 1 ? QStringLiteral("---> 可能") : QStringLiteral("---> 不可");
    };
    QStringList lines;
    lines << QStringLiteral("日付の印字 ") + yesNo(i.PrintsDate);
    lines << QStringLiteral("時刻の印字 ") + yesNo(i.PrintsTime);
    lines << QStringLiteral("系統番号の印字 ") + yesNo(i.PrintsRoute);
    lines << QStringLiteral("停名の印字 ") + yesNo(i.PrintsStopName);
    lines << QStringLiteral("バーコード印字 ") + yesNo(i.PrintsBarcode);
    // The details of the bar code are listed only for a plugin that prints one.
    if (i.PrintsBarcode == 1) {
        lines << QStringLiteral("バーコード本数 ---> ") + QString::number(i.BarcodeCount);
        lines << QStringLiteral("バーコード系統方式 ") +
                     (i.BarcodeRouteScheme == 1 ? QStringLiteral("---> 連番式")
                                                : QStringLiteral("---> 系統番号＋往復フラグ"));
        lines << QStringLiteral("設定可能な系統範囲 ---> 1 ～ ") + QString::number(i.RouteMax);
        lines << QStringLiteral("停留所認識範囲 ---> ") + QString::number(i.StopRangeFrom) +
                     QStringLiteral(" ～ ") + QString::number(i.StopRangeTo);
    }
    lines << QStringLiteral("社名切り替え:") +
                 (i.CompanyCount >= 1 ? QStringLiteral("---> 可能") : QStringLiteral("---> 不可"));
    return lines;
}

QString ticketTextOf(const TicketText& e, const TicketPlugin& plugin, const TicketValues& v) {
    switch (e.source) {
        case TextSource::Fixed:
            return e.text;
        case TextSource::StopName:
            return v.stopName;
        case TextSource::Route:
            return widen(padded(v.route, e.pad), e.digits);
        case TextSource::TicketNumber:
            return widen(padded(v.ticket, e.pad), e.digits);
        case TextSource::Company:
            // An index outside the list prints nothing, which covers a plugin without companies.
            return v.company >= 0 && v.company < plugin.companies.size()
                       ? plugin.companies[v.company]
                       : QString();
        case TextSource::Date: {
            // Two spellings are tried, month first and then year first. A date that fits neither
            // is printed as it came, as is any date when the element has no format.
            QDate d = QDate::fromString(v.date, QStringLiteral("MM-dd-yyyy"));
            if (!d.isValid()) d = QDate::fromString(v.date, QStringLiteral("yyyy/MM/dd"));
            const QString shown =
                d.isValid() && !e.dateFormat.isEmpty() ? d.toString(e.dateFormat) : v.date;
            return widen(shown, e.digits);
        }
        case TextSource::Time: {
            // "09:05:00" with the format "H:mm" gives "9:05", and full-width digits then make it
            // "９:０５" with the colon unchanged. A time that cannot be read is printed as given.
            const QTime t = QTime::fromString(v.time, QStringLiteral("HH:mm:ss"));
            const QString shown =
                t.isValid() && !e.timeFormat.isEmpty() ? t.toString(e.timeFormat) : v.time;
            return widen(shown, e.digits);
        }
    }
    // Reached only by a source that is none of the enumerators above.
    return {};
}

QString barcodeContentOf(const TicketBarcode& e, const PluginInfo& info, const TicketValues& v) {
    QString out;
    for (BarcodePart part : e.content) {
        switch (part) {
            case BarcodePart::Route: {
                const bool inRange = v.route >= 1 && v.route <= info.RouteMax;
                // The width comes from the largest route, so the part keeps its length: with
                // RouteMax 9999, route 12 gives "0012" and route 10000, out of range, gives
                // "0000".
                out += padded(inRange ? v.route : 0, digitCount(info.RouteMax));
                // In the scheme with a flag one more digit follows: route 12 with flag 1 becomes
                // "00121".
                if (info.BarcodeRouteScheme != 1) out += QString::number(e.directionFlag);
                break;
            }
            case BarcodePart::Ticket:
                // At least three digits: 7 gives "007", a negative number "000", and 1000 keeps
                // its four.
                out += padded(v.ticket < 0 ? 0 : v.ticket, 3);
                break;
            case BarcodePart::Stop: {
                const bool inRange = v.row >= info.StopRangeFrom && v.row <= info.StopRangeTo;
                // As with the route, a stop out of range becomes zeros of full width: with a range
                // of 1 to 301, row 302 gives "000".
                out += padded(inRange ? v.row : 0, digitCount(info.StopRangeTo));
                break;
            }
        }
    }
    return out;
}

}  // namespace zarumina
