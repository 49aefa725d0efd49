#include "controls/ChimeiCtl_DX.h"

#include <QElapsedTimer>
#include <QPaintEvent>
#include <QPainter>
#include <QTimer>
#include <algorithm>
#include <cmath>

#include "controls/ChimeiLayout.h"
#include "controls/DotGlyphs.h"
#include "controls/Zoom.h"
#include "data/ByteText.h"
#include "platform/Cp932.h"
#include "platform/Timing.h"

namespace zarumina {

using chimei::Face;
using chimei::GlyphSize;

namespace {

// The host's property store: defaults of the stored values.
constexpr Bgr kStoreBackColor = 0x808080;
constexpr Bgr kStoreForeColor = 0x00BEFF;
constexpr int16_t kStoreSpeed = 5;
constexpr int32_t kStoreScrollStartWait = 1500;
constexpr int16_t kStoreAppearance = 1;
constexpr Bgr kStoreTsugiwaColor = 0x79B9FF;

QRgb rgbOf(Bgr c) { return toQColor(c).rgb(); }

// Lit dots as 2 x 2 squares at a 3-pixel pitch; the parts outside the strip are cut.
void drawDots(QImage& strip, int x, int y, const chimei::DotPattern& dots, QRgb color) {
    for (int j = 0; j < chimei::kDotsPerCell; ++j) {
        if (dots.rows[j] == 0) continue;
        for (int dy = 0; dy < chimei::kDotSize; ++dy) {
            const int py = y + chimei::kDotPitch * j + dy;
            if (py < 0 || py >= strip.height()) continue;
            auto* line = reinterpret_cast<QRgb*>(strip.scanLine(py));
            for (int i = 0; i < chimei::kDotsPerCell; ++i) {
                if (!dots.lit(i, j)) continue;
                for (int dx = 0; dx < chimei::kDotSize; ++dx) {
                    const int px = x + chimei::kDotPitch * i + dx;
                    if (px >= 0 && px < strip.width()) line[px] = color;
                }
            }
        }
    }
}

// Lit dots drawn at scale device pixels per pixel of the line: each dot is the disc of
// diameter 2 pixels about the centre of its 2 x 2 square, a device pixel lit when its
// centre lies in the disc. At scale 1 that is exactly the 2 x 2 square; at larger scales
// the dots come out round, as the lamps of a real matrix are, within the same squares.
// originX: the device column of the strip that column 0 of image shows.
void drawRoundDots(QImage& image, qreal scale, int x, int y, const chimei::DotPattern& dots,
                   QRgb color, int originX = 0) {
    const qreal r = scale * chimei::kDotSize / 2.0;
    const qreal r2 = r * r;
    for (int j = 0; j < chimei::kDotsPerCell; ++j) {
        if (dots.rows[j] == 0) continue;
        const qreal cy = scale * (y + chimei::kDotPitch * j + 1);
        const int y0 = std::max(0, static_cast<int>(std::floor(cy - r)));
        const int y1 = std::min(image.height() - 1, static_cast<int>(std::ceil(cy + r)));
        for (int i = 0; i < chimei::kDotsPerCell; ++i) {
            if (!dots.lit(i, j)) continue;
            const qreal cx = scale * (x + chimei::kDotPitch * i + 1) - originX;
            const int x0 = std::max(0, static_cast<int>(std::floor(cx - r)));
            const int x1 = std::min(image.width() - 1, static_cast<int>(std::ceil(cx + r)));
            for (int py = y0; py <= y1; ++py) {
                auto* line = reinterpret_cast<QRgb*>(image.scanLine(py));
                const qreal dy = py + 0.5 - cy;
                for (int px = x0; px <= x1; ++px) {
                    const qreal dx = px + 0.5 - cx;
                    if (dx * dx + dy * dy <= r2) line[px] = color;
                }
            }
        }
    }
}

QImage blankStrip(int width, Bgr back) {
    QImage strip(width, chimei::kStripHeight, QImage::Format_RGB32);
    strip.fill(toQColor(back));
    return strip;
}

}  // namespace

struct ChimeiCtl_DX::Impl {
    explicit Impl(ISleeper& s) : sleeper(s) {}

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
    QImage strip;
    // What is drawn on the strip, so that it can be drawn again at another size.
    struct DrawnCell {
        int x, y;
        chimei::DotPattern dots;
        QRgb color;
    };
    std::vector<DrawnCell> drawn;
    int zoom = 1;
    // The strip at the zoom and device pixel ratio; rebuilt when stale. A strip too large
    // to hold at that size (a damaged file's very long name at a large zoom) is held only
    // around what the line shows: displayOrigin is the device column of the strip that
    // column 0 of display shows.
    mutable QImage display;
    mutable bool displayStale = true;
    mutable int displayOrigin = 0;
    float left = 0;  // the strip's left edge in pixels of the line
    // The face the sampling surface last printed with; a prefix font mode outside 0..3
    // keeps it.
    Face surfaceFace = Face::Gothic;
    chimei::GlyphCache glyphs;

    // The scroll: ScrollStop is !scrolling. A newer SetChimei bumps the generation, so a
    // call that was overtaken during its yield leaves the line to the newer one.
    bool scrolling = false;
    quint64 generation = 0;
    chimei::ScrollMotion motion;
    bool manual = false;
    QTimer timer;
    QElapsedTimer clock;
    qint64 lastTickNs = 0;
};

ChimeiCtl_DX::ChimeiCtl_DX(ISleeper& sleeper, QWidget* parent)
    : QWidget(parent), d(std::make_unique<Impl>(sleeper)) {
    resize(chimei::kFrameWidth, chimei::kStripHeight);
    setAttribute(Qt::WA_OpaquePaintEvent);
    d->strip = blankStrip(chimei::kFrameWidth, d->backColor);
    d->timer.setTimerType(Qt::PreciseTimer);
    d->timer.setInterval(kTickMs);
    connect(&d->timer, &QTimer::timeout, this, &ChimeiCtl_DX::onScrollTimer);
}

ChimeiCtl_DX::~ChimeiCtl_DX() = default;

Bgr ChimeiCtl_DX::BackColor() const { return d->backColor; }
void ChimeiCtl_DX::setBackColor(Bgr c) {
    d->backColor = c;
    d->strip.fill(toQColor(c));
    d->drawn.clear();
    stripChanged();
    update();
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
// The frame has no border, so both looks draw the same line.
void ChimeiCtl_DX::setAppearance(int16_t v) { d->appearance = v; }
int16_t ChimeiCtl_DX::FontMode() const { return d->fontMode; }
void ChimeiCtl_DX::setFontMode(int16_t v) { d->fontMode = v; }
bool ChimeiCtl_DX::FontBold() const { return d->fontBold; }
void ChimeiCtl_DX::setFontBold(bool v) { d->fontBold = v; }
int16_t ChimeiCtl_DX::TsugiwaMode() const { return d->tsugiwaMode; }
void ChimeiCtl_DX::setTsugiwaMode(int16_t v) { d->tsugiwaMode = (v < 0 || v > 2) ? 0 : v; }
Bgr ChimeiCtl_DX::TsugiwaColor() const { return d->tsugiwaColor; }
void ChimeiCtl_DX::setTsugiwaColor(Bgr c) { d->tsugiwaColor = c; }
int16_t ChimeiCtl_DX::TsugiwaFontMode() const { return d->tsugiwaFontMode; }
void ChimeiCtl_DX::setTsugiwaFontMode(int16_t v) { d->tsugiwaFontMode = v; }
bool ChimeiCtl_DX::TsugiwaBold() const { return d->tsugiwaBold; }
void ChimeiCtl_DX::setTsugiwaBold(bool v) { d->tsugiwaBold = v; }

void ChimeiCtl_DX::SetChimei(QString& text) {
    // The line lets pending events run only once it shows this name whole: a handler run
    // there (a step clicked meanwhile, which may itself wait for a chime to end) finds the
    // line matching the fares drawn with it, never an older name left while newer ones
    // wait in yields of their own. A SetChimei run there is newer and takes the line.
    const quint64 call = ++d->generation;

    // The strip is cleared first; the empty text leaves it so and lets a running scroll
    // go on moving the empty strip until the next name arrives.
    d->strip.fill(toQColor(d->backColor));
    d->drawn.clear();
    stripChanged();
    if (text.isEmpty()) {
        d->text.clear();
        update();
        d->sleeper.yieldEvents();
        return;
    }

    // Whatever this name needs, a running scroll is over: a tick during the yield below
    // must not move the new strip by the old motion.
    d->timer.stop();
    d->scrolling = false;

    // Cut in Shift-JIS: one 2-byte piece per cell. The caller's text comes back as it
    // reads in Shift-JIS (unchanged for every text the fare files can hold).
    const QByteArray bytes = cp932::encodeLossy(text);
    text = cp932::decode(bytes);
    d->text = text;
    // A damaged fare file can hold a name of 65,535 bytes; the line draws at most
    // kMaxCells cells of it, far beyond any real stop name, so that its strip stays small.
    const int byteCount = static_cast<int>(std::min<qsizetype>(bytes.size(), 2 * kMaxCells));
    const bool prefix = d->tsugiwaMode != 0;
    const chimei::CellPlacement place = chimei::placeCells(byteCount / 2, prefix);

    d->strip = blankStrip(place.stripWidth, d->backColor);
    stripChanged();
    // A name that scrolls starts hidden beyond the right edge.
    d->left = place.scrolls ? static_cast<float>(chimei::kFrameWidth) : 0.0f;
    if (prefix) DrawTsugiwa();
    for (int k = 1; 2 * k - 1 <= byteCount; ++k) {
        QString piece = cp932::decode(MidB(bytes, 2 * k - 1, 2));
        int32_t x = place.first + place.pitch * (k - 1);
        int32_t y = 0;
        DrawDot54(x, y, piece);
    }
    update();

    d->sleeper.yieldEvents();
    if (call != d->generation) return;  // a newer name arrived during the yield

    if (place.scrolls) {
        startScroll(place.stripWidth);
    } else {
        stopScroll();
    }
    d->sleeper.yieldEvents();
}

void ChimeiCtl_DX::Refresh() { update(); }

QString ChimeiCtl_DX::text() const { return d->text; }

void ChimeiCtl_DX::DrawDot54(int32_t& x, int32_t& y, QString& ch) {
    if (ch.isEmpty()) return;
    ch = chimei::horizontalForm(ch);
    d->surfaceFace = chimei::nameFace(d->fontMode, chimei::pieceCode(ch));
    const chimei::DotPattern& dots =
        d->glyphs.get(ch, d->surfaceFace, GlyphSize::Large, d->fontBold);
    drawDots(d->strip, x, y, dots, rgbOf(d->foreColor));
    d->drawn.push_back({x, y, dots, rgbOf(d->foreColor)});
    stripChanged();
}

void ChimeiCtl_DX::DrawTsugiwa() {
    const QRgb color = rgbOf(d->tsugiwaColor);
    d->surfaceFace = chimei::tsugiFace(d->tsugiwaFontMode, d->surfaceFace);
    const chimei::DotPattern& tsugi =
        d->glyphs.get(QStringLiteral("次"), d->surfaceFace, GlyphSize::Large, d->tsugiwaBold);
    drawDots(d->strip, 0, 0, tsugi, color);
    d->drawn.push_back({0, 0, tsugi, color});
    const GlyphSize waSize = d->tsugiwaMode == 1 ? GlyphSize::Small : GlyphSize::Large;
    d->surfaceFace = chimei::waFace(d->tsugiwaFontMode, d->surfaceFace);
    const chimei::DotPattern& wa =
        d->glyphs.get(QStringLiteral("は"), d->surfaceFace, waSize, d->tsugiwaBold);
    drawDots(d->strip, chimei::kCellPixels, 0, wa, color);
    d->drawn.push_back({chimei::kCellPixels, 0, wa, color});
    stripChanged();
}

void ChimeiCtl_DX::readProperties(const QVariantMap& store) {
    auto num = [&](const char* key, qint64 def) {
        return store.value(QLatin1String(key), def).toLongLong();
    };
    d->backColor = static_cast<Bgr>(num("BackColor", kStoreBackColor));
    d->foreColor = static_cast<Bgr>(num("ForeColor", kStoreForeColor));
    d->speed = static_cast<int16_t>(num("Speed", kStoreSpeed));
    d->scrollStartWait = static_cast<int32_t>(num("ScrollStartWait", kStoreScrollStartWait));
    d->mode = static_cast<int16_t>(num("Mode", 0));
    d->appearance = static_cast<int16_t>(num("Appearance", kStoreAppearance));
    d->fontMode = static_cast<int16_t>(num("FontMode", 0));
    d->fontBold = store.value(QStringLiteral("FontBold"), false).toBool();
    d->tsugiwaMode = static_cast<int16_t>(num("TsugiwaMode", 0));
    d->tsugiwaColor = static_cast<Bgr>(num("TsugiwaColor", kStoreTsugiwaColor));
    d->tsugiwaFontMode = static_cast<int16_t>(num("TsugiwaFontMode", 0));
    d->tsugiwaBold = store.value(QStringLiteral("TsugiwaBold"), false).toBool();
    d->strip.fill(toQColor(d->backColor));
    d->drawn.clear();
    stripChanged();
    update();
}

QVariantMap ChimeiCtl_DX::writeProperties() const {
    QVariantMap store;
    auto put = [&](const char* key, qint64 value, qint64 def) {
        if (value != def) store.insert(QLatin1String(key), value);
    };
    put("BackColor", d->backColor, kStoreBackColor);
    put("ForeColor", d->foreColor, kStoreForeColor);
    put("Speed", d->speed, kStoreSpeed);
    put("ScrollStartWait", d->scrollStartWait, kStoreScrollStartWait);
    put("Mode", d->mode, 0);
    put("Appearance", d->appearance, kStoreAppearance);
    put("FontMode", d->fontMode, 0);
    if (d->fontBold) store.insert(QStringLiteral("FontBold"), true);
    put("TsugiwaMode", d->tsugiwaMode, 0);
    put("TsugiwaColor", d->tsugiwaColor, kStoreTsugiwaColor);
    put("TsugiwaFontMode", d->tsugiwaFontMode, 0);
    if (d->tsugiwaBold) store.insert(QStringLiteral("TsugiwaBold"), true);
    return store;
}

const QImage& ChimeiCtl_DX::stripImage() const { return d->strip; }

int ChimeiCtl_DX::zoom() const { return d->zoom; }

void ChimeiCtl_DX::setZoom(int k) {
    k = std::clamp(k, 1, kMaxZoom);
    if (k == d->zoom) return;
    d->zoom = k;
    resize(chimei::kFrameWidth * k, chimei::kStripHeight * k);
    stripChanged();
    update();
}

qreal ChimeiCtl_DX::deviceScale() const { return d->zoom * devicePixelRatioF(); }

void ChimeiCtl_DX::stripChanged() { d->displayStale = true; }

const QImage& ChimeiCtl_DX::displayStrip() const {
    const qreal ratio = devicePixelRatioF();
    const qreal scale = d->zoom * ratio;
    if (scale == 1) {
        d->displayOrigin = 0;
        return d->strip;
    }
    const int fullWidth = static_cast<int>(std::ceil(d->strip.width() * scale));
    const int height = static_cast<int>(std::ceil(d->strip.height() * scale));
    // The whole strip when it is of a reasonable size (up to 64 MiB), else three widths of
    // the line about what it shows now.
    constexpr qint64 kMaxDisplayBytes = qint64{64} << 20;
    const bool whole = qint64{fullWidth} * height * 4 <= kMaxDisplayBytes;
    const int lineWidth = static_cast<int>(std::ceil(width() * ratio));
    const int shownFrom = std::clamp(-paintedLeft(), 0, fullWidth);
    const int windowWidth = whole ? fullWidth : std::min(fullWidth, 3 * lineWidth);
    const bool inWindow =
        shownFrom >= d->displayOrigin &&
        std::min(shownFrom + lineWidth, fullWidth) <= d->displayOrigin + d->display.width();
    if (d->displayStale || d->display.devicePixelRatio() != ratio ||
        d->display.width() != windowWidth || d->display.height() != height ||
        (!whole && !inWindow)) {
        d->displayOrigin =
            whole ? 0 : std::clamp(shownFrom - lineWidth, 0, fullWidth - windowWidth);
        d->display = QImage(windowWidth, height, QImage::Format_RGB32);
        d->display.fill(toQColor(d->backColor));
        const qreal cellDevice = chimei::kCellPixels * scale;
        for (const Impl::DrawnCell& c : d->drawn) {
            const qreal from = c.x * scale - d->displayOrigin;
            if (from + cellDevice < 0 || from > windowWidth) continue;
            drawRoundDots(d->display, scale, c.x, c.y, c.dots, c.color, d->displayOrigin);
        }
        d->display.setDevicePixelRatio(ratio);
        d->displayStale = false;
    }
    return d->display;
}

int ChimeiCtl_DX::paintedLeft() const {
    return static_cast<int>(std::lround(d->left * deviceScale()));
}
float ChimeiCtl_DX::stripLeft() const { return d->left; }
bool ChimeiCtl_DX::isScrolling() const { return d->scrolling; }
int ChimeiCtl_DX::scrollTickInterval() const { return d->timer.interval(); }
qsizetype ChimeiCtl_DX::glyphCacheSize() const { return d->glyphs.size(); }
void ChimeiCtl_DX::clearGlyphCache() { d->glyphs.clear(); }

void ChimeiCtl_DX::setManualScroll(bool manual) {
    d->manual = manual;
    if (manual) {
        d->timer.stop();
    } else if (d->scrolling) {
        d->lastTickNs = d->clock.isValid() ? d->clock.nsecsElapsed() : 0;
        d->timer.start();
    }
}

void ChimeiCtl_DX::startScroll(int stripWidth) {
    if (d->speed == 0) setSpeed(1);
    // A new long name replaces a running scroll: the pass starts again from the right edge.
    d->motion.start(stripWidth);
    d->left = d->motion.left();
    d->scrolling = true;
    d->timer.setInterval(kTickMs);
    update();
    if (d->manual) return;
    if (!d->clock.isValid()) d->clock.start();
    d->lastTickNs = d->clock.nsecsElapsed();
    if (!d->timer.isActive()) d->timer.start();
}

void ChimeiCtl_DX::stopScroll() {
    d->timer.stop();
    d->scrolling = false;
    d->left = 0;
    update();
}

void ChimeiCtl_DX::advanceScroll(int ms) {
    if (!d->scrolling || ms <= 0) return;
    const int before = paintedLeft();
    const int passes = d->motion.passes();
    d->motion.advance(ms, d->speed, d->scrollStartWait);
    d->left = d->motion.left();
    const int after = paintedLeft();
    // Nothing is painted until the strip lands on another device pixel. Then the line's
    // pixels move with the strip (the strip and the line share one background, so the
    // whole line moves) and only the columns that come into view are painted; a strip
    // that wrapped back to the right edge, or a move that is no whole pixel of the
    // widget's own coordinates, paints the line again.
    // Nothing moves during the re-entry pause: the timer sleeps through it in one wait
    // instead of waking every tick for nothing.
    const int pause = d->motion.pauseLeftMs();
    d->timer.setInterval(pause > kTickMs ? pause : kTickMs);
    if (after == before) return;
    const qreal ratio = devicePixelRatioF();
    const int shift = after - before;
    const bool whole = ratio == std::floor(ratio) && shift % static_cast<int>(ratio) == 0;
    if (d->motion.passes() == passes && whole && std::abs(shift) < width() * ratio) {
        scroll(shift / static_cast<int>(ratio), 0);
    } else {
        update();
    }
}

void ChimeiCtl_DX::onScrollTimer() {
    constexpr qint64 kNsPerMs = 1000000;
    const qint64 now = d->clock.nsecsElapsed();
    qint64 ms = (now - d->lastTickNs) / kNsPerMs;
    // A wait through the pause is no stall: only what runs past the planned wait counts
    // as the thread having been blocked.
    const qint64 longest = kMaxTickMs + (d->timer.interval() > kTickMs ? d->timer.interval() : 0);
    if (ms > longest) {
        ms = longest;
        d->lastTickNs = now;
    } else {
        d->lastTickNs += ms * kNsPerMs;  // keep the fraction for the next tick
    }
    advanceScroll(static_cast<int>(ms));
}

void ChimeiCtl_DX::paintEvent(QPaintEvent* event) {
    const QImage& strip = displayStrip();
    const qreal ratio = devicePixelRatioF();
    const QPointF at((paintedLeft() + d->displayOrigin) / ratio, chimei::kStripTop * d->zoom);
    QPainter p(this);
    p.setClipRegion(event->region());
    p.fillRect(event->rect(), toQColor(d->backColor));
    p.drawImage(at, strip);
}

}  // namespace zarumina
