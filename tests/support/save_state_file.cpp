/*
 * Makes real save-state files for tests: a folder of a random name that this object alone made and
 * that is deleted with all it holds when the object goes, the bytes of a file with chosen money
 * bytes at the field's offset, and helpers that write and read a whole file.
 */
#include "save_state_file.h"

#include "money/money_field.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>

namespace purlex::testing {

TemporaryFolder::TemporaryFolder()
{
    // A new folder of a random name, made by this call and by no other.
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const auto candidate =
            std::filesystem::temp_directory_path() /
            ("purlex-test-" + std::to_string(random()) + "-" + std::to_string(random()));
        // create_directory gives false when the name already exists, so a clash tries another name
        // rather than taking a folder that something else made.
        if (std::filesystem::create_directory(candidate)) {
            path_ = candidate;
            return;
        }
    }
    throw std::runtime_error("cannot make a temporary folder");
}

TemporaryFolder::~TemporaryFolder()
{
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::vector<std::uint8_t> saveStateBytes(std::size_t size, std::initializer_list<std::uint8_t> money)
{
    std::vector<std::uint8_t> bytes(size);
    // Byte 0 is 7, byte 1 is 138 and byte 2 is 269 % 251 = 18.
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<std::uint8_t>((i * 131 + 7) % 251);
    auto at = static_cast<std::size_t>(MoneyFieldOffset);
    for (const auto byte : money) {
        // Money bytes past the end are dropped, so a short file holds only the part of the field
        // that fits.
        if (at < size)
            bytes[at] = byte;
        ++at;
    }
    return bytes;
}

void writeFile(const std::filesystem::path &path, const std::vector<std::uint8_t> &bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write " + path.string());
}

std::vector<std::uint8_t> readFile(const std::filesystem::path &path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace purlex::testing
