#pragma once
// Route setting, the console's "リセット": loads the route's broadcast data and fare file,
// runs the three-second lamp test with "系統選別中", and shows the start stop.
//
// A refused or failed route leaves the previous route loaded and steppable: the table,
// FareRecordCount, CurrentStop, RouteNumber and StartSection change only when the whole
// new file has been read and stored, so CurrentStop + 1 always names a loaded row. The
// broadcast data of the entered route is loaded either way, before the fare file.

#include <QString>

#include <atomic>
#include <cstdint>

namespace zarumina {

class Form1;
class frmCtl;
class Options;
class IClock;
class IMessageBox;
class ISleeper;
class ISoundPlayer;
class StopDisplay;
class mdlK_Tape;
struct RunState;

class RouteSetting {
public:
    RouteSetting(RunState& state, Form1& panel, frmCtl& console, const Options& options,
                 IMessageBox& messages, ISleeper& sleeper, IClock& clock, ISoundPlayer& sound,
                 mdlK_Tape& tape, StopDisplay& stopDisplay);
    // index 0 reads the digit lists, any other index the keypad read-outs.
    void Command1_Click(int index);
    // A route setting is under way (its lamp test, its yields): what runs in its yields
    // runs nested inside it. Any thread may ask: the lamp test holds the program's own
    // thread, and the session bus answers from another meanwhile.
    bool running() const { return running_.load() > 0; }

private:
    void load(const QString& path, const QString& route, int16_t startSection);
    void message(const QString& text);
    RunState& state_;
    Form1& panel_;
    frmCtl& console_;
    const Options& options_;
    IMessageBox& messages_;
    ISleeper& sleeper_;
    IClock& clock_;
    ISoundPlayer& sound_;
    mdlK_Tape& tape_;
    StopDisplay& stopDisplay_;
    std::atomic<int> running_ = 0;
};

}  // namespace zarumina
