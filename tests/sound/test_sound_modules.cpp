// The sound modules load by their names from the build folder, each with the engines it
// carries; a module that is not there is refused, so its engine is simply missing.
#include <gtest/gtest.h>

#include "sound/SoundModules.h"

namespace zarumina {
namespace {

struct ModuleCase {
    const char* file;
    bool audio, midi, speech, kana;
};

const ModuleCase kModules[] = {
    {"libzarumina-audio.so", true, true, false, false},
    {"libzarumina-speech.so", false, false, true, false},
    {"libzarumina-kana.so", false, false, false, true},
};

TEST(SoundModules, EachModuleCarriesItsEngines) {
    for (const ModuleCase& c : kModules) {
        SCOPED_TRACE(c.file);
        const modules::ModuleTable* table = modules::load(c.file);
        ASSERT_NE(table, nullptr);
        EXPECT_EQ(table->createAudioDevice != nullptr, c.audio);
        EXPECT_EQ(table->createMidiSynth != nullptr, c.midi);
        EXPECT_EQ(table->createSpeechSynth != nullptr, c.speech);
        EXPECT_EQ(table->createKanaTagger != nullptr, c.kana);
    }
}

TEST(SoundModules, MissingModuleIsRefused) {
    EXPECT_EQ(modules::load("libzarumina-none.so"), nullptr);
    // A library that is no module of ours: it loads, but has no table.
    EXPECT_EQ(modules::load("libm.so.6"), nullptr);
}

}  // namespace
}  // namespace zarumina
