/*
 * Draws frames on a time of their own: each step moves the stop-name line on by the gap between
 * two frames' instants, lets pending Qt events run, then hands the sink a snapshot.
 */
#include "panel-snapshot/PanelFrames.h"

#include "controls/ChimeiCtl_DX.h"
#include "windows/Form1.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>

namespace zarumina {

int PanelFrames::frameCount(double seconds, double fps) {
    // The 1e-9 rescues a product just under a whole number: 0.29 s at 100 fps computes as
    // 28.999999999999996, yet gives 29.
    return std::max(1, static_cast<int>(std::floor(seconds * fps + 1e-9)));
}

int PanelFrames::instantMs(int n, double fps) {
    return static_cast<int>(std::floor(n * 1000.0 / fps + 1e-9));
}

PanelFrames::PanelFrames(Form1& panel) : panel_(panel) {
    panel_.stopNameLine().setManualScroll(true);
}

bool PanelFrames::record(int count, double fps,
                         const std::function<bool(int, const QImage&)>& sink) {
    ChimeiCtl_DX& line = panel_.stopNameLine();
    for (int n = 0; n < count; ++n) {
        const int at = instantMs(n, fps);
        line.advanceScroll(at - elapsedMs_);
        elapsedMs_ = at;
        QCoreApplication::processEvents();
        if (!sink(n, panel_.snapshot())) return false;
    }
    return true;
}

}  // namespace zarumina
