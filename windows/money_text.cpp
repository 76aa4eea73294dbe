#include "windows/money_text.h"

#include "money/money_amount.h"

#include <QGlyphRun>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <iterator>
#include <limits>
#include <map>
#include <utility>
#include <vector>

namespace MoneyText {
namespace {

// Marks that only quoted() puts into a message, as a name's own are shown by their codes: the
// isolate that sets a quoted text apart (first strong), and the one around each code (left to
// right, so that the code reads in order inside a right-to-left name), both ended alike.
constexpr char16_t QuoteStart = 0x2068;
constexpr char16_t CodeStart = 0x2066;
constexpr char16_t MarkEnd = 0x2069;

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

// The characters Qt's line edit shows as blanks in place of what they are: the controls, the line
// and paragraph separators, and, up to Qt 6.7, the object replacement character. Which ones
// differs by version, so a line edit is asked, once, for the Qt the program runs on.
const std::vector<char32_t> &replacedByBlanks()
{
    static const std::vector<char32_t> replaced = [] {
        std::vector<char32_t> candidates;
        for (char32_t c = 0; c < 0x20; ++c)
            candidates.push_back(c);
        for (char32_t c = 0x7F; c < 0xA0; ++c)
            candidates.push_back(c);
        for (const char32_t c : {U'\u2028', U'\u2029', U'\uFFF9', U'\uFFFA', U'\uFFFB', U'\uFFFC'})
            candidates.push_back(c);
        QLineEdit box;
        std::vector<char32_t> found;
        for (const char32_t c : candidates) {
            box.setText(QString::fromUcs4(&c, 1));
            if (box.displayText() == QLatin1String(" "))
                found.push_back(c);
        }
        return found;
    }();
    return replaced;
}

bool replacedByABlank(char32_t c)
{
    const auto &replaced = replacedByBlanks();
    return std::find(replaced.begin(), replaced.end(), c) != replaced.end();
}

// The one list of what the box draws as a blank: white space, what the line edit shows as a
// space, and the Braille blank.
bool drawnAsBlank(char32_t c) { return QChar::isSpace(c) || replacedByABlank(c) || c == 0x2800; }

// What text shaping draws as nothing at all: the unassigned characters of Unicode's
// Default_Ignorable_Code_Point, as it does the format characters assigned around them, and the
// object replacement character where it stands for no object (the line edit no longer shows it
// as a blank).
bool drawnAsNothing(char32_t c)
{
    return c == 0x2065 || (c >= 0xFFF0 && c <= 0xFFF8) || (c >= 0xE0000 && c <= 0xE0FFF) ||
           c == 0xFFFC;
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

// Marks that are drawn (not the ignorable ones: the combining grapheme joiner, variation
// selectors and the like).
bool isDrawnMark(char32_t c)
{
    const auto category = QChar::category(c);
    return (category == QChar::Mark_NonSpacing || category == QChar::Mark_Enclosing) &&
           !(c == 0x034F || c == 0x17B4 || c == 0x17B5 || (c >= 0x180B && c <= 0x180F) ||
             (c >= 0xFE00 && c <= 0xFE0F) || (c >= 0xE0100 && c <= 0xE01EF));
}

// A mark on a blank, or on nothing at the start, is drawn on its own where the rules read a
// blank or nothing: a long stroke before 5 shows -5 and Save writes 5; a dot below on a blank
// between 1 and 5 shows 1.5 and Save writes 1.
bool drawsAMarkAlone(const std::u32string &text)
{
    bool onNothing = true; // what the marks so far are drawn on
    for (const char32_t c : text) {
        if (isDrawnMark(c)) {
            if (onNothing)
                return true;
        } else if (!(QChar::category(c) == QChar::Mark_NonSpacing ||
                     QChar::category(c) == QChar::Mark_Enclosing)) {
            onNothing = drawnAsBlank(c) || drawnAsNothing(c) ||
                        QChar::category(c) == QChar::Other_Format;
        }
    }
    return false;
}

// Where the ink of a character lies, drawn in a font at a size that shows its shape (InkSize
// pixels), how much of its bounds it fills, and whether it is one stroke from top to bottom in
// each column, as a bar is and two bars (=) are not.
constexpr int InkSize = 64;
struct Ink {
    QRect bounds; // in pixels, y down, the baseline at 0; empty for a character drawn as nothing
    double filled = 0;
    bool oneRunInEachColumn = true;
};

Ink inkOf(char32_t c, const QFont &font)
{
    QFont large = font;
    large.setPixelSize(InkSize);
    QImage image(4 * InkSize, 3 * InkSize, QImage::Format_Grayscale8);
    image.fill(0);
    QPainter painter(&image);
    painter.setFont(large);
    painter.setPen(Qt::white);
    painter.drawText(QPointF(InkSize, 2 * InkSize), QString::fromUcs4(&c, 1));
    painter.end();

    Ink ink;
    int inked = 0;
    for (int x = 0; x < image.width(); ++x) {
        int runs = 0;
        bool inRun = false;
        for (int y = 0; y < image.height(); ++y) {
            const bool here = image.constScanLine(y)[x] >= 128;
            runs += here && !inRun;
            inRun = here;
            if (here) {
                ink.bounds |= QRect(x, y, 1, 1);
                ++inked;
            }
        }
        ink.oneRunInEachColumn = ink.oneRunInEachColumn && runs <= 1;
    }
    if (ink.bounds.isEmpty())
        return {};
    ink.filled = double(inked) / (ink.bounds.width() * ink.bounds.height());
    ink.bounds.translate(-InkSize, -2 * InkSize);
    return ink;
}

// Whether the box's font draws `c` as a dash: a lone horizontal bar that fills most of its bounds,
// at least twice as wide as it is tall, across the middle half of a digit's height, as a minus is
// drawn. Fonts draw box drawings, the hyphen bullet, the katakana prolonged sound mark and the
// ideograph one so, or, where they lack them, as a box; so the font is asked, once for each
// character.
bool drawnAsADash(char32_t c, const QFont &font)
{
    static std::map<std::pair<QString, char32_t>, bool> asked;
    const auto key = std::make_pair(font.key(), c);
    if (const auto found = asked.find(key); found != asked.end())
        return found->second;
    const Ink ink = inkOf(c, font);
    const QRect digit = inkOf(U'0', font).bounds;
    const int middle = ink.bounds.top() + ink.bounds.bottom(); // twice its middle row
    const int quarter = digit.height() / 4;
    const bool dash = !ink.bounds.isEmpty() && ink.oneRunInEachColumn &&
                      ink.bounds.width() >= 2 * ink.bounds.height() && ink.filled >= 0.6 &&
                      middle >= 2 * (digit.top() + quarter) &&
                      middle <= 2 * (digit.bottom() - quarter);
    return asked[key] = dash;
}

// A character drawn as a dash before the number reads as its minus to whoever looks at the box,
// and not to the rules, unless they read it as one: a box drawing before 5 shows -5, and Save
// writes 0. After the number it is read as what it is, nothing, as "5-" is 5. Marks, which the
// rules read as nothing, are drawn on another character (drawsAMarkAlone judges the rest).
bool drawsADashBeforeTheNumber(const std::u32string &text, const QFont &font)
{
    const auto digit = std::find_if(text.begin(), text.end(), [](char32_t c) {
        return QChar::category(c) == QChar::Number_DecimalDigit;
    });
    return digit != text.end() && std::any_of(text.begin(), digit, [&font](char32_t c) {
               const std::string read = plain(QString::fromUcs4(&c, 1));
               return !read.empty() && read != "-" && drawnAsADash(c, font);
           });
}

// Whether the box draws `text` with its characters from left to right in the order they are
// typed, as the rules read them: laid out as the line edit lays out its text, by Qt's own text
// layout, which applies Unicode's bidirectional algorithm whole. The direction is found as the
// box finds it, from the first strong letter. Marks drawn onto another character, and what is
// drawn as nothing, move with the text and are not counted.
bool shownInOrder(const std::u32string &text, const QFont &font)
{
    QString shown;
    std::vector<std::pair<int, int>> at; // each character's UTF-16 position and length
    for (char32_t c : text) {
        if (replacedByABlank(c))
            c = U' ';
        at.emplace_back(int(shown.size()), c > 0xFFFF ? 2 : 1);
        shown += QString::fromUcs4(&c, 1);
    }
    QTextLayout layout(shown, font);
    QTextOption option;
    option.setTextDirection(shown.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
    option.setFlags(QTextOption::IncludeTrailingSpaces);
    layout.setTextOption(option);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();

    qreal last = -std::numeric_limits<qreal>::infinity();
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto category = QChar::category(text[i]);
        if (category == QChar::Mark_NonSpacing || category == QChar::Mark_Enclosing ||
            drawnAsNothing(text[i]))
            continue;
        qreal left = std::numeric_limits<qreal>::infinity();
        for (const QGlyphRun &run : layout.glyphRuns(at[i].first, at[i].second))
            for (const QPointF &position : run.positions())
                left = std::min(left, position.x());
        if (left == std::numeric_limits<qreal>::infinity())
            continue; // no glyph of its own
        if (left < last)
            return false;
        last = left;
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
        if (drawnAsBlank(c)) {
            plain += QLatin1Char(' ');
            continue;
        }
        if (drawnAsNothing(c))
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

Taken take(QString &text, int &cursor, const QString &before, bool undoable, std::int16_t held,
           const QFont &font)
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
    if (std::any_of(kept.begin(), kept.end(), showsAsAnother) || drawsAMarkAlone(kept) ||
        drawsADashBeforeTheNumber(kept, font) || (!rewritten && !shownInOrder(kept, font))) {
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
    for (qsizetype at = 0; at < text.size();) {
        // Half of a character, which a Windows name may hold, is shown by its code too: read as
        // a whole character, it would become U+FFFD, and a copy would name no file.
        const int units = unitsOfCharacter(text, int(at));
        const char32_t c = units == 2 ? QChar::surrogateToUcs4(text[at], text[at + 1])
                                      : char32_t(text[at].unicode());
        at += units;
        if (actsUnseen(c) || QChar::isSurrogate(c))
            result += QChar(CodeStart)
                      + QStringLiteral("<U+%1>").arg(
                          QString::number(c, 16).toUpper().rightJustified(4, QLatin1Char('0')))
                      + QChar(MarkEnd);
        else
            result += QString::fromUcs4(&c, 1);
    }
    return QChar(QuoteStart) + result + QChar(MarkEnd);
}

QString unquoted(const QString &message)
{
    QString result;
    for (qsizetype at = 0; at < message.size();) {
        // A code that quoted() showed, "<U+" and 4 to 6 hexadecimal digits between its marks.
        if (message[at] == QChar(CodeStart)
            && QStringView(message).sliced(at + 1).startsWith(u"<U+")) {
            const qsizetype digits = at + 4;
            const qsizetype close = message.indexOf(u'>', digits);
            bool hex = false;
            const uint original =
                close >= digits + 4 && close <= digits + 6
                    ? QStringView(message).sliced(digits, close - digits).toUInt(&hex, 16)
                    : 0;
            if (hex && close + 1 < message.size() && message[close + 1] == QChar(MarkEnd)) {
                const char32_t character = original;
                if (QChar::isSurrogate(character))
                    result += QChar(char16_t(character));
                else
                    result += QString::fromUcs4(&character, 1);
                at = close + 2;
                continue;
            }
        }
        if (message[at] != QChar(QuoteStart) && message[at] != QChar(MarkEnd))
            result += message[at];
        ++at;
    }
    return result;
}

} // namespace MoneyText

MoneyTextLimit::MoneyTextLimit(QLineEdit *box, const purlex::MoneyAmount &amount)
    : QValidator(box), box_(box), amount_(amount)
{
}

QValidator::State MoneyTextLimit::validate(QString &input, int &pos) const
{
    const QString before = QString::fromStdString(amount_.text());
    return MoneyText::take(input, pos, before, box_->isUndoAvailable(), amount_.value(),
                           box_->font()) ==
                   MoneyText::Taken::Refused
               ? Invalid
               : Acceptable;
}
