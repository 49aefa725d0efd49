#pragma once
// Positions of the bus, as a GPS receiver reports them, behind a small interface so
// that a drive runs in tests on a recorded track and, in use, on the receiver's daemon.

#include <QString>
#include <QtGlobal>

#include <optional>

namespace zarumina {

struct PositionFix {
    qint64 ms = 0;  // since the track's first point (or the source's opening)
    double latitude = 0;
    double longitude = 0;
    bool fix = true;  // false: the receiver had lost its fix (the position means nothing)
};

class IPositionSource {
public:
    virtual ~IPositionSource() = default;
    // Connects; false with why when it cannot.
    virtual bool open(QString* why) = 0;
    // The next report, waiting at most waitMs for it (0: only what is there already).
    // Nothing when none came or the source has ended (ended() tells).
    virtual std::optional<PositionFix> next(int waitMs) = 0;
    virtual bool ended() const = 0;
    virtual void close() = 0;
};

}  // namespace zarumina
