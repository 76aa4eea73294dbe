#include "money/money_value.h"

#include "runtime/conversions.h"
#include "runtime/failure.h"

#include <algorithm>

namespace purlex {

void checkMoney(long long amount)
{
    if (amount < MoneyMin || amount > MoneyMax)
        throw RuntimeFailure(FailureNumber::OutOfMoneyRange, {}, amount);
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

std::size_t caretAfterRewrite(std::size_t oldLength, std::size_t oldCaret, std::size_t newLength)
{
    const std::size_t fromEnd = oldLength - std::min(oldCaret, oldLength);
    return newLength - std::min(fromEnd, newLength);
}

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
    value_.changed = [this] {
        std::string text = moneyTextFor(value_.get());
        if (text == text_)
            return;
        const std::size_t caret = caretAfterRewrite(text_.size(), caret_, text.size());
        setText(std::move(text), caret);
    };
}

void MoneyAmount::setText(std::string text, std::size_t caret)
{
    text_ = std::move(text);
    caret_ = std::min(caret, text_.size());
    if (const auto value = moneyValueFor(text_))
        value_.set(*value);
}

} // namespace purlex
