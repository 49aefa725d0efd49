/*
 * Keeps the settings and text of the stop-name line in a private struct that the accessors read
 * and write. Most setters only store, while the background colour also goes into the widget's
 * palette and so reaches the screen. SetChimei gives the sleeper a turn before it stores the text,
 * and a second one after it when the text is not empty.
 */
#include "panel/ChimeiCtl_DX.h"

#include "platform/Timing.h"

#include <QPainter>

namespace zarumina {

// Placeholder until the dot-matrix renderer lands: keeps the properties and the text,
// and shows the background only.
struct ChimeiCtl_DX::Impl {
    // Held by reference, so the sleeper must outlive this widget.
    ISleeper& sleeper;
    Bgr backColor = 0x404040;
    Bgr foreColor = 0x80C0FF;
    int16_t speed = 5;
    int32_t scrollStartWait = 1500;
    int16_t mode = 0;
    int16_t appearance = 1;
    int16_t fontMode = 0;
    bool fontBold = false;
    int16_t tsugiwaMode = 0;
    Bgr tsugiwaColor = 0x79B9FF;
    int16_t tsugiwaFontMode = 0;
    bool tsugiwaBold = false;
    QString text;
};

// Only the sleeper is passed to the struct; the other fields keep the defaults written beside
// them.
ChimeiCtl_DX::ChimeiCtl_DX(ISleeper& sleeper, QWidget* parent)
    : QWidget(parent), d(std::make_unique<Impl>(Impl{sleeper})) {
    resize(432, 56);
    // Without this Qt would not fill the widget with the palette's Window colour that setBackColor
    // sets.
    setAutoFillBackground(true);
    setBackColor(d->backColor);
}

// Defined here because unique_ptr needs the complete Impl to delete it, and the header only
// declares it.
ChimeiCtl_DX::~ChimeiCtl_DX() = default;

Bgr ChimeiCtl_DX::BackColor() const { return d->backColor; }
void ChimeiCtl_DX::setBackColor(Bgr c) {
    d->backColor = c;
    QPalette p = palette();
    p.setColor(QPalette::Window, toQColor(c));
    setPalette(p);
}
Bgr ChimeiCtl_DX::ForeColor() const { return d->foreColor; }
void ChimeiCtl_DX::setForeColor(Bgr c) { d->foreColor = c; }
int16_t ChimeiCtl_DX::Speed() const { return d->speed; }
void ChimeiCtl_DX::setSpeed(int16_t v) { d->speed = v; }
int32_t ChimeiCtl_DX::ScrollStartWait() const { return d->scrollStartWait; }
void ChimeiCtl_DX::setScrollStartWait(int32_t ms) { d->scrollStartWait = ms; }
int16_t ChimeiCtl_DX::Mode() const { return d->mode; }
void ChimeiCtl_DX::setMode(int16_t v) { d->mode = v; }
int16_t ChimeiCtl_DX::Appearance() const { return d->appearance; }
void ChimeiCtl_DX::setAppearance(int16_t v) { d->appearance = v; }
int16_t ChimeiCtl_DX::FontMode() const { return d->fontMode; }
void ChimeiCtl_DX::setFontMode(int16_t v) { d->fontMode = v; }
bool ChimeiCtl_DX::FontBold() const { return d->fontBold; }
void ChimeiCtl_DX::setFontBold(bool v) { d->fontBold = v; }
int16_t ChimeiCtl_DX::TsugiwaMode() const { return d->tsugiwaMode; }
// A combo box with nothing selected gives -1, which becomes 0 here; setFontMode and
// setTsugiwaFontMode would store that -1 unchanged.
void ChimeiCtl_DX::setTsugiwaMode(int16_t v) { d->tsugiwaMode = (v < 0 || v > 2) ? 0 : v; }
Bgr ChimeiCtl_DX::TsugiwaColor() const { return d->tsugiwaColor; }
void ChimeiCtl_DX::setTsugiwaColor(Bgr c) { d->tsugiwaColor = c; }
int16_t ChimeiCtl_DX::TsugiwaFontMode() const { return d->tsugiwaFontMode; }
void ChimeiCtl_DX::setTsugiwaFontMode(int16_t v) { d->tsugiwaFontMode = v; }
bool ChimeiCtl_DX::TsugiwaBold() const { return d->tsugiwaBold; }
void ChimeiCtl_DX::setTsugiwaBold(bool v) { d->tsugiwaBold = v; }

void ChimeiCtl_DX::SetChimei(QString& text) {
    d->sleeper.yieldEvents();
    // The caller's string is read after the yield, so a change made to it meanwhile is what gets
    // stored.
    d->text = text;
    update();
    if (!text.isEmpty()) d->sleeper.yieldEvents();
}

// Only schedules a repaint; Qt does the painting later, from the event loop.
void ChimeiCtl_DX::Refresh() { update(); }

QString ChimeiCtl_DX::text() const { return d->text; }

}  // namespace zarumina
