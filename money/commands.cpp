#include "money/commands.h"

#include "money/conversions.h"
#include "money/money_field.h"
#include "money/money_value.h"

namespace purlex {

Result<std::int16_t> openMoney(const std::filesystem::path &path, std::int32_t &stored,
                               FileSystem &system)
{
    auto field = SaveStateMoneyField::open(path, FileAccess::Read, system);
    if (!field)
        return field.failure();
    const auto read = field->read();
    if (!read)
        return read.failure();
    stored = *read;
    if (!isMoney(stored))
        return Failure(FailureKind::AmountOutOfRange, path, Amount{static_cast<double>(stored)});
    return static_cast<std::int16_t>(stored);
}

std::optional<Failure> saveMoney(const std::filesystem::path &path, std::string_view text,
                                 FileSystem &system)
{
    if (path.empty())
        return Failure(FailureKind::NoFileName);
    const std::optional<std::int16_t> amount = moneyToSave(text);
    if (!amount)
        return Failure(FailureKind::AmountOutOfRange, path, Amount{leadingNumber(text)});
    auto field = SaveStateMoneyField::open(path, FileAccess::ReadWrite, system);
    if (!field)
        return field.failure();
    return field->write(*amount);
}

bool saveStillWritesAfter(const Failure &openFailure)
{
    switch (openFailure.kind()) {
    case FailureKind::AmountOutOfRange:
        return true;
    case FailureKind::TooShort:
        return openFailure.figure<FileSize>().bytes >=
               MoneyFieldOffset + static_cast<long long>(MoneyWriteWidth);
    default:
        return false;
    }
}

} // namespace purlex
