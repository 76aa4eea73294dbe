#include "money/money_value.h"
#include "runtime/failure.h"

#include "failure_of.h"

#include <gtest/gtest.h>

using namespace purlex;
using namespace purlex::testing;

TEST(MoneyValue, RejectsOutOfRangeWithoutClampingAndReportsOnlyRealChanges)
{
    MoneyValue value;
    int changes = 0;
    value.changed = [&] { ++changes; };
    EXPECT_EQ(value.get(), 0);

    for (const std::int16_t outside : {std::int16_t(-1), std::int16_t(10000), std::int16_t(32767)}) {
        SCOPED_TRACE(outside);
        EXPECT_EQ(failureOf([&] { value.set(outside); }), FailureNumber::OutOfMoneyRange);
        EXPECT_EQ(value.get(), 0);
    }
    value.set(0);
    EXPECT_EQ(changes, 0);
    value.set(9999);
    value.set(9999);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(value.get(), 9999);
}

TEST(MoneyAmount, StartsAtZeroWithAnEmptyText)
{
    MoneyAmount amount;
    EXPECT_EQ(amount.value(), 0);
    EXPECT_EQ(amount.text(), "");
    amount.setValue(0); // no change, so the text is not rewritten
    EXPECT_EQ(amount.text(), "");
}

TEST(MoneyAmount, SyncRules)
{
    const struct {
        const char *name;
        int startValue;
        const char *typed;
        int value;
        const char *text;
    } cases[] = {
        {"leading zero is rewritten", 0, "07", 7, "7"},
        {"half rounds to even, up", 0, "3.5", 4, "4"},
        {"half rounds to even, down", 0, "2.5", 2, "2"},
        {"same value keeps 7.0", 7, "7.0", 7, "7.0"},
        {"same value keeps leading space", 7, " 7", 7, " 7"},
        {"rounds to the held value", 2, "2.5", 2, "2.5"},
        {"empty is left alone", 500, "", 500, ""},
        {"lone minus is left alone", 500, "-", 500, "-"},
        {"letters are left alone", 500, "ab", 500, "ab"},
        {"12ab is not a whole number", 500, "12ab", 500, "12ab"},
        {"negative is outside the range", 500, "-5", 500, "-5"},
        {"10000 is outside the range", 500, "10000", 500, "10000"},
        {"9999 is the top", 500, "9999", 9999, "9999"},
    };
    for (const auto &row : cases) {
        SCOPED_TRACE(row.name);
        MoneyAmount amount;
        if (row.startValue != 0)
            amount.setValue(static_cast<std::int16_t>(row.startValue));
        amount.setText(row.typed);
        EXPECT_EQ(amount.value(), row.value);
        EXPECT_EQ(amount.text(), row.text);
    }
}

TEST(MoneyAmount, ValueChangesRewriteTheText)
{
    MoneyAmount amount;
    amount.setValue(250); // a drag
    EXPECT_EQ(amount.text(), "250");
    amount.setValue(MoneySmallStep + 250);
    EXPECT_EQ(amount.text(), "251");
    amount.setText("7.0");
    EXPECT_EQ(amount.text(), "7");
    EXPECT_EQ(failureOf([&] { amount.setValue(10000); }), FailureNumber::OutOfMoneyRange);
    EXPECT_EQ(amount.value(), 7);
    EXPECT_EQ(amount.text(), "7");
}

TEST(MoneyAmount, EveryShortTextKeepsTheValueInRange)
{
    // Every text of up to 4 characters over an alphabet that covers each kind of character.
    const std::string alphabet = "0159 .-+a";
    MoneyAmount amount;
    std::string text;
    std::size_t seen = 0;
    auto visit = [&](auto &&self, std::size_t length) -> void {
        if (length == text.size()) {
            ++seen;
            ASSERT_NO_THROW(amount.setText(text)) << '"' << text << '"';
            ASSERT_GE(amount.value(), MoneyMin) << '"' << text << '"';
            ASSERT_LE(amount.value(), MoneyMax) << '"' << text << '"';
            // The text either stays as typed or, after a change, shows the value.
            ASSERT_TRUE(amount.text() == text || amount.text() == std::to_string(amount.value()))
                << '"' << text << "\" became \"" << amount.text() << '"';
            return;
        }
        for (const char c : alphabet) {
            text.push_back(c);
            self(self, length);
            text.pop_back();
        }
    };
    for (std::size_t length = 0; length <= 4; ++length)
        visit(visit, length);
    EXPECT_EQ(seen, 1u + 9 + 81 + 729 + 6561);
}

TEST(MoneyToSave, LeadingNumberRoundedAndWithinTheMoneyRange)
{
    const struct {
        const char *text;
        std::optional<int> value;
        FailureNumber failure = FailureNumber::None;
    } cases[] = {
        {"1234", 1234},
        {"", 0},
        {"12ab", 12},
        {"  42", 42},
        {"7.5", 8},
        {"6.5", 6},
        {"abc", 0},
        {"-0.4", 0},
        {"9999", 9999},
        {"-5", std::nullopt, FailureNumber::OutOfMoneyRange},
        {"10000", std::nullopt, FailureNumber::OutOfMoneyRange},
        {"40000", std::nullopt, FailureNumber::Overflow},
    };
    for (const auto &row : cases) {
        SCOPED_TRACE(row.text);
        if (row.value)
            EXPECT_EQ(moneyToSave(row.text), *row.value);
        else
            EXPECT_EQ(failureOf([&] { moneyToSave(row.text); }), row.failure);
    }
}
