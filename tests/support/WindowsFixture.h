#pragma once
// The panel and the console on fakes, without the operations or the run object: for tests
// that drive a window as a user does and read what it shows or reports. Nothing answers a
// window's signals here (a click on "リセット" sets no route); what a click does across
// the windows is tested on the whole run (RunFixture).

#include "support/Fakes.h"

#include "data/Options.h"
#include "windows/Form1.h"
#include "windows/frmCtl.h"

namespace zarumina::test {

class WindowsFixture {
public:
    // Builds both windows, gives the console its load (the rounded keypad keys) and
    // shows them, the panel in the top-left corner of the screen's free area.
    WindowsFixture();

    Form1& panel() { return panel_; }
    frmCtl& ctl() { return console_; }
    // What the windows read of the options (the console's click sounds).
    Options& options() { return options_; }

    FakeSleeper sleeper;
    FakeClock clock;
    RecordingSoundPlayer sound;
    FakeCompanion companion;

private:
    Options options_;
    Form1 panel_;
    frmCtl console_;
};

}  // namespace zarumina::test
