#pragma once

// The money text between the user and the money rules. Whatever reaches the box (typed, pasted,
// put in by an input method or a screen reader) comes through here: the box keeps 4 whole
// characters of it with the caret between the same characters as before, the rules read it with
// a digit, sign or blank of any script as the plain one, and a message quotes it, or a file name,
// with the characters that would act unseen shown by their code. It is the box's half of the
// amount's model, money/money_amount.h, which reads the plain text this gives it.

#include <QFont>
#include <QString>
#include <QValidator>

#include <cstddef>
#include <cstdint>
#include <string>

class QLineEdit;
namespace purlex {
class MoneyAmount;
}

namespace MoneyText {

// The characters the box holds at most.
inline constexpr std::size_t Length = 4;

// What the money rules read in a text the box shows, so that they read what it shows: a digit of
// any script is that digit; the minus sign U+2212 and the fullwidth U+FF0D are a minus, the
// fullwidth U+FF0B a plus, and the Arabic decimal separator U+066B and the fullwidth full stop
// U+FF0E a full stop; what the box draws as a blank is a blank (white space, the controls the
// line edit shows as blanks, the Braille blank U+2800); invisible format characters, what is
// drawn as nothing (unassigned ignorable characters, an object replacement character the line
// edit does not show as a blank) and marks drawn onto another character are not there. UTF-8.
std::string plain(const QString &shown);

// How the box takes an edit that left `text`, with the cursor at `cursor` (in the UTF-16 units a
// box counts).
enum class Taken {
    AsIs,
    Fitted,  // `text` and `cursor` were changed to what the box keeps
    Refused, // nothing of the edit fits: the box refuses it, as a full box refuses a key
};
// The marks that set the direction of text (U+200E, U+200F, U+061C, U+202A..U+202E,
// U+2066..U+2069) are dropped: they would show the digits in another order than the one Save
// reads. So are the Hangul fillers (U+115F, U+1160, U+3164, U+FFA0), which one font shows as a
// blank and another as a box, and the hair space (U+200A), a gap of a pixel or none. A text
// still longer than Length is cut as a text box cuts what is typed or pasted into it: what does
// not fit is the end of what was put in, just before the cursor.
// What would then show one number and be read as another is refused whole: a text the box would
// draw in another order than the one typed (a right-to-left letter among digits, a blank between
// Arabic-Indic digits), a character that shows as a digit, sign or full stop the rules do not
// read as that one (the Ogham space mark, drawn as a dash; other dashes and minus and plus signs;
// superscript, subscript and circled digits, fractions, the small full stop), one that `font`
// draws as a dash before the number, and a mark drawn on a blank or on nothing. A text that names
// another amount than `held`, the one the box stands for, is shown at once in plain digits, in
// order. So is an edit that would leave half of a character refused, and one of which nothing
// fits. Where the box can undo the edit (`undoable`) it is refused; a text set whole, which it
// cannot undo, gives way to `before`, the text before the edit, where it would be refused, and is
// otherwise only cut.
// `font` is the box's: what it draws in its order, and as a dash, is asked of it.
Taken take(QString &text, int &cursor, const QString &before, bool undoable, std::int16_t held,
           const QFont &font);

// Characters, as the rules count them, before a cursor in UTF-16 units, and back.
std::size_t charactersBefore(const QString &text, int cursor);
int cursorAfter(const QString &text, std::size_t characters);

// A name or a typed text as a message quotes it: set apart from the sentence, so that
// right-to-left marks inside it cannot reverse the sentence, and with the characters that would
// act on the text around them or not show at all (controls, line breaks, direction controls,
// invisible format characters, half of a character) shown as <U+XXXX>: a name holding U+202E would otherwise show
// "x<U+202E>gpj.zst" as "xtsz.jpg", and one holding line breaks could fake a sentence.
QString quoted(const QString &text);
// A message as it reads, to copy: each text that quoted() set apart as it is, on disk or as
// typed, with no marks around it and each character that it showed by its code put back.
QString unquoted(const QString &message);

} // namespace MoneyText

// Keeps a box to what MoneyText::take() lets it hold, however text comes in. (A box's own
// maximum length counts UTF-16 units, and would cut a character in half.)
class MoneyTextLimit final : public QValidator {
public:
    // `amount` holds the text the box showed before each edit.
    MoneyTextLimit(QLineEdit *box, const purlex::MoneyAmount &amount);

    State validate(QString &input, int &pos) const override;

private:
    const QLineEdit *box_;
    const purlex::MoneyAmount &amount_;
};
