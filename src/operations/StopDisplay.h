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
    // row: a loaded row 1..301 of the fare table. Pending events run only once the whole
    // stop is on the panel, so that a step clicked meanwhile never leaves an older name
    // over newer fares, however long the steps run there take.
    void DispData(int16_t row);

private:
    RunState& state_;
    Form1& panel_;
    frmCtl& console_;
    const frmOption& options_;
    ICompanion& companion_;
    IClock& clock_;
    ISleeper& sleeper_;
};

}  // namespace zarumina
