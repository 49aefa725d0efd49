#pragma once
// Frames of the panel while its stop name scrolls, with time driven by the frames
// themselves rather than the clock: frame n shows the panel n / fps seconds after the
// name appeared, exactly, however long the drawing takes.

#include <QImage>

#include <functional>

namespace zarumina {

class Form1;

class PanelFrames {
public:
    // Frames of seconds at fps frames a second: seconds * fps, rounded down, at least 1.
    static int frameCount(double seconds, double fps);
    // The instant of frame n, in whole milliseconds after the name appeared (rounded down).
    static int instantMs(int n, double fps);

    // Holds the stop-name line's scroll to the frames' time. Made before the name is set,
    // so that frame 0 is the instant it appeared.
    explicit PanelFrames(Form1& panel);

    // Calls sink(n, picture) for frames 0 .. count - 1 of the panel (Form1::snapshot), the
    // line advanced to each frame's instant; stops early when sink returns false. Returns
    // whether every frame reached the sink.
    bool record(int count, double fps, const std::function<bool(int, const QImage&)>& sink);

private:
    Form1& panel_;
    int elapsedMs_ = 0;
};

}  // namespace zarumina
