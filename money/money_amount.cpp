#include "money/money_amount.h"

#include "money/conversions.h"

#include <algorithm>
#include <utility>

namespace purlex {

TextReading readMoneyText(std::string_view plain)
{
    TextReading reading;
    // Sync rule 2 takes the whole text, Save the number it starts with: "12ab" moves no bar,
    // and Save writes 12.
    if (const auto value = textToValue(plain); value && isMoney(*value))
        reading.named = value;
    reading.leading = leadingNumber(plain);
    if (const auto value = doubleToValue(reading.leading); value && isMoney(*value))
        reading.saved = value;
    return reading;
}

namespace {

std::size_t characterCount(std::string_view text)
{
    // Every UTF-8 character has one byte that is not a continuation byte (10xxxxxx).
    return static_cast<std::size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

} // namespace

MoneyAmount::MoneyAmount(Reading reading) : reading_(std::move(reading))
{
    value_.changed = [this] { rewrite(); };
}

std::string MoneyAmount::plainText() const { return reading_ ? reading_(text_) : text_; }

void MoneyAmount::typed(std::string text, std::size_t caret)
{
    text_ = std::move(text);
    caret_ = std::min(caret, characterCount(text_));
    untouched_ = false;
    if (const auto named = reading().named)
        value_.set(*named);
}

void MoneyAmount::dragged(std::int16_t value, std::size_t caret)
{
    setCaret(caret);
    value_.set(value);
}

void MoneyAmount::setCaret(std::size_t caret) { caret_ = std::min(caret, characterCount(text_)); }

bool MoneyAmount::opened(std::int32_t stored)
{
    lngGold_ = stored;
    read_ = true;
    if (!isMoney(stored))
        return false;
    lastShown_ = static_cast<std::int16_t>(stored);
    shownByOpen_ = true;
    show(lastShown_);
    return true;
}

std::optional<AmountBack> MoneyAmount::refused()
{
    const std::string text = text_;
    const std::int16_t value = value_.get();
    show(lastShown_);
    if (text_ == text && value_.get() == value)
        return std::nullopt;
    using Source = AmountBack::Source;
    if (!read_)
        return AmountBack{lastShown_, Source::NoneRead};
    if (!isMoney(lngGold_))
        return AmountBack{lastShown_, shownByOpen_ ? Source::LastInRange : Source::NoneInRange};
    return AmountBack{lastShown_, Source::LastRead};
}

void MoneyAmount::show(std::int16_t amount)
{
    const std::int16_t before = value_.get();
    value_.set(amount);
    // A bar that moved has had the box rewritten; one that stood at the amount leaves a box that
    // shows it, as typed ("07") or empty at the start, and rewrites any other.
    if (value_.get() == before && !inStep()) {
        text_ = moneyTextFor(amount);
        caret_ = characterCount(text_);
        untouched_ = false;
    }
}

void MoneyAmount::rewrite()
{
    std::string text = moneyTextFor(value_.get());
    if (text == text_)
        return;
    caret_ = caretAfterRewrite(characterCount(text_), caret_, characterCount(text));
    text_ = std::move(text);
    untouched_ = false;
}

bool MoneyAmount::inStep() const
{
    return untouched_ || reading().named == value_.get();
}

} // namespace purlex
