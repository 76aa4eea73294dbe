#include "money/money_value.h"
#include "runtime/failure.h"

#include "failure_of.h"
#include "typing_cases.h"

#include <type_traits>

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
    static_assert(!std::is_copy_constructible_v<MoneyAmount> && !std::is_move_constructible_v<MoneyAmount>,
                  "its change callback points into it");
    MoneyAmount amount;
    EXPECT_EQ(amount.value(), 0);
    EXPECT_EQ(amount.text(), "");
    amount.setValue(0); // no change, so the text is not rewritten
    EXPECT_EQ(amount.text(), "");
}

namespace {

// Keys as a single-line text box takes them; each one is one change of the text.
void typeKeys(MoneyAmount &amount, std::string_view keys, bool overAll = false)
{
    for (const char key : keys) {
        std::string text = overAll ? std::string() : amount.text();
        const std::size_t at = overAll ? 0 : amount.caret();
        text.insert(at, 1, key);
        amount.setText(std::move(text), at + 1);
        overAll = false;
    }
}

void eraseBeforeCaret(MoneyAmount &amount, int count)
{
    for (int i = 0; i < count && amount.caret() > 0; ++i) {
        std::string text = amount.text();
        const std::size_t at = amount.caret() - 1;
        text.erase(at, 1);
        amount.setText(std::move(text), at);
    }
}

} // namespace

TEST(MoneyAmount, SyncRules)
{
    for (const auto &row : TypingCases) {
        SCOPED_TRACE(row.name);
        MoneyAmount amount;
        amount.setValue(static_cast<std::int16_t>(row.start));
        if (row.replace && *row.replace)
            typeKeys(amount, row.replace, true);
        else if (row.replace)
            amount.setText("", 0);
        if (row.caret >= 0)
            amount.setText(amount.text(), static_cast<std::size_t>(row.caret));
        eraseBeforeCaret(amount, row.erase);
        typeKeys(amount, row.typed);
        EXPECT_EQ(amount.value(), row.value);
        EXPECT_EQ(amount.text(), row.text);
        EXPECT_EQ(amount.caret(), static_cast<std::size_t>(row.caretAfter));
    }
}

TEST(MoneyAmount, ValueChangesRewriteTheTextOnlyWhenItDiffers)
{
    MoneyAmount amount;
    amount.setValue(250); // a drag
    EXPECT_EQ(amount.text(), "250");
    amount.setValue(MoneySmallStep + 250);
    EXPECT_EQ(amount.text(), "251");
    amount.setText("7.0", 3);
    EXPECT_EQ(amount.text(), "7");
    EXPECT_EQ(failureOf([&] { amount.setValue(10000); }), FailureNumber::OutOfMoneyRange);
    EXPECT_EQ(amount.value(), 7);
    EXPECT_EQ(amount.text(), "7");

    // The text already shows the new value: the caret stays where the user put it.
    amount.setText("17", 1);
    EXPECT_EQ(amount.value(), 17);
    EXPECT_EQ(amount.caret(), 1u);
}

TEST(MoneyAmount, CaretAfterARewriteKeepsItsDistanceFromTheEnd)
{
    EXPECT_EQ(caretAfterRewrite(2, 2, 1), 1u); // "07|" becomes "7|"
    EXPECT_EQ(caretAfterRewrite(2, 1, 1), 0u); // "0|7" becomes "|7"
    EXPECT_EQ(caretAfterRewrite(4, 0, 1), 0u); // more from the end than the new text holds
    EXPECT_EQ(caretAfterRewrite(0, 0, 3), 3u); // an empty box gets its first text
    EXPECT_EQ(caretAfterRewrite(2, 9, 3), 3u); // a caret past the end counts as at the end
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
            ASSERT_NO_THROW(amount.setText(text, text.size())) << '"' << text << '"';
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
        {"9999.5", std::nullopt, FailureNumber::OutOfMoneyRange}, // rounds to even: 10000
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
