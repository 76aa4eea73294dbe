#include "runtime/file_access.h"

#include "runtime/failure.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <limits>
#include <vector>

namespace purlex {
namespace {

// Retries a call that reports failure as non-zero when a signal interrupted it.
template <typename Call>
auto retryingInterrupted(Call &&call)
{
    decltype(call()) result;
    do {
        result = call();
    } while (result < 0 && errno == EINTR);
    return result;
}

// Why the system would not let a path be looked at or opened.
[[noreturn]] void failToOpen(const std::string &path, int error)
{
    switch (error) {
    case ENOENT:
    case ENOTDIR:
        throw RuntimeFailure(FailureNumber::FileNotFound, path, error);
    case EACCES:
    case EPERM:
    case EROFS:
        throw RuntimeFailure(FailureNumber::PermissionDenied, path, error);
    case EISDIR:
        throw RuntimeFailure(FailureNumber::NotRegularFile, path, S_IFDIR);
    default:
        throw RuntimeFailure(FailureNumber::CannotOpen, path, error);
    }
}

[[noreturn]] void failIo(const std::string &path, int error)
{
    throw RuntimeFailure(FailureNumber::IoError, path, error);
}

off_t offsetOf(long long position, std::size_t count, const std::string &path)
{
    if (position < 1 || static_cast<unsigned long long>(position) - 1 >
                            static_cast<unsigned long long>(
                                std::numeric_limits<off_t>::max() - static_cast<off_t>(count)))
        throw RuntimeFailure(FailureNumber::BadPosition, path, position);
    return static_cast<off_t>(position - 1);
}

} // namespace

FileTable::FileTable(SystemCalls &calls) : calls_(calls) {}

FileTable::~FileTable()
{
    for (const auto &[number, file] : files_)
        calls_.close(file.fd);
}

void FileTable::open(int number, const std::string &path, FileAccess access)
{
    if (isOpen(number))
        throw RuntimeFailure(FailureNumber::FileAlreadyOpen, path, number);
    if (path.empty())
        throw RuntimeFailure(FailureNumber::NoFileName);
    // The system would read the path only up to a NUL, which names some other file.
    if (path.find('\0') != std::string::npos)
        throw RuntimeFailure(FailureNumber::FileNotFound, path, ENOENT);

    // Look before opening: opening a device can act on it (a serial line, a tape), so anything
    // but a regular file is refused unopened.
    FileStatus looked{};
    if (retryingInterrupted([&] { return calls_.stat(path.c_str(), &looked); }) != 0)
        failToOpen(path, errno);
    if (!S_ISREG(looked.type))
        throw RuntimeFailure(FailureNumber::NotRegularFile, path, looked.type);

    // Never O_CREAT: a missing file is a failure, not an empty save state. O_NONBLOCK and
    // O_NOCTTY keep a FIFO or terminal swapped in after the look from blocking or taking over.
    const int flags = (access == FileAccess::Read ? O_RDONLY : O_RDWR) | O_NONBLOCK | O_NOCTTY |
                      O_CLOEXEC;
    const int fd = retryingInterrupted([&] { return calls_.open(path.c_str(), flags); });
    if (fd < 0)
        failToOpen(path, errno);

    // The file opened must be the one looked at.
    FileStatus opened{};
    if (retryingInterrupted([&] { return calls_.fstat(fd, &opened); }) != 0) {
        const int error = errno;
        calls_.close(fd);
        failIo(path, error);
    }
    if (!S_ISREG(opened.type) || opened.device != looked.device || opened.inode != looked.inode) {
        calls_.close(fd);
        throw RuntimeFailure(FailureNumber::FileChanged, path);
    }
    files_.emplace(number, OpenFile{fd, path, access});
}

const FileTable::OpenFile &FileTable::file(int number) const
{
    const auto found = files_.find(number);
    if (found == files_.end())
        throw RuntimeFailure(FailureNumber::FileNotOpen, {}, number);
    return found->second;
}

long long FileTable::sizeOf(const OpenFile &file) const
{
    FileStatus status{};
    if (retryingInterrupted([&] { return calls_.fstat(file.fd, &status); }) != 0)
        failIo(file.path, errno);
    return status.size;
}

void FileTable::readFully(const OpenFile &file, off_t offset, std::span<std::byte> bytes) const
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t got = calls_.pread(file.fd, bytes.data() + done, bytes.size() - done,
                                         offset + static_cast<off_t>(done));
        if (got < 0) {
            if (errno == EINTR)
                continue;
            failIo(file.path, errno);
        }
        if (got == 0)
            throw RuntimeFailure(FailureNumber::FileTooShort, file.path, sizeOf(file));
        done += static_cast<std::size_t>(got);
    }
}

void FileTable::get(int number, long long position, std::span<std::byte> bytes)
{
    const OpenFile &open = file(number);
    readFully(open, offsetOf(position, bytes.size(), open.path), bytes);
}

void FileTable::put(int number, long long position, std::span<const std::byte> bytes)
{
    const OpenFile &open = file(number);
    const off_t offset = offsetOf(position, bytes.size(), open.path);
    if (open.access != FileAccess::ReadWrite)
        throw RuntimeFailure(FailureNumber::PermissionDenied, open.path, EBADF);

    // pwrite past the end would extend the file; refuse before touching it.
    const long long size = sizeOf(open);
    if (size < offset + static_cast<long long>(bytes.size()))
        throw RuntimeFailure(FailureNumber::FileTooShort, open.path, size);

    // Kept so that a write that fails halfway can be undone: the file must end up holding
    // either all of the old bytes or all of the new ones.
    std::vector<std::byte> original(bytes.size());
    readFully(open, offset, original);

    try {
        writeFully(open, offset, bytes);
        std::vector<std::byte> check(bytes.size());
        readFully(open, offset, check);
        if (!std::equal(check.begin(), check.end(), bytes.begin()))
            throw RuntimeFailure(FailureNumber::WriteNotVerified, open.path);
    } catch (const RuntimeFailure &failure) {
        try {
            writeFully(open, offset, original);
        } catch (const RuntimeFailure &) {
            // Neither the new bytes nor the old ones are known to be on disk, and the user
            // must hear that, not that the file is as it was.
            throw RuntimeFailure(FailureNumber::WriteNotUndone, open.path,
                                 failure.number() == FailureNumber::IoError ? failure.detail() : 0);
        }
        throw;
    }
}

void FileTable::writeFully(const OpenFile &file, off_t offset,
                           std::span<const std::byte> bytes) const
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t wrote = calls_.pwrite(file.fd, bytes.data() + done, bytes.size() - done,
                                            offset + static_cast<off_t>(done));
        if (wrote < 0) {
            if (errno == EINTR)
                continue;
            failIo(file.path, errno);
        }
        if (wrote == 0)
            failIo(file.path, EIO);
        done += static_cast<std::size_t>(wrote);
    }
    if (retryingInterrupted([&] { return calls_.fsync(file.fd); }) != 0)
        failIo(file.path, errno);
}

void FileTable::close(int number) noexcept
{
    const auto found = files_.find(number);
    if (found == files_.end())
        return;
    const int fd = found->second.fd;
    files_.erase(found);
    // What close reports changes nothing: on Linux the descriptor is gone whatever it says (so
    // it is never retried), a read is done, and a write was flushed and read back by put().
    calls_.close(fd);
}

} // namespace purlex
