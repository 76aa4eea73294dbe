#pragma once

// Where the money lives in a save state, and the four operations that reach it: open, read
// money, write money, close. The amount is read as 4 bytes but written as 2, so a save leaves
// the two bytes after it as they were.

#include "runtime/file_access.h"

#include <cstdint>
#include <filesystem>

namespace purlex {

inline constexpr long long MoneyFieldPosition = 76568; // 1-based
inline constexpr long long MoneyFieldOffset = MoneyFieldPosition - 1; // 76567 (0x12B17)
inline constexpr std::size_t MoneyReadWidth = 4;       // signed 32-bit, little-endian
inline constexpr std::size_t MoneyWriteWidth = 2;      // signed 16-bit, little-endian

// The money field of one open save state; the file is closed when the field goes.
class SaveStateMoneyField {
public:
    // As SaveStateFile::open.
    static Result<SaveStateMoneyField> open(const std::filesystem::path &path, FileAccess access,
                                            FileSystem &system = systemFileSystem(),
                                            const FoundFile &expected = {});

    Result<std::int32_t> read();
    // Needs a field opened for ReadWrite.
    std::optional<Failure> write(std::int16_t value);
    // Closes the file before the field goes; nothing is read or written after it.
    void close() noexcept { file_.close(); }
    const FileIdentity &identity() const noexcept { return file_.identity(); }

private:
    explicit SaveStateMoneyField(SaveStateFile file) : file_(std::move(file)) {}

    SaveStateFile file_;
};

} // namespace purlex
