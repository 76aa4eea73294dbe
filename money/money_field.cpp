#include "money/money_field.h"

#include <array>

namespace purlex {

void SaveStateMoneyField::open(const std::string &path, FileAccess access)
{
    files_.open(SaveStateFileNumber, path, access);
}

std::int32_t SaveStateMoneyField::read()
{
    std::array<std::byte, MoneyReadWidth> bytes{};
    files_.get(SaveStateFileNumber, MoneyFieldPosition, bytes);
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i)
        value |= std::to_integer<std::uint32_t>(bytes[i]) << (8 * i);
    return static_cast<std::int32_t>(value);
}

void SaveStateMoneyField::write(std::int16_t value)
{
    const auto bits = static_cast<std::uint16_t>(value);
    const std::array<std::byte, MoneyWriteWidth> bytes{std::byte(bits & 0xFF),
                                                       std::byte(bits >> 8)};
    files_.put(SaveStateFileNumber, MoneyFieldPosition, bytes);
}

void SaveStateMoneyField::close() noexcept { files_.close(SaveStateFileNumber); }

} // namespace purlex
