// demosound: the demo sounds, made here rather than taken from anywhere. (The demo's
// broadcast files are written by tptool, the tool users have for their own.)
//
//   demosound sounds DIR            writes the demo .wav and .mid files into DIR
//   demosound --help
//   demosound --version
//
// The sounds are synthesised: bell chimes from a few decaying partials, a click from a
// short filtered noise burst, beeps from sines.
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <random>
#include <vector>

#include "data/SoundFiles.h"
#include "platform/CommandLine.h"

#include "common/Subcommands.h"
#include "common/ToolOutput.h"

using namespace zarumina;
using namespace zarumina::tools;

namespace {

constexpr int kRate = 44100;

// Mixes a bell strike of fundamental f into out at startMs: partials 1, 2, 2.76, 5.4 (a
// struck bar), each decaying exponentially, the higher ones faster.
void addBell(std::vector<float>& out, double f, int startMs, double seconds, double gain) {
    struct Partial {
        double ratio, amp, decay;
    };
    static const Partial partials[] = {
        {1.0, 1.0, 1.6}, {2.0, 0.45, 3.0}, {2.76, 0.25, 4.5}, {5.4, 0.12, 8.0}};
    const size_t start = size_t(startMs) * kRate / 1000;
    const size_t n = size_t(seconds * kRate);
    if (out.size() < start + n) out.resize(start + n, 0.0f);
    for (size_t i = 0; i < n; ++i) {
        const double t = double(i) / kRate;
        const double attack = std::min(1.0, t / 0.004);
        double v = 0;
        for (const Partial& p : partials)
            v += p.amp * std::exp(-p.decay * t) * std::sin(2 * std::numbers::pi * f * p.ratio * t);
        out[start + i] += float(gain * attack * v);
    }
}

void addBeep(std::vector<float>& out, double f, int startMs, int ms, double gain) {
    const std::vector<int16_t> tone = sineTone(f, ms, kRate, 32767);
    const size_t start = size_t(startMs) * kRate / 1000;
    if (out.size() < start + tone.size()) out.resize(start + tone.size(), 0.0f);
    for (size_t i = 0; i < tone.size(); ++i) out[start + i] += float(gain * tone[i] / 32767.0);
}

std::vector<int16_t> toPcm(const std::vector<float>& in) {
    float peak = 0;
    for (float v : in) peak = std::max(peak, std::abs(v));
    const float scale = peak > 0 ? 0.7f / peak : 0.0f;  // normalise to -3 dB
    std::vector<int16_t> out(in.size());
    for (size_t i = 0; i < in.size(); ++i) out[i] = int16_t(std::lround(in[i] * scale * 32767));
    return out;
}

std::vector<float> click() {
    std::mt19937 rng(4);
    std::uniform_real_distribution<float> noise(-1, 1);
    std::vector<float> out(size_t(kRate * 0.025));
    float low = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        low += 0.35f * (noise(rng) - low);  // soften the noise
        out[i] = low * std::exp(-float(i) / (kRate * 0.004f));
    }
    return out;
}

bool writeBytes(const QString& path, const QByteArray& bytes) { return writeOutput(path, bytes); }

bool writeWave(const QDir& dir, const char* name, const std::vector<float>& sound) {
    return writeBytes(dir.filePath(QString::fromLatin1(name)), encodeWave(toPcm(sound), kRate));
}

int sounds(const QString& folder) {
    QDir dir(folder);
    if (!dir.mkpath(QStringLiteral("."))) {
        err(QStringLiteral("%1: cannot make the folder").arg(folder));
        return 1;
    }
    bool ok = true;

    std::vector<float> s;
    // "ピンポーン": the pre-broadcast chime, high then low.
    addBell(s, 784.0, 0, 1.6, 1.0);    // G5
    addBell(s, 622.3, 450, 2.0, 1.0);  // D#5
    ok &= writeWave(dir, "chime.wav", s);

    s.clear();  // flag 1: three rising strikes
    addBell(s, 523.3, 0, 1.2, 1.0);
    addBell(s, 659.3, 250, 1.2, 1.0);
    addBell(s, 784.0, 500, 1.8, 1.0);
    ok &= writeWave(dir, "chime1.wav", s);

    s.clear();  // route setting: a quick rising beep pair
    addBeep(s, 1318.5, 0, 90, 1.0);
    addBeep(s, 1760.0, 110, 140, 1.0);
    ok &= writeWave(dir, "routeset.wav", s);

    s.clear();  // stepping: one short beep
    addBeep(s, 1000.0, 0, 80, 1.0);
    ok &= writeWave(dir, "step.wav", s);

    ok &= writeWave(dir, "click.wav", click());

    // MIDI: the same kinds of sound for the MIDI path. 480 ticks per quarter, 120 bpm.
    // General MIDI programs: 14 tubular bells, 9 glockenspiel, 11 vibraphone, 80 square lead.
    ok &= writeBytes(dir.filePath(QStringLiteral("chime2.mid")),
                     encodeMidi({{0, 480, 79, 110, 0}, {480, 960, 75, 110, 0}}, 480, 500000, {14}));
    ok &=
        writeBytes(dir.filePath(QStringLiteral("chime3.mid")), encodeMidi({{0, 240, 72, 105, 0},
                                                                           {240, 240, 76, 105, 0},
                                                                           {480, 240, 79, 105, 0},
                                                                           {720, 720, 84, 110, 0}},
                                                                          480, 500000, {9}));
    ok &= writeBytes(dir.filePath(QStringLiteral("step1.mid")),
                     encodeMidi({{0, 120, 84, 100, 0}}, 480, 500000, {11}));
    ok &= writeBytes(dir.filePath(QStringLiteral("step2.mid")),
                     encodeMidi({{0, 120, 84, 100, 0}, {140, 120, 84, 100, 0}}, 480, 500000, {11}));
    ok &= writeBytes(
        dir.filePath(QStringLiteral("step3.mid")),
        encodeMidi({{0, 100, 84, 100, 0}, {120, 100, 84, 100, 0}, {240, 100, 84, 100, 0}}, 480,
                   500000, {11}));
    ok &= writeBytes(dir.filePath(QStringLiteral("click.mid")),
                     encodeMidi({{0, 30, 96, 90, 0}}, 480, 500000, {80}));
    // Every sound is tried, so that each failure is said.
    return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    setProgramIdentity(QStringLiteral("demosound"));
    const std::vector<Subcommand> commands = {
        {QStringLiteral("sounds"), {QStringLiteral("DIR")}},
    };
    QCommandLineParser cli;
    cli.setApplicationDescription(
        QStringLiteral("The demo sounds, made here rather than taken from anywhere.\n\n") +
        subcommandUsage(QStringLiteral("demosound"), commands) +
        QStringLiteral("\n\nsounds writes the demo .wav and .mid files into DIR."));
    addSubcommandArguments(cli, commands);
    if (const auto status = processCommandLine(cli, QCoreApplication::arguments())) return *status;
    const auto chosen = chooseSubcommand(cli, QStringLiteral("demosound"), commands);
    if (const int* status = std::get_if<int>(&chosen)) return *status;
    return sounds(std::get<ChosenCommand>(chosen).arguments[0]);
}
