#pragma once
// A fixture for tests of the speech engine on the real mixer: SDL's dummy driver unless
// the run names another, and a settings file in a temporary folder of the test's own.

#include <gtest/gtest.h>

#include <QString>
#include <QTemporaryDir>

#include "sound/AudioMixer.h"

namespace zarumina::test {

class SpeechFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (qEnvironmentVariableIsEmpty("SDL_AUDIODRIVER")) qputenv("SDL_AUDIODRIVER", "dummy");
    }
    QString settingsFile() const { return dir.filePath(u"conf/speech.ini"_qs); }
    QTemporaryDir dir;
    AudioMixer mixer;
};

}  // namespace zarumina::test
