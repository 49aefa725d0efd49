// click_sound: from a mouse click to the first audible sample the audio device plays, as a
// user at the screen would hear it; the measure of bench/measure-speech.sh.
//
//   click_sound --file RAW --at X Y [--stop X Y] [--clicks N] [--threshold T]
//               [--buffer FRAMES] [--listen MS] [--timeout MS]
//
// RAW is the file SDL's disk audio driver writes (SDL_DISKAUDIOFILE: 16-bit stereo at
// 44.1 kHz, one device buffer of FRAMES frames (512) at a time, each as it is mixed, at
// the pace it would be played). For each of N clicks (12) at X, Y (screen pixels, through
// the X server's XTEST extension): the pointer moves there, the file is silent, the click
// is sent, and the file is read every 0.2 ms until a sample of more than T (1000, -30 dB)
// in magnitude appears. The driver's writes reach the file a few buffers at a time (the C
// library buffers them), the last of them as it is mixed: the sample is placed back from
// the read that saw it by what follows it in the file, at the playing pace. After MS
// milliseconds (400) of listening, a click at the --stop place ends the sound, and the
// file must fall silent before the next click. Prints one line per click, "click K: L ms"
// (or "none").
#include <dlfcn.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kRate = 44100;
constexpr int kFrameBytes = 4;

// The few calls of Xlib and XTEST used, looked up at run time (their headers need not be
// installed; the libraries come with any X client).
struct X {
    void* (*openDisplay)(const char*);
    int (*closeDisplay)(void*);
    int (*sync)(void*, int);
    int (*fakeMotion)(void*, int, int, int, unsigned long);
    int (*fakeButton)(void*, unsigned, int, unsigned long);
    void* display = nullptr;

    bool load() {
        void* x11 = dlopen("libX11.so.6", RTLD_NOW);
        void* xtst = dlopen("libXtst.so.6", RTLD_NOW);
        if (x11 == nullptr || xtst == nullptr) return false;
        openDisplay = reinterpret_cast<decltype(openDisplay)>(dlsym(x11, "XOpenDisplay"));
        closeDisplay = reinterpret_cast<decltype(closeDisplay)>(dlsym(x11, "XCloseDisplay"));
        sync = reinterpret_cast<decltype(sync)>(dlsym(x11, "XSync"));
        fakeMotion = reinterpret_cast<decltype(fakeMotion)>(dlsym(xtst, "XTestFakeMotionEvent"));
        fakeButton = reinterpret_cast<decltype(fakeButton)>(dlsym(xtst, "XTestFakeButtonEvent"));
        if (!openDisplay || !closeDisplay || !sync || !fakeMotion || !fakeButton) return false;
        display = openDisplay(nullptr);
        return display != nullptr;
    }
    void moveTo(int x, int y) {
        fakeMotion(display, -1, x, y, 0);
        sync(display, 0);
    }
    void click() {
        fakeButton(display, 1, 1, 0);
        fakeButton(display, 1, 0, 0);
        sync(display, 0);
    }
};

std::vector<char> readFrom(const std::string& path, long from) {
    std::ifstream f(path, std::ios::binary);
    if (!f) return {};
    f.seekg(0, std::ios::end);
    const long size = static_cast<long>(f.tellg());
    if (size <= from) return {};
    f.seekg(from);
    std::vector<char> out(static_cast<size_t>(size - from));
    f.read(out.data(), static_cast<std::streamsize>(out.size()));
    return out;
}

long fileSize(const std::string& path) {
    std::ifstream f(path, std::ios::binary | std::ios::ate);
    return f ? static_cast<long>(f.tellg()) : 0;
}

// The byte offset in bytes of the first sample louder than threshold; -1 when none.
long firstLoud(const std::vector<char>& bytes, int threshold) {
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        int16_t s;
        std::memcpy(&s, bytes.data() + i, 2);
        if (std::abs(int(s)) > threshold) return static_cast<long>(i);
    }
    return -1;
}

void sleepMs(double ms) {
    std::this_thread::sleep_for(std::chrono::microseconds(static_cast<long>(ms * 1000)));
}

// Waits until the last 50 ms written are silent, at most timeoutMs; false when they never are.
bool waitForSilence(const std::string& path, int threshold, int timeoutMs) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    const long window = kRate / 20 * kFrameBytes;
    while (Clock::now() < deadline) {
        const long size = fileSize(path);
        if (size == 0) return true;  // the device is not open yet: nothing sounds
        const auto tail = readFrom(path, size > window ? size - window : 0);
        if (firstLoud(tail, threshold) < 0) return true;
        sleepMs(10);
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    std::string file;
    int x = -1, y = -1, stopX = -1, stopY = -1, clicks = 12, threshold = 1000, listenMs = 400,
        timeoutMs = 3000, bufferFrames = 512;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto next = [&] { return i + 1 < argc ? std::string(argv[++i]) : std::string(); };
        if (a == "--file")
            file = next();
        else if (a == "--at")
            x = std::atoi(next().c_str()), y = std::atoi(next().c_str());
        else if (a == "--stop")
            stopX = std::atoi(next().c_str()), stopY = std::atoi(next().c_str());
        else if (a == "--clicks")
            clicks = std::atoi(next().c_str());
        else if (a == "--threshold")
            threshold = std::atoi(next().c_str());
        else if (a == "--buffer")
            bufferFrames = std::atoi(next().c_str());
        else if (a == "--listen")
            listenMs = std::atoi(next().c_str());
        else if (a == "--timeout")
            timeoutMs = std::atoi(next().c_str());
        else {
            std::fprintf(stderr, "click_sound: unknown argument %s\n", a.c_str());
            return 2;
        }
    }
    if (file.empty() || x < 0 || y < 0) {
        std::fprintf(stderr,
                     "usage: click_sound --file RAW --at X Y [--stop X Y] [--clicks N] "
                     "[--threshold T] [--buffer FRAMES] [--listen MS] [--timeout MS]\n");
        return 2;
    }
    X xs;
    if (!xs.load()) {
        std::fprintf(stderr, "click_sound: no X display with XTEST\n");
        return 1;
    }
    for (int k = 1; k <= clicks; ++k) {
        xs.moveTo(x, y);
        sleepMs(100);  // the button has shown its hover state, as under a user's pointer
        if (!waitForSilence(file, threshold, 5000)) {
            std::fprintf(stderr, "click_sound: the device does not fall silent\n");
            return 1;
        }
        // Whole frames: the driver writes whole buffers.
        const long base = fileSize(file) / kFrameBytes * kFrameBytes;
        const auto t0 = Clock::now();
        xs.click();
        double latency = -1;
        long seen = base;
        while (Clock::now() - t0 < std::chrono::milliseconds(timeoutMs)) {
            const auto now = Clock::now();
            const auto fresh = readFrom(file, seen);
            if (!fresh.empty()) {
                const long at = firstLoud(fresh, threshold);
                if (at >= 0) {
                    // The last buffer of the data seen was mixed as it was written, now.
                    const long end = seen + static_cast<long>(fresh.size());
                    const long lastBuffer = end - long(bufferFrames) * kFrameBytes;
                    const double after =
                        double((lastBuffer - (seen + at)) / kFrameBytes) * 1000.0 / kRate;
                    latency = std::chrono::duration<double, std::milli>(now - t0).count() - after;
                    break;
                }
                seen += static_cast<long>(fresh.size());
            }
            sleepMs(0.2);
        }
        if (latency < 0)
            std::printf("click %d: none\n", k);
        else
            std::printf("click %d: %.1f ms\n", k, latency);
        std::fflush(stdout);
        sleepMs(listenMs);
        if (stopX >= 0) {
            xs.moveTo(stopX, stopY);
            sleepMs(50);
            xs.click();
        }
    }
    xs.closeDisplay(xs.display);
    return 0;
}
