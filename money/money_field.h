#pragma once

// Where the money lives in a save state. The amount is read as 4 bytes but written as 2, so a
// save leaves the two bytes after it as they were.

#include "runtime/file_access.h"

#include <cstdint>
#include <string>

namespace purlex {

inline constexpr long long MoneyFieldPosition = 76568; // 1-based
inline constexpr long long MoneyFieldOffset = MoneyFieldPosition - 1; // 76567 (0x12B17)
inline constexpr std::size_t MoneyReadWidth = 4;       // signed 32-bit, little-endian
inline constexpr std::size_t MoneyWriteWidth = 2;      // signed 16-bit, little-endian
inline constexpr int SaveStateFileNumber = 1;

// The money field of one save state, reached through file number 1 of a file table.
class SaveStateMoneyField {
public:
    explicit SaveStateMoneyField(FileTable &files) : files_(files) {}

    void open(const std::string &path, FileAccess access);
    std::int32_t read();
    void write(std::int16_t value);
    void close() noexcept;

private:
    FileTable &files_;
};

} // namespace purlex
