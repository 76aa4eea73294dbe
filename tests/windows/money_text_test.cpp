// The money text as the box takes it and the rules read it, with no window: the typing table that
// the real box is held to as well (main_window_test), and how the box fits an edit.

#include "money/money_amount.h"
#include "typing_cases.h"
#include "windows/money_text.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

using namespace purlex::testing;
using namespace Qt::StringLiterals;

namespace {

// One edit of the box, as a single-line text box makes it: `put` goes in at the caret, after
// `erased` characters before it are taken out. The box then takes it or refuses it, and the rules
// read what it took.
void edit(purlex::MoneyAmount &amount, const QString &put, int erased = 0)
{
    const QString before = QString::fromStdString(amount.text());
    // The amount's caret counts characters, while QString positions count UTF-16 units, so the
    // caret is turned into a QString position before splicing; for before "1" followed by one
    // character outside the BMP, caret 2 becomes position 3.
    const int caret = MoneyText::cursorAfter(before, amount.caret());
    // Backspacing goes back `erased` characters, not units, so one erase before a character
    // outside the BMP takes out both of its UTF-16 units.
    const int from = MoneyText::cursorAfter(before, amount.caret() - erased);
    QString text = before;
    text.replace(from, caret - from, put);
    // The box's cursor lands just after what was put in, as a key press or paste leaves it.
    int cursor = from + int(put.size());
    // take may rewrite both text and cursor when it fits the edit; on Refused the amount is left
    // exactly as it was, as if the key had never reached it.
    if (MoneyText::take(text, cursor, before, true, amount.value(), QApplication::font()) ==
        MoneyText::Taken::Refused)
        return;
    // The cursor goes back to a character count so the amount's caret and the box's cursor name
    // the same place.
    amount.typed(text.toStdString(), MoneyText::charactersBefore(text, cursor));
}

void typeKeys(purlex::MoneyAmount &amount, const QString &keys)
{
    // Each code point is one key, so a character outside the BMP goes in whole rather than as two
    // lone halves.
    for (const char32_t key : keys.toStdU32String())
        edit(amount, QString::fromUcs4(&key, 1));
}

std::string asTheRulesRead(std::string_view shown)
{
    // The amount reads every text it holds through this, so typing tests see what the rules see,
    // not the raw characters.
    return MoneyText::plain(QString::fromUtf8(shown.data(), qsizetype(shown.size())));
}

} // namespace

class MoneyTextTest : public QObject {
    Q_OBJECT
private slots:
    void typing_data();
    void typing();
    void reading_data();
    void reading();
    void theObjectReplacementCharacterIsReadAsTheBoxShowsIt();
    void take_data();
    void take();
};

void MoneyTextTest::typing_data()
{
    QTest::addColumn<int>("row");
    // Each row carries only its index into TypingCases, found by pointer difference, and typing()
    // looks the whole case back up by it.
    for (const auto &row : TypingCases)
        QTest::newRow(row.name) << int(&row - TypingCases);
}

void MoneyTextTest::typing()
{
    QFETCH(int, row);
    const TypingCase &edits = TypingCases[row];
    // The amount is built with the same reading the real box gives the rules, so this table can
    // hold both to one result.
    purlex::MoneyAmount amount(asTheRulesRead);
    amount.dragged(static_cast<std::int16_t>(edits.start), 0);
    if (edits.replace) {
        amount.typed("", 0); // the whole text selected and taken out, which changes no value
        typeKeys(amount, QString::fromUtf8(edits.replace));
    }
    if (edits.caret >= 0)
        amount.setCaret(static_cast<std::size_t>(edits.caret));
    // Backspaces stop at the start of the text, where the real box would have nothing before the
    // caret to take out.
    for (int i = 0; i < edits.erase && amount.caret() > 0; ++i)
        edit(amount, QString(), 1);
    typeKeys(amount, QString::fromUtf8(edits.typed));
    // A paste is one edit, so take sees all of it at once and can fit it or refuse it whole.
    if (edits.pasted)
        edit(amount, QString::fromUtf8(edits.pasted));

    QCOMPARE(amount.value(), edits.value);
    QCOMPARE(QString::fromStdString(amount.text()), QString::fromUtf8(edits.text));
    QCOMPARE(amount.caret(), std::size_t(edits.caretAfter));
    // An amount that saves nothing is compared as -1.
    QCOMPARE(amount.reading().saved.value_or(-1), edits.saved);
}

void MoneyTextTest::reading_data()
{
    // What the rules read in what the box shows, family by family.
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("read");
    QTest::newRow("digits of other scripts") << u"\u0661\u0968\uFF13\U0001D7D2"_s << u"1234"_s;
    QTest::newRow("the minus signs and the fullwidth plus")
        << u"\u2212\uFF0D\uFF0B"_s << u"--+"_s;
    QTest::newRow("the Arabic decimal separator and the fullwidth full stop are full stops")
        << u"1\u066B5 1\uFF0E5"_s << u"1.5 1.5"_s;
    QTest::newRow("other decimal separators are not: commas, the Arabic comma, the small full stop")
        << u"1,5 1\u060C5 1\uFF0C5 1\uFE525"_s << u"1,5 1\u060C5 1\uFF0C5 1\uFE525"_s;
    QTest::newRow("white space is a blank") << u"\t\u00A0\u2028\u3000"_s << u"    "_s;
    QTest::newRow("the controls before the blank, which the box draws as blanks, are blanks")
        << QString(QChar(0)) + u"\u0001\u0008\u000E\u001B\u001F5"_s << u"      5"_s;
    QTest::newRow("the Braille blank is a blank") << u"\u28005"_s << u" 5"_s;
    QTest::newRow("format characters and marks on other characters are not there")
        << u"1\u200B\u00AD\u034F\uFE0F\U000E00012"_s << u"12"_s;
    QTest::newRow("unassigned characters drawn as nothing are not there")
        << u"1\u2065\uFFF0\uFFF8\U000E0000\U000E0FFF2"_s << u"12"_s;
    QTest::newRow("the delete and C1 controls, drawn as boxes, stay")
        << u"\u007F\u0080\u009F5"_s << u"\u007F\u0080\u009F5"_s;
    QTest::newRow("an unassigned character drawn as a box stays") << u"1\u03782"_s << u"1\u03782"_s;
}

void MoneyTextTest::reading()
{
    QFETCH(QString, shown);
    QFETCH(QString, read);
    QCOMPARE(QString::fromStdString(MoneyText::plain(shown)), read);
}

void MoneyTextTest::theObjectReplacementCharacterIsReadAsTheBoxShowsIt()
{
    // Qt's line edit showed it as a blank up to Qt 6.7, and shows nothing for it since.
    QLineEdit box;
    box.setText(u"\uFFFC5"_s);
    // The expected reading follows whatever this build of QLineEdit displays, so the test holds on
    // either side of that change.
    const QString expected = box.displayText() == u" 5"_s ? u" 5"_s : u"5"_s;
    QCOMPARE(QString::fromStdString(MoneyText::plain(u"\uFFFC5"_s)), expected);
}

void MoneyTextTest::take_data()
{
    // Carets count characters here; the box's cursor counts UTF-16 units.
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("caret");
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("taken");
    QTest::addColumn<QString>("kept");
    QTest::addColumn<int>("caretAfter");
    // The outcomes go into int columns and are compared as ints in take().
    const auto AsIs = int(MoneyText::Taken::AsIs);
    const auto Fitted = int(MoneyText::Taken::Fitted);
    const auto Refused = int(MoneyText::Taken::Refused);
    // The fit counts characters: four are kept as they are.
    QTest::newRow("four fit") << u"1234"_s << 4 << u"123"_s << AsIs << u"1234"_s << 4;
    // These four take eight UTF-16 units yet still fit, since units are not what is counted.
    QTest::newRow("four wide characters fit")
        << u"\U0001D7CF\U0001D7D0\U0001D7D1\U0001D7D2"_s << 4 << u""_s << AsIs
        << u"\U0001D7CF\U0001D7D0\U0001D7D1\U0001D7D2"_s << 4;
    QTest::newRow("a fifth key at the end is refused")
        << u"12345"_s << 5 << u"1234"_s << Refused << u"12345"_s << 5;
    QTest::newRow("a fifth key in the middle is refused")
        << u"12534"_s << 3 << u"1234"_s << Refused << u"12534"_s << 3;
    // Six characters are cut back to four, and the caret follows the cut from 6 to 4.
    QTest::newRow("a paste cut to what fits") << u"129876"_s << 6 << u"12"_s << Fitted
                                              << u"1298"_s << 4;
    // The cut falls between surrogate pairs, never inside one, so the kept text stays whole
    // characters and the caret goes from 5 to 4.
    QTest::newRow("a paste cut between characters")
        << u"1\U0001D7D0\U0001D7D1\U0001D7D2\U0001D7D3"_s << 5 << u"1"_s << Fitted
        << u"1\U0001D7D0\U0001D7D1\U0001D7D2"_s << 4;
    // Six characters are fitted to four, and the caret moves from 1 to 0 because the character
    // before it is not kept.
    QTest::newRow("too long with the caret after one")
        << u"123456"_s << 1 << u"3456"_s << Fitted << u"2345"_s << 0;
    QTest::newRow("direction marks dropped, the caret kept before the 2")
        << u"\u202E1\u200E2"_s << 3 << u""_s << Fitted << u"12"_s << 1;
    QTest::newRow("Hangul fillers dropped, the caret kept before the 2")
        << u"\u31641\uFFA02"_s << 3 << u""_s << Fitted << u"12"_s << 1;
    QTest::newRow("a hair space dropped") << u"1\u200A2"_s << 3 << u""_s << Fitted << u"12"_s << 2;
    QTest::newRow("a right-to-left letter between digits is refused")
        << u"1\u06282"_s << 3 << u"12"_s << Refused << u"1\u06282"_s << 3;
    QTest::newRow("a look-alike in a paste refuses the paste whole")
        << u"12\u00B23"_s << 4 << u"12"_s << Refused << u"12\u00B23"_s << 4;
    QTest::newRow("a look-alike cut off the end of a paste is never shown")
        << u"12345\u00B2"_s << 6 << u"12"_s << Fitted << u"1234"_s << 4;
    // A lone high surrogate is half a character, so the edit is refused and the text stays as
    // typed.
    QTest::newRow("half of a character is refused")
        << QString(QChar(0xD835)) + u"1"_s << 2 << u"1"_s << Refused
        << QString(QChar(0xD835)) + u"1"_s << 2;
}

void MoneyTextTest::take()
{
    QFETCH(QString, text);
    QFETCH(int, caret);
    QFETCH(QString, before);
    QFETCH(int, taken);
    QFETCH(QString, kept);
    QFETCH(int, caretAfter);
    // The row's caret, in characters, becomes the box's UTF-16 cursor before take sees it.
    int cursor = MoneyText::cursorAfter(text, std::size_t(caret));
    // The amount that `before` names, or 0.
    const auto held = purlex::readMoneyText(MoneyText::plain(before)).named.value_or(0);
    // The value that `before` names is passed as the value the amount holds while take judges the
    // edit.
    QCOMPARE(int(MoneyText::take(text, cursor, before, true, held, QApplication::font())), taken);
    QCOMPARE(text, kept);
    // The cursor take leaves is checked back in characters, the unit the rows are written in.
    QCOMPARE(int(MoneyText::charactersBefore(text, cursor)), caretAfter);
}

QTEST_MAIN(MoneyTextTest)
#include "money_text_test.moc"
