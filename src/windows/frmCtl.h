#pragma once
// The operator's console "集中操作盤": route entry, stepping, display clear, backlight,
// speech group, late-night fares, scroll settings, the ticket preview and the settings
// and version buttons.
//
// The console lays out its controls and keeps what concerns only itself: route entry
// (the keypad, the digit lists and the switch between their frames, with their click
// sounds), the preview fold, the scroll read-outs, copying the preview. What a button does
// elsewhere is an operation: the console reports the click by a signal, which the run
// object connects, and the operations read and set the console through the accessors
// below.

#include "platform/ColorButtons.h"
#include "platform/EndsScrollBar.h"
#include "platform/FocusFrameStyle.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QProxyStyle>
#include <QPushButton>
#include <QScrollBar>
#include <QWidget>

#include <array>

namespace zarumina {

class ISoundPlayer;
class Options;
class PreviewPicture;
struct ConsoleSettings;

// The buttons an operator presses, by what they do: the keypad's digits 0..9 (their value),
// its "系統" and "区間", the "リセット" of the entry frame in front, stepping, display
// clear, late-night fares, the speech group's "送り", "戻し" and "■", and the backlight
// switch after the one that is on (OFF, ON1, ON2, OFF...) or one of them.
enum class OperatorButton {
    Key0 = 0,
    Key9 = 9,
    RouteKey = 10,
    SectionKey = 11,
    Reset,
    StepForward,
    StepBack,
    DisplayClear,
    LateNight,
    TapeNext,
    TapeBack,
    TapeStop,
    NextBacklight,
    // The backlight switches OFF, ON1 and ON2 themselves.
    BacklightOff,
    BacklightOn1,
    BacklightOn2,
};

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

// The section lists' narrow scroll bar, which leaves their digit room.
class NarrowScrollStyle : public QProxyStyle {
    Q_OBJECT
public:
    explicit NarrowScrollStyle(QObject* owner);
    int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                    const QWidget* widget = nullptr) const override;
};

class frmCtl : public QWidget {
    Q_OBJECT
public:
    // The click sounds of route entry are the options' sound boxes 0 and 1, read when a
    // key or a list is clicked.
    frmCtl(const Options& options, ISoundPlayer& sound);
    ~frmCtl() override;

    // The console's own part of its load: the twelve rounded keypad keys.
    void Form_Load();

    // ---- Route entry
    // The route and section as entered: source 0 the digit lists (selected digits, left
    // to right), any other source the keypad read-outs.
    QString enteredRoute(int source) const;
    QString enteredSection(int source) const;
    // The keypad read-outs: route (5 digits at most) and section (3).
    QString routeReadout() const;
    QString sectionReadout() const;
    // Double-click on entry frame index: 0 sends the lists behind (the keypad in front), 1
    // the keypad; EntryMode becomes index. Any other index does nothing. The read-outs and
    // the lists' digits stay as they are.
    void Frame1_DblClick(int index);
    // Keypad key index: every key plays the click sound (sound box 1, "S1"). Keys 0..9
    // append their digit to the target read-out (KeypadTarget -1: the route, 5 digits at
    // most; otherwise the section, 3), a digit past the limit is dropped; 10 "系統" targets
    // and empties the route read-out, 11 "区間" the section's.
    void CommandButton1_Click(int index);
    // A digit chosen in a route list (sound box 1) or a section list (sound box 0), "S1".
    void List2_Click(int index);
    void List3_Click(int index);
    // The route-entry frame last sent behind (0 lists, 1 keypad), and the keypad's target
    // (-1 the route, 0 the section).
    int16_t EntryMode() const { return entryMode_; }
    int16_t KeypadTarget() const { return keypadTarget_; }
    // The keypad frame: shown while it is in front, enabled unless display clear locks it.
    QWidget* keypadFrame() const { return ui.Frame1[1]; }

    // ---- Pressing from the keyboard
    // Presses b as a click does (the same signal, so the same handler and sound) when it
    // can be clicked now: shown, in the entry frame in front, and enabled. Returns
    // whether it was pressed.
    bool press(OperatorButton b);
    // Names the keys that press b in its tool tip: "データ送り (→, PageDown)".
    void setButtonKeys(OperatorButton b, const QString& keys);

    // ---- Stepping and display clear
    // "データ送り", "データ戻し" and "表示消去" usable.
    void setSteppingEnabled(bool enabled);
    bool displayClearOn() const;
    // The controls that display clear locks: entry frames, stepping, scroll settings.
    void setOperatingEnabled(bool enabled);
    bool lateNightOn() const;
    // Ticks "深夜料金" as a click would (its handler runs).
    void setLateNight(bool on);

    // ---- Speech group
    // Caption "音合使用可"/"音合使用不可" and usable while the engine is there.
    void setSpeechAvailable(bool available);
    void setSpeechGroupEnabled(bool enabled);
    // "送り", "戻し", "■" and "調整" usable.
    void enableSpeechButtons();
    // The speech group usable (with its buttons) or not, as the speech module reports.
    void setSpeechGroupUsable(bool usable);

    // ---- Backlight, preview
    // The backlight switch that is on: 0 OFF, 1 ON1, 2 ON2.
    int backlightState() const;
    PreviewPicture& preview() const { return *ui.picSeirikenPrev; }
    // The company chosen for the ticket (position in Combo1, -1 none).
    int companyIndex() const;
    // The preview picture takes the plugin's ticket size (pixels) and is cleared.
    void setPreviewSize(int width, int height);
    // The window of Combo1, where the companion library adds the company names.
    QComboBox* companyListWindow() const { return ui.Combo1; }
    void clearCompanies();

    // ---- The settings file
    // The console's part of the settings: its place (twips, the outer corner), both
    // scroll bars, EntryMode, the preview fold and "深夜料金".
    void GetCtrlDataInfo(ConsoleSettings& c) const;
    // Sets them in this order: the place (kept as it is when the stored one would leave
    // the console on no screen, brought inside the screen's available area when part of
    // it would fall outside), the scroll bars, EntryMode, the preview fold, "深夜料金";
    // then arranges the route-entry frames as a double-click on frame EntryMode does. A bar
    // or fold that changes runs its handler. The values must be ones the controls take
    // (refusedSettings() empty).
    void SetCtrlDataInfo(const ConsoleSettings& c);

    // Console-only handlers.
    void Check4_Click();  // preview fold; unfolding keeps the console inside the screen
    void HScroll1_Change(int index);
    void MnuHideCopy_Click();

    // Console variables that route setting and the stop display keep here: the print date
    // captured at route setting, and the stop name's "次は" mode as it was before the lamp
    // test of route setting.
    const QString& RouteSetDate() const { return routeSetDate_; }
    void setRouteSetDate(const QString& date) { routeSetDate_ = date; }
    int16_t SavedTsugiwaMode() const { return savedTsugiwaMode_; }
    void setSavedTsugiwaMode(int16_t mode) { savedTsugiwaMode_ = mode; }

    // Twips of the two widths that Check4 switches between.
    static constexpr int kNarrowTw = 5385;
    static constexpr int kWideTw = 9000;
    static constexpr int kHeightTw = 2595;

    // The console's controls, for its own code and for tests that use them as a user
    // does. Other layers use the accessors above.
    struct Ui {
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

        GraphicalCheckBox* Check1 = nullptr;  // "表示消去"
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
        std::array<EndsScrollBar*, 2> HScroll1{};
        QCheckBox* Check2 = nullptr;  // "深夜料金"
        QPushButton* Command4 = nullptr;
        QPushButton* Command8 = nullptr;
        GraphicalCheckBox* Check4 = nullptr;  // ">>"
        QLabel* Label4 = nullptr;
        PreviewPicture* picSeirikenPrev = nullptr;
        QComboBox* Combo1 = nullptr;
        QMenu* MnuHide = nullptr;
        QAction* MnuHideCopy = nullptr;
    } ui;

signals:
    void resetClicked(int index);      // "リセット": 0 of the lists, 1 of the keypad
    void stepClicked(int index);       // 1 "データ送り", 0 "データ戻し"
    void displayClearClicked();        // "表示消去"
    void settingsClicked();            // "設定..."
    void versionClicked();             // "ﾊﾞｰｼﾞｮﾝ"
    void backlightClicked(int index);  // OFF, ON1, ON2
    void tapeNextClicked();
    void tapeBackClicked();
    void tapeStopClicked();
    void tapeSetClicked();
    // A scroll bar changed: the stop-name line's Speed and ScrollStartWait.
    void scrollSettingsChanged(int speed, int startWaitMs);
    // The window manager or the user asks to close; a slot that ignores the event keeps
    // the console open.
    void closeRequested(QCloseEvent* event);

protected:
    void closeEvent(QCloseEvent*) override;
    // No minimise or maximise: the console stays on the desktop for the whole run.
    void showEvent(QShowEvent*) override;
    // Coming to the front brings back a window of the program that was minimised.
    void changeEvent(QEvent*) override;

private:
    // The button that b stands for now (the "リセット" of the frame in front).
    QAbstractButton* operatorButton(OperatorButton b) const;
    // Sends entry frame index (0 lists, 1 keypad) behind the other one. The frame behind
    // is hidden as well, so that Tab and the keys never reach its controls.
    void sendEntryFrameBehind(int index);
    void clickSound(int box);
    void showPreviewArea(bool shown);
    void setupUi();
    void setupEntryFrames();

    const Options& options_;
    ISoundPlayer& sound_;
    NarrowScrollStyle* narrowScrollStyle_;
    FocusFrameStyle* focusFrameStyle_;
    // The keypad lies behind the lists at the very first start, so a run that never
    // switches saves 1 and starts again with the lists in front, as it ended.
    int16_t entryMode_ = 1;
    // 0 at start: digits typed before any "系統" or "区間" go to the section.
    int16_t keypadTarget_ = 0;
    QString routeSetDate_;
    int16_t savedTsugiwaMode_ = 0;
};

}  // namespace zarumina
