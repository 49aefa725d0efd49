#pragma once
// The program driven from outside (the session bus, zarumina-ctl, the web console): each
// command presses the console's button for it through frmCtl::press, or runs the handler
// that the panel's menu runs, so the same sounds, checks, messages and state follow as
// after a click. A command that the console would refuse (its button hidden or disabled)
// is refused with the reason.
//
// No command opens a modal box: a box would block the next command and leave the caller
// without an answer. The run's message boxes go through RemoteMessages, which, while a
// command runs, keeps the box's text as the command's answer instead of showing it (a
// question is answered as the command means: "はい" for quit). A command that comes while
// a box or the options window is open, or while a route setting runs its lamp test, is
// refused, never queued behind it.
//
// The state is what the panel and the console show (state()); stateChanged reports each
// change once, with the keys that changed, whether a command, a click, a key or the drive
// made it.

#include "operations/RemoteNames.h"
#include "platform/MessageBox.h"

#include <QImage>
#include <QJsonObject>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <atomic>
#include <functional>
#include <optional>

namespace zarumina {

class ConsoleCommands;
class DriveCommands;
class Form1;
class ISpeech;
class PanelView;
class RouteSetting;
class TripDrive;
class frmCtl;
class mdlK_Tape;
enum class OperatorButton;
struct RunState;

// The answer of one command.
struct RemoteReply {
    bool ok = true;
    // "" when ok, else one of the error names of remote_error (the session bus's names).
    QString error;
    // The system's own message (as its box would show it), or the reason of a refusal.
    QString message;
};

// The run's message boxes: shown by the real box, except while a command runs, when the
// text becomes the command's answer. Also tells whether a box is open now.
class RemoteMessages final : public IMessageBox {
public:
    explicit RemoteMessages(IMessageBox& boxes) : boxes_(boxes) {}
    MsgResult show(QWidget* owner, const QString& text, const QString& title, MsgButtons buttons,
                   MsgIcon icon) override;
    // A box shown through this object is open (waiting for its button). Any thread may ask.
    bool boxOpen() const { return open_.load() > 0; }

    // While a Capture lives, boxes are not shown: their texts are kept and each is
    // answered with answer (Ok for an OK box).
    class Capture {
    public:
        Capture(RemoteMessages& messages, MsgResult answer);
        ~Capture();
        Capture(const Capture&) = delete;
        Capture& operator=(const Capture&) = delete;
        // The texts of the boxes that the command would have shown, in order.
        const QStringList& texts() const { return texts_; }

    private:
        friend class RemoteMessages;
        RemoteMessages& messages_;
        Capture* outer_;
        MsgResult answer_;
        QStringList texts_;
    };

private:
    IMessageBox& boxes_;
    Capture* capture_ = nullptr;
    std::atomic<int> open_ = 0;
};

class RemoteCommands : public QObject {
    Q_OBJECT
public:
    // endProgram: what ends the program after the console's confirmed close.
    RemoteCommands(const RunState& state, Form1& panel, frmCtl& console, PanelView& view,
                   const RouteSetting& routeSetting, ConsoleCommands& commands,
                   const mdlK_Tape& tape, const ISpeech& speech, RemoteMessages& messages,
                   TripDrive& drive, DriveCommands& driveCommands,
                   std::function<void()> endProgram);
    ~RemoteCommands() override;

    // The route (0..99999) and the section (0..999, taken as the console's route setting
    // takes it: 0 as 1, above 300 as 300) typed on the console's keypad and "リセット".
    // The keypad comes in front of the digit lists as their double-click brings it.
    RemoteReply setRoute(int route, int section);
    RemoteReply step();                 // "データ送り"
    RemoteReply stepBack();             // "データ戻し"
    RemoteReply clear();                // "表示消去", which toggles
    RemoteReply setLateNight(bool on);  // "深夜料金" ticked or not (nothing when it already is)
    RemoteReply setBacklight(int level);  // 0 OFF, 1 ON1, 2 ON2
    RemoteReply announceNext();           // the speech group's "送り"
    RemoteReply announceBack();           // "戻し"
    RemoteReply stopAnnouncement();       // "■"
    RemoteReply setZoom(int k);           // 1..4, refused when it does not fit the screen
    RemoteReply copyPanelPicture();
    // Writes the panel as PNG to path, which must be absolute (a caller's working folder
    // is not the program's).
    RemoteReply savePanelPicture(const QString& path);
    // Ends the program as "はい" in "ザルミナを終了しますか？" does, saving the settings.
    RemoteReply quit();
    // Why no command can run now, as far as another thread can tell while the program's
    // own is held (the lamp test) or waits for a box: a route setting or a box of the run.
    // The program's thread tells the rest (the options window) when the command comes.
    std::optional<RemoteReply> refusalOnAnyThread() const;
    // The checks of a command's arguments, made before anything else: they look at
    // nothing of the run, so any thread may make them.
    static std::optional<RemoteReply> checkRoute(int route, int section);
    static std::optional<RemoteReply> checkBacklight(int level);
    static std::optional<RemoteReply> checkZoom(int k);
    static std::optional<RemoteReply> checkPicturePath(const QString& path);

    // The drive "自動運行": starts or pauses it, as its window's button does; refused while
    // the window is not open on a route.
    RemoteReply startPauseDrive();
    // Started (true) or paused, as the button would leave it; nothing when it already is.
    RemoteReply setDriveRunning(bool running);

    // Route, Section (0 with no route set), StopIndex (the row shown, 1-based; 0 with no
    // route), StopCount, StopName (the row shown), NextStopName (the row the next
    // "データ送り" shows; empty at the last stop), Fares and Labels (one text per cell of
    // the panel as shown: "" for a dark cell, "-1" for the value -1), LateNight,
    // Backlight (0..2), DisplayCleared, SpeechAvailable, Speaking, Zoom, Version,
    // DriveRunning.
    QJsonObject state() const;
    // The state as stateChanged last reported it (state() at that signal): what its
    // receivers send on, without reading every cell and label of the panel again.
    const QJsonObject& reportedState() const { return reported_; }
    // The panel as it is drawn, at its zoom, transparent outside the rounded outline.
    QImage panelPicture() const;

signals:
    // The keys of state() that changed, once per change, after the panel shows it.
    void stateChanged(const QStringList& changedKeys);
    // The panel's pixels changed (also each step of a scrolling stop name).
    void panelRepainted();

private:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Why a command cannot run now, or nothing.
    std::optional<RemoteReply> busy() const;
    // Presses b, named as the console names it in a refusal.
    RemoteReply press(OperatorButton b, const QString& name);
    // Compares the state with the last one reported and reports what changed.
    void noticeChanges();
    RemoteReply done(RemoteReply reply);

    const RunState& state_;
    Form1& panel_;
    frmCtl& console_;
    PanelView& view_;
    const RouteSetting& routeSetting_;
    ConsoleCommands& commands_;
    const mdlK_Tape& tape_;
    const ISpeech& speech_;
    RemoteMessages& messages_;
    TripDrive& drive_;
    DriveCommands& driveCommands_;
    std::function<void()> endProgram_;
    QJsonObject reported_;
    // Paints come in bursts (each cell, the line): one panelRepainted per turn of the
    // event loop, one look at the state once the burst is over.
    QTimer repainted_;
    QTimer settle_;
    // The speech ends by itself: watched while it is heard.
    QTimer speechWatch_;
    // panelPicture() is painting the panel into its picture (not a repaint).
    mutable bool picturing_ = false;
};

}  // namespace zarumina
