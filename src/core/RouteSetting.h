#pragma once

#include <QString>

#include <cstdint>
// Route setting, the console's "リセット": loads the route's broadcast data and fare file,
// runs the three-second lamp test with "系統選別中", and shows the start stop.
//
// A refused or failed route leaves the previous route loaded and steppable: the table,
// FareRecordCount, CurrentStop, RouteNumber and StartSection change only when the whole
// new file has been read and stored, so CurrentStop + 1 always names a loaded row. The
// broadcast data of the entered route is loaded either way, before the fare file.

namespace zarumina {

class Zarumina;

class RouteSetting {
public:
    explicit RouteSetting(Zarumina& run) : run_(run) {}
    // index 0 reads the digit lists, any other index the keypad read-outs.
    void Command1_Click(int index);

private:
    void load(const QString& path, const QString& route, int16_t startSection);
    Zarumina& run_;
};

}  // namespace zarumina
