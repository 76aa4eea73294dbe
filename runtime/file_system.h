#pragma once

// The few system calls that reading and writing a save state needs, behind one seam: one
// implementation per platform, chosen by the build, and stand-ins in tests that make any one
// call fail the way a real disk or file system can. Nothing platform-specific shows here.

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

namespace purlex {

enum class FileAccess { Read, ReadWrite };
// Enter: passing through a folder to what it holds.
enum class FileRight { Read, Write, Enter };

enum class FileType { Regular, Folder, Fifo, Device, Socket, Other };

// A mark that keeps everyone from changing a file, whatever the rights: Linux's immutable and
// append-only flags (chattr +i, +a), and Windows' read-only attribute (the Read-only box in a
// file's Properties).
enum class Protection { None, Immutable, AppendOnly, ReadOnly };

// Which file a name leads to: a file changed in place keeps it, another one put at the name has
// another.
struct FileIdentity {
    std::uint64_t volume = 0;             // the device or volume it lives on
    std::array<std::uint64_t, 2> index{}; // which file on that volume: ReFS counts in 128 bits
    // When it was made, in nanoseconds, where the system numbers a new file as one just deleted
    // (Linux); 0 where the number alone tells them apart, or the time is not kept.
    std::uint64_t made = 0;
    friend bool operator==(const FileIdentity &, const FileIdentity &) = default;
};

// What is asked about a file: its kind, its size, which file it is, how many names lead to it
// and whether it is marked against changes, nothing else.
struct FileStatus {
    FileType type = FileType::Other;
    long long size = 0;
    FileIdentity file;
    std::uint64_t links = 1; // 0 once it is deleted, while still open
    Protection protection = Protection::None;
};

// The platform's own error code: errno on POSIX, GetLastError() on Windows.
struct SystemError {
    int code = 0;
    friend bool operator==(SystemError, SystemError) = default;
};

// What a platform error code means to the file layer.
enum class ErrorKind { NotFound, AccessDenied, ReadOnly, IsFolder, InUse, Interrupted, Other };

class FileSystem {
public:
    using Handle = std::intptr_t; // a descriptor or a HANDLE

    virtual ~FileSystem() = default;

    // Each returns 0, or the platform error code, leaving its outputs unspecified.

    // Looks at the file a path leads to (following links) without opening it.
    virtual int look(const std::filesystem::path &path, FileStatus &status) = 0;
    // Whether the user has that right on the file or folder, without opening it.
    virtual int mayAccess(const std::filesystem::path &path, FileRight right) = 0;
    // What the symbolic link at `path` holds, as written in it and not followed further; an
    // error for anything that is no such link.
    virtual int readLink(const std::filesystem::path &path, std::filesystem::path &target) = 0;
    // Opens an existing file: never creates or truncates one, never blocks on a FIFO and never
    // makes a terminal the program's own.
    virtual int open(const std::filesystem::path &path, FileAccess access, Handle &handle) = 0;
    virtual int status(Handle handle, FileStatus &status) = 0;
    // Reads or writes at most `bytes.size()` bytes at `offset`; `done` tells how many. A read at
    // or past the end of the file reads 0; a write of any bytes writes one at least, or fails.
    // Neither moves any file position.
    virtual int read(Handle handle, long long offset, std::span<std::byte> bytes,
                     std::size_t &done) = 0;
    virtual int write(Handle handle, long long offset, std::span<const std::byte> bytes,
                      std::size_t &done) = 0;
    // Puts what was written on the disk.
    virtual int flush(Handle handle) = 0;
    virtual void close(Handle handle) noexcept = 0;
};

// The real calls of the platform the program was built for.
FileSystem &systemFileSystem();

ErrorKind errorKind(SystemError error);
// The system's own words for an error, in UTF-8.
std::string describeError(SystemError error);

} // namespace purlex
