#pragma once
// The audio device and the speech made ready ahead of their first use, each on a thread
// of its own (app/WhenShown) and only where the run can use it, since together they are
// some 9 MB of libraries (SDL2 with its mixer and FluidSynth, espeak-ng, MeCab):
//   - the audio device once the windows show when the options name a sound (a key, step
//     or route-setting sound may play at the first click), or as soon as they come to
//     name one;
//   - the speech, with the device, once a route's broadcast data makes the speech group
//     usable: its announcements can come only after that route setting's lamp test.
// A first use before the work is done waits for what is left of it, as without it.
//
// The destructor waits for the work begun; it must go before what the work uses.

#include <QObject>

#include <functional>
#include <vector>

#include "app/WhenShown.h"

class QWidget;

namespace zarumina {

class Options;
class mdlK_Tape;

class SoundAhead final : public QObject {
public:
    // audio opens the audio device; speech starts the synthesiser with its dictionary
    // and opens the device. Each runs at most once.
    SoundAhead(std::function<void()> audio, std::function<void()> speech);

    // Follows the run's options and speech group from now on; the windows are those whose
    // showing begins the audio when the options name a sound now.
    void follow(const Options& options, const mdlK_Tape& tape,
                const std::vector<QWidget*>& windows);

    bool audioBegun() const { return shown_.begun() || named_.begun(); }
    bool speechBegun() const { return speech_.begun(); }

    // Whether any sound box of options names a file.
    static bool namesASound(const Options& options);

private:
    WhenShown shown_;
    WhenShown named_;
    WhenShown speech_;
};

}  // namespace zarumina
