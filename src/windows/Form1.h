#pragma once
// The fare display panel: a borderless 582 x 292 window with the picture of the device's
// face, three rows of six fare cells with their ticket-number labels, the dot-matrix
// stop-name line and two (hidden) clock fields.
//
// The panel draws what it is given and reports a double-click on a fare cell; the
// operations set its cells, labels, stop-name line and picture through the accessors.

#include "platform/Color.h"

#include <QImage>
#include <QLabel>
#include <QTimer>
#include <QWidget>

#include <array>

namespace zarumina {

class ChimeiCtl_DX;
class IClock;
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

    // Cell k: 1..18 the fare cells, 0 the hidden cell that takes what names no cell.
    K_Degit& fareCell(int k) const { return *ui.Degit[static_cast<size_t>(k)]; }
    // Label k above cell k (1..18).
    QLabel& ticketLabel(int k) const { return *ui.lblSeiriNum[static_cast<size_t>(k)]; }
    void setTicketLabelsVisible(bool visible);
    void setTicketLabelColour(Bgr colour);
    ChimeiCtl_DX& stopNameLine() const { return *ui.ChimeiCtl; }
    // Colours of the 18 fare cells and the clock fields.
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

    // The panel's place for the settings file, in twips. SetFormInfo keeps the panel where
    // it is when the stored place would leave it on no screen, and brings it inside the
    // screen's available area when part of it would fall outside.
    void GetFormInfo(PanelPosition& p) const;
    void SetFormInfo(const PanelPosition& p);

    // Gives the panel its rounded outline.
    void shapeOutline();
    void DeleteRgn() {}
    void Timer1_Timer();

    static constexpr int kWidth = 582;
    static constexpr int kHeight = 292;

    // The panel's controls, for its own code and for tests that look at them as a user
    // does. Other layers use the accessors above.
    struct Ui {
        std::array<K_Degit*, 19> Degit{};       // 1..18 the fare cells; 0 hidden
        std::array<QLabel*, 19> lblSeiriNum{};  // 1..18 above the cells; 0 hidden
        ChimeiCtl_DX* ChimeiCtl = nullptr;
        std::array<K_Degit*, 2> TimeDegit{};
        QTimer Timer1;
        std::array<QImage, 3> imgRes;  // panel pictures per backlight state
    } ui;

signals:
    // A double-click on fare cell index (1..18).
    void cellDoubleClicked(int index);
    // The window manager asks to close the panel. The panel never closes on its own: the
    // request is the console's (a slot that ignores the event keeps both open).
    void closeRequested(QCloseEvent* event);

protected:
    void closeEvent(QCloseEvent* e) override { emit closeRequested(e); }
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;

private:
    IClock& clock_;
    QImage picture_;
};

}  // namespace zarumina
