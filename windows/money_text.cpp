#include "windows/money_text.h"

#include "money/money_amount.h"

#include <QLineEdit>

#include <algorithm>
#include <iterator>
#include <utility>
#include <vector>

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

// Characters that show as a digit, a sign or a full stop that the rules do not read as that
// one: the Ogham space mark, drawn as a dash; every dash but the hyphen-minus and its fullwidth
// form, and the minus and plus signs of other shapes; and what stands for a digit, sign or full
// stop only in its compatibility form: superscript, subscript and circled digits, fractions
// ("1/2"), the small full stop. The digits of every script, the signs of OtherSigns and the
// ASCII ones are read as what they show.
bool showsAsAnother(char32_t c)
{
    if (c < 0x80 || QChar::category(c) == QChar::Number_DecimalDigit)
        return false;
    if (std::any_of(std::begin(OtherSigns), std::end(OtherSigns),
                    [c](const auto &other) { return other.first == c; }))
        return false;
    if (c == 0x1680 || QChar::category(c) == QChar::Punctuation_Dash || c == 0x2796 ||
        c == 0x2795 || c == 0x02D7 || c == 0x02D6)
        return true;
    const QString compatible = QString::fromUcs4(&c, 1).normalized(QString::NormalizationForm_KC);
    return std::any_of(compatible.begin(), compatible.end(), [](QChar part) {
        return (part >= u'0' && part <= u'9') || part == u'+' || part == u'-' || part == u'.' ||
               part == QChar(0x2212);
    });
}

// Whether a line edit draws `text` with its characters from left to right in the order they
// are typed, as the rules read them. Its direction is found as the box finds it, from the first
// strong letter, and the order as Unicode's bidirectional algorithm gives it for one line with
// no direction controls (the box never holds one: an edit with one is refused). Marks drawn onto
// another character and what is drawn as nothing move with the text and are not counted.
bool shownInOrder(const std::u32string &text)
{
    using D = QChar::Direction;
    struct Character {
        std::size_t at;
        D original;
        D type;
        int level = 0;
    };
    std::vector<Character> line;
    int paragraph = -1;
    for (std::size_t at = 0; at < text.size(); ++at) {
        char32_t c = text[at];
        // The box draws the controls, the line and paragraph separators and the object
        // replacement character as blanks; a tab has become a blank before this.
        if (c < 0x20 || c == 0x2028 || c == 0x2029 || c == 0xFFFC)
            c = u' ';
        const D type = QChar::direction(c);
        switch (type) {
        case D::DirLRE: case D::DirRLE: case D::DirLRO: case D::DirRLO: case D::DirPDF:
        case D::DirLRI: case D::DirRLI: case D::DirFSI: case D::DirPDI:
            return false;
        case D::DirBN: // not there for the algorithm
            continue;
        case D::DirL:
            if (paragraph < 0)
                paragraph = 0;
            break;
        case D::DirR: case D::DirAL:
            if (paragraph < 0)
                paragraph = 1;
            break;
        default:
            break;
        }
        line.push_back({at, type, type});
    }
    paragraph = std::max(paragraph, 0);
    const D outside = paragraph ? D::DirR : D::DirL; // before the text and after it
    const std::size_t n = line.size();
    const auto type = [&](std::ptrdiff_t i) {
        return i < 0 || std::size_t(i) >= n ? outside : line[std::size_t(i)].type;
    };

    // W1-W3: marks take the type before them; European digits after an Arabic letter are Arabic
    // ones; Arabic letters are right-to-left.
    D strong = outside;
    for (std::size_t i = 0; i < n; ++i) {
        D &t = line[i].type;
        if (t == D::DirNSM)
            t = type(std::ptrdiff_t(i) - 1);
        if (t == D::DirL || t == D::DirR || t == D::DirAL)
            strong = t;
        else if (t == D::DirEN && strong == D::DirAL)
            t = D::DirAN;
    }
    for (auto &c : line)
        if (c.type == D::DirAL)
            c.type = D::DirR;
    // W4: one separator between two numbers of the same kind joins them.
    for (std::size_t i = 1; i + 1 < n; ++i) {
        const D before = line[i - 1].type, after = line[i + 1].type;
        if (line[i].type == D::DirES && before == D::DirEN && after == D::DirEN)
            line[i].type = D::DirEN;
        else if (line[i].type == D::DirCS && before == after &&
                 (before == D::DirEN || before == D::DirAN))
            line[i].type = before;
    }
    // W5: terminators next to European digits belong to them.
    for (std::size_t i = 0; i < n;) {
        if (line[i].type != D::DirET) {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < n && line[end].type == D::DirET)
            ++end;
        if (type(std::ptrdiff_t(i) - 1) == D::DirEN || type(std::ptrdiff_t(end)) == D::DirEN)
            for (std::size_t k = i; k < end; ++k)
                line[k].type = D::DirEN;
        i = end;
    }
    // W6, W7: the other separators are neutral; European digits after left-to-right text are
    // left-to-right.
    strong = outside;
    for (auto &c : line) {
        if (c.type == D::DirES || c.type == D::DirET || c.type == D::DirCS)
            c.type = D::DirON;
        if (c.type == D::DirL || c.type == D::DirR)
            strong = c.type;
        else if (c.type == D::DirEN && strong == D::DirL)
            c.type = D::DirL;
    }
    // N1, N2: neutrals between two of one direction take it (digits count as right-to-left),
    // the others the paragraph's.
    const auto direction = [](D t) {
        return t == D::DirL ? D::DirL
               : (t == D::DirR || t == D::DirEN || t == D::DirAN) ? D::DirR
                                                                    : D::DirON;
    };
    for (std::size_t i = 0; i < n;) {
        if (direction(line[i].type) != D::DirON) {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < n && direction(line[end].type) == D::DirON)
            ++end;
        const D before = direction(type(std::ptrdiff_t(i) - 1));
        const D after = direction(type(std::ptrdiff_t(end)));
        for (std::size_t k = i; k < end; ++k)
            line[k].type = before == after ? before : outside;
        i = end;
    }
    // I1, I2: the levels.
    for (auto &c : line) {
        if (paragraph == 0)
            c.level = c.type == D::DirR ? 1 : c.type == D::DirAN || c.type == D::DirEN ? 2 : 0;
        else
            c.level = c.type == D::DirL || c.type == D::DirEN || c.type == D::DirAN ? 2 : 1;
    }
    // L1: separators, and the blanks before them and at the end of the line, are at the
    // paragraph's level.
    bool trailing = true;
    for (std::size_t i = n; i-- > 0;) {
        const D original = line[i].original;
        if (original == D::DirS || original == D::DirB) {
            line[i].level = paragraph;
            trailing = true;
        } else if (original == D::DirWS && trailing) {
            line[i].level = paragraph;
        } else {
            trailing = false;
        }
    }
    // L2: each run at a level or above, from the highest to the lowest odd one, is reversed.
    int highest = 0;
    for (const auto &c : line)
        highest = std::max(highest, c.level);
    for (int level = highest; level >= 1; --level) {
        for (std::size_t i = 0; i < n;) {
            if (line[i].level < level) {
                ++i;
                continue;
            }
            std::size_t end = i;
            while (end < n && line[end].level >= level)
                ++end;
            std::reverse(line.begin() + std::ptrdiff_t(i), line.begin() + std::ptrdiff_t(end));
            i = end;
        }
    }
    std::size_t last = 0;
    bool first = true;
    for (const auto &c : line) {
        if (c.original == D::DirNSM)
            continue;
        if (!first && c.at < last)
            return false;
        last = c.at;
        first = false;
    }
    return true;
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

Taken take(QString &text, int &cursor, const QString &before, bool undoable, std::int16_t held)
{
    if (splitsACharacter(text))
        return Taken::Refused;
    const std::u32string characters = text.toStdU32String();
    std::size_t caret = std::min(charactersBefore(text, cursor), characters.size());

    // Direction controls and what may or may not show as a gap out, with the caret kept between
    // the same characters.
    // A tab, which the rules read as a blank, becomes one: the box draws it as a gap to the next
    // tab stop, which scrolls what comes before it out of sight ("9", two tabs, "1" showed 1).
    std::u32string kept;
    std::size_t keptBeforeCaret = 0;
    bool blanked = false;
    for (std::size_t at = 0; at < characters.size(); ++at) {
        if (setsDirection(characters[at]) || showsUnsurely(characters[at]))
            continue;
        if (at < caret)
            ++keptBeforeCaret;
        blanked = blanked || characters[at] == U'\t';
        kept += characters[at] == U'\t' ? U' ' : characters[at];
    }
    const bool dropped = kept.size() != characters.size() || blanked;
    caret = keptBeforeCaret;

    const bool cut = kept.size() > Length;
    if (cut) {
        // What does not fit before the caret comes off the end, as when a text is set whole.
        const std::size_t beforeCaret = std::min(kept.size() - Length, caret);
        kept.erase(caret - beforeCaret, beforeCaret);
        caret -= beforeCaret;
        kept.resize(Length);
    }
    // What would show one number and be read as another is refused whole: cut or fitted, it
    // would be read as yet another ("1" of "1/2"). A text set whole cannot be undone, so the
    // text before stays.
    const QString fitted = QString::fromStdU32String(kept);
    const auto names = purlex::readMoneyText(plain(fitted)).named;
    const bool rewritten = names && *names != held;
    if (std::any_of(kept.begin(), kept.end(), showsAsAnother) ||
        (!rewritten && !shownInOrder(kept))) {
        if (undoable)
            return Taken::Refused;
        text = before;
        cursor = int(before.size());
        return Taken::Fitted;
    }
    if (!dropped && !cut)
        return Taken::AsIs;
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
    return MoneyText::take(input, pos, before, box_->isUndoAvailable(), amount_.value()) ==
                   MoneyText::Taken::Refused
               ? Invalid
               : Acceptable;
}
