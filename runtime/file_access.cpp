#include "runtime/file_access.h"

#include "runtime/failure.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <vector>

namespace purlex {
namespace {

std::string quoted(const std::string &path) { return "\"" + path + "\""; }

std::string kindOf(mode_t mode)
{
    if (S_ISDIR(mode))
        return "a folder";
    if (S_ISFIFO(mode))
        return "a FIFO";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "a device";
    if (S_ISSOCK(mode))
        return "a socket";
    return "not a regular file";
}

[[noreturn]] void failIo(const std::string &path, const char *what, int error)
{
    throw RuntimeFailure(FailureNumber::IoError,
                         "Could not " + std::string(what) + " " + quoted(path) + ": " +
                             std::strerror(error) + ".",
                         path, error);
}

[[noreturn]] void failTooShort(const std::string &path, long long size, off_t offset,
                               std::size_t count, const char *verb)
{
    throw RuntimeFailure(FailureNumber::FileTooShort,
                         "The file " + quoted(path) + " is too short: it holds " +
                             std::to_string(size) + " bytes, and bytes " +
                             std::to_string(offset + 1) + " to " +
                             std::to_string(offset + static_cast<off_t>(count)) + " were to be " +
                             verb + ".",
                         path, size);
}

int statRetrying(SystemCalls &calls, int fd, FileStatus &status)
{
    int result;
    do {
        result = calls.fstat(fd, &status);
    } while (result != 0 && errno == EINTR);
    return result;
}

off_t offsetOf(long long position, std::size_t count, const std::string &path)
{
    if (position < 1 || static_cast<unsigned long long>(position) - 1 >
                            static_cast<unsigned long long>(
                                std::numeric_limits<off_t>::max() - static_cast<off_t>(count)))
        throw RuntimeFailure(FailureNumber::BadPosition,
                             "Byte position " + std::to_string(position) + " lies outside " +
                                 quoted(path) + ".",
                             path, position);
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
        throw RuntimeFailure(FailureNumber::FileAlreadyOpen,
                             "File number " + std::to_string(number) + " is already open.", path);
    if (path.empty())
        throw RuntimeFailure(FailureNumber::NoFileName, "No file has been chosen.");

    // Never O_CREAT: a missing file is a failure, not an empty save state. O_NONBLOCK keeps a
    // FIFO from blocking the open until something writes to it.
    const int flags = (access == FileAccess::Read ? O_RDONLY : O_RDWR) | O_NONBLOCK | O_NOCTTY |
                      O_CLOEXEC;
    int fd;
    do {
        fd = calls_.open(path.c_str(), flags);
    } while (fd < 0 && errno == EINTR);

    if (fd < 0) {
        const int error = errno;
        switch (error) {
        case ENOENT:
        case ENOTDIR:
            throw RuntimeFailure(FailureNumber::FileNotFound,
                                 "The file " + quoted(path) + " does not exist.", path, error);
        case EACCES:
        case EPERM:
        case EROFS:
            throw RuntimeFailure(FailureNumber::PermissionDenied,
                                 "Permission to open " + quoted(path) + " for " +
                                     (access == FileAccess::Read ? "reading" : "writing") +
                                     " was denied.",
                                 path, error);
        case EISDIR:
            throw RuntimeFailure(FailureNumber::NotRegularFile,
                                 quoted(path) + " is a folder, not a file.", path, error);
        default:
            throw RuntimeFailure(FailureNumber::CannotOpen,
                                 "The file " + quoted(path) + " cannot be opened: " +
                                     std::strerror(error) + ".",
                                 path, error);
        }
    }

    FileStatus status{};
    if (statRetrying(calls_, fd, status) != 0) {
        const int error = errno;
        calls_.close(fd);
        failIo(path, "examine", error);
    }
    if (!S_ISREG(status.type)) {
        calls_.close(fd);
        throw RuntimeFailure(FailureNumber::NotRegularFile,
                             quoted(path) + " is " + kindOf(status.type) +
                                 ", not a regular file.",
                             path);
    }
    files_.emplace(number, OpenFile{fd, path, access});
}

const FileTable::OpenFile &FileTable::file(int number) const
{
    const auto found = files_.find(number);
    if (found == files_.end())
        throw RuntimeFailure(FailureNumber::FileNotOpen,
                             "File number " + std::to_string(number) + " is not open.");
    return found->second;
}

long long FileTable::sizeOf(const OpenFile &file) const
{
    FileStatus status{};
    if (statRetrying(calls_, file.fd, status) != 0)
        failIo(file.path, "examine", errno);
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
            failIo(file.path, "read", errno);
        }
        if (got == 0) {
            failTooShort(file.path, sizeOf(file), offset, bytes.size(), "read");
        }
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
        throw RuntimeFailure(FailureNumber::PermissionDenied,
                             "The file " + quoted(open.path) + " was opened for reading only.",
                             open.path);

    // pwrite past the end would extend the file; refuse before touching it.
    const long long size = sizeOf(open);
    if (size < offset + static_cast<long long>(bytes.size()))
        failTooShort(open.path, size, offset, bytes.size(), "written");

    // Kept so that a write that fails halfway can be undone: the file must end up holding
    // either all of the old bytes or all of the new ones.
    std::vector<std::byte> original(bytes.size());
    readFully(open, offset, original);

    try {
        writeFully(open, offset, bytes);
        std::vector<std::byte> check(bytes.size());
        readFully(open, offset, check);
        if (!std::equal(check.begin(), check.end(), bytes.begin()))
            throw RuntimeFailure(FailureNumber::WriteNotVerified,
                                 "The bytes written to " + quoted(open.path) +
                                     " did not read back the same.",
                                 open.path);
    } catch (const RuntimeFailure &) {
        try {
            writeFully(open, offset, original);
        } catch (const RuntimeFailure &) {
            // The first failure is the one to report; there is nothing more to try.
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
            failIo(file.path, "write to", errno);
        }
        if (wrote == 0)
            failIo(file.path, "write to", EIO);
        done += static_cast<std::size_t>(wrote);
    }

    int synced;
    do {
        synced = calls_.fsync(file.fd);
    } while (synced != 0 && errno == EINTR);
    if (synced != 0)
        failIo(file.path, "flush to disk", errno);
}

void FileTable::close(int number)
{
    const auto found = files_.find(number);
    if (found == files_.end())
        return;
    const OpenFile closing = std::move(found->second);
    files_.erase(found);
    // On Linux the descriptor is gone even when close reports EINTR, so it must not be retried;
    // anything written was already flushed and read back by put().
    if (calls_.close(closing.fd) != 0 && errno != EINTR)
        failIo(closing.path, "close", errno);
}

} // namespace purlex
