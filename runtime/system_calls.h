#pragma once

// The handful of POSIX calls the file layer makes, behind one seam so that tests can make
// any one of them fail the way a real disk or file system can.

#include <sys/stat.h>
#include <sys/types.h>

namespace purlex {

// What the file layer asks about a file: its kind, its size and which file it is, and
// nothing else. Asking for a file's times would make the kernel stamp the next write with a
// fine-grained time, and the flush after it then costs a journal commit.
struct FileStatus {
    mode_t type; // the S_IFMT bits
    long long size;
    dev_t device;
    ino_t inode;
};

class SystemCalls {
public:
    virtual ~SystemCalls() = default;
    // Each returns what its POSIX namesake returns and leaves the cause in errno. stat follows
    // symbolic links, as open does.
    virtual int stat(const char *path, FileStatus *status) = 0;
    virtual int open(const char *path, int flags) = 0;
    virtual int fstat(int fd, FileStatus *status) = 0;
    virtual ssize_t pread(int fd, void *buffer, size_t count, off_t offset) = 0;
    virtual ssize_t pwrite(int fd, const void *buffer, size_t count, off_t offset) = 0;
    virtual int fsync(int fd) = 0;
    virtual int close(int fd) = 0;
};

// The real calls.
SystemCalls &posixSystemCalls();

} // namespace purlex
