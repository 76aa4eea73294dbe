#pragma once

// A save state, open for as long as the object lives: read or write a few bytes at an offset.
// A file is only ever changed in place: nothing here creates, extends or truncates one, and a
// write counts as done only once it is on disk and has been read back.

#include "runtime/failure.h"
#include "runtime/file_system.h"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <span>
#include <vector>

namespace purlex {

// What a name led to when a save state was opened by it, so that a later command goes into that
// file and no other: a file, by its identity, or no file at all; or unknown, where the system
// would not say, and any file at the name is taken.
class FoundFile {
public:
    FoundFile() = default; // unknown
    static FoundFile nothing() { return FoundFile(What::Nothing, {}); }
    static FoundFile file(const FileIdentity &identity) { return FoundFile(What::File, identity); }
    // What is at `path` now.
    static FoundFile at(const std::filesystem::path &path, FileSystem &system);

    // Whether the file now at the name, by its identity, is the one found.
    bool admits(const FileIdentity &now) const
    {
        return what_ == What::Unknown || (what_ == What::File && file_ == now);
    }

    friend bool operator==(const FoundFile &, const FoundFile &) = default;

private:
    enum class What { Unknown, Nothing, File };
    FoundFile(What what, const FileIdentity &file) : what_(what), file_(file) {}

    What what_ = What::Unknown;
    FileIdentity file_;
};

class SaveStateFile {
public:
    // Opens an existing regular file. Anything else (missing, a folder, a FIFO, a device) is
    // refused before it is opened, and a file swapped in between the look and the open is
    // refused after it. So is a file other than the one `expected` says was found at the name
    // before: unopened, as NotTheFileOpened.
    static Result<SaveStateFile> open(const std::filesystem::path &path, FileAccess access,
                                      FileSystem &system = systemFileSystem(),
                                      const FoundFile &expected = {});

    SaveStateFile(SaveStateFile &&other) noexcept;
    SaveStateFile &operator=(SaveStateFile &&other) noexcept;
    ~SaveStateFile();

    // Fills `bytes` from `offset`. A file too short for them, by its size, is not read at all.
    std::optional<Failure> read(long long offset, std::span<std::byte> bytes);
    // Writes `bytes` at `offset` of a file opened for ReadWrite, flushes them to disk and reads
    // them back. A file too short for them, by its size, is refused unread and untouched. A
    // write that fails is undone; when it cannot be, or when another program changed the file's
    // size meanwhile, the failure says what the bytes hold now. A write that went through into a
    // file that another program took from its name meanwhile is told as well.
    std::optional<Failure> write(long long offset, std::span<const std::byte> bytes);
    // Closes it before its end. Never fails: a read is complete, and a write was flushed and
    // read back. Reading or writing after it is a mistake.
    void close() noexcept;
    // Which file it is.
    const FileIdentity &identity() const noexcept { return opened_.file; }

private:
    SaveStateFile(FileSystem &system, std::filesystem::path path, FileAccess access,
                  FileSystem::Handle handle, const FileStatus &opened);

    Result<long long> size();
    // Reads until `bytes` are full or the file ends; `done` tells how many were read.
    int readAll(long long offset, std::span<std::byte> bytes, std::size_t &done);
    // Reads all of `bytes`; fails as too short when the file ends first.
    std::optional<Failure> readFully(long long offset, std::span<std::byte> bytes);
    // Writes all of `bytes` and flushes them; the system's error when it cannot.
    std::optional<SystemError> writeFully(long long offset, std::span<const std::byte> bytes);
    // The bytes at `offset`, read again; nothing when they cannot all be read.
    std::optional<std::vector<std::byte>> readAgain(long long offset, std::size_t count);
    // What the bytes at `offset` hold, read again.
    BytesHeld held(long long offset, std::span<const std::byte> old,
                   std::span<const std::byte> wanted);
    // Whether the path has stopped leading to the file open: MovedMeanwhile when it has.
    std::optional<Failure> takenFromItsName();

    FileSystem *system_;
    std::filesystem::path path_;
    FileAccess access_;
    FileSystem::Handle handle_;
    FileStatus opened_; // as it was just after it was opened
    bool open_ = true;
};

} // namespace purlex
