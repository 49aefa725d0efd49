#pragma once
// Stepping through the stops ("データ送り"/"データ戻し") and display clear ("表示消去").

namespace zarumina {

class Form1;
class frmCtl;
class frmOption;
class ISoundPlayer;
class StopDisplay;
class mdlK_Tape;
struct RunState;

class Stepping {
public:
    Stepping(RunState& state, Form1& panel, frmCtl& console, const frmOption& options,
             ISoundPlayer& sound, const mdlK_Tape& tape, StopDisplay& stopDisplay)
        : state_(state),
          panel_(panel),
          console_(console),
          options_(options),
          sound_(sound),
          tape_(tape),
          stopDisplay_(stopDisplay) {}
    // 1 forward, 0 back; at either end of the data, and while the display is cleared,
    // nothing happens (no sound, no redraw).
    void Command2_Click(int index);
    // Reads the box's new state: checked darkens the panel and locks the console.
    void Check1_Click();

private:
    RunState& state_;
    Form1& panel_;
    frmCtl& console_;
    const frmOption& options_;
    ISoundPlayer& sound_;
    const mdlK_Tape& tape_;
    StopDisplay& stopDisplay_;
};

}  // namespace zarumina
