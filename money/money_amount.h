#pragma once

// The amount as the main window shows it, with no window around it: the text of the money box
// and its caret, the scroll bar's value, lngGold (the value last read from a save state) and
// whether one was read. Here typed text becomes an amount (readMoneyText), and here are the
// rules of what typing, the bar, Open and a refused Open do to what the box and the bar show.
// The window shows this model and sends it what the user did; it decides nothing about amounts.
// Which characters of the box are digits, signs, blanks or nothing to the rules is the box's
// half of the model: windows/money_text.h.

#include "money/money_value.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace purlex {

// What a text means to the money rules, read once. `plain` is the text as the rules read it:
// plain digits, signs and full stops, and blanks.
struct TextReading {
    // The amount it names, which the bar follows: the whole text, give or take surrounding
    // blanks, is a number within the money range. Nothing for "", "-", "1a" or "10000".
    std::optional<std::int16_t> named;
    // The number the text starts with after any blanks, 0 when none does.
    double leading = 0;
    // What Save writes: that number rounded, a half to even; nothing outside the money range.
    std::optional<std::int16_t> saved;
};
TextReading readMoneyText(std::string_view plain);

// Where a refused Open put the amount shown back, and what that amount is.
struct AmountBack {
    enum class Source {
        LastRead,    // the amount last read
        LastInRange, // the last amount read within the money range; one outside it came since
        NoneRead,    // the 0 the program starts with: no amount has been read
        NoneInRange, // the 0 the program starts with: only amounts outside the range were read
    };
    std::int16_t amount = 0;
    Source source = Source::NoneRead;
    friend bool operator==(AmountBack, AmountBack) = default;
};

class MoneyAmount {
public:
    // How the rules read the text the box shows (UTF-8), for a box that shows characters the
    // rules know by another name (a digit of another script); without one, the text is read as
    // it is.
    using Reading = std::function<std::string(std::string_view shown)>;

    explicit MoneyAmount(Reading reading = {});
    // Its value's change callback points into it.
    MoneyAmount(const MoneyAmount &) = delete;
    MoneyAmount &operator=(const MoneyAmount &) = delete;

    // The box's text (UTF-8) and its caret, in characters.
    const std::string &text() const noexcept { return text_; }
    std::size_t caret() const noexcept { return caret_; }
    // The bar's value.
    std::int16_t value() const noexcept { return value_.get(); }
    // The value last read from a save state, in range or not; 0 before any.
    std::int32_t lngGold() const noexcept { return lngGold_; }
    // Whether lngGold was read from a file, or is the 0 it starts at.
    bool amountRead() const noexcept { return read_; }
    // The box's text as the rules read it, and what it means to them.
    std::string plainText() const;
    TextReading reading() const { return readMoneyText(plainText()); }

    // What the user did, with the caret where the box has it. The text is rewritten to show the
    // value wherever the value changes (sync rule 1), with the caret as far from its end as before.
    // One keystroke, paste or input method's text: the bar follows an amount the text names
    // (sync rule 2), and is left where it is by a text that names none.
    void typed(std::string text, std::size_t caret);
    // The bar moved (a drag, an arrow or a page step).
    void dragged(std::int16_t value, std::size_t caret);
    // The caret moved with no edit.
    void setCaret(std::size_t caret);

    // What Open did. It read `stored` from the money field: that is lngGold now. Within the money
    // range it is shown, in the bar and in the box, and true is returned; outside it nothing shown
    // changes.
    bool opened(std::int32_t stored);
    // It read nothing: the bar and the box go back to the amount the last Open that read one
    // within the range showed, or to 0. Where what they showed changed, says what they show.
    std::optional<AmountBack> refused();

private:
    // The bar and the box show `amount`: a box whose text names another amount, or none, is
    // rewritten even where the bar already stood at it.
    void show(std::int16_t amount);
    // Sync rule 1: the text for the value, where it shows another.
    void rewrite();
    // Whether the box shows the bar's amount: its text names it, or it is the empty text the box
    // starts with, before anything was typed or shown.
    bool inStep() const;

    Reading reading_;
    MoneyValue value_;
    std::string text_;
    std::size_t caret_ = 0;
    bool untouched_ = true;
    std::int32_t lngGold_ = 0;
    bool read_ = false;
    std::int16_t lastShown_ = MoneyMin; // by an Open; what a refused Open goes back to
    bool shownByOpen_ = false;
};

} // namespace purlex
