#include "windows/money_text.h"

#include "money/money_value.h"

#include <QLineEdit>

#include <algorithm>
#include <iterator>
#include <utility>

namespace MoneyText {
namespace {

// Signs and decimal points of other scripts, and the fullwidth forms East Asian input gives
// along with fullwidth digits.
constexpr std::pair<char32_t, char> OtherSigns[] = {
    {U'\u2212', '-'}, // minus sign
    {U'\uFF0D', '-'}, // fullwidth hyphen-minus
    {U'\uFF0B', '+'}, // fullwidth plus sign
    {U'\u066B', '.'}, // Arabic decimal separator
    {U'\uFF0E', '.'}, // fullwidth full stop
};

bool setsDirection(char32_t c)
{
    return c == 0x200E || c == 0x200F || c == 0x061C || (c >= 0x202A && c <= 0x202E) ||
           (c >= 0x2066 && c <= 0x2069);
}

// Whether the box shows a gap for these cannot be told, so it never holds them: the Hangul
// fillers show as a blank in a font that has them and as a box in one that does not, and the
// hair space is a gap of one pixel at the box's size, or none.
bool showsUnsurely(char32_t c)
{
    return c == 0x115F || c == 0x1160 || c == 0x3164 || c == 0xFFA0 || c == 0x200A;
}

// Characters the box draws as a blank that are no white space: Qt's line edit draws the C0
// controls and the object replacement character as spaces, and the Braille blank is one.
bool showsAsBlank(char32_t c) { return c < 0x20 || c == 0xFFFC || c == 0x2800; }

// Unassigned characters that text shaping draws as nothing at all (Unicode's
// Default_Ignorable_Code_Point), as it does the format characters assigned around them.
bool showsAsNothing(char32_t c)
{
    return c == 0x2065 || (c >= 0xFFF0 && c <= 0xFFF8) || (c >= 0xE0000 && c <= 0xE0FFF);
}

// Characters that would act on the text around them or not show at all.
bool actsUnseen(char32_t c)
{
    switch (QChar::category(c)) {
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return true;
    default:
        return c == 0x061C; // the Arabic letter mark, a direction control
    }
}

// UTF-16 units of the character at `at`: two for a surrogate pair.
int unitsOfCharacter(const QString &text, int at)
{
    return text[at].isHighSurrogate() && at + 1 < text.size() && text[at + 1].isLowSurrogate() ? 2 : 1;
}

// Half of a character: an edit by a tool that counts positions in characters, not in the UTF-16
// units the box counts, can fall between the two halves of one.
bool splitsACharacter(const QString &text)
{
    for (qsizetype at = 0; at < text.size(); ++at) {
        if (text[at].isHighSurrogate() && at + 1 < text.size() && text[at + 1].isLowSurrogate())
            ++at;
        else if (text[at].isSurrogate())
            return true;
    }
    return false;
}

} // namespace

std::string plain(const QString &shown)
{
    QString plain;
    plain.reserve(shown.size());
    for (const char32_t c : shown.toStdU32String()) {
        const auto *sign = std::find_if(std::begin(OtherSigns), std::end(OtherSigns),
                                        [c](const auto &other) { return other.first == c; });
        if (sign != std::end(OtherSigns)) {
            plain += QLatin1Char(sign->second);
            continue;
        }
        if (QChar::isSpace(c) || showsAsBlank(c)) { // White_Space: tab to the ideographic space
            plain += QLatin1Char(' ');
            continue;
        }
        if (showsAsNothing(c))
            continue;
        switch (QChar::category(c)) {
        case QChar::Number_DecimalDigit:
            plain += QChar(u'0' + QChar::digitValue(c));
            break;
        case QChar::Other_Format:
        case QChar::Mark_NonSpacing:
        case QChar::Mark_Enclosing:
            break;
        default:
            plain += QString::fromUcs4(&c, 1);
        }
    }
    return plain.toStdString();
}

std::size_t charactersBefore(const QString &text, int cursor)
{
    std::size_t characters = 0;
    for (int at = 0; at < std::min(cursor, int(text.size())); ++characters)
        at += unitsOfCharacter(text, at);
    return characters;
}

int cursorAfter(const QString &text, std::size_t characters)
{
    int at = 0;
    for (; characters > 0 && at < text.size(); --characters)
        at += unitsOfCharacter(text, at);
    return at;
}

Taken take(QString &text, int &cursor, const QString &before, bool undoable)
{
    if (splitsACharacter(text))
        return Taken::Refused;
    const std::u32string characters = text.toStdU32String();
    std::size_t caret = std::min(charactersBefore(text, cursor), characters.size());

    // Direction controls and what may or may not show as a gap out, with the caret kept between
    // the same characters.
    std::u32string kept;
    std::size_t keptBeforeCaret = 0;
    for (std::size_t at = 0; at < characters.size(); ++at) {
        if (setsDirection(characters[at]) || showsUnsurely(characters[at]))
            continue;
        if (at < caret)
            ++keptBeforeCaret;
        kept += characters[at];
    }
    const bool dropped = kept.size() != characters.size();
    caret = keptBeforeCaret;

    const bool cut = kept.size() > Length;
    if (cut) {
        // What does not fit before the caret comes off the end, as when a text is set whole.
        const std::size_t beforeCaret = std::min(kept.size() - Length, caret);
        kept.erase(caret - beforeCaret, beforeCaret);
        caret -= beforeCaret;
        kept.resize(Length);
    }
    if (!dropped && !cut)
        return Taken::AsIs;
    const QString fitted = QString::fromStdU32String(kept);
    // A text set whole has no history, and is cut; an edit of which nothing fits is refused and
    // taken off the undo history.
    if (fitted == before && undoable)
        return Taken::Refused;
    text = fitted;
    cursor = cursorAfter(text, caret);
    return Taken::Fitted;
}

QString quoted(const QString &text)
{
    QString result;
    for (const char32_t c : text.toStdU32String()) {
        if (actsUnseen(c))
            result += QStringLiteral("<U+%1>")
                          .arg(QString::number(c, 16).toUpper().rightJustified(4, QLatin1Char('0')));
        else
            result += QString::fromUcs4(&c, 1);
    }
    return QChar(0x2068) + result + QChar(0x2069);
}

} // namespace MoneyText

MoneyTextLimit::MoneyTextLimit(QLineEdit *box, const purlex::MoneyAmount &amount)
    : QValidator(box), box_(box), amount_(amount)
{
}

QValidator::State MoneyTextLimit::validate(QString &input, int &pos) const
{
    const QString before = QString::fromStdString(amount_.text());
    return MoneyText::take(input, pos, before, box_->isUndoAvailable()) == MoneyText::Taken::Refused
               ? Invalid
               : Acceptable;
}
