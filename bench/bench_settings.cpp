// The settings file on a whole run of the program: start-up's load (read, check, apply
// to the three windows and SetProp) and the end of the run's save (collect from the
// windows, encode, write a temporary file and rename it over the old one). Goal: each
// within 2 ms.
#include "app/HeadlessServices.h"
#include "app/Zarumina.h"
#include "data/SettingsFile.h"
#include "operations/mdlIniIoEx.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>

namespace {

using namespace zarumina;

struct Bench {
    HeadlessServices headless;
    QTemporaryDir dir;
    std::unique_ptr<Zarumina> run;

    Bench() {
        run = std::make_unique<Zarumina>(headless.services(), dir.filePath("zarumina"),
                                         dir.filePath("zarumina.in4"));
        run->start();
        // A file as a user's: folders, sounds, a numbering mode and information digits.
        Options& o = run->options();
        o.setFolder(0, QStringLiteral("/home/user/バス/運賃データ"));
        o.setFolder(1, QStringLiteral("/home/user/バス/放送データ"));
        for (int box : {0, 1, 3, 7}) o.setSoundFile(box, QStringLiteral("/usr/share/sounds/a.wav"));
        o.setNumberingMode(3);
        o.setStopNameFontMode(1);
        o.setInfoDigitBox(0, 1);
        run->settings().SaveSettings();
    }
};

// Each round loads the other of two files, so that every colour, list and bar really
// changes, as at a start-up over the defaults.
void BM_LoadSettings(benchmark::State& state) {
    Bench b;
    SettingsFile other = b.run->settings().collect();
    other.Digits.Colors = {0x102030, 0x405060, 0x708090};
    other.StopName.BackColor = 0x111111;
    other.Panel.NumberingMode = 5;
    other.Console.ScrollSpeed = 300;
    const QString path = b.run->settings().path();
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    const QByteArray files[2] = {file.readAll(), *encodeSettings(other)};
    file.close();
    int which = 0;
    for (auto _ : state) {
        state.PauseTiming();
        which = 1 - which;
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(files[which]);
        f.close();
        state.ResumeTiming();
        b.run->settings().LoadSettings();
    }
    state.counters["messages"] = b.headless.messages.count;
}
BENCHMARK(BM_LoadSettings)->Unit(benchmark::kMicrosecond);

void BM_SaveSettings(benchmark::State& state) {
    Bench b;
    for (auto _ : state) b.run->settings().SaveSettings();
    state.counters["messages"] = b.headless.messages.count;
}
BENCHMARK(BM_SaveSettings)->Unit(benchmark::kMicrosecond);

}  // namespace
