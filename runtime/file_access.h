#pragma once

// Files reached by number: open a path, read or write a few bytes at a 1-based position, close.
// A file is only ever changed in place: nothing here creates, extends or truncates one, and a
// write is on disk and read back before it counts as done.

#include "runtime/system_calls.h"

#include <cstddef>
#include <map>
#include <span>
#include <string>

namespace purlex {

enum class FileAccess { Read, ReadWrite };

class FileTable {
public:
    explicit FileTable(SystemCalls &calls = posixSystemCalls());
    ~FileTable();
    FileTable(const FileTable &) = delete;
    FileTable &operator=(const FileTable &) = delete;

    // Opens an existing regular file. Anything else (missing, a folder, a FIFO, a device) is
    // refused before it is opened, and a file swapped in between the look and the open is
    // refused after it.
    void open(int number, const std::string &path, FileAccess access);
    // Fills `bytes` from 1-based `position`; fails if the file ends before the last of them.
    void get(int number, long long position, std::span<std::byte> bytes);
    // Writes `bytes` at 1-based `position`, flushes them to disk and reads them back; fails,
    // changing nothing, if they would not all lie inside the file. A write that fails partway
    // is undone as far as the disk allows; when it cannot be, the failure says so.
    void put(int number, long long position, std::span<const std::byte> bytes);
    // Closing a number that is not open does nothing, as a command closes what it may have opened.
    // Never fails: what was read or written is complete before the file is closed.
    void close(int number) noexcept;
    bool isOpen(int number) const { return files_.contains(number); }

private:
    struct OpenFile {
        int fd;
        std::string path;
        FileAccess access;
    };

    // The open file with that number; fails when there is none.
    const OpenFile &file(int number) const;
    long long sizeOf(const OpenFile &file) const;
    void readFully(const OpenFile &file, off_t offset, std::span<std::byte> bytes) const;
    // Writes and flushes to disk, retrying interrupted and short writes.
    void writeFully(const OpenFile &file, off_t offset, std::span<const std::byte> bytes) const;

    SystemCalls &calls_;
    std::map<int, OpenFile> files_;
};

} // namespace purlex
