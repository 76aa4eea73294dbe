/*
 * Backs the SystemCalls seam with the real POSIX calls. stat and fstat both go through statAt,
 * which asks statx for only the type, size and inode, then packs them into a FileStatus along with
 * the device number rebuilt from its major and minor parts. The other calls pass straight through.
 * posixSystemCalls hands out one shared instance.
 */
#include "runtime/system_calls.h"

#include <fcntl.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace purlex {
namespace {

// Writes status only when statx succeeds. On failure it is left as it was, and the -1 result and
// errno pass up to the caller.
int statAt(int directory, const char *path, int flags, FileStatus *status)
{
    struct statx found {};
    const int result =
        ::statx(directory, path, flags, STATX_TYPE | STATX_SIZE | STATX_INO, &found);
    if (result == 0)
        *status = {static_cast<mode_t>(found.stx_mode & S_IFMT),
                   static_cast<long long>(found.stx_size),
                   makedev(found.stx_dev_major, found.stx_dev_minor),
                   static_cast<ino_t>(found.stx_ino)};
    return result;
}

class PosixSystemCalls final : public SystemCalls {
public:
    int stat(const char *path, FileStatus *status) override
    {
        return statAt(AT_FDCWD, path, 0, status);
    }
    int open(const char *path, int flags) override { return ::open(path, flags); }
    int fstat(int fd, FileStatus *status) override
    {
        // An empty path with AT_EMPTY_PATH makes statx describe the open descriptor itself, not a
        // name, so this sees the file that was opened even if its name now leads elsewhere.
        return statAt(fd, "", AT_EMPTY_PATH, status);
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
