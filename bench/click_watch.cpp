// click_watch: clicks a point of the screen of $DISPLAY and reports how long it took until
// the pixels of a rectangle of the screen changed.
//
//   click_watch --click X Y --rect X Y W H [--clicks N] [--gap MS] [--timeout MS]
//
// Moves the pointer to the click point (root coordinates) through the XTEST extension,
// then N times (default 1), GAP milliseconds apart (default 500): reads the rectangle,
// presses and releases button 1, and reads the rectangle again and again until one pixel
// differs. Prints one line "latency_ms=<ms>" per click: the time from just before the
// press to the end of the first read that differs (the reads cost a fraction of a millisecond each,
// the same for whatever is measured). Exits 1 when the pixels do not change within the
// timeout (default 2000 ms) or the X server has no XTEST.
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

std::vector<uint8_t> readRect(xcb_connection_t* c, xcb_window_t root, int x, int y, int w, int h) {
    xcb_get_image_reply_t* r =
        xcb_get_image_reply(c,
                            xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, root,
                                          static_cast<int16_t>(x), static_cast<int16_t>(y),
                                          static_cast<uint16_t>(w), static_cast<uint16_t>(h), ~0u),
                            nullptr);
    if (!r) return {};
    const uint8_t* data = xcb_get_image_data(r);
    std::vector<uint8_t> bytes(data, data + xcb_get_image_data_length(r));
    std::free(r);
    return bytes;
}

void fake(xcb_connection_t* c, xcb_window_t root, uint8_t type, uint8_t detail, int x = 0,
          int y = 0) {
    xcb_test_fake_input(c, type, detail, XCB_CURRENT_TIME, root, static_cast<int16_t>(x),
                        static_cast<int16_t>(y), 0);
    xcb_flush(c);
}

int usage() {
    std::fprintf(stderr,
                 "usage: click_watch --click X Y --rect X Y W H [--clicks N] [--gap MS] "
                 "[--timeout MS]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    int cx = -1, cy = -1, rx = -1, ry = -1, rw = 0, rh = 0, clicks = 1, gapMs = 500,
        timeoutMs = 2000;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto num = [&] { return i + 1 < argc ? std::atoi(argv[++i]) : -1; };
        if (a == "--click") {
            cx = num();
            cy = num();
        } else if (a == "--rect") {
            rx = num();
            ry = num();
            rw = num();
            rh = num();
        } else if (a == "--clicks") {
            clicks = num();
        } else if (a == "--gap") {
            gapMs = num();
        } else if (a == "--timeout") {
            timeoutMs = num();
        } else {
            return usage();
        }
    }
    if (cx < 0 || cy < 0 || rx < 0 || ry < 0 || rw <= 0 || rh <= 0 || clicks <= 0) return usage();

    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        std::fprintf(stderr, "click_watch: cannot open the display\n");
        return 1;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const xcb_query_extension_reply_t* xtest = xcb_get_extension_data(c, &xcb_test_id);
    if (!xtest || !xtest->present) {
        std::fprintf(stderr, "click_watch: the X server has no XTEST\n");
        return 1;
    }
    fake(c, root, XCB_MOTION_NOTIFY, 0, cx, cy);
    std::this_thread::sleep_for(std::chrono::milliseconds(gapMs));
    for (int n = 0; n < clicks; ++n) {
        const std::vector<uint8_t> before = readRect(c, root, rx, ry, rw, rh);
        if (before.empty()) {
            std::fprintf(stderr, "click_watch: cannot read the rectangle\n");
            return 1;
        }
        const auto t0 = Clock::now();
        fake(c, root, XCB_BUTTON_PRESS, 1);
        fake(c, root, XCB_BUTTON_RELEASE, 1);
        double latency = -1;
        for (;;) {
            const bool changed = readRect(c, root, rx, ry, rw, rh) != before;
            const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
            if (changed) {
                latency = ms;
                break;
            }
            if (ms > timeoutMs) break;
        }
        if (latency < 0) {
            std::fprintf(stderr, "click_watch: the pixels did not change within %d ms\n",
                         timeoutMs);
            return 1;
        }
        std::printf("latency_ms=%.2f\n", latency);
        std::fflush(stdout);
        std::this_thread::sleep_for(std::chrono::milliseconds(gapMs));
    }
    xcb_disconnect(c);
    return 0;
}
