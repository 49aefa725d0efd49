#pragma once
// Broadcast data (the route's announcement texts) and the speech engine, as route
// setting and the console call them.

#include <QString>

namespace zarumina {

class IBroadcast {
public:
    virtual ~IBroadcast() = default;
    // Loads "<baseName>tp.csv" from folder (which ends in "/" or is empty). A missing or
    // unreadable file disables the speech group's stepping silently.
    virtual void LoadBroadcastData(const QString& folder, const QString& baseName) = 0;
    virtual void StartSpeechEngine() = 0;
    virtual void ReleaseSpeechEngine() = 0;
    virtual bool SpeechAvailable() const = 0;
};

class NullBroadcast final : public IBroadcast {
public:
    void LoadBroadcastData(const QString&, const QString&) override {}
    void StartSpeechEngine() override {}
    void ReleaseSpeechEngine() override {}
    bool SpeechAvailable() const override { return false; }
};

}  // namespace zarumina
