#pragma once
// The three windows of a run on fakes, without the operations or the run object: for
// tests that drive a window as a user does and read what it shows, reports or writes into
// the options. Nothing answers a window's signals here (a click on "リセット" sets no
// route, "OK" of the options applies nothing to the panel); what a click does across the
// windows is tested on the whole run (RunFixture).

#include "support/Fakes.h"

#include "data/Options.h"
#include "windows/Companion.h"
#include "windows/Form1.h"
#include "windows/frmCtl.h"
#include "windows/frmOption.h"

namespace zarumina::test {

class WindowsFixture {
public:
    // Builds the three windows on one store of options, gives the console its load (the
    // rounded keypad keys) and shows it and the panel, the panel in the top-left corner
    // of the screen's free area. The options window is left as a run makes it: hidden,
    // its controls not yet built and its load (frmOption::Form_Load) not yet run.
    WindowsFixture();

    Form1& panel() { return panel_; }
    frmCtl& ctl() { return console_; }
    frmOption& opt() { return optionsWindow_; }
    // What the windows show and write of the options (the console reads its click
    // sounds from them, the options window is their form).
    Options& options() { return options_; }

    FakeSleeper sleeper;
    FakeClock clock;
    RecordingSoundPlayer sound;
    FakeCompanion companion;
    RecordingFolderOpener folders;
    // The custom colours that every colour button of the options hands to its dialog.
    CustomColorTable customColors{};

private:
    Options options_;
    Form1 panel_;
    frmOption optionsWindow_;
    frmCtl console_;
};

}  // namespace zarumina::test
