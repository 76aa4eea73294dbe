#include "money/money_value.h"

#include "runtime/conversions.h"
#include "runtime/failure.h"

namespace purlex {

void checkMoney(long long amount)
{
    if (amount < MoneyMin || amount > MoneyMax)
        throw RuntimeFailure(FailureNumber::OutOfMoneyRange,
                             "The amount " + std::to_string(amount) + " lies outside " +
                                 std::to_string(MoneyMin) + " to " + std::to_string(MoneyMax) +
                                 ".",
                             {}, amount);
}

void MoneyValue::set(std::int16_t value)
{
    checkMoney(value);
    if (value == value_)
        return;
    value_ = value;
    if (changed)
        changed();
}

std::string moneyTextFor(std::int16_t value) { return valueToText(value); }

std::optional<std::int16_t> moneyValueFor(std::string_view text)
{
    try {
        const std::int16_t value = textToValue(text);
        if (value < MoneyMin || value > MoneyMax)
            return std::nullopt;
        return value;
    } catch (const RuntimeFailure &) {
        return std::nullopt;
    }
}

std::int16_t moneyToSave(std::string_view text)
{
    const std::int16_t value = doubleToValue(leadingNumber(text));
    checkMoney(value);
    return value;
}

MoneyAmount::MoneyAmount()
{
    value_.changed = [this] { setText(moneyTextFor(value_.get())); };
}

void MoneyAmount::setText(std::string text)
{
    text_ = std::move(text);
    if (const auto value = moneyValueFor(text_))
        value_.set(*value);
}

} // namespace purlex
