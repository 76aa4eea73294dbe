#include "runtime/system_calls.h"

#include <fcntl.h>
#include <unistd.h>

namespace purlex {
namespace {

class PosixSystemCalls final : public SystemCalls {
public:
    int open(const char *path, int flags) override { return ::open(path, flags); }
    int fstat(int fd, struct stat *status) override { return ::fstat(fd, status); }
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
