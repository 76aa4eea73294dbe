#include "money/money_value.h"

#include "money/conversions.h"

#include <algorithm>

namespace purlex {

bool isMoney(long long amount) { return amount >= MoneyMin && amount <= MoneyMax; }

bool MoneyValue::set(std::int16_t value)
{
    if (!isMoney(value))
        return false;
    if (value == value_)
        return true;
    value_ = value;
    if (changed)
        changed();
    return true;
}

std::string moneyTextFor(std::int16_t value) { return valueToText(value); }

std::size_t caretAfterRewrite(std::size_t oldLength, std::size_t oldCaret, std::size_t newLength)
{
    const std::size_t fromEnd = oldLength - std::min(oldCaret, oldLength);
    return newLength - std::min(fromEnd, newLength);
}

std::optional<std::int16_t> moneyValueFor(std::string_view text)
{
    const auto value = textToValue(text);
    if (!value || !isMoney(*value))
        return std::nullopt;
    return value;
}

std::optional<std::int16_t> moneyToSave(std::string_view text)
{
    const auto value = doubleToValue(leadingNumber(text));
    if (!value || !isMoney(*value))
        return std::nullopt;
    return value;
}

namespace {

std::size_t characterCount(std::string_view text)
{
    // Every UTF-8 character has one byte that is not a continuation byte (10xxxxxx).
    return static_cast<std::size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

} // namespace

MoneyAmount::MoneyAmount(Reading reading) : reading_(reading)
{
    value_.changed = [this] {
        std::string text = moneyTextFor(value_.get());
        if (text == text_)
            return;
        // The new text names the value already held, so rule 2 would find nothing to change.
        caret_ = caretAfterRewrite(characterCount(text_), caret_, characterCount(text));
        text_ = std::move(text);
        rewritten_ = true;
    };
}

bool MoneyAmount::setValue(std::int16_t value)
{
    rewritten_ = false;
    value_.set(value);
    return rewritten_;
}

bool MoneyAmount::setText(std::string text, std::size_t caret)
{
    rewritten_ = false;
    text_ = std::move(text);
    caret_ = std::min(caret, characterCount(text_));
    if (const auto value = moneyValueFor(reading_ ? reading_(text_) : text_))
        value_.set(*value);
    return rewritten_;
}

void MoneyAmount::setCaret(std::size_t caret) { caret_ = std::min(caret, characterCount(text_)); }

} // namespace purlex
