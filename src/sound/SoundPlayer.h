#pragma once
// The four sound channels "S1".."S4": wave (.wav) and MIDI (.mid) files.

#include <QString>

namespace zarumina {

class ISoundPlayer {
public:
    virtual ~ISoundPlayer() = default;
    // Plays fileName on channel ("S1".."S4"), cutting off what that channel played.
    // Synchronous: returns when the sound has ended. An empty or missing file is silence.
    virtual void PlaySoundFile(const QString& fileName, const QString& channel, bool synchronous,
                               int pauseMs) = 0;
    virtual void CloseAllSounds() = 0;
};

class NullSoundPlayer final : public ISoundPlayer {
public:
    void PlaySoundFile(const QString&, const QString&, bool, int) override {}
    void CloseAllSounds() override {}
};

}  // namespace zarumina
