#pragma once

// The money field's operations in the order the commands use them: open, read or write, close.

#include "money/money_field.h"

namespace purlex::testing {

inline Result<std::int32_t> readMoney(const std::filesystem::path &path,
                                      FileSystem &system = systemFileSystem())
{
    auto field = SaveStateMoneyField::open(path, FileAccess::Read, system);
    if (!field)
        return field.failure();
    return field->read();
}

inline std::optional<Failure> writeMoney(const std::filesystem::path &path, std::int16_t value,
                                         FileSystem &system = systemFileSystem())
{
    auto field = SaveStateMoneyField::open(path, FileAccess::ReadWrite, system);
    if (!field)
        return field.failure();
    return field->write(value);
}

} // namespace purlex::testing
