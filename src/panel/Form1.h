#pragma once
// The fare display panel: a borderless 582 x 292 window with the picture of the device's
// face, three rows of six fare cells with their ticket-number labels, the dot-matrix
// stop-name line and two (hidden) clock fields.

#include "platform/Color.h"

#include <QImage>
#include <QLabel>
#include <QTimer>
#include <QWidget>

#include <array>

namespace zarumina {

class Zarumina;
class K_Degit;
class ChimeiCtl_DX;

class Form1 : public QWidget {
    Q_OBJECT
public:
    explicit Form1(Zarumina& run);
    ~Form1() override;

    // The start-up sequence of the whole system.
    void Form_Load();
    // Settings dialog of one cell; on acceptance its zero mode, shift and fill zero go to
    // all 18 cells.
    void Degit_DblClick(int index);
    void Timer1_Timer();
    void DeleteRgn() {}

    // The panel's background picture.
    const QImage& picture() const { return picture_; }
    void setPicture(const QImage& p);

    std::array<K_Degit*, 19> Degit{};         // 1..18 the fare cells; 0 hidden
    std::array<QLabel*, 19> lblSeiriNum{};    // 1..18 above the cells; 0 hidden
    ChimeiCtl_DX* ChimeiCtl = nullptr;
    std::array<K_Degit*, 2> TimeDegit{};
    QTimer Timer1;
    std::array<QImage, 3> imgRes;             // panel pictures per backlight state

    static constexpr int kWidth = 582;
    static constexpr int kHeight = 292;

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;

private:
    Zarumina& run_;
    QImage picture_;
};

}  // namespace zarumina
