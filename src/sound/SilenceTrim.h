#pragma once
// Cuts a synthesised speech's silence before its first audible sample and after its last
// one, as the samples come (16-bit signed mono, native byte order), so that what is played
// starts with the voice itself and ends with it. The pauses between its words stay.
//
// What counts as silence is measured on the samples: a sample of kThreshold or less in
// magnitude (-66 dB), below anything a listener hears.

#include <QByteArray>
#include <QByteArrayView>
#include <functional>

namespace zarumina {

class SilenceTrim {
public:
    static constexpr int kThreshold = 16;
    using Sink = std::function<void(QByteArrayView pcm)>;

    // sink receives the samples that may be played, in order, as soon as they can be.
    explicit SilenceTrim(Sink sink) : sink_(std::move(sink)) {}

    // The next samples. The leading silence is dropped; silence after a sound is held
    // until a sound follows it (then it is a pause and is passed on) or the speech ends
    // (then it is its tail and is dropped with the trim).
    void feed(QByteArrayView pcm);
    // Whether any sample so far was audible.
    bool sounded() const { return sounded_; }

private:
    Sink sink_;
    bool sounded_ = false;
    QByteArray held_;
};

}  // namespace zarumina
