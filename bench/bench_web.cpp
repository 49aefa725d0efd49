// The web console's WebSocket on a whole run: a command from a client to the panel's
// repaint (BM_CommandToRepaint) and to the picture a watching client gets
// (BM_CommandToPanelPicture), and a state change to the last of 16 clients receiving it
// (BM_StateToSixteenClients). The goal is under 5 ms each.
#include "app/HeadlessServices.h"
#include "app/Zarumina.h"
#include "data/FareFile.h"
#include "operations/RemoteCommands.h"
#include "operations/RouteSetting.h"
#include "operations/WebRemote.h"
#include "platform/Cp932.h"
#include "windows/Form1.h"
#include "windows/frmOption.h"

#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QWebSocket>

#include <functional>
#include <memory>
#include <vector>

namespace {

using namespace zarumina;

// Runs the event loop until done() holds (false after ten seconds).
bool spinUntil(const std::function<bool()>& done) {
    const QDeadlineTimer deadline(10000);
    // The condition comes before the deadline, so one that already holds returns true without
    // running the event loop at all.
    while (!done()) {
        if (deadline.hasExpired()) return false;
        // The 5 ms bound one pass, so that a steady flow of events cannot keep done() and the
        // deadline from being looked at again.
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
    }
    return true;
}

// The members' order matters: they are destroyed in reverse, so the clients go before the run, and
// the run before its folder and the services it was given.
struct Bench {
    HeadlessServices headless;
    QTemporaryDir dir;
    std::unique_ptr<Zarumina> run;
    std::vector<std::unique_ptr<QWebSocket>> clients;
    // Text messages per client, at the same index as in clients. Pictures arrive as binary
    // messages and are not counted here.
    std::vector<int> received;

    explicit Bench(int clientCount) {
        std::vector<RawFareRecord> recs(25);
        for (int r = 0; r < 25; ++r) {
            recs[r].name = cp932::encodeLossy(QStringLiteral("中央公園%1").arg(r));
            // Each fare differs from its neighbours in the record: record 3 holds 200, 201, 202
            // and so on, record 4 starts at 210.
            for (int k = 0; k < kFareColumns; ++k)
                recs[r].fares[k] = static_cast<int16_t>(170 + 10 * r + k);
        }
        QFile f(dir.filePath(QStringLiteral("1.zfd")));
        f.open(QIODevice::WriteOnly);
        f.write(encodeFareFile(25, recs));
        f.close();
        run = std::make_unique<Zarumina>(headless.services(), dir.filePath("zarumina"));
        run->start();
        // The folder holding 1.zfd is entered before route 1 is set.
        run->optionsWindow().controls().Text2[0]->setText(dir.path());
        run->remote().setRoute(1, 1);
        // Port 0 lets the system pick a free port; the clients below ask port() for the one it
        // picked, so listening has to come first.
        run->webRemote().listenFor({true, QStringLiteral("127.0.0.1"), 0});
        // Sized before any client connects, because the handlers below write to it by index.
        received.assign(static_cast<size_t>(clientCount), 0);
        for (int i = 0; i < clientCount; ++i) {
            auto socket = std::make_unique<QWebSocket>();
            // The handler keeps this, so a Bench must stay at its address while its clients live.
            QObject::connect(socket.get(), &QWebSocket::textMessageReceived,
                             [this, i](const QString&) { ++received[static_cast<size_t>(i)]; });
            // open() only starts the connection; the handshakes of all clients proceed together in
            // the wait below.
            socket->open(QUrl(QStringLiteral("ws://127.0.0.1:%1/ws").arg(run->webRemote().port())));
            clients.push_back(std::move(socket));
        }
        // Each has had its hello.
        spinUntil([this] {
            // With no clients there is no zero to find, so Bench(0) does not wait.
            for (int n : received)
                if (n == 0) return false;
            return true;
        });
    }
};

void BM_CommandToRepaint(benchmark::State& state) {
    Bench b(1);
    bool repainted = false;
    QObject::connect(&b.run->remote(), &RemoteCommands::panelRepainted,
                     [&repainted] { repainted = true; });
    // Step and StepBack alternate, so that the run stays around the same stops however many rounds
    // are measured.
    bool forward = true;
    for (auto _ : state) {
        repainted = false;
        b.clients[0]->sendTextMessage(forward
                                          ? QStringLiteral("{\"id\":1,\"method\":\"Step\"}")
                                          : QStringLiteral("{\"id\":1,\"method\":\"StepBack\"}"));
        if (!spinUntil([&repainted] { return repainted; })) state.SkipWithError("no repaint");
        forward = !forward;
        state.PauseTiming();
        // The state's look after the paints, so that the next round starts at rest.
        spinUntil([&b] { return b.received[0] > 0; });
        b.received[0] = 0;
        state.ResumeTiming();
    }
}
// Wall-clock time, because the delay includes waiting on the sockets, which CPU time would miss.
BENCHMARK(BM_CommandToRepaint)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same command to the live panel page's picture: the repaint, its PNG, its delivery.
void BM_CommandToPanelPicture(benchmark::State& state) {
    Bench b(1);
    int pictures = 0;
    QObject::connect(b.clients[0].get(), &QWebSocket::binaryMessageReceived,
                     [&pictures](const QByteArray&) { ++pictures; });
    b.clients[0]->sendTextMessage(
        QStringLiteral("{\"id\":1,\"method\":\"WatchPanel\",\"params\":{\"on\":true}}"));
    // The picture sent for WatchPanel itself must be in before the loop, or the first round would
    // take it for its own.
    spinUntil([&pictures] { return pictures > 0; });
    bool forward = true;
    for (auto _ : state) {
        const int before = pictures;
        // Cleared before the command is sent, so that the wait at the round's end counts only
        // messages from here on.
        b.received[0] = 0;
        QElapsedTimer clock;
        clock.start();
        b.clients[0]->sendTextMessage(forward
                                          ? QStringLiteral("{\"id\":1,\"method\":\"Step\"}")
                                          : QStringLiteral("{\"id\":1,\"method\":\"StepBack\"}"));
        if (!spinUntil([&] { return pictures > before; })) state.SkipWithError("no picture");
        // Taken before the wait below, which therefore stays out of the result. The library
        // expects seconds: 3,500,000 ns become 0.0035, shown as 3.5 ms.
        state.SetIterationTime(static_cast<double>(clock.nsecsElapsed()) / 1e9);
        forward = !forward;
        // The reply and the state's push, so that the next round starts at rest.
        spinUntil([&b] { return b.received[0] > 1; });
    }
}
BENCHMARK(BM_CommandToPanelPicture)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_StateToSixteenClients(benchmark::State& state) {
    Bench b(16);
    const QStringList changed{QStringLiteral("StopIndex"), QStringLiteral("StopName")};
    for (auto _ : state) {
        std::fill(b.received.begin(), b.received.end(), 0);
        // Called directly, with no client's command before it, so no reply is mixed into the
        // counts. The round ends when the slowest client has its first message.
        b.run->webRemote().stateChanged(changed);
        if (!spinUntil([&b] {
                for (int n : b.received)
                    if (n == 0) return false;
                return true;
            }))
            state.SkipWithError("a client heard nothing");
    }
}
BENCHMARK(BM_StateToSixteenClients)->Unit(benchmark::kMillisecond)->UseRealTime();

// Its parts: the panel's picture, and that picture as PNG.
// At each zoom.
void BM_PanelPicture(benchmark::State& state) {
    // No clients: the picture is made in this process and no socket traffic is timed with it.
    Bench b(0);
    b.run->panel().setZoom(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(b.run->remote().panelPicture());
}
BENCHMARK(BM_PanelPicture)->DenseRange(1, 4)->Unit(benchmark::kMillisecond);

void BM_PanelPng(benchmark::State& state) {
    Bench b(0);
    b.run->panel().setZoom(static_cast<int>(state.range(0)));
    // Taken once, outside the loop, so that only the encoding is timed.
    const QImage picture = b.run->remote().panelPicture();
    for (auto _ : state) {
        // A new array each round, so that every encoding starts from empty and pays for its own
        // growth.
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        // PNG is lossless: Qt turns this quality into a compression level, where a high value
        // means lighter, faster compression and a larger file.
        picture.save(&buffer, "PNG", 80);
        benchmark::DoNotOptimize(png);
    }
}
BENCHMARK(BM_PanelPng)->DenseRange(1, 4)->Unit(benchmark::kMillisecond);

}  // namespace
