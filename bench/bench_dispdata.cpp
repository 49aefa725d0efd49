// DispData of one stop on a whole run of the program: 18 cells, information digits,
// preview, and the stop-name line (its glyphs warm after the first rounds).
#include "Zarumina.h"
#include "companion/Companion.h"
#include "console/frmCtl.h"
#include "core/FareFile.h"
#include "options/frmOption.h"
#include "platform/Cp932.h"
#include "platform/MessageBox.h"
#include "platform/Timing.h"
#include "sound/Broadcast.h"
#include "sound/SoundPlayer.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

namespace {

using namespace zarumina;

class SilentBox final : public IMessageBox {
public:
    MsgResult show(QWidget*, const QString&, const QString&, MsgButtons, MsgIcon) override {
        return MsgResult::Ok;
    }
};

class NoSleep final : public ISleeper {
public:
    void sleepMs(int) override {}
    void yieldEvents() override { QCoreApplication::processEvents(); }
};

struct Bench {
    SilentBox box;
    NoSleep sleeper;
    SystemClock clock;
    NullSoundPlayer sound;
    NullBroadcast broadcast;
    Companion companion;
    QTemporaryDir dir;
    std::unique_ptr<Zarumina> run;

    Bench() {
        std::vector<RawFareRecord> recs(25);
        for (int r = 0; r < 25; ++r) {
            recs[r].name = cp932::encodeLossy(QStringLiteral("中央公園%1").arg(r));
            for (int k = 0; k < kFareColumns; ++k) recs[r].fares[k] = static_cast<int16_t>(170 + 10 * r + k);
        }
        QFile f(dir.filePath(QStringLiteral("1.zfd")));
        f.open(QIODevice::WriteOnly);
        f.write(encodeFareFile(25, recs));
        f.close();
        run = std::make_unique<Zarumina>(
            Services{&box, &sleeper, &clock, &sound, &broadcast, &companion}, dir.filePath("zarumina"));
        run->start();
        run->options().Text2[0]->setText(dir.path());
        frmCtl& c = run->console();
        c.CommandButton1_Click(10);
        c.CommandButton1_Click(1);
        c.CommandButton1_Click(11);
        c.CommandButton1_Click(1);
        c.Command1_Click(1);
    }
};

void BM_DispData(benchmark::State& state) {
    Bench b;
    const bool lateNight = state.range(0) != 0;
    b.run->console().Check2->setChecked(lateNight);
    int16_t row = 2;
    for (auto _ : state) {
        b.run->console().DispData(row);
        row = row == 24 ? 2 : static_cast<int16_t>(row + 1);
    }
}
BENCHMARK(BM_DispData)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
