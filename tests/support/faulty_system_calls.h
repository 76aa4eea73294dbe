#pragma once

// The real system calls, except that one chosen call fails the way a disk, a file system or a
// signal can make it fail: with an errno, or by moving fewer bytes than asked.

#include "runtime/system_calls.h"

#include <map>
#include <string>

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
        calls_ = 0;
        armed_.clear();
        triggered_ = false;
    }
    // Whether an armed fault actually happened.
    bool triggered() const { return triggered_; }
    int calls() const { return calls_; }

    int open(const char *path, int flags) override;
    int fstat(int fd, purlex::FileStatus *status) override;
    ssize_t pread(int fd, void *buffer, size_t count, off_t offset) override;
    ssize_t pwrite(int fd, const void *buffer, size_t count, off_t offset) override;
    int fsync(int fd) override;
    int close(int fd) override;

private:
    // True when this call is the armed one and must fail with the armed errno.
    bool fails(bool canBeShort);

    purlex::SystemCalls &real_ = purlex::posixSystemCalls();
    int calls_ = 0;
    std::map<int, int> armed_; // call number to errno
    bool triggered_ = false;
    bool shortNow_ = false;
};

std::string faultName(int error);
