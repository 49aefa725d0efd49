#pragma once
// The drive mode "自動運行": the trip steps itself by its timeline, as the operator
// would at each stop.
//
// The drive keeps a trip time that runs with the clock at the chosen speed (1x..60x). At
// each stop's departure it presses what the operator presses at that moment: the speech
// group's "送り" when the route has announcements (its chime, speech and, by the entry's
// step flag, "データ送り"), else "データ送り" itself. An announcement that steps nothing
// (a greeting) is pressed at the stop's arrival instead, so that the stepping one at the
// departure does not cut it off. The terminus's arrival ends the drive.
//
// The drive follows the panel, not a count of its own: a click or key that changes the
// current stop wins, and the trip time moves to the departure that leads to the new stop,
// from where the drive goes on. Buttons are pressed through the console, so display clear
// (which locks them) pauses the stepping too.
//
// The late-night fares can follow the trip's clock: from lateNightFrom (23:00 by default)
// the drive presses "深夜" once when the trip passes it, and again if the user moves the
// trip back before it; between those moments the user's own choice stands.

#include <QDateTime>
#include <QObject>
#include <QTimer>

#include <optional>
#include <vector>

#include "data/PositionTrack.h"
#include "data/TripTimeline.h"

namespace zarumina {

class IClock;
class IPositionSource;
class frmCtl;
class mdlK_Tape;
struct RunState;

class TripDrive final : public QObject {
    Q_OBJECT
public:
    static constexpr int kSpeeds[] = {1, 2, 5, 10, 30, 60};
    static constexpr int kDefaultLateNightFrom = 23 * 3600;

    TripDrive(RunState& state, frmCtl& console, mdlK_Tape& tape, const IClock& clock);

    // ---- By position (GPS)
    // A recorded track replayed at the speed instead of the timetable (an empty one: back
    // to the timetable). The trip's time is then the track's (ms since its first point).
    void setTrack(std::vector<PositionFix> track);
    bool byPosition() const { return !track_.empty() || live_; }
    // The receiver's positions as they come (null: back to the track or the timetable).
    // The trip's time is then the time driven.
    void setLiveSource(IPositionSource* source);
    static constexpr double kDefaultApproachMetres = 300;
    static constexpr double kDefaultRadiusMetres = 30;
    void setApproachMetres(double m) { approachMetres_ = m; }
    void setRadiusMetres(double m) { radiusMetres_ = m; }
    // One position of the receiver. The next stop's announcement plays when the position
    // comes within the approach distance of it; the stop steps when the position leaves
    // the current stop's radius towards the next; the terminus's radius ends the drive. A
    // lost fix steps nothing, nor does a jump (a position farther from the last than the
    // bus can go in the time between): the jump only becomes the base of the next check.
    void position(const PositionFix& fix);

    // Reads the timeline "<route>tl.csv" of the route as set from fareFolder (with or
    // without its separator) and makes it the trip. Returns what is wrong (the first
    // problem with its line) or, on success, the empty text.
    QString loadForRoute(const QString& fareFolder);
    // A new trip: stopped, its time at the first stop's arrival.
    void setTimeline(std::vector<TimelineStop> stops);
    const std::vector<TimelineStop>& timeline() const { return stops_; }

    void start();
    void pause();
    bool running() const { return running_; }
    void setSpeed(int factor);
    int speed() const { return speed_; }
    // Moves the trip's time (ms since the service day's midnight), within the trip.
    void seek(qint64 tripMs);
    qint64 tripMs() const { return tripMs_; }
    qint64 startMs() const;
    qint64 endMs() const;
    // The late-night fares by the trip's clock from this time of day (seconds), or not.
    void setLateNightFrom(std::optional<int> seconds);

    // Advances the trip time by the clock and does what is due; the drive's own timer
    // calls it, tests call it after moving a fake clock.
    void tick();
    // Whether the drive's own timer ticks it while it runs (the default). A renderer that
    // moves the clock itself and calls tick() at its own instants turns it off, so that
    // no tick comes from real time (also none from the events a step lets run).
    void setOwnTimer(bool on);

signals:
    void timeChanged(qint64 tripMs);
    void runningChanged(bool running);
    // The terminus reached: the drive has stopped.
    void finished();

private:
    // The trip time at which the trip stands at stop index i: the departure that leads
    // to it, or the first arrival.
    qint64 anchorMs(int i) const;
    void follow();
    void stepAtDeparture();
    // The next broadcast entry is a greeting: there is one, and it steps nothing.
    bool nextEntryGreets() const;
    void syncLateNight();
    void announceNext();
    void finish();
    RunState& state_;
    frmCtl& console_;
    mdlK_Tape& tape_;
    const IClock& clock_;
    QTimer timer_;
    bool ownTimer_ = true;
    std::vector<TimelineStop> stops_;
    qint64 tripMs_ = 0;
    QDateTime lastWall_;
    bool running_ = false;
    int speed_ = 1;
    int knownStop_ = -1;    // the stop the drive saw last; another one is a user's step
    int greetedStop_ = -1;  // the stop whose arrival announcement has been pressed
    std::optional<int> lateNightFrom_;
    std::optional<bool> lateNightWanted_;
    std::vector<PositionFix> track_;
    IPositionSource* live_ = nullptr;
    size_t nextFix_ = 0;
    std::optional<PositionFix> lastFix_;
    int insideStop_ = -1;     // the stop whose radius the last position was in
    int announcedStop_ = -1;  // the stop whose approach has been announced
    double approachMetres_ = kDefaultApproachMetres;
    double radiusMetres_ = kDefaultRadiusMetres;
};

}  // namespace zarumina
