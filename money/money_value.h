#pragma once

// The range of the money amount, the scroll bar's value and the text that sync rule 1 writes for
// it. The model that keeps the bar and the box in step is in money_amount.h.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace purlex {

inline constexpr std::int16_t MoneyMin = 0;
inline constexpr std::int16_t MoneyMax = 9999;
inline constexpr int MoneySmallStep = 1;
inline constexpr int MoneyLargeStep = 10;

// Whether an amount lies inside MoneyMin..MoneyMax.
bool isMoney(long long amount);

// The scroll bar's value: 0..9999, starting at 0. An amount outside the range is rejected,
// never clamped, and a change is reported only when the value really changes.
class MoneyValue {
public:
    std::int16_t get() const noexcept { return value_; }
    // False, changing nothing, for an amount outside the range.
    bool set(std::int16_t value);
    std::function<void()> changed;

private:
    std::int16_t value_ = MoneyMin;
};

// Sync rule 1: the text for a value.
std::string moneyTextFor(std::int16_t value);
// Where the caret goes when a text box's text is really rewritten ("07" becomes "7"): the same
// number of characters from the end as before, so that typing goes on where it was.
std::size_t caretAfterRewrite(std::size_t oldLength, std::size_t oldCaret, std::size_t newLength);

} // namespace purlex
