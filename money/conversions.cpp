#include "money/conversions.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace purlex {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isBlank(char c) { return c == ' ' || c == '\t'; }

// Length of the plain decimal at the start of `text` (sign, digits, optional fraction), or 0
// when it holds no digit at all.
std::size_t decimalLength(std::string_view text)
{
    std::size_t at = 0;
    if (at < text.size() && (text[at] == '+' || text[at] == '-'))
        ++at;
    std::size_t digits = 0;
    while (at < text.size() && isDigit(text[at]))
        ++at, ++digits;
    if (at < text.size() && text[at] == '.') {
        std::size_t fraction = 0;
        while (at + 1 + fraction < text.size() && isDigit(text[at + 1 + fraction]))
            ++fraction;
        // A trailing full stop after digits ("7.") still belongs to the number.
        if (fraction > 0 || digits > 0) {
            at += 1 + fraction;
            digits += fraction;
        }
    }
    return digits > 0 ? at : 0;
}

double parseDecimal(std::string_view number)
{
    bool negative = false;
    if (number.front() == '+' || number.front() == '-') {
        negative = number.front() == '-';
        number.remove_prefix(1);
    }
    double value = 0;
    // from_chars ignores the locale, so the full stop is always the decimal point.
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(),
                                              value, std::chars_format::fixed);
    if (error == std::errc::result_out_of_range) {
        // Too large for a double, or too close to zero for one.
        const auto whole = number.substr(0, number.find('.'));
        value = whole.find_first_not_of('0') == std::string_view::npos
                    ? 0.0
                    : std::numeric_limits<double>::infinity();
    }
    return negative ? -value : value;
}

} // namespace

std::string valueToText(std::int16_t value) { return std::to_string(value); }

std::optional<std::int16_t> textToValue(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t");
    const auto last = text.find_last_not_of(" \t");
    const std::string_view trimmed =
        first == std::string_view::npos ? std::string_view{} : text.substr(first, last - first + 1);
    if (trimmed.empty() || decimalLength(trimmed) != trimmed.size())
        return std::nullopt;
    return doubleToValue(parseDecimal(trimmed));
}

double leadingNumber(std::string_view text)
{
    std::size_t start = 0;
    while (start < text.size() && isBlank(text[start]))
        ++start;
    text.remove_prefix(start);
    const std::size_t length = decimalLength(text);
    return length == 0 ? 0.0 : parseDecimal(text.substr(0, length));
}

std::optional<std::int16_t> doubleToValue(double number)
{
    // nearbyint rounds halves to even in the default rounding mode.
    const double rounded = std::nearbyint(number);
    if (!(rounded >= std::numeric_limits<std::int16_t>::min() &&
          rounded <= std::numeric_limits<std::int16_t>::max()))
        return std::nullopt;
    return static_cast<std::int16_t>(rounded);
}

} // namespace purlex
