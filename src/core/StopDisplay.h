#pragma once
// DispData: puts one stop onto the panel — the fares from the start section's cell on
// (doubled for late-night fares), the information digits, the ticket preview and the
// stop name (without "次は" for the first stop of the data).

#include <cstdint>

namespace zarumina {

class Zarumina;

class StopDisplay {
public:
    explicit StopDisplay(Zarumina& run) : run_(run) {}
    // row: a loaded row 1..301 of the fare table.
    void DispData(int16_t row);

private:
    Zarumina& run_;
};

}  // namespace zarumina
