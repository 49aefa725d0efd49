/*
 * Takes the console through a route's stops by pressing its buttons, following either a timetable
 * or position fixes, recorded or live. A timeline of at least two stops must be set before start()
 * does anything. From then on tick() adds the wall time passed, times speed_, to tripMs_, and
 * either steps at the departures or hands the due fixes to position(). The current stop lives in
 * the shared RunState, where clicks move it too: knownStop_ holds the stop last seen here, and a
 * difference between the two means that something else moved it.
 */
#include "operations/TripDrive.h"

#include <algorithm>
#include <limits>

#include "data/RouteRules.h"
#include "data/RunState.h"
#include "operations/mdlK_Tape.h"
#include "platform/Positions.h"
#include "platform/Timing.h"
#include "windows/frmCtl.h"

namespace zarumina {

namespace {
// Often enough that a step at 60x comes within a trip second of its time.
constexpr int kTickMs = 15;
}  // namespace

TripDrive::TripDrive(RunState& state, frmCtl& console, mdlK_Tape& tape, const IClock& clock)
    : state_(state), console_(console), tape_(tape), clock_(clock) {
    timer_.setInterval(kTickMs);
    connect(&timer_, &QTimer::timeout, this, &TripDrive::tick);
}

// Returns an empty string on success, otherwise the text to show. A failure also empties the
// timeline, so start() cannot run on the stops of an earlier route.
QString TripDrive::loadForRoute(const QString& fareFolder) {
    pause();
    if (state_.FareRecordCount < 2 || state_.RouteNumber.isEmpty()) {
        setTimeline({});
        return QStringLiteral("系統が設定されていません。");
    }
    const QString path =
        timelineFilePath(folderWithSeparator(fareFolder), routeFileBaseName(state_.RouteNumber));
    const TimelineParse p = readTripTimeline(path, state_.FareRecordCount);
    if (!p.ok()) {
        setTimeline({});
        return describeTimelineError(path, p.errors.front());
    }
    setTimeline(p.stops);
    return QString();
}

void TripDrive::setTimeline(std::vector<TimelineStop> stops) {
    pause();
    stops_ = std::move(stops);
    // startMs() reads stops_, so the new stops have to be in place by now.
    tripMs_ = startMs();
    knownStop_ = -1;
    greetedStop_ = -1;
    lateNightWanted_.reset();
    emit timeChanged(tripMs_);
}

qint64 TripDrive::startMs() const {
    if (byPosition()) return 0;
    return stops_.empty() ? 0 : stops_.front().arrival * 1000LL;
}
qint64 TripDrive::endMs() const {
    // A live trip has no known end; half the range leaves tick() room to add elapsed time before
    // it clamps.
    if (live_) return std::numeric_limits<qint64>::max() / 2;
    if (byPosition()) return track_.back().ms;
    return stops_.empty() ? 0 : stops_.back().arrival * 1000LL;
}

// The time at which the trip sets off towards stop i, the departure of the stop before: i = 3
// gives stops_[2].departure. An index past the end is held to the last stop.
qint64 TripDrive::anchorMs(int i) const {
    if (i <= 0 || stops_.empty()) return startMs();
    return stops_[std::min<size_t>(i - 1, stops_.size() - 1)].departure * 1000LL;
}

void TripDrive::start() {
    if (running_ || stops_.size() < 2) return;
    if (byPosition()) {
        // A replay that has run out starts over; the track passes through the parameter and back
        // into track_.
        if (!live_ && nextFix_ >= track_.size()) setTrack(std::move(track_));
        // The greetings that step nothing, once, as the trip sets off.
        if (greetedStop_ < 0 && nextEntryGreets()) {
            greetedStop_ = 0;
            console_.press(OperatorButton::TapeNext);
        }
        knownStop_ = state_.CurrentStop;
        // Read after the greeting's press, so the time that press takes is not counted as trip
        // time.
        lastWall_ = clock_.now();
        running_ = true;
        if (ownTimer_) timer_.start();
        emit runningChanged(true);
        return;
    }
    if (tripMs_ >= endMs()) seek(anchorMs(state_.CurrentStop));
    lastWall_ = clock_.now();
    // A known stop is kept: if a click moved the stop during a pause, follow() sees the difference
    // in the first tick and moves the time.
    if (knownStop_ < 0) knownStop_ = state_.CurrentStop;
    running_ = true;
    if (ownTimer_) timer_.start();
    emit runningChanged(true);
    tick();
}

void TripDrive::pause() {
    if (!running_) return;
    running_ = false;
    timer_.stop();
    emit runningChanged(false);
}

// Changing from 1x to 60x 10 ms after the last tick adds 10 ms to the trip, not 600.
void TripDrive::setSpeed(int factor) {
    if (std::find(std::begin(kSpeeds), std::end(kSpeeds), factor) == std::end(kSpeeds)) return;
    // The time run so far counts at the old speed.
    if (running_) tick();
    speed_ = factor;
}

void TripDrive::seek(qint64 ms) {
    if (running_) lastWall_ = clock_.now();
    tripMs_ = std::clamp(ms, startMs(), endMs());
    if (byPosition()) {
        // The replay goes on from the first point at or after the new time, afresh.
        nextFix_ = 0;
        while (nextFix_ < track_.size() && track_[nextFix_].ms < tripMs_) ++nextFix_;
        // Without this, position() could reject the first fix after the jump as too far from the
        // last one.
        lastFix_.reset();
        insideStop_ = -1;
    }
    // Taking the current stop as known keeps follow() from pulling the time back to that stop's
    // anchor.
    knownStop_ = state_.CurrentStop;
    emit timeChanged(tripMs_);
}

void TripDrive::setOwnTimer(bool on) {
    ownTimer_ = on;
    // The trip still counts as running; its time then moves only when tick() is called from
    // elsewhere.
    if (!on) timer_.stop();
    if (on && running_) timer_.start();
}

void TripDrive::setLateNightFrom(std::optional<int> seconds) {
    lateNightFrom_ = seconds;
    lateNightWanted_.reset();
}

// Has to run before the departure check: after a click back to an earlier stop, the old time would
// be past its departure and step forward again at once.
void TripDrive::follow() {
    if (state_.CurrentStop == knownStop_) return;
    knownStop_ = state_.CurrentStop;
    tripMs_ = anchorMs(knownStop_);
}

void TripDrive::tick() {
    if (!running_ || stops_.size() < 2) return;
    const QDateTime now = clock_.now();
    // A clock set back adds nothing. 15 ms at 60x adds 900 ms.
    tripMs_ = std::min(tripMs_ + std::max<qint64>(0, lastWall_.msecsTo(now)) * speed_, endMs());
    lastWall_ = now;
    if (live_) {
        // position() can finish the trip at the last stop, so running_ is looked at before each
        // fix.
        while (running_) {
            const auto fix = live_->next(0);
            if (!fix) break;
            position(*fix);
        }
        emit timeChanged(tripMs_);
        if (running_ && live_->ended()) pause();
        return;
    }
    if (byPosition()) {
        while (running_ && nextFix_ < track_.size() && track_[nextFix_].ms <= tripMs_)
            position(track_[nextFix_++]);
        emit timeChanged(tripMs_);
        if (running_ && nextFix_ >= track_.size()) pause();
        return;
    }
    follow();
    syncLateNight();
    const int last = static_cast<int>(stops_.size()) - 1;
    const int i = state_.CurrentStop;
    if (i >= 0 && i < last) {
        // A greeting while standing at the stop, when the next entry steps nothing.
        if (greetedStop_ != i && tripMs_ >= stops_[i].arrival * 1000LL &&
            tripMs_ < stops_[i].departure * 1000LL && nextEntryGreets()) {
            greetedStop_ = i;
            console_.press(OperatorButton::TapeNext);
        }
        if (tripMs_ >= stops_[i].departure * 1000LL) stepAtDeparture();
    }
    emit timeChanged(tripMs_);
    if (state_.CurrentStop >= last && tripMs_ >= endMs()) finish();
}

void TripDrive::finish() {
    pause();
    emit finished();
}

void TripDrive::setLiveSource(IPositionSource* source) {
    pause();
    live_ = source;
    track_.clear();
    // An empty track leaves live_ as just set; the call is made for its resets.
    setTrack({});
}

void TripDrive::setTrack(std::vector<PositionFix> track) {
    pause();
    if (!track.empty()) live_ = nullptr;
    track_ = std::move(track);
    nextFix_ = 0;
    lastFix_.reset();
    insideStop_ = -1;
    announcedStop_ = -1;
    knownStop_ = -1;
    greetedStop_ = -1;
    tripMs_ = startMs();
    emit timeChanged(tripMs_);
}

void TripDrive::announceNext() {
    // The announcement alone, without its step flag: the position steps the stop.
    if (console_.displayClearOn() || !tape_.SpeechAvailable()) return;
    if (tape_.GetBroadcastPosition() < tape_.BroadcastCount()) tape_.BroadcastNext();
}

void TripDrive::position(const PositionFix& p) {
    if (stops_.size() < 2 || !p.fix) return;
    // Faster than any bus: 50 m/s, with 50 m for the receiver's own scatter.
    constexpr double kMaxMetresPerSecond = 50, kScatterMetres = 50;
    if (lastFix_) {
        const double d =
            haversineMetres(lastFix_->latitude, lastFix_->longitude, p.latitude, p.longitude);
        const double seconds = std::max<qint64>(0, p.ms - lastFix_->ms) / 1000.0;
        // Stored even when the fix is rejected below, so a lasting move is accepted once a second
        // fix confirms it. Fixes 1 s apart may differ by 50 + 50 = 100 m.
        lastFix_ = p;
        if (d > kScatterMetres + kMaxMetresPerSecond * seconds) return;
    }
    lastFix_ = p;
    if (state_.CurrentStop != knownStop_) {
        // A click moved the stop: the position is looked at afresh from it.
        knownStop_ = state_.CurrentStop;
        insideStop_ = -1;
    }
    const int last = static_cast<int>(stops_.size()) - 1;
    const auto distance = [&](int i) {
        // A stop without coordinates thus counts as out of reach.
        if (!stops_[i].hasPosition()) return std::numeric_limits<double>::infinity();
        return haversineMetres(p.latitude, p.longitude, *stops_[i].latitude, *stops_[i].longitude);
    };
    int i = state_.CurrentStop;
    if (i < 0 || i > last) return;
    if (distance(i) <= radiusMetres_) {
        insideStop_ = i;
        if (i == last) finish();
        return;
    }
    if (i < last && distance(i + 1) <= radiusMetres_) {
        // At the next stop without having been seen at this one (the track began after
        // it, or its fixes were lost there): it has been left all the same.
        console_.press(OperatorButton::StepForward);
        knownStop_ = state_.CurrentStop;
        if (state_.CurrentStop == i + 1) {
            insideStop_ = i + 1;
            if (i + 1 == last) finish();
        }
        return;
    }
    if (insideStop_ == i && i < last && stops_[i].hasPosition() && stops_[i + 1].hasPosition()) {
        const double between = haversineMetres(*stops_[i].latitude, *stops_[i].longitude,
                                               *stops_[i + 1].latitude, *stops_[i + 1].longitude);
        if (distance(i + 1) < between) {
            // Cleared before the press, so leaving is tried once per stay, even if the press moves
            // nothing.
            insideStop_ = -1;
            console_.press(OperatorButton::StepForward);
            knownStop_ = state_.CurrentStop;
        }
    }
    // Read again, as the step above may have made the next stop current; that is the one to
    // announce.
    i = state_.CurrentStop;
    if (i >= 1 && announcedStop_ != i && distance(i) <= approachMetres_) {
        announcedStop_ = i;
        announceNext();
    }
}

bool TripDrive::nextEntryGreets() const {
    const int32_t next = tape_.GetBroadcastPosition() + 1;
    return next <= tape_.BroadcastCount() && tape_.GetStepFlag(next) != 1;
}

void TripDrive::stepAtDeparture() {
    const int before = state_.CurrentStop;
    // The announcements up to the one that steps; greetings not yet played go first.
    while (state_.CurrentStop == before && tape_.GetBroadcastPosition() < tape_.BroadcastCount()) {
        // A refused press must end the loop, since neither the stop nor the tape would move on.
        if (!console_.press(OperatorButton::TapeNext)) break;
    }
    if (state_.CurrentStop == before) console_.press(OperatorButton::StepForward);
    if (state_.CurrentStop == before) {
        // Nothing could be pressed (display clear): wait at the departure.
        tripMs_ = stops_[before].departure * 1000LL;
        return;
    }
    // Marks the step as our own, so follow() does not take it for a click.
    knownStop_ = state_.CurrentStop;
    greetedStop_ = -1;
}

void TripDrive::syncLateNight() {
    if (!lateNightFrom_) return;
    const bool wanted = tripMs_ >= *lateNightFrom_ * 1000LL;
    // An unset value differs from both true and false, so the first check goes through. Later ones
    // act only when the time crosses the limit, which leaves a switch by hand alone until then.
    if (lateNightWanted_ == wanted) return;
    lateNightWanted_ = wanted;
    if (console_.lateNightOn() != wanted) console_.press(OperatorButton::LateNight);
}

}  // namespace zarumina
