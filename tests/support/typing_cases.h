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
    {"an object replacement character before 5 is read as the blank or the nothing it shows as", 5,
     "", -1, 0, "", 5, "\uFFFC5", 2, 5, "\uFFFC5"},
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
    // An edit after which the box would show its characters in another order than the one Save
    // reads them in is refused: a right-to-left letter turns the digits around it ("1", beh, "2"
    // shows as 2, beh, 1), and so does a blank between Arabic-Indic digits ("1 2" shows as 2 1).
    {"a beh typed between 1 and 2 is refused", 0, "", -1, 0, "1\u06282", 12, "12", 2, 12},
    {"a pasted 1, beh, 2 is refused whole", 5, nullptr, -1, 0, "", 5, "5", 1, 5, "1\u06282"},
    {"an alef typed before 1 is refused", 1, nullptr, 0, 0, "\u05D0", 1, "1", 0, 1},
    {"a beh typed at the start of 12 is refused", 12, nullptr, 0, 0, "\u0628", 12, "12", 0, 12},
    {"a lone alef shows as it is", 0, "", -1, 0, "\u05D0", 0, "\u05D0", 1, 0},
    {"Arabic-Indic 1, a space, 2 would show as 2 1: refused", 0, "", -1, 0, "", 0, "", 0, 0,
     "\u0661 \u0662"},
    {"Arabic-Indic 1, a minus, 2 would show as 2-1: refused", 0, "", -1, 0, "", 0, "", 0, 0,
     "\u0661-\u0662"},
    // A tab is drawn as a gap to the next tab stop, which scrolls what is before it out of
    // sight; it is taken as the blank the rules read it as.
    {"9, two tabs and 1 pasted: the tabs become blanks", 0, "", -1, 0, "", 0, "9  1", 4, 9,
     "9\t\t1"},
    {"Arabic-Indic 1, a tab, 2 would show as 2 1 once the tab is a blank: refused", 0, "", -1, 0,
     "", 0, "", 0, 0, "\u0661\t\u0662"},
    {"Arabic-Indic 123 typed shows in order", 0, "", -1, 0, "\u0661\u0662\u0663", 123, "123", 3,
     123},
    {"Arabic-Indic 1 in brackets, then 1, shows in order", 0, "", -1, 0, "", 0,
     "(\u0661)\u0661", 4, 0, "(\u0661)\u0661"},
    // A text that names a new amount is shown in plain digits at once, in order.
    {"N'Ko 1 and 2 typed show as a plain 12", 0, "", -1, 0, "\u07C1\u07C2", 12, "12", 2, 12},
    {"N'Ko 1, 2 pasted over a held 12 would show as 2 1: refused", 12, "", -1, 0, "", 12, "", 0,
     0, "\u07C1\u07C2"},
    {"Arabic-Indic 123 pasted over a held 123 stays as pasted", 123, "", -1, 0, "", 123,
     "\u0661\u0662\u0663", 3, 123, "\u0661\u0662\u0663"},
    // What shows as a digit, sign or full stop of its own is read as one or refused: never shown
    // as one number and saved as another.
    {"an Ogham space mark before a held 5, drawn as a dash, is refused", 5, nullptr, 0, 0, "\u1680",
     5, "5", 0, 5},
    {"a pasted Ogham space mark and 5 are refused", 5, "", -1, 0, "", 5, "", 0, 0, "\u16805"},
    {"an en dash before a held 5 is refused", 5, nullptr, 0, 0, "\u2013", 5, "5", 0, 5},
    {"a heavy minus before a held 5 is refused", 5, nullptr, 0, 0, "\u2796", 5, "5", 0, 5},
    {"a modifier letter minus before a held 5 is refused", 5, nullptr, 0, 0, "\u02D7", 5, "5", 0,
     5},
    {"a superscript minus before a held 5 is refused", 5, nullptr, 0, 0, "\u207B", 5, "5", 0, 5},
    {"a heavy plus before a held 5 is refused", 5, nullptr, 0, 0, "\u2795", 5, "5", 0, 5},
    {"a modifier letter plus before a held 5 is refused", 5, nullptr, 0, 0, "\u02D6", 5, "5", 0, 5},
    {"a minus sign before a held 5 reads as -5", 5, nullptr, 0, 0, "\u2212", 5, "\u22125", 1, -1},
    {"a superscript 2 after 1 is refused", 1, nullptr, -1, 0, "\u00B2", 1, "1", 1, 1},
    {"a subscript 2 after 1 is refused", 1, nullptr, -1, 0, "\u2082", 1, "1", 1, 1},
    {"a circled 1 is refused", 0, "", -1, 0, "\u2460", 0, "", 0, 0},
    {"one half after 1 is refused, never read as 1", 1, nullptr, -1, 0, "\u00BD", 1, "1", 1, 1},
    {"a small full stop between 1 and 5 is refused", 1, nullptr, -1, 0, "\uFE525", 15, "15", 2, 15},
    {"a pasted 1, small full stop, 5 is refused whole", 0, "", -1, 0, "", 0, "", 0, 0,
     "1\uFE525"},
    {"fullwidth and mathematical digits are read as the digits they show", 0, "", -1, 0, "", 12,
     "12", 2, 12, "\uFF11\U0001D7D0"},
    // A mark drawn on a blank or on nothing shows what the rules do not read.
    {"a long stroke alone before 5, drawn as a minus, is refused", 0, "", -1, 0, "", 0, "", 0, 0,
     "\u03365"},
    {"a short stroke on a blank before 5 is refused", 0, "", -1, 0, "", 0, "", 0, 0,
     " \u03355"},
    {"a long stroke typed before a held 5 is refused", 5, nullptr, 0, 0, "\u0336", 5, "5", 0, 5},
    {"a dot below on a blank between 1 and 5, drawn as 1.5, is refused", 0, "", -1, 0, "", 0, "",
     0, 0, "1 \u03235"},
    {"a long stroke through a held 5 is taken: it is drawn on the 5", 5, "", -1, 0, "", 5,
     "5\u0336", 2, 5, "5\u0336"},
    // What the box's font draws as a dash before the number reads as a minus, which the rules do
    // not read: a box drawing before 5 shows -5 while Save writes 0. The katakana and the ideograph
    // are drawn so by a font that has them (fonts-sawarabi-gothic, which scripts/setup installs).
    {"a box drawing pasted before 5 is refused", 0, "", -1, 0, "", 0, "", 0, 0, "\u25005"},
    {"a heavy box drawing typed before a held 5 is refused", 5, nullptr, 0, 0, "\u2501", 5, "5", 0,
     5},
    {"a hyphen bullet typed before a held 5 is refused", 5, nullptr, 0, 0, "\u2043", 5, "5", 0, 5},
    {"the katakana prolonged sound mark typed before a held 5 is refused", 5, nullptr, 0, 0,
     "\u30FC", 5, "5", 0, 5},
    {"its halfwidth form typed before a held 5 is refused", 5, nullptr, 0, 0, "\uFF70", 5, "5", 0,
     5},
    {"the ideograph one typed before a held 5 is refused", 5, nullptr, 0, 0, "\u4E00", 5, "5", 0,
     5},
    {"a box drawing typed alone is taken; a 5 after it is refused", 0, "", -1, 0, "\u25005", 0,
     "\u2500", 1, 0},
    {"the ideograph one after 12 is taken, and Save writes 12", 12, nullptr, -1, 0, "\u4E00", 12,
     "12\u4E00", 3, 12},
    {"an underscore before 5, drawn on the baseline, is taken", 0, "", -1, 0, "", 0, "_5", 2, 0,
     "_5"},
};

} // namespace purlex::testing
