#pragma once

// The money amount and the two rules that keep the scroll bar and the text box in step. The
// window runs its controls through MoneyAmount, and the tests run the same model.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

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

// Sync rule 2: the value a text asks for, or nothing when it names no amount in range; such a
// text is left as typed and the value as it was.
std::optional<std::int16_t> moneyValueFor(std::string_view text);

// The number Save writes for a text: its leading number, rounded; nothing when that lies
// outside the money range.
std::optional<std::int16_t> moneyToSave(std::string_view text);

// The value and the text with its caret, kept in step by the two rules with no window around
// them; a window runs its controls through it. Its change callback points into it, so it is
// neither copied nor moved.
class MoneyAmount {
public:
    // How the rules read the text a box shows, for a box that shows characters the rules know
    // by another name (a digit of another script); without one, the text is read as it is.
    using Reading = std::string (*)(std::string_view shown);

    explicit MoneyAmount(Reading reading = nullptr);
    MoneyAmount(const MoneyAmount &) = delete;
    MoneyAmount &operator=(const MoneyAmount &) = delete;

    std::int16_t value() const noexcept { return value_.get(); }
    const std::string &text() const noexcept { return text_; }
    std::size_t caret() const noexcept { return caret_; }

    // Each returns true when sync rule 1 rewrote the text. A text that already shows the value
    // is left alone, so that a box keeps its caret and undo history.
    // As the scroll bar does: an amount outside the range changes nothing.
    bool setValue(std::int16_t value);
    // As one keystroke or paste does: the new text, with the caret where the edit left it (in
    // characters; a text is UTF-8).
    bool setText(std::string text, std::size_t caret);
    // The caret moved with no edit.
    void setCaret(std::size_t caret);

private:
    Reading reading_;
    MoneyValue value_;
    std::string text_;
    std::size_t caret_ = 0;
    bool rewritten_ = false;
};

} // namespace purlex
