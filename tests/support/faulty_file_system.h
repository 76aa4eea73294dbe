#pragma once

// The real file system, except that chosen calls fail the way a disk, a file system or a signal
// can make them fail: with an error, by moving fewer bytes than asked, or by reading bytes the
// disk does not hold. Every call is logged by name, and a change can be made to the file system
// just before any one of them.

#include "runtime/file_system.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

class FaultyFileSystem final : public purlex::FileSystem {
public:
    // In place of an errno: a read or write moves 1 byte, not all.
    static constexpr int ShortTransfer = -1;
    // In place of an errno: a read hands back every byte changed.
    static constexpr int Garbled = -2;
    // In place of an errno, with no call made, as strace's injected return values do: a read
    // hands back no bytes, as at the end of the file (retval=0), and a write says it wrote 1
    // byte but wrote none (retval=1).
    static constexpr int NoBytes = -3;
    static constexpr int ClaimedByte = -4;

    // Makes call number `call` (1 for the next one) fail with `fault`. Counting starts afresh.
    void arm(int call, int fault)
    {
        disarm();
        also(call, fault);
    }
    // Makes one more call fail, for faults that come in pairs.
    void also(int call, int fault) { armed_[call] = fault; }
    // Runs `change` just before call number `call`.
    void before(int call, std::function<void()> change) { changes_[call] = std::move(change); }
    void disarm()
    {
        log_.clear();
        armed_.clear();
        changes_.clear();
        triggered_ = false;
    }
    // Whether an armed fault actually happened.
    bool triggered() const { return triggered_; }
    // The calls made since the last arm or disarm, by name: "look", "open", "status", ...
    const std::vector<std::string> &log() const { return log_; }

    int look(const std::filesystem::path &path, purlex::FileStatus &status) override;
    int mayAccess(const std::filesystem::path &path, purlex::FileRight right) override;
    int readLink(const std::filesystem::path &path, std::filesystem::path &target) override;
    int open(const std::filesystem::path &path, purlex::FileAccess access, Handle &handle) override;
    int status(Handle handle, purlex::FileStatus &status) override;
    int read(Handle handle, long long offset, std::span<std::byte> bytes,
             std::size_t &done) override;
    int write(Handle handle, long long offset, std::span<const std::byte> bytes,
              std::size_t &done) override;
    int flush(Handle handle) override;
    void close(Handle handle) noexcept override;

private:
    // Logs the call and makes the change due before it; the armed fault for it, or 0.
    int fault(const char *name);

    purlex::FileSystem &real_ = purlex::systemFileSystem();
    std::vector<std::string> log_;
    std::map<int, int> armed_; // call number to fault
    std::map<int, std::function<void()>> changes_;
    bool triggered_ = false;
};

// "EIO", "short transfer", ...: for the names of test rows.
std::string faultName(int fault);
