#pragma once

// Real save-state files in a temporary folder that goes away with the fixture.

#include "money/money_field.h"

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

namespace purlex::testing {

class TemporaryFolder {
public:
    TemporaryFolder();
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder &) = delete;
    TemporaryFolder &operator=(const TemporaryFolder &) = delete;

    const std::filesystem::path &path() const { return path_; }
    std::string file(const std::string &name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

// Where the money field starts, as an index into a file's bytes.
inline constexpr auto FieldOffset = static_cast<std::size_t>(MoneyFieldOffset);

// Size of a typical save state, comfortably past the money field.
inline constexpr std::size_t SaveStateSize = 270 * 1024;

// A file of `size` bytes in a recognisable pattern, with `money` at the money field's offset.
std::vector<std::uint8_t> saveStateBytes(std::size_t size,
                                         std::initializer_list<std::uint8_t> money = {});
void writeFile(const std::filesystem::path &path, const std::vector<std::uint8_t> &bytes);
std::vector<std::uint8_t> readFile(const std::filesystem::path &path);

} // namespace purlex::testing
