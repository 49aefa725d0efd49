#pragma once
// What the drive's window asks for: "自動運行..." opens it on the route as set, its
// source is the timetable, a recorded track or the GPS receiver, and a new route setting
// ends the drive of the old route's timeline.

#include <QString>

namespace zarumina {

class DriveWindow;
class IPositionSource;
class TripDrive;
class Options;
struct RunState;

class DriveCommands {
public:
    // positions: the GPS receiver, or null when none is offered.
    DriveCommands(const RunState& state, const Options& options, TripDrive& drive,
                  DriveWindow& window, IPositionSource* positions)
        : state_(state), options_(options), drive_(drive), window_(window), positions_(positions) {}
    void open();
    void routeReset();
    void startPause();
    // source: 0 the timetable, 1 the track in path, 2 the receiver.
    void chooseSource(int source, const QString& path, double approachMetres, double radiusMetres);

private:
    const RunState& state_;
    const Options& options_;
    TripDrive& drive_;
    DriveWindow& window_;
    IPositionSource* positions_;
};

}  // namespace zarumina
