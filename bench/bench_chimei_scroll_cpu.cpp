// CPU time of the process while a 12-character name scrolls at Speed 200 for 10 s of a
// real event loop with the real scroll timer, as a share of one core (counter
// cpu_share_pct). The line is shown, so every tick that moves the strip repaints it.
//
// px_per_s is the visible speed early in the first pass (nominal 2 pixels a millisecond).
// For comparison, SpinLoopReference drives the same strip the way a loop inside SetChimei
// would: a 1-ms sleep, a repaint and pending events between steps, on the thread.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include "controls/ChimeiCtl_DX.h"
#include "platform/Timing.h"

namespace {

const QString kTwelveCells = QStringLiteral("中央公園前駅北口行先案内");
constexpr int kRunMs = 10000;

double cpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    auto secs = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
    return secs(u.ru_utime) + secs(u.ru_stime);
}

void BM_ScrollCpuShare(benchmark::State& state) {
    zarumina::RealSleeper sleeper;
    zarumina::ChimeiCtl_DX line(sleeper);
    line.setSpeed(200);
    line.show();
    QApplication::processEvents();
    for (auto _ : state) {
        QString name = kTwelveCells;
        QEventLoop loop;
        QTimer::singleShot(kRunMs, Qt::PreciseTimer, &loop, &QEventLoop::quit);
        // The visible speed: where the strip stands 100 ms and 400 ms into the first pass.
        float at100 = 0, at400 = 0;
        QTimer::singleShot(100, Qt::PreciseTimer, &loop, [&] { at100 = line.stripLeft(); });
        QTimer::singleShot(400, Qt::PreciseTimer, &loop, [&] { at400 = line.stripLeft(); });
        QElapsedTimer wall;
        const double cpu0 = cpuSeconds();
        wall.start();
        line.SetChimei(name);
        loop.exec();
        const double cpu = cpuSeconds() - cpu0;
        const double secs = wall.nsecsElapsed() / 1e9;
        state.SetIterationTime(secs);
        state.counters["cpu_share_pct"] = 100.0 * cpu / secs;
        state.counters["px_per_s"] = (at100 - at400) / 0.3;
        state.counters["still_scrolling"] = line.isScrolling() ? 1 : 0;
    }
}
BENCHMARK(BM_ScrollCpuShare)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_SpinLoopReference(benchmark::State& state) {
    zarumina::RealSleeper sleeper;
    zarumina::ChimeiCtl_DX line(sleeper);
    line.setSpeed(200);
    line.setManualScroll(true);
    line.show();
    QApplication::processEvents();
    for (auto _ : state) {
        QString name = kTwelveCells;
        QElapsedTimer wall;
        const double cpu0 = cpuSeconds();
        wall.start();
        line.SetChimei(name);
        while (wall.elapsed() < kRunMs) {
            sleeper.yieldEvents();
            line.advanceScroll(1);
            sleeper.sleepMs(1);
            line.repaint();
            sleeper.yieldEvents();
            sleeper.yieldEvents();
        }
        const double cpu = cpuSeconds() - cpu0;
        const double secs = wall.nsecsElapsed() / 1e9;
        state.SetIterationTime(secs);
        state.counters["cpu_share_pct"] = 100.0 * cpu / secs;
    }
}
BENCHMARK(BM_SpinLoopReference)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
