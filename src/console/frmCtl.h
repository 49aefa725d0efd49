#pragma once
// The operator's console "集中操作盤": route entry, stepping, display clear, backlight,
// speech group, late-night fares, scroll settings, the ticket preview and the settings
// and version buttons. Closing it (after confirmation) ends the program.
//
// The handlers of the route-entry frames, route setting, the stop display and stepping
// live in core/ (RouteEntry, RouteSetting, StopDisplay, Stepping); this class lays the
// controls out and routes their events there.

#include "platform/Widgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QWidget>

#include <array>
#include <memory>

namespace zarumina {

class Zarumina;
class RouteEntry;
class RouteSetting;
class StopDisplay;
class Stepping;

// A frame that reports double-clicks (the route-entry frames switch on them).
class DblClickFrame : public QFrame {
    Q_OBJECT
public:
    using QFrame::QFrame;
signals:
    void doubleClicked();

protected:
    void mouseDoubleClickEvent(QMouseEvent*) override;
};

// The ticket preview picture: a white image the plugin draws on.
class PreviewPicture : public QWidget {
    Q_OBJECT
public:
    explicit PreviewPicture(QWidget* parent);
    QImage& image() { return image_; }
    void clear();  // to the background colour (white)
signals:
    void rightPressed(QPoint globalPos);

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;

private:
    QImage image_;
};

class frmCtl : public QWidget {
    Q_OBJECT
public:
    explicit frmCtl(Zarumina& run);
    ~frmCtl() override;

    // Load: panel title, rounded keypad keys, speech engine.
    void Form_Load();
    // Puts stop row onto the panel (fares, information digits, preview, stop name).
    void DispData(int16_t row);
    // Applies backlight state Index (0 OFF, 1 ON1, 2 ON2): panel picture, label colours.
    void Option4_Click(int Index);

    void Command1_Click(int index);  // "リセット"
    void Command2_Click(int index);  // 1 "データ送り", 0 "データ戻し"
    void Check1_Click();             // "表示消去"
    void Command4_Click();           // "設定..."
    void Command8_Click();           // "ﾊﾞｰｼﾞｮﾝ"
    void Check4_Click();             // preview fold
    void HScroll1_Change(int index);
    void MnuHideCopy_Click();
    void Frame1_DblClick(int index);
    void CommandButton1_Click(int index);
    void List2_Click(int index);
    void List3_Click(int index);

    // Console variables.
    QString RouteSetDate;
    int16_t SavedTsugiwaMode = 0;
    int16_t EntryMode = 0;
    int16_t KeypadTarget = 0;

    // Route entry (lists / keypad), stacked.
    std::array<QFrame*, 2> Frame1{};
    QLabel* Label5 = nullptr;
    QLabel* Label6 = nullptr;
    QLabel* Label7 = nullptr;
    std::array<QListWidget*, 5> List2{};
    std::array<QListWidget*, 3> List3{};
    QLabel* Picture1 = nullptr;
    std::array<QPushButton*, 2> Command1{};
    QLabel* Label9 = nullptr;
    std::array<QLabel*, 3> Label2{};
    std::array<ColorButton*, 12> CommandButton1{};

    QPushButton* Check1 = nullptr;  // graphical check box "表示消去"
    std::array<ColorButton*, 2> Command2{};
    QGroupBox* grpK_Tape = nullptr;
    ColorButton* cmdTapeBack = nullptr;
    ColorButton* cmdTapeNext = nullptr;
    QPushButton* cmdTapeStop = nullptr;
    QPushButton* cmdTapeSet = nullptr;
    QGroupBox* Frame2 = nullptr;
    std::array<ColorButton*, 3> Option4{};  // graphical option buttons OFF / ON1 / ON2
    QFrame* Frame6 = nullptr;
    std::array<QLabel*, 2> Label3{};
    std::array<QLabel*, 2> Label1{};
    std::array<QScrollBar*, 2> HScroll1{};
    QCheckBox* Check2 = nullptr;  // "深夜料金"
    QPushButton* Command4 = nullptr;
    QPushButton* Command8 = nullptr;
    QPushButton* Check4 = nullptr;  // graphical check box ">>"
    QLabel* Label4 = nullptr;
    PreviewPicture* picSeirikenPrev = nullptr;
    QComboBox* Combo1 = nullptr;
    QMenu* MnuHide = nullptr;
    QAction* MnuHideCopy = nullptr;

    // Twips of the two widths that Check4 switches between.
    static constexpr int kNarrowTw = 5385;
    static constexpr int kWideTw = 9000;
    static constexpr int kHeightTw = 2595;

protected:
    void closeEvent(QCloseEvent*) override;

private:
    void setupUi();
    void setupEntryFrames();
    Zarumina& run_;
    std::unique_ptr<RouteEntry> entry_;
    std::unique_ptr<RouteSetting> routeSetting_;
    std::unique_ptr<StopDisplay> stopDisplay_;
    std::unique_ptr<Stepping> stepping_;
};

}  // namespace zarumina
