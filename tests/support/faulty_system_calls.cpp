#include "faulty_system_calls.h"

#include <cerrno>
#include <cstring>

bool FaultySystemCalls::fails(bool canBeShort)
{
    shortNow_ = false;
    const auto armed = armed_.find(++calls_);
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

int FaultySystemCalls::open(const char *path, int flags)
{
    return fails(false) ? -1 : real_.open(path, flags);
}

int FaultySystemCalls::fstat(int fd, purlex::FileStatus *status)
{
    return fails(false) ? -1 : real_.fstat(fd, status);
}

ssize_t FaultySystemCalls::pread(int fd, void *buffer, size_t count, off_t offset)
{
    if (fails(true))
        return -1;
    return real_.pread(fd, buffer, shortNow_ && count > 1 ? 1 : count, offset);
}

ssize_t FaultySystemCalls::pwrite(int fd, const void *buffer, size_t count, off_t offset)
{
    if (fails(true))
        return -1;
    return real_.pwrite(fd, buffer, shortNow_ && count > 1 ? 1 : count, offset);
}

int FaultySystemCalls::fsync(int fd) { return fails(false) ? -1 : real_.fsync(fd); }

int FaultySystemCalls::close(int fd)
{
    // A failing close still releases the descriptor, as on Linux.
    const bool failing = fails(false);
    const int error = errno;
    const int result = real_.close(fd);
    if (!failing)
        return result;
    errno = error;
    return -1;
}

std::string faultName(int error)
{
    return error == FaultySystemCalls::ShortTransfer ? "short transfer" : std::strerror(error);
}
