#pragma once
// DispData: puts one stop onto the panel — the fares from the start section's cell on
// (doubled for late-night fares), the information digits, the ticket preview and the
// stop name (without "次は" for the first stop of the data).

#include <cstdint>

namespace zarumina {

class Form1;
class frmCtl;
class frmOption;
class IClock;
class ICompanion;
class ISleeper;
struct RunState;

class StopDisplay {
public:
    StopDisplay(RunState& state, Form1& panel, frmCtl& console, const frmOption& options,
                ICompanion& companion, IClock& clock, ISleeper& sleeper)
        : state_(state),
          panel_(panel),
          console_(console),
          options_(options),
          companion_(companion),
          clock_(clock),
          sleeper_(sleeper) {}
    // row: a loaded row 1..301 of the fare table. A DispData that runs during this one's
    // yield (a step clicked meanwhile) has drawn a newer stop: this one then draws nothing
    // more, so the panel never shows an older name over newer fares; nor does one during
    // whose yield the display was cleared.
    void DispData(int16_t row);

private:
    uint64_t generation_ = 0;  // counts DispData calls
    RunState& state_;
    Form1& panel_;
    frmCtl& console_;
    const frmOption& options_;
    ICompanion& companion_;
    IClock& clock_;
    ISleeper& sleeper_;
};

}  // namespace zarumina
