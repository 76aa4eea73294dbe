#pragma once

// Ends the test program with a message if it is still inside the watched stretch after the
// limit: for code that, when broken, hangs for good instead of failing.

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace purlex::testing {

class Watchdog {
public:
    Watchdog(std::chrono::milliseconds limit, const char *what)
        : thread_([this, limit, what] {
              const auto end = std::chrono::steady_clock::now() + limit;
              while (!done_ && std::chrono::steady_clock::now() < end)
                  std::this_thread::sleep_for(std::chrono::milliseconds(20));
              if (!done_) {
                  std::fprintf(stderr, "FAIL: %s\n", what);
                  std::_Exit(1);
              }
          })
    {
    }
    ~Watchdog()
    {
        done_ = true;
        thread_.join();
    }
    Watchdog(const Watchdog &) = delete;
    Watchdog &operator=(const Watchdog &) = delete;

private:
    std::atomic<bool> done_ = false;
    std::thread thread_;
};

} // namespace purlex::testing
