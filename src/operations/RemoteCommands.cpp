/*
 * Turns each remote request into a press of the console's own button, or a call of the handler
 * behind it, and answers with one reply. A command checks its arguments first, then busy(), then
 * acts; most end in done(), which looks at the state at once. Box texts caught by a live Capture
 * become the reply's message. Apart from the commands, the event filter watches the paints of both
 * windows and starts two timers: one leads to panelRepainted, the other to noticeChanges(), which
 * compares state() with reported_ and emits the keys that differ.
 */
#include "operations/RemoteCommands.h"

#include "controls/ChimeiCtl_DX.h"
#include "controls/K_Degit.h"
#include "data/AppInfo.h"
#include "data/RouteRules.h"
#include "data/RunState.h"
#include "operations/ConsoleCommands.h"
#include "operations/DriveCommands.h"
#include "operations/PanelView.h"
#include "operations/RouteSetting.h"
#include "operations/TripDrive.h"
#include "operations/mdlK_Tape.h"
#include "sound/SpeechEngine.h"
#include "windows/Form1.h"
#include "windows/frmCtl.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QJsonArray>

namespace zarumina {
namespace {

RemoteReply refused(const QString& reason) { return {false, remote_error::kRefused, reason}; }
const QString kBoxOpen = QStringLiteral("a box or the options window of the program is open");

RemoteReply invalid(const QString& reason) {
    return {false, remote_error::kInvalidArgument, reason};
}

// A click's handler paints at its yields, before it has shown everything (the fares
// before the stop name): the state is looked at this long after the first paint, when
// the handler has ended.
constexpr int kSettleMs = 15;

// How often the speech is looked at while it is heard: its end comes from the engine,
// not from a window.
constexpr int kSpeechWatchMs = 200;

}  // namespace

MsgResult RemoteMessages::show(QWidget* owner, const QString& text, const QString& title,
                               MsgButtons buttons, MsgIcon icon) {
    // A box with only an OK button gets Ok whatever the capture's answer is: under quit's Yes, the
    // question gets Yes and a plain notice still gets Ok.
    if (capture_) {
        capture_->texts_ << text;
        return buttons == MsgButtons::Ok ? MsgResult::Ok : capture_->answer_;
    }
    // A count and not a flag: if a second box opens while the first waits, closing one of them
    // leaves boxOpen() true for the other.
    ++open_;
    const MsgResult result = boxes_.show(owner, text, title, buttons, icon);
    --open_;
    return result;
}

// Remembers the capture in force before it, so captures can nest: the innermost one gets the
// texts, and the outer one takes over again afterwards.
RemoteMessages::Capture::Capture(RemoteMessages& messages, MsgResult answer)
    : messages_(messages), outer_(messages.capture_), answer_(answer) {
    messages_.capture_ = this;
}

// Captures must end in the reverse order of their making, as local variables do, or capture_ would
// point to one that is gone.
RemoteMessages::Capture::~Capture() { messages_.capture_ = outer_; }

RemoteCommands::RemoteCommands(const RunState& state, Form1& panel, frmCtl& console,
                               PanelView& view, const RouteSetting& routeSetting,
                               ConsoleCommands& commands, const mdlK_Tape& tape,
                               const ISpeech& speech, RemoteMessages& messages, TripDrive& drive,
                               DriveCommands& driveCommands, std::function<void()> endProgram)
    : state_(state),
      panel_(panel),
      console_(console),
      view_(view),
      routeSetting_(routeSetting),
      commands_(commands),
      tape_(tape),
      speech_(speech),
      messages_(messages),
      drive_(drive),
      driveCommands_(driveCommands),
      endProgram_(std::move(endProgram)) {
    // The baseline for the first comparison: without it the first look would report every key as
    // changed. The constructor's parameter hides the method state(), hence this->.
    reported_ = this->state();
    repainted_.setSingleShot(true);
    repainted_.setInterval(0);
    connect(&repainted_, &QTimer::timeout, this, &RemoteCommands::panelRepainted);
    settle_.setSingleShot(true);
    settle_.setInterval(kSettleMs);
    connect(&settle_, &QTimer::timeout, this, &RemoteCommands::noticeChanges);
    speechWatch_.setInterval(kSpeechWatchMs);
    connect(&speechWatch_, &QTimer::timeout, this, &RemoteCommands::noticeChanges);
    // Whatever changes what the two windows show paints them: a click, a key, the drive,
    // the speech group's caption, a scroll step.
    panel_.installEventFilter(this);
    console_.installEventFilter(this);
    // findChildren goes through all levels, but only finds the widgets that exist now. A widget
    // added to either window later needs the filter installed on it too, or its paints go
    // unnoticed.
    for (QWidget* w : panel_.findChildren<QWidget*>()) w->installEventFilter(this);
    for (QWidget* w : console_.findChildren<QWidget*>()) w->installEventFilter(this);
    // The drive's own window is neither: its start and pause are looked at as they come.
    connect(&drive_, &TripDrive::runningChanged, this, [this] {
        // A running timer is not started again, so a steady flow of events cannot keep pushing the
        // look at the state back.
        if (!settle_.isActive()) settle_.start();
    });
}

RemoteCommands::~RemoteCommands() = default;

// Only watches: it returns false in every case, so the widgets handle their events as usual. A
// paint in the panel can start both timers, one in the console only settle_.
bool RemoteCommands::eventFilter(QObject* watched, QEvent* event) {
    // The panel's own picture paints it once more, offscreen: no change of its pixels.
    if (event->type() == QEvent::Paint && !picturing_) {
        const auto* w = static_cast<QWidget*>(watched);
        if ((w == &panel_ || panel_.isAncestorOf(w)) && !repainted_.isActive()) repainted_.start();
        // A frame of a scrolling stop name changes nothing the state holds (the name came
        // with a paint of its own before its scroll began); the line paints some 60 times a
        // second then, and each look at the state reads every cell and label.
        const ChimeiCtl_DX& line = panel_.stopNameLine();
        const bool scrollFrame = w == &line && line.isScrolling();
        if (!scrollFrame && !settle_.isActive()) settle_.start();
    }
    return false;
}

std::optional<RemoteReply> RemoteCommands::refusalOnAnyThread() const {
    if (routeSetting_.running())
        return refused(QStringLiteral("a route is being set (the lamp test is running)"));
    if (messages_.boxOpen()) return refused(kBoxOpen);
    return std::nullopt;
}

std::optional<RemoteReply> RemoteCommands::busy() const {
    if (auto why = refusalOnAnyThread()) return why;
    // Catches modal windows that were not opened through RemoteMessages and so are not in its
    // count. It asks the widgets, so busy() belongs on the program's own thread.
    if (QApplication::activeModalWidget()) return refused(kBoxOpen);
    return std::nullopt;
}

std::optional<RemoteReply> RemoteCommands::checkRoute(int route, int section) {
    if (route < 0 || route > 99999) return invalid(QStringLiteral("the route is 0..99999"));
    if (section < 0 || section > 999) return invalid(QStringLiteral("the section is 0..999"));
    return std::nullopt;
}

std::optional<RemoteReply> RemoteCommands::checkBacklight(int level) {
    if (level < 0 || level > 2) return invalid(QStringLiteral("the backlight is 0, 1 or 2"));
    return std::nullopt;
}

std::optional<RemoteReply> RemoteCommands::checkZoom(int k) {
    if (k < 1 || k > Form1::kMaxUserZoom) return invalid(QStringLiteral("the zoom is 1..4"));
    return std::nullopt;
}

std::optional<RemoteReply> RemoteCommands::checkPicturePath(const QString& path) {
    if (path.isEmpty() || !QDir::isAbsolutePath(path))
        return invalid(QStringLiteral("the picture's path must be absolute"));
    return std::nullopt;
}

RemoteReply RemoteCommands::press(OperatorButton b, const QString& name) {
    if (console_.press(b)) return {};
    return refused(QStringLiteral("the console's 「%1」 cannot be pressed now (disabled or hidden)")
                       .arg(name));
}

// Reports the change before the reply goes back, without waiting for settle_. When that timer
// fires later it finds nothing new, so the change is not reported twice.
RemoteReply RemoteCommands::done(RemoteReply reply) {
    noticeChanges();
    return reply;
}

// Types the numbers key by key: route 12 with section 3 is 系統, 1, 2, 区間, 3, リセット. A value of 0 is
// typed as the single digit 0.
RemoteReply RemoteCommands::setRoute(int route, int section) {
    if (auto bad = checkRoute(route, section)) return *bad;
    if (auto why = busy()) return *why;
    // The keypad is where a route is typed: in front of the lists, as their double-click
    // brings it (a locked console refuses it below).
    if (!console_.keypadFrame()->isVisibleTo(&console_) && console_.isEnabled())
        console_.Frame1_DblClick(0);
    RemoteReply r = press(OperatorButton::RouteKey, QStringLiteral("系統"));
    // Once a press is refused the rest are skipped and the first reason stays in r. The cast needs
    // the digit buttons to have the values 0 to 9 in OperatorButton.
    for (QChar c : QString::number(route))
        if (r.ok) r = press(static_cast<OperatorButton>(c.digitValue()), QString(c));
    if (r.ok) r = press(OperatorButton::SectionKey, QStringLiteral("区間"));
    for (QChar c : QString::number(section))
        if (r.ok) r = press(static_cast<OperatorButton>(c.digitValue()), QString(c));
    if (!r.ok) return done(r);
    // Set up only for the reset, so the texts it collects come from the route setting itself. It
    // lives to the end of the method, thus also during done().
    RemoteMessages::Capture capture(messages_, MsgResult::Ok);
    r = press(OperatorButton::Reset, QStringLiteral("リセット"));
    // A good press only means that the button could be pressed; whether the route was set shows in
    // the boxes. The first text decides the error name, by how it begins, so a change of wording
    // in those messages must be made here too.
    if (r.ok && !capture.texts().isEmpty()) {
        const QString& text = capture.texts().constFirst();
        // The messages of a route without data; the others name a file that could not be
        // read, or a section past the data.
        const bool noData = text.startsWith(QStringLiteral("指定した系統のデータがありません")) ||
                            text.startsWith(QStringLiteral("指定した系統はデータの数が0"));
        const bool badSection = text.startsWith(QStringLiteral("指定した区間は"));
        r = {false,
             noData       ? remote_error::kNoData
             : badSection ? remote_error::kInvalidArgument
                          : remote_error::kFailed,
             text};
    }
    return done(r);
}

RemoteReply RemoteCommands::step() {
    if (auto why = busy()) return *why;
    return done(press(OperatorButton::StepForward, QStringLiteral("データ送り")));
}

RemoteReply RemoteCommands::stepBack() {
    if (auto why = busy()) return *why;
    return done(press(OperatorButton::StepBack, QStringLiteral("データ戻し")));
}

RemoteReply RemoteCommands::clear() {
    if (auto why = busy()) return *why;
    return done(press(OperatorButton::DisplayClear, QStringLiteral("表示消去")));
}

RemoteReply RemoteCommands::setLateNight(bool on) {
    if (auto why = busy()) return *why;
    // The button toggles, so pressing it when the wanted state already holds would undo it.
    if (console_.lateNightOn() == on) return {};
    return done(press(OperatorButton::LateNight, QStringLiteral("深夜料金")));
}

RemoteReply RemoteCommands::setBacklight(int level) {
    if (auto bad = checkBacklight(level)) return *bad;
    if (auto why = busy()) return *why;
    if (console_.backlightState() == level) return {};
    static const QString names[] = {QStringLiteral("OFF"), QStringLiteral("ON1"),
                                    QStringLiteral("ON2")};
    // The switch's own handler shows an unreadable picture's box: its text is the answer.
    RemoteMessages::Capture capture(messages_, MsgResult::Ok);
    // Counts on the three backlight buttons standing in a row in OperatorButton, as OFF, ON1, ON2:
    // level 2 gives BacklightOff + 2, named by names[2].
    RemoteReply r =
        press(static_cast<OperatorButton>(static_cast<int>(OperatorButton::BacklightOff) + level),
              names[level]);
    if (r.ok && !capture.texts().isEmpty())
        r = {false, remote_error::kFailed, capture.texts().constFirst()};
    return done(r);
}

RemoteReply RemoteCommands::announceNext() {
    if (auto why = busy()) return *why;
    // Started before the press; if the look in done() finds no speech, it stops the watch again.
    speechWatch_.start();
    return done(press(OperatorButton::TapeNext, QStringLiteral("送り")));
}

RemoteReply RemoteCommands::announceBack() {
    if (auto why = busy()) return *why;
    speechWatch_.start();
    return done(press(OperatorButton::TapeBack, QStringLiteral("戻し")));
}

RemoteReply RemoteCommands::stopAnnouncement() {
    if (auto why = busy()) return *why;
    return done(press(OperatorButton::TapeStop, QStringLiteral("■")));
}

RemoteReply RemoteCommands::setZoom(int k) {
    if (auto bad = checkZoom(k)) return *bad;
    if (auto why = busy()) return *why;
    if (panel_.isPanelFullScreen()) return refused(QStringLiteral("the panel is full screen"));
    // Going to a smaller zoom passes this check even if it is still above the largest that fits:
    // from zoom 4 with a largest of 2, 3 passes, while from zoom 2 it is refused.
    if (k > panel_.largestZoom() && k > panel_.zoom())
        return refused(QStringLiteral("the panel at zoom %1 does not fit the screen").arg(k));
    view_.setZoom(k);
    return done({});
}

RemoteReply RemoteCommands::copyPanelPicture() {
    if (auto why = busy()) return *why;
    view_.copyPicture();
    return {};
}

RemoteReply RemoteCommands::savePanelPicture(const QString& path) {
    if (auto bad = checkPicturePath(path)) return *bad;
    if (auto why = busy()) return *why;
    // The writing shows its own failure in a box, which is caught here to serve as the answer; the
    // general text stands in when no box came.
    RemoteMessages::Capture capture(messages_, MsgResult::Ok);
    if (view_.savePictureTo(path)) return {};
    return {false, remote_error::kFailed,
            capture.texts().isEmpty() ? QStringLiteral("the picture was not written")
                                      : capture.texts().constFirst()};
}

RemoteReply RemoteCommands::quit() {
    if (auto why = busy()) return *why;
    // Yes answers the closing question in the user's place. The capture stays in force while
    // endProgram_ runs, so a box shown through messages_ then is kept back as well.
    RemoteMessages::Capture capture(messages_, MsgResult::Yes);
    QCloseEvent close;
    if (!commands_.Form_QueryUnload(&close)) return refused(QStringLiteral("the program stays"));
    // The confirmation is the first text; a failed save of the settings follows it, and
    // the program still ends.
    RemoteReply r;
    if (capture.texts().size() > 1) r = {false, remote_error::kFailed, capture.texts().at(1)};
    endProgram_();
    return r;
}

RemoteReply RemoteCommands::startPauseDrive() {
    if (auto why = busy()) return *why;
    // An empty timeline is taken as the sign that there is no route to drive.
    if (drive_.timeline().empty())
        return refused(QStringLiteral("「自動運行...」 is not open on a route"));
    driveCommands_.startPause();
    return done({});
}

// startPauseDrive() toggles, so it is called only when the drive is not yet as wanted. A request
// with nothing to do is still refused while the program is busy.
RemoteReply RemoteCommands::setDriveRunning(bool running) {
    if (drive_.running() == running) {
        if (auto why = busy()) return *why;
        return {};
    }
    RemoteReply r = startPauseDrive();
    // The toggle reports no failure of its own, so the drive is asked again whether it really
    // changed over.
    if (r.ok && drive_.running() != running)
        r = refused(QStringLiteral("the drive cannot start (fewer than two stops to drive)"));
    return r;
}

QJsonObject RemoteCommands::state() const {
    const RunState& st = state_;
    const bool loaded = st.FareRecordCount > 0;
    // CurrentStop counts from 0, the table's rows from 1. With 5 records, CurrentStop 0 gives row
    // 1 and next row 2; CurrentStop 4 gives row 5, which has no next stop. Row 0 stands for no
    // route, and the table is not read then.
    const int row = loaded ? st.CurrentStop + 1 : 0;
    QJsonArray fares, labels;
    for (int k = 1; k <= panel_.cellCount(); ++k) {
        fares.append(panel_.fareCell(k).shownCells().trimmed());
        labels.append(panel_.ticketLabel(k).text());
    }
    return {
        {QStringLiteral("Route"), loaded ? routeFileBaseName(st.RouteNumber).toInt() : 0},
        {QStringLiteral("Section"), loaded ? static_cast<int>(st.StartSection) : 0},
        {QStringLiteral("StopIndex"), row},
        {QStringLiteral("StopCount"), static_cast<int>(st.FareRecordCount)},
        {QStringLiteral("StopName"), loaded ? st.Table.row(row).StopName : QString()},
        {QStringLiteral("NextStopName"),
         loaded && row < st.FareRecordCount ? st.Table.row(row + 1).StopName : QString()},
        {QStringLiteral("Fares"), fares},
        {QStringLiteral("Labels"), labels},
        {QStringLiteral("LateNight"), console_.lateNightOn()},
        {QStringLiteral("Backlight"), console_.backlightState()},
        {QStringLiteral("DisplayCleared"), console_.displayClearOn()},
        {QStringLiteral("SpeechAvailable"), tape_.SpeechAvailable()},
        {QStringLiteral("Speaking"), speech_.state() == 1},
        {QStringLiteral("Zoom"), panel_.zoom()},
        {QStringLiteral("Version"),
         QStringLiteral("%1.%2.%3").arg(kVersionMajor).arg(kVersionMinor).arg(kVersionRevision)},
        {QStringLiteral("DriveRunning"), drive_.running()},
    };
}

// The flag makes eventFilter pass over the paints of the snapshot. Otherwise a receiver that
// fetches a picture at each panelRepainted would set off the next signal by doing so, without end.
// It is mutable because taking a picture leaves the method const.
QImage RemoteCommands::panelPicture() const {
    picturing_ = true;
    QImage picture = panel_.snapshot();
    picturing_ = false;
    return picture;
}

// Reached from done(), settle_ and speechWatch_, so it may run with nothing changed; reported_
// makes such calls silent.
void RemoteCommands::noticeChanges() {
    // The lamp test is a passing state of the route setting, which reports once it ends.
    if (routeSetting_.running()) return;
    const QJsonObject now = state();
    QStringList changed;
    // Going through the keys of the new state is enough, as state() returns the same set of keys
    // each time.
    for (auto i = now.begin(); i != now.end(); ++i)
        if (reported_.value(i.key()) != i.value()) changed << i.key();
    // Stands before the return for an unchanged state: after an announcement that gives no speech
    // nothing has changed, and the watch must stop all the same. Speech started from the console
    // itself starts the watch here.
    if (!now.value(QStringLiteral("Speaking")).toBool())
        speechWatch_.stop();
    else if (!speechWatch_.isActive())
        speechWatch_.start();
    if (changed.isEmpty()) return;
    // Stored before the signal, so that receivers find the new state in reportedState(), and a
    // command run by one of them does not report the same change again.
    reported_ = now;
    emit stateChanged(changed);
}

}  // namespace zarumina
