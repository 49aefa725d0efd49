#pragma once
// The dot-matrix stop-name line: 8 cells of 18 x 18 dots at a 3-pixel pitch, 432 x 56
// pixels, with the optional "次は" prefix, and a scroll for names too long for the line.

#include <QImage>
#include <QString>
#include <QVariantMap>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/Color.h"

namespace zarumina {

class ISleeper;

class ChimeiCtl_DX : public QWidget {
    Q_OBJECT
public:
    // sleeper: the yields of SetChimei. The re-entry pause of a scroll does not block:
    // it is counted down by the scroll timer while the other windows stay responsive.
    explicit ChimeiCtl_DX(ISleeper& sleeper, QWidget* parent = nullptr);
    ~ChimeiCtl_DX() override;

    Bgr BackColor() const;
    void setBackColor(Bgr c);  // erases the line until the next SetChimei
    Bgr ForeColor() const;
    void setForeColor(Bgr c);
    int16_t Speed() const;
    void setSpeed(int16_t v);
    int32_t ScrollStartWait() const;
    void setScrollStartWait(int32_t ms);
    int16_t Mode() const;
    void setMode(int16_t v);
    int16_t Appearance() const;
    void setAppearance(int16_t v);
    int16_t FontMode() const;
    void setFontMode(int16_t v);
    bool FontBold() const;
    void setFontBold(bool v);
    int16_t TsugiwaMode() const;
    void setTsugiwaMode(int16_t v);  // outside 0..2 -> 0
    Bgr TsugiwaColor() const;
    void setTsugiwaColor(Bgr c);
    int16_t TsugiwaFontMode() const;
    void setTsugiwaFontMode(int16_t v);
    bool TsugiwaBold() const;
    void setTsugiwaBold(bool v);

    // Clears the line and shows text, with the prefix when TsugiwaMode() is not 0.
    // Returns at once; a name too long for the line scrolls from the event loop until the
    // next non-empty SetChimei. The line lets pending events run twice, both times
    // showing this name whole (once drawn, and once its scroll has started; the empty
    // text once); a SetChimei started meanwhile is the newer one, and this call then
    // leaves the line as that one drew it.
    void SetChimei(QString& text);
    void Refresh();

    // The text of the last SetChimei (empty after the empty text).
    QString text() const;

    // Draws one piece of a name into the cell whose top-left corner is (x, y) on the
    // strip, in ForeColor; a vertical-writing form in ch is replaced by its horizontal
    // counterpart. The empty piece draws nothing.
    void DrawDot54(int32_t& x, int32_t& y, QString& ch);
    // Draws "次は" into the first two cells of the strip, in TsugiwaColor.
    void DrawTsugiwa();

    // The host's property store: keys "BackColor", "ForeColor", "Speed",
    // "ScrollStartWait", "Mode", "Appearance", "FontMode", "FontBold", "TsugiwaMode",
    // "TsugiwaColor", "TsugiwaFontMode", "TsugiwaBold". Reading assigns the values as
    // stored (no rule on TsugiwaMode; a missing key gives the store's default, which for
    // the colours differs from a new instance's); writing leaves out values equal to the
    // store's defaults.
    void readProperties(const QVariantMap& store);
    QVariantMap writeProperties() const;

    // Drawing size: whole factor k (1..8): the line takes k times its size, its dots are
    // drawn round at that size times the device pixel ratio, and the scroll moves the
    // strip in device pixels. Positions and timing stay those of the 1x line.
    int zoom() const;
    void setZoom(int k);

    // What the line shows, for the panel's snapshot and for tests.
    const QImage& stripImage() const;  // the retained strip: 432 or more x 56 pixels
    // The strip as it is painted: stripImage() at the zoom and the device pixel ratio
    // (the same image at 1x on a screen of ratio 1).
    const QImage& displayStrip() const;
    // The strip's left edge in device pixels of the line, as painted.
    int paintedLeft() const;
    float stripLeft() const;  // the strip's left edge in pixels of the line
    bool isScrolling() const;
    // The wait before the scroll timer's next tick: a tick while the strip moves, the rest
    // of the re-entry pause while it waits.
    int scrollTickInterval() const;

    // The scroll runs on a frame timer (about 60 ticks a second); each tick advances
    // it by the milliseconds elapsed since the last one, one step per millisecond, and
    // the re-entry pause counts down in the same milliseconds. The visible speed is thus
    // 1000 steps a second: Speed 5 moves 25 pixels a second, Speed 200 2000. A newer
    // SetChimei replaces a running scroll (a long name starts its own from the right
    // edge, a short one ends it); nothing nests, and SetChimei never waits for a scroll.
    // With manual scroll (for tests) no timer runs and advanceScroll() alone moves it.
    void advanceScroll(int ms);
    void setManualScroll(bool manual);

    qsizetype glyphCacheSize() const;
    void clearGlyphCache();

    static constexpr int kTickMs = 16;
    // Cells drawn of one name at the most (a damaged file may hold a far longer one).
    static constexpr int kMaxCells = 400;
    // Longest time one tick accounts for: after the thread was blocked (a synchronous
    // sound) the name goes on from where it stood instead of jumping ahead.
    static constexpr int kMaxTickMs = 100;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void startScroll(int stripWidth);
    void stopScroll();
    void onScrollTimer();
    qreal deviceScale() const;
    void stripChanged();

    struct Impl;
    std::unique_ptr<Impl> d;
};

}  // namespace zarumina
