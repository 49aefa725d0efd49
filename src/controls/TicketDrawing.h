#pragma once
// Drawing a numbered ticket from its plugin: the background, then each element in the
// order of the file. Drawing never fails and never reaches outside the ticket: a text too
// wide for its box is drawn smaller (down to kMinTextPixels) and then cut at the box, a
// bar code that cannot be coded is left out, one too long for its box is cut at the box.

#include "data/TicketPlugin.h"

#include <QImage>

class QPainter;

namespace zarumina {

inline constexpr int kMinTextPixels = 6;

// The bounds of drawing one ticket, so that no plugin within the format's limits holds the
// program for long (a ticket is drawn at every stop, on the user-interface thread): its
// texts show at most kMaxTicketCharacters characters (each at most kMaxTextLength) and
// cover at most kMaxTicketTextArea pixels of their boxes, and its lines, boxes and bar
// codes paint at most kMaxTicketPaintedArea pixels. Elements are drawn in the order of
// the file; one that would pass a bound is left out. Texts that do not overlap stay
// within the text area of the largest ticket, and a ticket that paints each of its
// pixels 64 times over has long been hiding what it paints.
inline constexpr qint64 kMaxTicketCharacters = 4096;
inline constexpr qint64 kMaxTicketTextArea = qint64(kMaxTicketSide) * kMaxTicketSide;
inline constexpr qint64 kMaxTicketPaintedArea = 64 * kMaxTicketTextArea;

// Draws onto painter with the ticket's top-left corner at the painter's origin.
void drawTicket(QPainter& painter, const TicketPlugin& plugin, const TicketValues& values);

// The ticket as a picture of its own size (PreviewWidth × PreviewHeight).
QImage renderTicket(const TicketPlugin& plugin, const TicketValues& values);

// The largest font size (pixels) at which text fits width × height in the element's
// face, at most the element's size and at least kMinTextPixels.
int fittedTextPixels(const TicketText& element, const QString& text);

// The modules of a bar code for content: rows × columns, true = dark. Empty when the
// symbology cannot code content.
struct BarcodeModules {
    int rows = 0, columns = 0;
    std::vector<bool> dark;  // row-major
    bool empty() const { return rows == 0 || columns == 0; }
};
BarcodeModules encodeBarcode(Symbology symbology, const QString& content);

}  // namespace zarumina
