#pragma once

// The number conversions the program relies on. Numbers are plain decimals: an optional sign,
// digits, and an optional fraction after a full stop, whatever the locale. No hexadecimal,
// octal, exponents or group separators.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace purlex {

// Decimal digits, no leading zeros, a minus sign when negative.
std::string valueToText(std::int16_t value);

// The whole text, give or take surrounding spaces, must be a number; halves round to even.
// Nothing when it is not one, or lies outside -32768..32767.
std::optional<std::int16_t> textToValue(std::string_view text);

// The number at the start of the text after any blanks, up to the first character that cannot
// continue it; 0 when none starts the text. Never fails.
double leadingNumber(std::string_view text);

// Halves round to even. Nothing outside -32768..32767.
std::optional<std::int16_t> doubleToValue(double number);

} // namespace purlex
