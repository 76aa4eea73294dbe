#pragma once

// The real system calls, except that one chosen call fails the way a disk, a file system or a
// signal can make it fail: with an errno, or by moving fewer bytes than asked. Every call is
// logged by name, so that a dry run tells which calls a command makes.

#include "runtime/system_calls.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

class FaultySystemCalls final : public purlex::SystemCalls {
public:
    static constexpr int ShortTransfer = -1; // in place of an errno: move 1 byte, not all

    // Makes call number `call` (1 for the next one) fail with `error`. Counting starts afresh.
    void arm(int call, int error)
    {
        disarm();
        also(call, error);
    }
    // Makes one more call fail, for faults that come in pairs.
    void also(int call, int error) { armed_[call] = error; }
    void disarm()
    {
        log_.clear();
        armed_.clear();
        triggered_ = false;
    }
    // Whether an armed fault actually happened.
    bool triggered() const { return triggered_; }
    // The calls made since the last arm or disarm, by name: "stat", "open", "fstat", ...
    const std::vector<std::string> &log() const { return log_; }
    // Runs just before each open, to change the file system between the look and the open.
    std::function<void()> beforeOpen;

    int stat(const char *path, purlex::FileStatus *status) override;
    int open(const char *path, int flags) override;
    int fstat(int fd, purlex::FileStatus *status) override;
    ssize_t pread(int fd, void *buffer, size_t count, off_t offset) override;
    ssize_t pwrite(int fd, const void *buffer, size_t count, off_t offset) override;
    int fsync(int fd) override;
    int close(int fd) override;

private:
    // Logs the call; true when it is the armed one and must fail with the armed errno.
    bool fails(const char *name, bool canBeShort);

    purlex::SystemCalls &real_ = purlex::posixSystemCalls();
    std::vector<std::string> log_;
    std::map<int, int> armed_; // call number to errno
    bool triggered_ = false;
    bool shortNow_ = false;
};

std::string faultName(int error);
