/*
 * Opens a save state through SaveStateFile and reaches its money field at one fixed offset. read
 * takes four bytes as a little-endian signed 32-bit value, and write puts back only two
 * little-endian bytes of a 16-bit value.
 */
#include "money/money_field.h"

#include <array>

namespace purlex {

Result<SaveStateMoneyField> SaveStateMoneyField::open(const std::filesystem::path &path,
                                                      FileAccess access, FileSystem &system,
                                                      const FoundFile &expected)
{
    auto file = SaveStateFile::open(path, access, system, expected);
    if (!file)
        return file.failure();
    return SaveStateMoneyField(std::move(*file));
}

Result<std::int32_t> SaveStateMoneyField::read()
{
    std::array<std::byte, MoneyReadWidth> bytes{};
    if (auto failure = file_.read(MoneyFieldOffset, bytes))
        return *failure;
    std::uint32_t value = 0;
    // Byte i is shifted left by 8*i bits, so bytes 10 27 00 00 give 0x2710, which is 10000.
    for (std::size_t i = 0; i < bytes.size(); ++i)
        value |= std::to_integer<std::uint32_t>(bytes[i]) << (8 * i);
    return static_cast<std::int32_t>(value);
}

std::optional<Failure> SaveStateMoneyField::write(std::int16_t value)
{
    // A negative amount keeps its two's-complement bits, so -1 is written as FF FF.
    const auto bits = static_cast<std::uint16_t>(value);
    const std::array<std::byte, MoneyWriteWidth> bytes{std::byte(bits & 0xFF),
                                                       std::byte(bits >> 8)};
    return file_.write(MoneyFieldOffset, bytes);
}

} // namespace purlex
