#include "money/money_value.h"

#include <type_traits>

#include <gtest/gtest.h>

using namespace purlex;

TEST(MoneyValue, RejectsOutOfRangeWithoutClampingAndReportsOnlyRealChanges)
{
    MoneyValue value;
    int changes = 0;
    value.changed = [&] { ++changes; };
    EXPECT_EQ(value.get(), 0);

    for (const std::int16_t outside : {std::int16_t(-1), std::int16_t(10000), std::int16_t(32767)}) {
        SCOPED_TRACE(outside);
        EXPECT_FALSE(value.set(outside));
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

TEST(MoneyAmount, ValueChangesRewriteTheTextOnlyWhenItDiffers)
{
    MoneyAmount amount;
    EXPECT_TRUE(amount.setValue(250)); // a drag
    EXPECT_EQ(amount.text(), "250");
    EXPECT_TRUE(amount.setValue(MoneySmallStep + 250));
    EXPECT_EQ(amount.text(), "251");
    EXPECT_TRUE(amount.setText("7.0", 3));
    EXPECT_EQ(amount.text(), "7");
    EXPECT_FALSE(amount.setValue(10000));
    EXPECT_EQ(amount.value(), 7);
    EXPECT_EQ(amount.text(), "7");

    // The text already shows the new value: it is not rewritten, and the caret stays where the
    // user put it.
    EXPECT_FALSE(amount.setText("17", 1));
    EXPECT_EQ(amount.value(), 17);
    EXPECT_EQ(amount.caret(), 1u);
    EXPECT_FALSE(amount.setValue(17));
}

TEST(MoneyAmount, ReadsTheTextThroughTheReadingItIsGiven)
{
    // A reading that knows the fullwidth digit one, as a window's reading knows every script.
    MoneyAmount amount([](std::string_view shown) {
        std::string plain(shown);
        for (std::size_t at; (at = plain.find("\uFF11")) != std::string::npos;)
            plain.replace(at, 3, "1");
        return plain;
    });
    EXPECT_TRUE(amount.setText("\uFF11\uFF11", 2)); // the value changes, so the text becomes plain
    EXPECT_EQ(amount.value(), 11);
    EXPECT_EQ(amount.text(), "11");
    EXPECT_FALSE(amount.setText("\uFF111", 1)); // the value is held: the text stays as typed
    EXPECT_EQ(amount.text(), "\uFF111");
}

TEST(MoneyAmount, CaretsCountCharacters)
{
    // "a|b" in mathematical letters of four bytes each: a drag keeps one character after it.
    MoneyAmount amount;
    EXPECT_FALSE(amount.setText("\U0001D4B6\U0001D4B7", 1));
    EXPECT_TRUE(amount.setValue(250));
    EXPECT_EQ(amount.text(), "250");
    EXPECT_EQ(amount.caret(), 2u);

    amount.setText("\U0001D4B6", 9); // a caret past the end is at the end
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
        {"-5", std::nullopt},
        {"10000", std::nullopt},
        {"9999.5", std::nullopt}, // rounds to even: 10000
        {"40000", std::nullopt},
    };
    for (const auto &row : cases) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(moneyToSave(row.text), row.value);
    }
}
