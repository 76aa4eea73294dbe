#include "money/money_amount.h"

#include <algorithm>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>

using namespace purlex;

namespace purlex {

void PrintTo(const AmountBack &back, std::ostream *out)
{
    *out << back.amount << " (source " << static_cast<int>(back.source) << ")";
}

} // namespace purlex

TEST(MoneyAmount, StartsAtZeroWithAnEmptyText)
{
    static_assert(!std::is_copy_constructible_v<MoneyAmount> && !std::is_move_constructible_v<MoneyAmount>,
                  "its change callback points into it");
    MoneyAmount amount;
    EXPECT_EQ(amount.value(), 0);
    EXPECT_EQ(amount.text(), "");
    EXPECT_EQ(amount.lngGold(), 0);
    EXPECT_FALSE(amount.amountRead());
    amount.dragged(0, 0); // no change, so the text is not rewritten
    EXPECT_EQ(amount.text(), "");
}

TEST(MoneyAmount, ValueChangesRewriteTheTextOnlyWhenItDiffers)
{
    MoneyAmount amount;
    amount.dragged(250, 0);
    EXPECT_EQ(amount.text(), "250");
    amount.dragged(MoneySmallStep + 250, 3);
    EXPECT_EQ(amount.text(), "251");
    amount.typed("7.0", 3);
    EXPECT_EQ(amount.text(), "7");
    amount.dragged(10000, 1);
    EXPECT_EQ(amount.value(), 7);
    EXPECT_EQ(amount.text(), "7");

    // The text already shows the new value: it is not rewritten, and the caret stays where the
    // user put it.
    amount.typed("17", 1);
    EXPECT_EQ(amount.text(), "17");
    EXPECT_EQ(amount.value(), 17);
    EXPECT_EQ(amount.caret(), 1u);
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
    amount.typed("\uFF11\uFF11", 2); // the value changes, so the text becomes plain
    EXPECT_EQ(amount.value(), 11);
    EXPECT_EQ(amount.text(), "11");
    amount.typed("\uFF111", 1); // the value is held: the text stays as typed
    EXPECT_EQ(amount.text(), "\uFF111");
    EXPECT_EQ(amount.plainText(), "11");
    EXPECT_EQ(amount.reading().saved, 11);
}

TEST(MoneyAmount, CaretsCountCharacters)
{
    // "a|b" in mathematical letters of four bytes each: a drag keeps one character after it.
    MoneyAmount amount;
    amount.typed("\U0001D4B6\U0001D4B7", 1);
    amount.dragged(250, 1);
    EXPECT_EQ(amount.text(), "250");
    EXPECT_EQ(amount.caret(), 2u);

    amount.typed("\U0001D4B6", 9); // a caret past the end is at the end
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
            ASSERT_NO_THROW(amount.typed(text, text.size())) << '"' << text << '"';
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

TEST(MoneyText, OneReadingForTheBarAndForSave)
{
    const struct {
        const char *text;
        std::optional<int> named; // what the bar follows
        std::optional<int> saved; // what Save writes
        double leading;
    } cases[] = {
        {"1234", 1234, 1234, 1234},
        {"", std::nullopt, 0, 0},
        {"12ab", std::nullopt, 12, 12},
        {"  42", 42, 42, 42},
        {"42 ", 42, 42, 42},
        {"07", 7, 7, 7},
        {"7.5", 8, 8, 7.5},
        {"6.5", 6, 6, 6.5},
        {"abc", std::nullopt, 0, 0},
        {"-", std::nullopt, 0, 0},
        {"-0.4", 0, 0, -0.4},
        {"9999", 9999, 9999, 9999},
        {"-5", std::nullopt, std::nullopt, -5},
        {"10000", std::nullopt, std::nullopt, 10000},
        {"9999.5", std::nullopt, std::nullopt, 9999.5}, // rounds to even: 10000
        {"40000", std::nullopt, std::nullopt, 40000},
        {"1 5", std::nullopt, 1, 1},
    };
    for (const auto &row : cases) {
        SCOPED_TRACE(row.text);
        const TextReading reading = readMoneyText(row.text);
        EXPECT_EQ(reading.named, row.named);
        EXPECT_EQ(reading.saved, row.saved);
        EXPECT_EQ(reading.leading, row.leading);
    }
}

namespace {

// What the user and Open do, in turn.
struct Step {
    enum Kind { Open, Refuse, Type, Drag } kind;
    std::int32_t number = 0; // the value Open reads, or the bar is dragged to
    const char *text = "";   // what is typed, with the caret at its end
};

Step opens(std::int32_t stored) { return {Step::Open, stored}; }
Step drags(std::int32_t value) { return {Step::Drag, value}; }
Step types(const char *text) { return {Step::Type, 0, text}; }
const Step Refused{Step::Refuse};

using Source = AmountBack::Source;

} // namespace

TEST(MoneyAmount, WhatOpenShows)
{
    const struct {
        const char *name;
        std::vector<Step> steps;
        const char *text; // what the box and
        int value;        // the bar then show
        std::int32_t lngGold;
        std::optional<AmountBack> back = std::nullopt; // what the last step, a refused Open, says went back
    } cases[] = {
        {"1000 is shown", {opens(1000)}, "1000", 1000, 1000},
        {"0 right after start leaves the box empty", {opens(0)}, "", 0, 0},
        {"an emptied box shows the amount the bar already held",
         {opens(1234), types(""), opens(1234)}, "1234", 1234, 1234},
        {"a box naming no amount shows the amount the bar already held",
         {opens(1234), types("12a"), opens(1234)}, "1234", 1234, 1234},
        {"a box naming another amount outside the range shows it too",
         {opens(5), types("-5"), opens(5)}, "5", 5, 5},
        {"letters typed right after start are replaced by the 0 read",
         {types("ab"), opens(0)}, "0", 0, 0},
        {"a box that names the amount stays as typed", {opens(7), types("07"), opens(7)}, "07", 7, 7},
        {"an amount outside the range leaves both, and is lngGold",
         {opens(500), drags(800), opens(75535)}, "800", 800, 75535},
        {"-1 leaves both too", {opens(500), drags(800), opens(-1)}, "800", 800, -1},
        // A refused Open: the box and the bar go back to the amount the last Open showed.
        {"a drag goes back to the amount last read", {opens(500), drags(800), Refused}, "500", 500,
         500, AmountBack{500, Source::LastRead}},
        {"a text naming no amount goes back too, the bar standing where it was",
         {opens(1111), types("1a"), Refused}, "1111", 1111, 1111,
         AmountBack{1111, Source::LastRead}},
        {"an emptied box goes back", {opens(1111), types(""), Refused}, "1111", 1111, 1111,
         AmountBack{1111, Source::LastRead}},
        {"what already shows it stays, and nothing is said",
         {opens(111), types("0111"), Refused}, "0111", 111, 111},
        {"nothing read yet: back to 0", {types("3333"), Refused}, "0", 0, 0,
         AmountBack{0, Source::NoneRead}},
        {"nothing read yet and nothing changed: the box stays empty", {Refused}, "", 0, 0},
        {"after an amount outside the range, back to the last one shown",
         {opens(1234), opens(75535), types("7a"), Refused}, "1234", 1234, 75535,
         AmountBack{1234, Source::LastInRange}},
        {"after only amounts outside the range, back to 0",
         {opens(75535), types("3"), Refused}, "0", 0, 75535, AmountBack{0, Source::NoneInRange}},
    };
    for (const auto &row : cases) {
        SCOPED_TRACE(row.name);
        MoneyAmount amount;
        std::optional<AmountBack> back;
        for (const Step &step : row.steps) {
            back.reset();
            switch (step.kind) {
            case Step::Open:
                EXPECT_EQ(amount.opened(step.number), step.number >= 0 && step.number <= 9999);
                break;
            case Step::Refuse:
                back = amount.refused();
                break;
            case Step::Type:
                amount.typed(step.text, std::string(step.text).size());
                break;
            case Step::Drag:
                amount.dragged(static_cast<std::int16_t>(step.number), 0);
                break;
            }
        }
        EXPECT_EQ(amount.text(), row.text);
        EXPECT_EQ(amount.value(), row.value);
        EXPECT_EQ(amount.lngGold(), row.lngGold);
        EXPECT_EQ(amount.amountRead(),
                  std::any_of(row.steps.begin(), row.steps.end(),
                              [](const Step &step) { return step.kind == Step::Open; }));
        EXPECT_EQ(back, row.back);
    }
}
