#include "controls/ChimeiCtl_DX.h"

#include <QElapsedTimer>
#include <QPainter>
#include <QTimer>
#include <algorithm>
#include <cmath>

#include "controls/ChimeiLayout.h"
#include "controls/DotGlyphs.h"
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
    d->sleeper.yieldEvents();
    const quint64 call = ++d->generation;

    // The strip is cleared first; the empty text leaves it so and lets a running scroll
    // go on moving the empty strip until the next name arrives.
    d->strip.fill(toQColor(d->backColor));
    if (text.isEmpty()) {
        d->text.clear();
        update();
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
}

void ChimeiCtl_DX::Refresh() { update(); }

QString ChimeiCtl_DX::text() const { return d->text; }

void ChimeiCtl_DX::DrawDot54(int32_t& x, int32_t& y, QString& ch) {
    if (ch.isEmpty()) return;
    ch = chimei::horizontalForm(ch);
    d->surfaceFace = chimei::nameFace(d->fontMode, chimei::pieceCode(ch));
    drawDots(d->strip, x, y, d->glyphs.get(ch, d->surfaceFace, GlyphSize::Large, d->fontBold),
             rgbOf(d->foreColor));
}

void ChimeiCtl_DX::DrawTsugiwa() {
    const QRgb color = rgbOf(d->tsugiwaColor);
    d->surfaceFace = chimei::tsugiFace(d->tsugiwaFontMode, d->surfaceFace);
    drawDots(d->strip, 0, 0,
             d->glyphs.get(QStringLiteral("次"), d->surfaceFace, GlyphSize::Large, d->tsugiwaBold),
             color);
    const GlyphSize waSize = d->tsugiwaMode == 1 ? GlyphSize::Small : GlyphSize::Large;
    d->surfaceFace = chimei::waFace(d->tsugiwaFontMode, d->surfaceFace);
    drawDots(d->strip, chimei::kCellPixels, 0,
             d->glyphs.get(QStringLiteral("は"), d->surfaceFace, waSize, d->tsugiwaBold), color);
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
float ChimeiCtl_DX::stripLeft() const { return d->left; }
bool ChimeiCtl_DX::isScrolling() const { return d->scrolling; }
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
    d->motion.advance(ms, d->speed, d->scrollStartWait);
    const float left = d->motion.left();
    const bool moved = std::lround(left) != std::lround(d->left);
    d->left = left;
    if (moved) update();  // repaint only when the strip lands on another pixel
}

void ChimeiCtl_DX::onScrollTimer() {
    constexpr qint64 kNsPerMs = 1000000;
    const qint64 now = d->clock.nsecsElapsed();
    qint64 ms = (now - d->lastTickNs) / kNsPerMs;
    if (ms > kMaxTickMs) {
        ms = kMaxTickMs;
        d->lastTickNs = now;
    } else {
        d->lastTickNs += ms * kNsPerMs;  // keep the fraction for the next tick
    }
    advanceScroll(static_cast<int>(ms));
}

void ChimeiCtl_DX::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), toQColor(d->backColor));
    p.drawImage(QPoint(static_cast<int>(std::lround(d->left)), chimei::kStripTop), d->strip);
}

}  // namespace zarumina
