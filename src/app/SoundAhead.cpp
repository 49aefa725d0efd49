/*
 * Starts the audio and speech work on WhenShown threads as the options and the speech group come
 * to need it. follow() checks the options once for the windows, then leaves the rest to two
 * signals.
 */
#include "app/SoundAhead.h"

#include "data/Options.h"
#include "operations/mdlK_Tape.h"

namespace zarumina {

SoundAhead::SoundAhead(std::function<void()> audio, std::function<void()> speech)
    : shown_(audio), named_(std::move(audio)), speech_(std::move(speech)) {}

bool SoundAhead::namesASound(const Options& options) {
    for (int box = 0; box < 11; ++box)
        if (!options.soundFile(box).isEmpty()) return true;
    return false;
}

void SoundAhead::follow(const Options& options, const mdlK_Tape& tape,
                        const std::vector<QWidget*>& windows) {
    if (namesASound(options)) shown_.watch(windows);
    // An empty list of windows to wait for begins the work at once.
    connect(&options, &Options::changed, this, [this, &options](OptionsPage page) {
        // The signal may come again: a WhenShown that has begun ignores further calls.
        if (page == OptionsPage::Sound && namesASound(options)) named_.watch({});
    });
    connect(&tape, &mdlK_Tape::groupUsable, this, [this](bool usable) {
        if (usable) speech_.watch({});
    });
}

}  // namespace zarumina
