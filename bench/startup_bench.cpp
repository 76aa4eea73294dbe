// Start-up of two programs side by side: the time from starting each to its first top-level
// window, and its peak resident memory once shown. Runs are interleaved so that both see the
// same machine; medians are printed with their ratio.
//
// On X11 the first window is the first top-level map on the display. On Wayland it is the first
// frame a top-level window commits to weston, read from weston's timeline debug stream, whose
// times are on the same monotonic clock as ours.
//
// Usage: startup_bench RUNS PROGRAM FLOOR_PROGRAM              (on $DISPLAY)
//        startup_bench --timeline FILE RUNS PROGRAM FLOOR_PROGRAM   (weston's timeline stream)

#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <poll.h>
#include <set>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace {

using Clock = std::chrono::steady_clock;

struct Sample {
    double milliseconds;
    long peakKilobytes;
};

long peakResidentKilobytes(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::strtol(line.c_str() + 6, nullptr, 10);
    return -1;
}

// Waits for the first window of the program just started; returns when it came.
using FirstWindow = std::function<Clock::time_point()>;

Sample measure(const FirstWindow &firstWindow, const std::function<void()> &drain,
               const char *program)
{
    char *arguments[] = {const_cast<char *>(program), nullptr};
    drain();
    const auto start = Clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, program, nullptr, nullptr, arguments, environ) != 0) {
        std::perror(program);
        std::exit(1);
    }
    const double milliseconds = std::chrono::duration<double, std::milli>(firstWindow() - start).count();

    // Let it paint before reading its peak memory; this wait is not part of the time.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const long peak = peakResidentKilobytes(pid);
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    return {milliseconds, peak};
}

// The X11 watcher: the first top-level map on the root window.
class X11Maps {
public:
    X11Maps()
    {
        connection_ = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(connection_)) {
            std::fprintf(stderr, "cannot open the X display\n");
            std::exit(1);
        }
        root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(connection_, root_, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(connection_);
    }
    ~X11Maps() { xcb_disconnect(connection_); }

    Clock::time_point firstWindow()
    {
        for (;;) {
            xcb_generic_event_t *event = xcb_wait_for_event(connection_);
            if (!event) {
                std::fprintf(stderr, "lost the X display\n");
                std::exit(1);
            }
            const auto now = Clock::now();
            bool mapped = false;
            if ((event->response_type & 0x7F) == XCB_MAP_NOTIFY) {
                const auto *map = reinterpret_cast<xcb_map_notify_event_t *>(event);
                mapped = map->event == root_ && !map->override_redirect;
            }
            std::free(event);
            if (mapped)
                return now;
        }
    }

    // The unmap and destroy events of the run before.
    void drain()
    {
        xcb_flush(connection_);
        while (xcb_generic_event_t *event = xcb_poll_for_event(connection_))
            std::free(event);
    }

private:
    xcb_connection_t *connection_;
    xcb_window_t root_;
};

// The Wayland watcher: weston's timeline, one JSON object a line. A surface is described once,
// in a line of its own, before the first event that names it; a top-level window's description
// starts "top-level window". Its first "core_commit_damage" is its first frame.
class WestonTimeline {
public:
    explicit WestonTimeline(const char *path) : fd_(open(path, O_RDONLY))
    {
        if (fd_ < 0) {
            std::perror(path);
            std::exit(1);
        }
    }
    ~WestonTimeline() { close(fd_); }

    Clock::time_point firstWindow()
    {
        std::string line;
        while (readLine(line, -1)) {
            if (line.find("\"type\":\"weston_surface\"") != std::string::npos
                && line.find("\"desc\":\"top-level window") != std::string::npos)
                topLevels_.insert(number(line, "\"id\":"));
            else if (line.find("\"N\":\"core_commit_damage\"") != std::string::npos
                     && topLevels_.count(number(line, "\"ws\":"))) {
                const std::size_t at = line.find("\"T\":[");
                const long seconds = std::strtol(line.c_str() + at + 5, nullptr, 10);
                const long nanoseconds = std::strtol(line.c_str() + line.find(',', at) + 1, nullptr, 10);
                return Clock::time_point(std::chrono::seconds(seconds) + std::chrono::nanoseconds(nanoseconds));
            }
        }
        std::fprintf(stderr, "weston's timeline ended\n");
        std::exit(1);
    }

    // The repaints of the run before.
    void drain()
    {
        std::string line;
        while (readLine(line, 0)) {
        }
    }

private:
    static long number(const std::string &line, const char *key)
    {
        const std::size_t at = line.find(key);
        return at == std::string::npos ? -1 : std::strtol(line.c_str() + at + std::strlen(key), nullptr, 10);
    }

    // One line, waiting at most `timeoutMs` (-1: for ever) for more to arrive.
    bool readLine(std::string &line, int timeoutMs)
    {
        for (;;) {
            const std::size_t end = buffer_.find('\n');
            if (end != std::string::npos) {
                line = buffer_.substr(0, end);
                buffer_.erase(0, end + 1);
                return true;
            }
            pollfd ready{fd_, POLLIN, 0};
            if (poll(&ready, 1, timeoutMs) <= 0)
                return false;
            char chunk[4096];
            const ssize_t got = read(fd_, chunk, sizeof chunk);
            if (got <= 0)
                return false;
            buffer_.append(chunk, static_cast<std::size_t>(got));
        }
    }

    int fd_;
    std::string buffer_;
    std::set<long> topLevels_;
};

template <typename T>
T median(std::vector<T> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

} // namespace

int main(int argc, char **argv)
{
    const char *timeline = nullptr;
    if (argc == 6 && std::strcmp(argv[1], "--timeline") == 0) {
        timeline = argv[2];
        argv += 2;
        argc -= 2;
    }
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s [--timeline FILE] RUNS PROGRAM FLOOR_PROGRAM\n", argv[0]);
        return 2;
    }
    const int runs = std::max(1, std::atoi(argv[1]));
    const char *programs[] = {argv[2], argv[3]};

    std::unique_ptr<X11Maps> x11;
    std::unique_ptr<WestonTimeline> weston;
    FirstWindow firstWindow;
    std::function<void()> drain;
    if (timeline) {
        weston = std::make_unique<WestonTimeline>(timeline);
        firstWindow = [&] { return weston->firstWindow(); };
        drain = [&] { weston->drain(); };
    } else {
        x11 = std::make_unique<X11Maps>();
        firstWindow = [&] { return x11->firstWindow(); };
        drain = [&] { x11->drain(); };
    }

    // One unmeasured start each, so that both find the libraries and fonts in the page cache.
    for (const char *program : programs)
        measure(firstWindow, drain, program);

    std::vector<double> times[2];
    std::vector<long> peaks[2];
    for (int run = 0; run < runs; ++run) {
        for (int which = 0; which < 2; ++which) {
            // Alternate which goes first, so neither always follows the other.
            const int index = run % 2 ? 1 - which : which;
            const Sample sample = measure(firstWindow, drain, programs[index]);
            times[index].push_back(sample.milliseconds);
            peaks[index].push_back(sample.peakKilobytes);
        }
    }

    const double time[2] = {median(times[0]), median(times[1])};
    const long peak[2] = {median(peaks[0]), median(peaks[1])};
    std::printf("%-40s %12s %14s\n", "program (median of runs)", timeline ? "first frame" : "to shown",
                "peak memory");
    for (int index = 0; index < 2; ++index)
        std::printf("%-40s %9.1f ms %11.1f MB\n", programs[index], time[index], peak[index] / 1024.0);
    std::printf("start-up ratio: %.2fx   peak memory difference: %+.1f MB   (%d runs each)\n",
                time[0] / time[1], (peak[0] - peak[1]) / 1024.0, runs);
    return 0;
}
