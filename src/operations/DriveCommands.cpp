/*
 * Links the drive window to the trip drive: opening loads the route's timeline, one command
 * toggles between start and pause, and choosing a source swaps where positions come from. Failures
 * come back as text for the window to show. A route reset empties the timeline, and open() has to
 * load it again.
 */
#include "operations/DriveCommands.h"

#include "data/Options.h"
#include "data/PositionTrack.h"
#include "data/RunState.h"
#include "operations/TripDrive.h"
#include "platform/Positions.h"
#include "windows/DriveWindow.h"

namespace zarumina {

void DriveCommands::open() {
    const QString why = drive_.loadForRoute(options_.fareFolder());
    // An empty reason stands for success; the title then needs at least one stop for front() and
    // back().
    if (why.isEmpty())
        window_.setTrip(QStringLiteral("系統 %1: %2 → %3")
                            .arg(state_.RouteNumber, drive_.timeline().front().name,
                                 drive_.timeline().back().name),
                        drive_.startMs(), drive_.endMs());
    else
        window_.setNoTrip(why);
    window_.show();
    window_.raise();
}

void DriveCommands::routeReset() {
    // Without a loaded timeline there is no drive to end, and the window keeps the message it has.
    if (drive_.timeline().empty()) return;
    drive_.setTimeline({});
    window_.setNoTrip(
        QStringLiteral("系統が設定し直されました。「自動運行...」で開き直してください。"));
}

void DriveCommands::startPause() {
    if (drive_.running())
        drive_.pause();
    else
        drive_.start();
}

void DriveCommands::chooseSource(int source, const QString& path, double approachMetres,
                                 double radiusMetres) {
    drive_.setApproachMetres(approachMetres);
    drive_.setRadiusMetres(radiusMetres);
    // The receiver is detached from the drive before it is closed, whatever the new source is, and
    // attached again only when source is 2 and open() succeeds.
    drive_.setLiveSource(nullptr);
    if (positions_) positions_->close();
    QString why;
    if (source == 1) {
        const TrackParse t = readPositionTrack(path);
        if (t.ok())
            drive_.setTrack(t.fixes);
        else
            why = QStringLiteral("%1: %2").arg(path, t.error);
    } else if (source == 2) {
        if (!positions_)
            why = QStringLiteral("no GPS receiver");
        else if (positions_->open(&why))
            drive_.setLiveSource(positions_);
    }
    // The receiver's drive has no end to show on the bar.
    window_.setRange(drive_.startMs(), source == 2 ? drive_.startMs() : drive_.endMs());
    window_.setStatus(why);
}

}  // namespace zarumina
