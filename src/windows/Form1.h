#pragma once
// The fare display panel: a borderless 582 x 292 window with the picture of the device's
// face, three rows of six fare cells with their ticket-number labels, the dot-matrix
// stop-name line and two (hidden) clock fields.
//
// The panel draws what it is given and reports a double-click on a fare cell; the
// operations set its cells, labels, stop-name line and picture through the accessors.

#include "platform/Color.h"
#include "platform/WindowDrag.h"

#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <array>
#include <optional>

namespace zarumina {

class ChimeiCtl_DX;
class IClock;
class ZoomLabel;
}  // namespace zarumina

class QScreen;

namespace zarumina {
class IDigitSettingsDialog;
class ISleeper;
class K_Degit;
struct PanelPosition;

class Form1 : public QWidget {
    Q_OBJECT
public:
    // sleeper: the stop-name line's pauses; clock: the clock fields; dialog: the digit
    // settings dialog of the cells.
    Form1(ISleeper& sleeper, IClock& clock, IDigitSettingsDialog& dialog);
    ~Form1() override;

    // Cell k: 1..cellCount() the fare cells, 0 the hidden cell that takes what names no
    // cell (and cells past cellCount(), which are hidden).
    K_Degit& fareCell(int k) const { return *ui.Degit[static_cast<size_t>(k)]; }
    // Label k above cell k (1..cellCount()).
    QLabel& ticketLabel(int k) const { return *ui.lblSeiriNum[static_cast<size_t>(k)]; }
    void setTicketLabelsVisible(bool visible);
    void setTicketLabelColour(Bgr colour);
    ChimeiCtl_DX& stopNameLine() const { return *ui.ChimeiCtl; }
    // The panel's size: 18 cells (the specified panel) or 24, 30, 36, 42 or 48, six a row,
    // the rows past the third added below with the same cell and label geometry. A cell
    // that comes into use takes the digit settings and colours of cell 18; the panel's
    // height grows by a row pitch for each added row (the zoom and the place kept).
    int cellCount() const { return cells_; }
    void setCellCount(int n);
    static bool isPanelSize(int n) { return n >= 18 && n <= kMaxCells && n % 6 == 0; }
    static constexpr int kBaseCells = 18;
    static constexpr int kMaxCells = 48;
    static constexpr int kRowPitch = 54;
    // The panel's size in pixels at 1x with n cells.
    static QSize panelSize(int n) {
        return {kWidth, kHeight + kRowPitch * ((std::clamp(n, kBaseCells, kMaxCells) + 5) / 6 - 3)};
    }
    // Fares in pages: how long each page is shown (0: no paging, the panel shows its cells'
    // worth of fares only), and the page mark drawn in the panel's bottom-right corner
    // ("1/2"; empty: none).
    int pageIntervalMs() const { return pageIntervalMs_; }
    void setPageInterval(int ms);
    static constexpr int kDefaultPageIntervalMs = 3000;
    static const std::array<int, 4>& pageIntervals();  // the menu's choices besides "off"
    const QString& pageMark() const { return pageMark_; }
    void setPageMark(const QString& mark);
    // Colours of the fare cells and the clock fields.
    void setDigitColours(Bgr back, Bgr unlit, Bgr lit);
    // The clock stops and its fields go blank; resumeClock starts it again when shown.
    void stopClock();
    void resumeClock();

    // The panel's background picture, and the built-in pictures per backlight state
    // (0 OFF, 1 ON1, 2 ON2).
    const QImage& picture() const { return picture_; }
    void setPicture(const QImage& p);
    const QImage& builtInPicture(int state) const { return ui.imgRes[static_cast<size_t>(state)]; }
    void setBuiltInPicture(int state, const QImage& p) {
        ui.imgRes[static_cast<size_t>(state)] = p;
    }

    // Who moves the panel when it is dragged by its surface (the window system's by
    // default).
    void setWindowMoveRequests(WindowMoveRequests requests) {
        drag_.setRequests(std::move(requests));
    }

    // The panel's place for the settings file, in twips (while full screen, the place it
    // returns to). SetFormInfo keeps the panel where it is when the stored place would
    // leave it on no screen, and brings it inside the screen's available area when part
    // of it would fall outside.
    void GetFormInfo(PanelPosition& p) const;
    void SetFormInfo(const PanelPosition& p);

    // Gives the panel its rounded outline.
    void shapeOutline();

    // ---- Size and full screen
    // The panel at whole factor k (1..kMaxUserZoom): every cell, label, the stop-name line
    // and the picture at k times their place and size, drawn at that size; the rounded
    // outline and the drag as at 1x. Ignored while full screen.
    int zoom() const { return zoom_; }
    void setZoom(int k);
    static constexpr int kMaxUserZoom = 4;
    // The largest whole zoom at which the panel of n cells fits into an area of that size
    // (at least 1).
    static int fittingZoom(QSize area, int cells = kBaseCells);
    // The largest zoom of 1..kMaxUserZoom at which the panel, at its size, fits the
    // available area of its screen (at least 1): the menu offers and the keys take no
    // larger one.
    int largestZoom() const;
    // The area the zoom must fit instead of the screen's (an empty size: the screen's).
    void setZoomArea(QSize area);
    // Full screen on screen (null: the panel's own): the panel at the largest zoom that
    // fits, centred on black. Leaving restores the zoom, the place and the outline.
    void showFullScreenOn(QScreen* screen);
    void leaveFullScreen();
    bool isPanelFullScreen() const { return fullScreen_; }
    // Where the panel lies in its window: at (0, 0) in its own size, or centred full screen.
    QRect panelRect() const;
    QRect pageMarkRect() const;  // where the page mark is drawn, over the rim's corner
    // The panel as a picture at its current size (times the device pixel ratio), the
    // pixels outside its rounded outline transparent.
    QImage snapshot();

    // The right-click menu (also what its keys reach): zoom, full screen, LED colours,
    // picture copy and save. Its actions report through the signals below.
    QMenu& contextMenu();
    // The LED colour presets of the menu, in order.
    struct LedPreset {
        const char16_t* name;
        Bgr colour;
    };
    static const std::array<LedPreset, 4>& ledPresets();
    void DeleteRgn() {}
    void Timer1_Timer();

    static constexpr int kWidth = 582;
    static constexpr int kHeight = 292;

    // The panel's controls, for its own code and for tests that look at them as a user
    // does. Other layers use the accessors above.
    struct Ui {
        std::array<K_Degit*, kMaxCells + 1> Degit{};       // 1..48 the fare cells; 0 hidden
        std::array<QLabel*, kMaxCells + 1> lblSeiriNum{};  // 1..48 above the cells; 0 hidden
        ChimeiCtl_DX* ChimeiCtl = nullptr;
        std::array<K_Degit*, 2> TimeDegit{};
        QTimer Timer1;
        std::array<QImage, 3> imgRes;  // panel pictures per backlight state
    } ui;

signals:
    // A double-click on fare cell index (1..cellCount()).
    void cellDoubleClicked(int index);
    // From the menu's "運賃表のサイズ": a panel of n cells.
    void cellCountRequested(int n);
    // From the menu's page times: pages of ms each (0: "ページ切替しない").
    void pageIntervalRequested(int ms);
    // From the right-click menu and its keys: a zoom of 1..kMaxUserZoom; full screen on
    // screen (null: the panel's own) and leaving it; LED colour preset i of ledPresets();
    // the panel's picture to the clipboard or to a file.
    void zoomRequested(int k);
    void fullScreenRequested(QScreen* screen);
    void fullScreenLeaveRequested();
    void ledPresetChosen(int preset);
    void copyPictureRequested();
    void savePictureRequested();
    // "自動運行...": the drive's window for the route as set.
    void driveRequested();
    // "リモート操作...": the dialog of the web console and the live panel page.
    void remoteControlRequested();
    // The window manager asks to close the panel. The panel never closes on its own: the
    // request is the console's (a slot that ignores the event keeps both open).
    void closeRequested(QCloseEvent* event);

protected:
    void closeEvent(QCloseEvent* e) override { emit closeRequested(e); }
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void contextMenuEvent(QContextMenuEvent*) override;
    // Coming to the front brings back a window of the program that was minimised.
    void changeEvent(QEvent*) override;

private:
    void layOut(int k, QPoint origin);
    // The window at the panel's size and zoom, its top-left corner where it is.
    void resizeInPlace();
    void createActions();
    void refreshMenu();
    const QImage& pictureAtScale();

    IClock& clock_;
    QImage picture_;
    int cells_ = kBaseCells;
    int pageIntervalMs_ = kDefaultPageIntervalMs;
    QString pageMark_;
    bool labelsShown_ = true;
    int zoom_ = 1;    // the user's zoom
    int drawn_ = 1;   // the zoom the panel is laid out at (larger when full screen)
    QSize zoomArea_;  // empty: the available area of the panel's screen
    QPoint origin_;   // the panel's top-left corner in the window
    bool fullScreen_ = false;
    bool shaped_ = false;               // the rounded outline is set
    QPoint normalPlace_;                // where the panel stood before full screen
    std::optional<QPoint> rightPress_;  // where the right button went down
    WindowDrag drag_{*this};            // a left drag on the panel's own surface
    // The picture drawn at the layout's zoom and device pixel ratio, from what it was
    // made of (the built-in picture is drawn anew, a picture from a file scaled up).
    QImage scaled_;
    qint64 scaledFrom_ = 0;
    QMenu menu_;
    struct Actions {
        QAction* zoomIn = nullptr;
        QAction* zoomOut = nullptr;
        QAction* zoomReset = nullptr;
        std::array<QAction*, kMaxUserZoom> zoomTo{};
        QAction* fullScreen = nullptr;
        QAction* leaveFullScreen = nullptr;
        QMenu* screens = nullptr;
        QMenu* leds = nullptr;
        QAction* copyPicture = nullptr;
        QAction* savePicture = nullptr;
        QMenu* sizes = nullptr;
        std::array<QAction*, 6> sizeTo{};
        QMenu* pages = nullptr;
        std::array<QAction*, 5> pageTo{};  // pageIntervals(), then "ページ切替しない"
    } actions_;
};

}  // namespace zarumina
