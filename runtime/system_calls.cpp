#include "runtime/system_calls.h"

#include <fcntl.h>
#include <unistd.h>

namespace purlex {
namespace {

class PosixSystemCalls final : public SystemCalls {
public:
    int open(const char *path, int flags) override { return ::open(path, flags); }
    int fstat(int fd, FileStatus *status) override
    {
        struct statx found {};
        const int result = ::statx(fd, "", AT_EMPTY_PATH, STATX_TYPE | STATX_SIZE, &found);
        if (result == 0)
            *status = {static_cast<mode_t>(found.stx_mode & S_IFMT),
                       static_cast<long long>(found.stx_size)};
        return result;
    }
    ssize_t pread(int fd, void *buffer, size_t count, off_t offset) override
    {
        return ::pread(fd, buffer, count, offset);
    }
    ssize_t pwrite(int fd, const void *buffer, size_t count, off_t offset) override
    {
        return ::pwrite(fd, buffer, count, offset);
    }
    int fsync(int fd) override { return ::fsync(fd); }
    int close(int fd) override { return ::close(fd); }
};

} // namespace

SystemCalls &posixSystemCalls()
{
    static PosixSystemCalls calls;
    return calls;
}

} // namespace purlex
