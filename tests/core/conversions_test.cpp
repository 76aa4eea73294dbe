/*
 * Checks the number conversions against tables of inputs and expected results. The textToValue
 * table spells out its rules: blanks around the number, a sign, leading zeros and a fraction are
 * accepted. A fraction rounds half to even, and the result must lie in -32768..32767 after
 * rounding. Anything else in the text, such as an exponent, a hex prefix or a thousands separator,
 * makes it refuse. leadingNumber instead reads whatever number starts the text, giving 0 when none
 * does. The locale test checks that both still take the full stop as the decimal point.
 */
#include "money/conversions.h"

#include "unusual_files.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <optional>

using namespace purlex;

namespace {

struct TextCase {
    const char *text;
    std::optional<int> value; // nothing: the conversion fails
};

} // namespace

TEST(ValueToText, IsPlainDecimal)
{
    EXPECT_EQ(valueToText(0), "0");
    EXPECT_EQ(valueToText(9999), "9999");
    EXPECT_EQ(valueToText(-5), "-5");
    EXPECT_EQ(valueToText(-32768), "-32768");
    EXPECT_EQ(valueToText(32767), "32767");
}

TEST(TextToValue, Table)
{
    // Rounding comes before the range check: 32767.5 rounds to the even 32768 and is refused,
    // while -32768.5 rounds to the even -32768 and is kept.
    const TextCase cases[] = {
        {"0", 0},
        {"9999", 9999},
        {"07", 7},
        {" 42", 42},
        {"42  ", 42},
        {"+3", 3},
        {"-5", -5},
        {"7.0", 7},
        {"7.", 7},
        {".5", 0},
        {"2.5", 2},
        {"3.5", 4},
        {"6.5", 6},
        {"7.5", 8},
        {"-2.5", -2},
        {"32767", 32767},
        {"-32768", -32768},
        {"32767.4", 32767},
        {"-32768.5", -32768},
        {"32768", std::nullopt},
        {"32767.5", std::nullopt},
        {"-32769", std::nullopt},
        {"99999999999999999999999999999999999999999999999999999999999999999999999999999999"
         "99999999999999999999999999999999999999999999999999999999999999999999999999999999"
         "99999999999999999999999999999999999999999999999999999999999999999999999999999999"
         "99999999999999999999999999999999999999999999999999999999999999999999999999999999",
         std::nullopt},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"-", std::nullopt},
        {".", std::nullopt},
        {"12ab", std::nullopt},
        {"1 2", std::nullopt},
        {"&H10", std::nullopt},
        {"1e3", std::nullopt},
        {"1,000", std::nullopt},
        {"--1", std::nullopt},
        {"\t5 ", 5},
    };
    for (const auto &row : cases) {
        SCOPED_TRACE(std::string("text \"") + row.text + "\"");
        EXPECT_EQ(textToValue(row.text), row.value);
    }
}

TEST(LeadingNumber, Table)
{
    // Reading stops at the first character that cannot continue the number: "1.2.3" gives 1.2 and
    // "1e5" gives 1. A sign apart from its digits gives 0, and no range applies, so 75535 stays.
    const struct {
        const char *text;
        double number;
    } cases[] = {
        {"12ab", 12},  {"", 0},       {"  42", 42},    {"\t 42", 42},  {"7.5", 7.5},
        {"6.5", 6.5},  {"-5", -5},    {"+5", 5},       {"-", 0},       {"abc", 0},
        {"1.2.3", 1.2}, {"1e5", 1},   {"&H10", 0},     {"0x10", 0},    {"1,5", 1},
        {"12 3", 12},  {".25", 0.25}, {"9.", 9},       {"- 5", 0},     {"75535", 75535},
    };
    for (const auto &row : cases) {
        SCOPED_TRACE(std::string("text \"") + row.text + "\"");
        EXPECT_DOUBLE_EQ(leadingNumber(row.text), row.number);
    }
}

TEST(LeadingNumber, FullStopIsTheDecimalPointInEveryLocale)
{
    ASSERT_NE(std::setlocale(LC_ALL, purlex::testing::DecimalCommaLocale), nullptr)
        << purlex::testing::DecimalCommaLocale << " is not installed";
    ASSERT_EQ(std::string(std::localeconv()->decimal_point), ",");
    EXPECT_DOUBLE_EQ(leadingNumber("2.5"), 2.5);
    EXPECT_EQ(textToValue("3.5"), 4);
    // Puts the C locale back so that later tests parse under it.
    std::setlocale(LC_ALL, "C");
}

TEST(DoubleToValue, RoundsHalvesToEvenAndRefusesOverflow)
{
    const struct {
        double number;
        std::optional<int> value;
    } cases[] = {
        {2.5, 2},         {3.5, 4},          {6.5, 6},           {7.5, 8},
        {-0.5, 0},        {-1.5, -2},        {0.49999, 0},       {32767.0, 32767},
        {-32768.0, -32768}, {32767.5, std::nullopt}, {-32768.6, std::nullopt},
        {75535, std::nullopt}, {INFINITY, std::nullopt}, {NAN, std::nullopt},
    };
    for (const auto &row : cases) {
        SCOPED_TRACE(row.number);
        EXPECT_EQ(doubleToValue(row.number), row.value);
    }
}
