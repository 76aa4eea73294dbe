#pragma once

// Edits of the money text and where the two sync rules leave the amount, shared by the tests of
// the windowless model and of the real text box, so that both are held to one table. Texts are
// UTF-8; carets count characters.

namespace purlex::testing {

struct TypingCase {
    const char *name;
    int start;           // the value before the edit; the box shows it (or nothing at 0)
    const char *replace; // typed key by key over the whole text; nullptr keeps the text
    int caret;           // then the caret is put here (-1: left where it is),
    int erase;           // this many Backspaces pressed there,
    const char *typed;   // and this typed there, key by key
    int value;
    const char *text;
    int caretAfter;
    int saved;                    // what Save then writes; -1: Save refuses the text
    const char *pasted = nullptr; // pasted there at once, after the keys
};

inline constexpr TypingCase TypingCases[] = {
    {"07 becomes 7", 0, "07", -1, 0, "", 7, "7", 1, 7},
    {"3.5 rounds to even 4, then shows 4", 0, "3.5", -1, 0, "", 4, "4", 1, 4},
    {"2.5 typed after 2 stays as typed", 0, "2.5", -1, 0, "", 2, "2.5", 3, 2},
    {"7.0 stays when 7 is held", 7, "7.0", -1, 0, "", 7, "7.0", 3, 7},
    {"a leading space stays when the value is held", 7, " 7", -1, 0, "", 7, " 7", 2, 7},
    {"empty leaves the bar", 500, "", -1, 0, "", 500, "", 0, 0},
    {"a lone minus leaves the bar", 500, "-", -1, 0, "", 500, "-", 1, 0},
    {"letters leave the bar", 500, "ab", -1, 0, "", 500, "ab", 2, 0},
    {"12ab keeps the 12 typed before the letters", 500, "12ab", -1, 0, "", 12, "12ab", 4, 12},
    {"-5 lies outside the range", 500, "-5", -1, 0, "", 500, "-5", 2, -1},
    {"9999 is the top", 500, "9999", -1, 0, "", 9999, "9999", 4, 9999},
    {"editing in the middle keeps the caret", 1000, "1234", 2, 1, "9", 1934, "1934", 2, 1934},
    {"a minus typed in front is left as typed", 500, nullptr, 0, 0, "-", 500, "-500", 1, -1},
    {"a rewrite keeps the caret from the end", 0, "2.5", 1, 0, "3", 24, "24", 0, 24},
    {"deleting the 1 of 1000 leaves 0", 1000, nullptr, 1, 1, "", 0, "0", 0, 0},
    {"9.99 key by key: 9.9 shows 10, so the last 9 makes 109", 0, "9.99", -1, 0, "", 109, "109", 3,
     109},
    {"a fifth key is refused", 0, "12345", -1, 0, "", 1234, "1234", 4, 1234},
    {"a paste is cut to what fits", 12, nullptr, -1, 0, "", 1298, "1298", 4, 1298, "98765"},
    {"a paste in the middle keeps its first characters", 12, nullptr, 1, 0, "", 1982, "1982", 3, 1982,
     "987"},
    {"a paste is cut between characters", 12, nullptr, -1, 0, "", 12, "12\U0001D4B6\U0001D4B7", 4, 12,
     "\U0001D4B6\U0001D4B7\U0001D4B8"}, // mathematical letters, two UTF-16 units each
    // Marks that set the direction of the text would show the digits in another order than
    // the one Save reads ("21" for 12), so the box never takes them.
    {"a right-to-left override before 12 is dropped", 12, "", -1, 0, "", 12, "12", 2, 12,
     "\u202E12"},
    {"a right-to-left override before 120 is dropped", 12, "", -1, 0, "", 120, "120", 3, 120,
     "\u202E120"},
    {"a right-to-left override before 12x is dropped", 12, "", -1, 0, "", 12, "12x", 3, 12,
     "\u202E12x"},
    {"direction marks in the middle are dropped before the cut", 12, nullptr, 1, 0, "", 1952, "1952",
     3, 1952, "\u200F9\u061C\u2067\u202A5\u200E\u2069\u202C"},
    {"a paste of direction marks alone changes nothing", 12, nullptr, -1, 0, "", 12, "12", 2, 12,
     "\u202B\u202D\u2066\u2068"},
    // What the box shows as a blank is read as one, what it shows as nothing is not there, and
    // what one font shows as a blank and another as a box it never takes: Save writes the number
    // the box shows.
    {"a unit separator before 5 shows as a blank and is read as one", 5, "", -1, 0, "", 5,
     "\u001F5", 2, 5, "\u001F5"},
    {"an object replacement character before 5 shows as a blank and is read as one", 5, "", -1, 0,
     "", 5, "\uFFFC5", 2, 5, "\uFFFC5"},
    {"a Braille blank before 5 is read as the blank it is", 5, "", -1, 0, "", 5, "\u28005", 2, 5,
     "\u28005"},
    {"a Hangul filler before 5 is dropped", 12, "", -1, 0, "", 5, "5", 1, 5, "\u31645"},
    {"Hangul fillers in the middle are dropped before the cut", 12, nullptr, 1, 0, "", 1982, "1982",
     3, 1982, "\u115F9\u1160\uFFA08"},
    {"a hair space between 1 and 2, a gap of a pixel or none, is dropped", 0, "", -1, 0, "", 12, "12",
     2, 12, "1\u200A2"},
    {"an unassigned character drawn as nothing between 1 and 2 is not there", 12, "", -1, 0, "", 12,
     "1\uFFF02", 3, 12, "1\uFFF02"},
    {"a delete character before 5 shows as a box: no number", 5, "", -1, 0, "", 5, "\u007F5", 2, 0,
     "\u007F5"},
};

} // namespace purlex::testing
