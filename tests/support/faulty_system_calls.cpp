/*
 * Fakes the system calls one level below the file system. Each call is logged, and an armed errno
 * makes it set errno and return -1 as the C library would. ShortTransfer cuts pread and pwrite to
 * 1 byte.
 */
#include "faulty_system_calls.h"

#include <cerrno>
#include <cstring>

// shortNow_ is cleared on every call so a short transfer applies only to the call it was armed
// for. A ShortTransfer armed on a call that cannot be short does nothing and does not count as
// triggered.
bool FaultySystemCalls::fails(const char *name, bool canBeShort)
{
    shortNow_ = false;
    log_.emplace_back(name);
    const auto armed = armed_.find(static_cast<int>(log_.size()));
    if (armed == armed_.end())
        return false;
    if (armed->second == ShortTransfer) {
        shortNow_ = canBeShort;
        triggered_ = triggered_ || canBeShort;
        return false;
    }
    triggered_ = true;
    errno = armed->second;
    return true;
}

int FaultySystemCalls::stat(const char *path, purlex::FileStatus *status)
{
    return fails("stat", false) ? -1 : real_.stat(path, status);
}

int FaultySystemCalls::open(const char *path, int flags)
{
    // beforeOpen runs before the call is logged or checked, so it runs even when the open then
    // fails.
    if (beforeOpen)
        beforeOpen();
    return fails("open", false) ? -1 : real_.open(path, flags);
}

int FaultySystemCalls::fstat(int fd, purlex::FileStatus *status)
{
    return fails("fstat", false) ? -1 : real_.fstat(fd, status);
}

ssize_t FaultySystemCalls::pread(int fd, void *buffer, size_t count, off_t offset)
{
    if (fails("pread", true))
        return -1;
    return real_.pread(fd, buffer, shortNow_ && count > 1 ? 1 : count, offset);
}

ssize_t FaultySystemCalls::pwrite(int fd, const void *buffer, size_t count, off_t offset)
{
    if (fails("pwrite", true))
        return -1;
    return real_.pwrite(fd, buffer, shortNow_ && count > 1 ? 1 : count, offset);
}

int FaultySystemCalls::fsync(int fd) { return fails("fsync", false) ? -1 : real_.fsync(fd); }

int FaultySystemCalls::close(int fd)
{
    // A failing close still releases the descriptor, as on Linux.
    const bool failing = fails("close", false);
    // errno is saved first because the real close may overwrite it, and is put back so a failing
    // close reports the armed error.
    const int error = errno;
    const int result = real_.close(fd);
    if (!failing)
        return result;
    errno = error;
    return -1;
}

std::string faultName(int error)
{
    // Any value other than ShortTransfer is taken as an errno and described by strerror.
    return error == FaultySystemCalls::ShortTransfer ? "short transfer" : std::strerror(error);
}
