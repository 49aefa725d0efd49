#pragma once
// One row of segment-style digit cells: the fare cells of the panel, its clock fields
// and the preview sample of the options window.
//
// The face is drawn in two passes into a retained image: Keta() times "8" in the unlit
// colour (every segment dark), then the shown text right-aligned in the lit colour. A
// blank cell is therefore a cell of dark segments, never an empty one.
//
// From value to shown text (shownText()):
//   1. zero rule by ZeroMode (empty = the empty text; 0 and -1 compare numerically):
//        0: empty or 0 -> ""      1: empty or 0 -> 0
//        2: -1 -> 0, else 0 -> "" 3: empty, 0 or -1 -> 0       other: unchanged
//   2. a numeric value with FillZero n > 0 is padded to n digits (5 -> "005", -1 -> "-01")
//   3. Shift s appends s blanks (moves the value s cells to the left)
//   4. the rightmost Keta characters are shown (12345 in four cells shows 2345)

#include <QImage>
#include <QVariant>
#include <QWidget>
#include <cstdint>
#include <optional>

#include "controls/SegmentFace.h"
#include "platform/Color.h"

namespace zarumina {

// The digit settings dialog that ShowSetDlg() opens. The companion library's dialogs
// implement it; the control knows only this.
class IDigitSettingsDialog {
public:
    virtual ~IDigitSettingsDialog() = default;
    // zeroMode, shift and fillZero go in as the control's values and come back as the
    // dialog leaves them (unchanged when the user cancels). Returns 1 when the user
    // accepted, 0 otherwise.
    virtual int32_t Call_dlg100(QWidget* owner, int16_t keta, int16_t& zeroMode, int16_t& shift,
                                int16_t& fillZero) = 0;
};

class K_Degit : public QWidget {
    Q_OBJECT
public:
    // dialog opens the settings dialog of ShowSetDlg(); it may be null where the control
    // never shows it (the dialog then reports cancel).
    explicit K_Degit(IDigitSettingsDialog* dialog, QWidget* parent = nullptr);

    // Colour of unlit segments. Default 0x969696. Redraws on a change.
    Bgr BaseForeColor() const { return baseForeColor_; }
    void setBaseForeColor(Bgr c);
    // Colour of lit segments. Default 0x72D2F8. Redraws on a change.
    Bgr DegitForeColor() const { return degitForeColor_; }
    void setDegitForeColor(Bgr c);
    // Minimum digits of a numeric value, zero-padded; 0 = none. Above Keta -> Keta. No redraw.
    int16_t FillZero() const { return fillZero_; }
    void setFillZero(int16_t v);
    // 0..3 (see above); 4 or more -> 0, smaller values stored unchanged. No redraw.
    int16_t ZeroMode() const { return zeroMode_; }
    void setZeroMode(int16_t v);
    // Cells the value moves left; clamped to 0..Keta-1. No redraw.
    int16_t Shift() const { return shift_; }
    void setShift(int16_t v);
    // Number of cells, 1..15; anything else -> 4. Resizes and redraws. Default 4.
    int16_t Keta() const { return keta_; }
    void setKeta(int16_t v);
    // Cell size 0..3 (geometry table); anything else -> 0. Resizes and redraws. Default 0.
    int16_t DegitSize() const { return degitSize_; }
    void setDegitSize(int16_t v);
    // Segment face: 1 = B, 2 = C, anything else A. Stored unchanged. Redraws. Default 0.
    int16_t DegitStyle() const { return degitStyle_; }
    void setDegitStyle(int16_t v);
    // A number or a text, stored unchanged; drawing never changes it. Default integer 0.
    QVariant Value() const { return value_; }
    void setValue(const QVariant& v);
    // Whether the container lets the user open the settings dialog. Default true.
    bool UserSet() const { return userSet_; }
    void setUserSet(bool v) { userSet_ = v; }
    // Background. Default 0x808080. Redraws on a change.
    Bgr BackColor() const { return backColor_; }
    void setBackColor(Bgr c);
    // Background, unlit and lit colours at once, with one redraw; none when all three are
    // as they were (so for each single colour setter).
    void setColors(Bgr back, Bgr baseFore, Bgr degitFore);

    // true: every segment lit ("8" in every cell); false: every segment dark. ZeroMode,
    // Shift and FillZero keep their values.
    void ResetDegit(bool lit);

    // Opens the digit settings dialog; stores what it returns for ZeroMode, Shift and
    // FillZero without the assignment rules, redraws, and returns the dialog's result
    // (1 = accepted).
    int32_t ShowSetDlg();

    // Exactly Keta() characters: what each cell shows, an unlit cell as a space.
    QString shownCells() const;

    // The rules above as a pure function: the text the cells light, right-aligned, at
    // most keta characters (shorter texts leave the left cells unlit).
    static QString shownText(const QVariant& value, int zeroMode, int fillZero, int shift,
                             int keta);

    // Drawing size: whole factor k (1..4) times the cell geometry, drawn at that size (not
    // scaled up from the 1x pixels) and at the screen's device pixel ratio. The cells'
    // values and layout do not change. Resizes and redraws.
    int zoom() const { return zoom_; }
    void setZoom(int k);

    // Cell geometry in pixels for a DegitSize.
    struct Geometry {
        int cellWidth;
        int height;
        int fontPoints;
    };
    static Geometry geometry(int degitSize);

    // The retained face, at the control's size times the device pixel ratio (its
    // devicePixelRatio() says which).
    const QImage& face() const;

signals:
    void DblClick();

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseDoubleClickEvent(QMouseEvent*) override;

private:
    void resizeToCells();
    void DrawDegit();
    void renderFace() const;

    IDigitSettingsDialog* dialog_;
    Bgr baseForeColor_ = 0x969696;
    Bgr degitForeColor_ = 0x72D2F8;
    Bgr backColor_ = 0x808080;
    int16_t fillZero_ = 0;
    int16_t zeroMode_ = 0;
    int16_t shift_ = 0;
    int16_t keta_ = 4;
    int16_t degitSize_ = 0;
    int16_t degitStyle_ = 0;
    QVariant value_ = 0;
    bool userSet_ = true;
    int zoom_ = 1;
    QString cells_;  // what the face shows, Keta() characters

    // What the last DrawDegit fixed for the face to show. The face itself is drawn when it
    // is first needed (painted, grabbed or read), so that a run of settings, each of which
    // redraws, draws it once.
    struct Drawn {
        QString shown;
        Bgr back = 0, baseFore = 0, degitFore = 0;
        int16_t degitSize = 0, degitStyle = 0, keta = 4;
        int zoom = 1;
        bool operator==(const Drawn&) const = default;
    };
    Drawn drawn_;
    // Background and dark "8"s, reused while what it was drawn for stays.
    struct DarkRowKey {
        Bgr back = 0, baseFore = 0;
        int16_t degitSize = -1, degitStyle = 0, keta = 0;
        int zoom = 0;
        qreal ratio = 0;
        bool operator==(const DarkRowKey&) const = default;
    };
    mutable bool faceStale_ = true;
    mutable QImage face_;
    mutable QImage darkRow_;
    mutable DarkRowKey darkRowKey_;
    mutable std::optional<SegmentFace> segmentFace_;  // of the drawn DegitStyle and DegitSize
    mutable std::optional<SegmentRuns> segmentRuns_;  // of segmentFace_ at the drawn scale
};

}  // namespace zarumina
