#include "money/money_value.h"

#include "runtime/conversions.h"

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

std::size_t characterCount(std::string_view text)
{
    // Every UTF-8 character has one byte that is not a continuation byte (10xxxxxx).
    return static_cast<std::size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

namespace {

// Where the character numbered `characters` starts, in bytes.
std::size_t byteOffset(std::string_view text, std::size_t characters)
{
    std::size_t at = 0;
    for (std::size_t seen = 0; at < text.size(); ++at) {
        if ((text[at] & 0xC0) != 0x80 && seen++ == characters)
            break;
    }
    return at;
}

// The length in bytes of the direction mark or embedding that starts at `at`, or 0: U+200E,
// U+200F, U+061C, U+202A..U+202E and U+2066..U+2069.
std::size_t directionControlAt(std::string_view text, std::size_t at)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[at + i]); };
    const std::size_t left = text.size() - at;
    if (left >= 2 && byte(0) == 0xD8 && byte(1) == 0x9C)
        return 2;
    if (left >= 3 && byte(0) == 0xE2 && byte(1) == 0x80
        && (byte(2) == 0x8E || byte(2) == 0x8F || (byte(2) >= 0xAA && byte(2) <= 0xAE)))
        return 3;
    if (left >= 3 && byte(0) == 0xE2 && byte(1) == 0x81 && byte(2) >= 0xA6 && byte(2) <= 0xA9)
        return 3;
    return 0;
}

// Takes the direction controls out of a text, keeping the caret between the same characters.
bool dropDirectionControls(std::string &text, std::size_t &caret)
{
    bool dropped = false;
    std::size_t keptBeforeCaret = 0;
    std::size_t character = 0; // counted in the text as it came
    for (std::size_t at = 0; at < text.size(); ++character) {
        if (const std::size_t length = directionControlAt(text, at)) {
            text.erase(at, length);
            dropped = true;
            continue;
        }
        if (character < caret)
            ++keptBeforeCaret;
        do
            ++at;
        while (at < text.size() && (text[at] & 0xC0) == 0x80);
    }
    if (dropped)
        caret = keptBeforeCaret;
    return dropped;
}

} // namespace

bool fitMoneyText(std::string &text, std::size_t &caret)
{
    const bool dropped = dropDirectionControls(text, caret);
    const std::size_t length = characterCount(text);
    if (length <= MoneyTextLength)
        return dropped;
    caret = std::min(caret, length);
    // What does not fit before the caret comes off the end, as when a text is set whole.
    const std::size_t beforeCaret = std::min(length - MoneyTextLength, caret);
    const std::size_t from = byteOffset(text, caret - beforeCaret);
    text.erase(from, byteOffset(text, caret) - from);
    caret -= beforeCaret;
    text.erase(byteOffset(text, MoneyTextLength));
    return true;
}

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
    fitMoneyText(text, caret);
    text_ = std::move(text);
    caret_ = std::min(caret, characterCount(text_));
    if (const auto value = moneyValueFor(reading_ ? reading_(text_) : text_))
        value_.set(*value);
    return rewritten_;
}

void MoneyAmount::setCaret(std::size_t caret) { caret_ = std::min(caret, characterCount(text_)); }

} // namespace purlex
