// The file system calls on Linux. statx() and AT_EMPTY_PATH are Linux's own; the rest is POSIX,
// so a port to another POSIX system needs another look() and status() (fstatat and fstat).

#include "runtime/file_system.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <iconv.h>
#include <langinfo.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace purlex {
namespace {

FileType typeOf(mode_t mode)
{
    switch (mode & S_IFMT) {
    case S_IFREG:
        return FileType::Regular;
    case S_IFDIR:
        return FileType::Folder;
    case S_IFIFO:
        return FileType::Fifo;
    case S_IFCHR:
    case S_IFBLK:
        return FileType::Device;
    case S_IFSOCK:
        return FileType::Socket;
    default:
        return FileType::Other;
    }
}

// The flags come with every answer, free; a file system that keeps none answers with neither.
Protection protectionOf(const struct statx &found)
{
    if (found.stx_attributes & STATX_ATTR_IMMUTABLE)
        return Protection::Immutable;
    if (found.stx_attributes & STATX_ATTR_APPEND)
        return Protection::AppendOnly;
    return Protection::None;
}

// An overlay (the root of a container or of a live system) copies a file up from its lower layer
// when it is first opened for writing, and that copy is made then: the file keeps its number but
// not the time it was made, so the first Save took it for another file put at the name.
bool onOverlay(int directory, const char *path)
{
    struct statfs system {};
    const int result = *path ? ::statfs(path, &system) : ::fstatfs(directory, &system);
    return result == 0 && system.f_type == OVERLAYFS_SUPER_MAGIC;
}

// A file's number goes to the next file made once it is deleted: with the time it was made, a
// new file at the name is told from the one deleted there, where that time stays the file's own.
FileIdentity identityOf(const struct statx &found, bool madeIsKept)
{
    // Counted so that no time, however far off, overflows.
    const std::uint64_t made =
        found.stx_mask & STATX_BTIME && madeIsKept
            ? static_cast<std::uint64_t>(found.stx_btime.tv_sec) * 1'000'000'000u +
                  found.stx_btime.tv_nsec
            : 0;
    return {makedev(found.stx_dev_major, found.stx_dev_minor), {found.stx_ino, 0}, made};
}

// Asking for a file's changes as well (STATX_MTIME, STATX_CTIME) would make the kernel stamp the
// next write with a fine-grained time, and the flush after it would then cost a journal commit.
// The time it was made is never stamped again.
int statAt(int directory, const char *path, int flags, FileStatus &status)
{
    struct statx found {};
    if (::statx(directory, path, flags,
                STATX_TYPE | STATX_SIZE | STATX_INO | STATX_NLINK | STATX_BTIME, &found) != 0)
        return errno;
    const bool madeIsKept = !(found.stx_mask & STATX_BTIME) || !onOverlay(directory, path);
    status = {typeOf(found.stx_mode), static_cast<long long>(found.stx_size),
              identityOf(found, madeIsKept), found.stx_nlink, protectionOf(found)};
    return 0;
}

// The system reads a path only up to a NUL, which would name some other file.
bool holdsNul(const std::filesystem::path &path)
{
    return path.native().find('\0') != std::string::npos;
}

int resultOf(ssize_t result, std::size_t &done)
{
    if (result < 0) {
        done = 0;
        return errno;
    }
    done = static_cast<std::size_t>(result);
    return 0;
}

class PosixFileSystem final : public FileSystem {
public:
    int look(const std::filesystem::path &path, FileStatus &status) override
    {
        return holdsNul(path) ? ENOENT : statAt(AT_FDCWD, path.c_str(), 0, status);
    }
    int mayAccess(const std::filesystem::path &path, FileRight right) override
    {
        if (holdsNul(path))
            return ENOENT;
        // A folder's right to be entered is the one a file would have to be run.
        const int mode = right == FileRight::Read ? R_OK : right == FileRight::Write ? W_OK : X_OK;
        return ::faccessat(AT_FDCWD, path.c_str(), mode, AT_EACCESS) == 0 ? 0 : errno;
    }
    int readLink(const std::filesystem::path &path, std::filesystem::path &target) override
    {
        if (holdsNul(path))
            return ENOENT;
        // readlink() cuts what does not fit without a word: a link filling the buffer may be
        // longer.
        std::string held(256, '\0');
        for (;;) {
            const ssize_t length = ::readlink(path.c_str(), held.data(), held.size());
            if (length < 0)
                return errno;
            if (static_cast<std::size_t>(length) < held.size()) {
                held.resize(static_cast<std::size_t>(length));
                target = held;
                return 0;
            }
            held.resize(held.size() * 2);
        }
    }
    int open(const std::filesystem::path &path, FileAccess access, Handle &handle) override
    {
        if (holdsNul(path))
            return ENOENT;
        const int flags = (access == FileAccess::Read ? O_RDONLY : O_RDWR) | O_NONBLOCK |
                          O_NOCTTY | O_CLOEXEC;
        const int fd = ::open(path.c_str(), flags);
        if (fd < 0)
            return errno;
        handle = fd;
        return 0;
    }
    int status(Handle handle, FileStatus &status) override
    {
        return statAt(static_cast<int>(handle), "", AT_EMPTY_PATH, status);
    }
    int read(Handle handle, long long offset, std::span<std::byte> bytes,
             std::size_t &done) override
    {
        return resultOf(::pread(static_cast<int>(handle), bytes.data(), bytes.size(), offset), done);
    }
    int write(Handle handle, long long offset, std::span<const std::byte> bytes,
              std::size_t &done) override
    {
        const int error =
            resultOf(::pwrite(static_cast<int>(handle), bytes.data(), bytes.size(), offset), done);
        return error == 0 && done == 0 && !bytes.empty() ? EIO : error;
    }
    int flush(Handle handle) override
    {
        return ::fsync(static_cast<int>(handle)) == 0 ? 0 : errno;
    }
    // On Linux the descriptor is gone whatever close says, so it is never retried.
    void close(Handle handle) noexcept override { ::close(static_cast<int>(handle)); }
};

} // namespace

FileSystem &systemFileSystem()
{
    static PosixFileSystem system;
    return system;
}

ErrorKind errorKind(SystemError error)
{
    switch (error.code) {
    case ENOENT:
    case ENOTDIR:
        return ErrorKind::NotFound;
    case EACCES:
    case EPERM:
        return ErrorKind::AccessDenied;
    case EROFS:
        return ErrorKind::ReadOnly;
    case EISDIR:
        return ErrorKind::IsFolder;
    case ETXTBSY:
    case EBUSY:
        return ErrorKind::InUse;
    case EINTR:
        return ErrorKind::Interrupted;
    default:
        return ErrorKind::Other;
    }
}

std::string describeError(SystemError error)
{
    // strerror speaks the locale's language in the locale's encoding.
    std::string words = std::strerror(error.code);
    const char *codeset = nl_langinfo(CODESET);
    if (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "ANSI_X3.4-1968") == 0)
        return words;
    const iconv_t convert = iconv_open("UTF-8", codeset);
    if (convert == reinterpret_cast<iconv_t>(-1))
        return words;
    std::string utf8(words.size() * 4, '\0');
    char *in = words.data();
    char *out = utf8.data();
    std::size_t inLeft = words.size();
    std::size_t outLeft = utf8.size();
    const bool converted = iconv(convert, &in, &inLeft, &out, &outLeft) != static_cast<std::size_t>(-1);
    iconv_close(convert);
    if (!converted)
        return words;
    utf8.resize(utf8.size() - outLeft);
    return utf8;
}

} // namespace purlex
