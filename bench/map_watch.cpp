// map_watch: starts a program on the X server of $DISPLAY and reports how long it took
// from exec to its first N top-level windows mapped, then (optionally) its memory a
// while after the start, and ends it.
//
//   map_watch [--windows N] [--timeout S] [--memory-at S] -- PROGRAM [ARGS...]
//
// Prints one line "startup_ms=<ms> hwm_kb=<kB> rss_kb=<kB>" (the memory fields are 0
// without --memory-at): the time from just before exec to the N-th MapNotify of a window
// whose parent is the root window (a top-level window without a window manager, its frame
// with one), and the program's peak resident set (VmHWM) and resident set (VmRSS) from
// /proc when S seconds have passed since the exec. Exits 1 when the windows do not show
// within the timeout or the program ends first. The program is ended with SIGTERM (then
// SIGKILL) before map_watch exits.
#include <xcb/xcb.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <set>
#include <string>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

long statusField(pid_t pid, const char* key) {
    std::ifstream f("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    const size_t n = std::strlen(key);
    while (std::getline(f, line))
        if (line.compare(0, n, key) == 0 && line.size() > n && line[n] == ':')
            return std::atol(line.c_str() + n + 1);
    return 0;
}

bool exited(pid_t pid) {
    int status = 0;
    return waitpid(pid, &status, WNOHANG) == pid;
}

void end(pid_t pid) {
    if (exited(pid)) return;
    kill(pid, SIGTERM);
    for (int i = 0; i < 50; ++i) {
        if (exited(pid)) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

int usage() {
    std::fprintf(stderr,
                 "usage: map_watch [--windows N] [--timeout S] [--memory-at S] -- PROGRAM "
                 "[ARGS...]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    int windows = 2;
    double timeoutS = 20;
    double memoryAtS = 0;
    int i = 1;
    for (; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--") {
            ++i;
            break;
        }
        if (i + 1 >= argc) return usage();
        if (a == "--windows")
            windows = std::atoi(argv[++i]);
        else if (a == "--timeout")
            timeoutS = std::atof(argv[++i]);
        else if (a == "--memory-at")
            memoryAtS = std::atof(argv[++i]);
        else
            return usage();
    }
    if (i >= argc || windows < 1) return usage();

    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        std::fprintf(stderr, "map_watch: cannot connect to the X server\n");
        return 1;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_void_cookie_t ck = xcb_change_window_attributes_checked(c, root, XCB_CW_EVENT_MASK, &mask);
    if (xcb_generic_error_t* e = xcb_request_check(c, ck)) {
        std::fprintf(stderr, "map_watch: cannot watch the root window (%d)\n", e->error_code);
        return 1;
    }

    const Clock::time_point t0 = Clock::now();
    const pid_t pid = fork();
    if (pid < 0) return 1;
    if (pid == 0) {
        execvp(argv[i], argv + i);
        std::perror("map_watch: exec");
        _exit(127);
    }

    std::set<xcb_window_t> mapped;
    double startupMs = -1;
    const int fd = xcb_get_file_descriptor(c);
    while (startupMs < 0) {
        if (msSince(t0) > timeoutS * 1000 || exited(pid)) break;
        while (xcb_generic_event_t* ev = xcb_poll_for_event(c)) {
            if ((ev->response_type & 0x7F) == XCB_MAP_NOTIFY) {
                const auto* m = reinterpret_cast<xcb_map_notify_event_t*>(ev);
                if (m->event == root && !m->override_redirect) mapped.insert(m->window);
                if (startupMs < 0 && static_cast<int>(mapped.size()) >= windows)
                    startupMs = msSince(t0);
            }
            std::free(ev);
        }
        if (startupMs >= 0 || xcb_connection_has_error(c)) break;
        fd_set rd;
        FD_ZERO(&rd);
        FD_SET(fd, &rd);
        timeval tv{0, 20000};
        select(fd + 1, &rd, nullptr, nullptr, &tv);
    }
    if (startupMs < 0) {
        std::fprintf(stderr, "map_watch: %zu of %d windows mapped, program %s\n", mapped.size(),
                     windows, exited(pid) ? "ended" : "still running");
        end(pid);
        return 1;
    }

    long hwm = 0;
    long rss = 0;
    if (memoryAtS > 0) {
        const double left = memoryAtS * 1000 - msSince(t0);
        if (left > 0) std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(left));
        hwm = statusField(pid, "VmHWM");
        rss = statusField(pid, "VmRSS");
    }
    std::printf("startup_ms=%.1f hwm_kb=%ld rss_kb=%ld\n", startupMs, hwm, rss);
    end(pid);
    xcb_disconnect(c);
    return 0;
}
