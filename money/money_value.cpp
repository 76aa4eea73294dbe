/*
 * Checks amounts against the money range, sets the bar's value, and places the caret after a
 * rewrite.
 */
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
    // A caret past the end counts as at the end. Length 2, caret 1 and new length 1 give fromEnd 1
    // and a result of 0.
    const std::size_t fromEnd = oldLength - std::min(oldCaret, oldLength);
    return newLength - std::min(fromEnd, newLength);
}

} // namespace purlex
