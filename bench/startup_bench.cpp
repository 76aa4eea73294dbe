// Start-up of two programs side by side on an X display: the time from starting each to its
// first top-level window being mapped, and its peak resident memory once shown. Runs are
// interleaved so that both see the same machine; medians are printed with their ratio.
//
// Usage: startup_bench RUNS PROGRAM FLOOR_PROGRAM

#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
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

// Starts the program and waits until it maps a top-level window.
Sample measure(xcb_connection_t *connection, xcb_window_t root, const char *program)
{
    char *arguments[] = {const_cast<char *>(program), nullptr};
    const auto start = Clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, program, nullptr, nullptr, arguments, environ) != 0) {
        std::perror(program);
        std::exit(1);
    }

    double milliseconds = -1;
    while (milliseconds < 0) {
        xcb_generic_event_t *event = xcb_wait_for_event(connection);
        if (!event) {
            std::fprintf(stderr, "lost the X display\n");
            std::exit(1);
        }
        if ((event->response_type & 0x7F) == XCB_MAP_NOTIFY) {
            const auto *map = reinterpret_cast<xcb_map_notify_event_t *>(event);
            if (map->event == root && !map->override_redirect)
                milliseconds = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        }
        std::free(event);
    }

    // Let it paint before reading its peak memory; this wait is not part of the time.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const long peak = peakResidentKilobytes(pid);
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    // Drain the unmap and destroy events of this run.
    xcb_flush(connection);
    while (xcb_generic_event_t *event = xcb_poll_for_event(connection))
        std::free(event);
    return {milliseconds, peak};
}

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
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s RUNS PROGRAM FLOOR_PROGRAM\n", argv[0]);
        return 2;
    }
    const int runs = std::max(1, std::atoi(argv[1]));
    const char *programs[] = {argv[2], argv[3]};

    xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        std::fprintf(stderr, "cannot open the X display\n");
        return 1;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection, root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(connection);

    // One unmeasured start each, so that both find the libraries and fonts in the page cache.
    for (const char *program : programs)
        measure(connection, root, program);

    std::vector<double> times[2];
    std::vector<long> peaks[2];
    for (int run = 0; run < runs; ++run) {
        for (int which = 0; which < 2; ++which) {
            // Alternate which goes first, so neither always follows the other.
            const int index = run % 2 ? 1 - which : which;
            const Sample sample = measure(connection, root, programs[index]);
            times[index].push_back(sample.milliseconds);
            peaks[index].push_back(sample.peakKilobytes);
        }
    }

    const double time[2] = {median(times[0]), median(times[1])};
    const long peak[2] = {median(peaks[0]), median(peaks[1])};
    std::printf("%-40s %12s %14s\n", "program (median of runs)", "to shown", "peak memory");
    for (int index = 0; index < 2; ++index)
        std::printf("%-40s %9.1f ms %11.1f MB\n", programs[index], time[index], peak[index] / 1024.0);
    std::printf("start-up ratio: %.2fx   peak memory difference: %+.1f MB   (%d runs each)\n",
                time[0] / time[1], (peak[0] - peak[1]) / 1024.0, runs);
    xcb_disconnect(connection);
    return 0;
}
