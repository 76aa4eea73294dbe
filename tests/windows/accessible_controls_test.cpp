/*
 * Tests what assistive tools get from Qt's accessibility interfaces for the money box, the file
 * dialog's name box and the File menu. It covers attribute runs, edits made through the
 * editable-text interface, text around any offset for every boundary type, and integer extremes as
 * offsets. It also covers menu key bindings and handing the keyboard between the menu bar and the
 * box. Each test builds its own Harness. Lookups that could loop forever run under a Watchdog, so
 * a hang ends the program with a message instead of stalling the run.
 */
#include "stand_ins.h"
#include "test_main.h"
#include "watchdog.h"
#include "windows/dialog_prompts.h"
#include "windows/frmAbout.h"
#include "windows/frmMAin.h"
#include "windows/money_scroll_bar.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <limits>
#include <optional>
#include <utility>

namespace {

using Harness = WindowWithStandIns;

using TextAroundOffset = QString (QAccessibleTextInterface::*)(int, QAccessible::TextBoundaryType,
                                                               int *, int *) const;
// The names double as QTEST column names in textAroundAnOffset, so they must match its "before",
// "at" and "after" columns.
const std::pair<const char *, TextAroundOffset> TextAround[] = {
    {"before", &QAccessibleTextInterface::textBeforeOffset},
    {"at", &QAccessibleTextInterface::textAtOffset},
    {"after", &QAccessibleTextInterface::textAfterOffset},
};

// Every boundary type, so the sweep asks each one.
const QAccessible::TextBoundaryType AllBoundaries[] = {
    QAccessible::CharBoundary,      QAccessible::WordBoundary, QAccessible::SentenceBoundary,
    QAccessible::ParagraphBoundary, QAccessible::LineBoundary, QAccessible::NoBoundary,
};

// The money box's text as a screen reader reaches it, holding `text`, which the box keeps as it
// is set, whether or not it names an amount.
QAccessibleTextInterface *moneyTextHolding(Harness &harness, const QString &text)
{
    // The text is set raw rather than typed, so values the typing rules would refuse can still be
    // held.
    txtGold(harness.window)->setText(text);
    // qFatal stops the whole program, because every later check compares answers against `text`
    // and would mean nothing if the box had changed it.
    if (txtGold(harness.window)->text() != text)
        qFatal("the money box rewrote %s", qPrintable(text));
    return QAccessible::queryAccessibleInterface(txtGold(harness.window))->textInterface();
}

} // namespace

class AccessibleControlsTest : public QObject {
    Q_OBJECT
private slots:
    // Screen readers build the spoken line from these runs; an empty run cuts it short.
    void attributeRunCoversTheText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("offset");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("end");
        // An empty box gives the run 0..0, not -1..-1.
        QTest::newRow("empty") << "" << 0 << 0 << 0;
        QTest::newRow("first of two") << "42" << 0 << 0 << 2;
        QTest::newRow("last of two") << "42" << 1 << 0 << 2;
        // Offset 4 in "1234" equals the length, yet still lies in the run 0..4.
        QTest::newRow("end of four") << "1234" << 4 << 0 << 4;
        // Offset 2 in "7" lies past the length of 1, so there is no run and both ends are -1.
        QTest::newRow("past the end") << "7" << 2 << -1 << -1;
    }
    void attributeRunCoversTheText()
    {
        QFETCH(QString, text);
        QFETCH(int, offset);
        Harness harness;
        txtGold(harness.window)->setText(text);
        QAccessibleInterface *box = QAccessible::queryAccessibleInterface(txtGold(harness.window));
        QCOMPARE(box->role(), QAccessible::EditableText);
        QCOMPARE(box->text(QAccessible::Value), text);
        // -2 is a value the call never gives, so an output it fails to write shows up as a
        // mismatch.
        int start = -2;
        int end = -2;
        // No attributes are reported; only the run's ends are checked.
        QCOMPARE(box->textInterface()->attributes(offset, &start, &end), QString());
        QTEST(start, "start");
        QTEST(end, "end");
    }

    // A tool edits the box as the keyboard does: the typing rules still hold.
    void toolEditsKeepTheTypingRules()
    {
        Harness harness;
        QAccessibleInterface *box = QAccessible::queryAccessibleInterface(txtGold(harness.window));
        box->editableTextInterface()->insertText(0, QStringLiteral("42"));
        QCOMPARE(txtGold(harness.window)->text(), QStringLiteral("42"));
        // The scroll bar follows an edit made through the tool, as it does for typing.
        QCOMPARE(hsGold(harness.window)->value(), 42);
        // Offset 5 lies past the end of "42" (length 2), so the insert is refused.
        box->editableTextInterface()->insertText(5, QStringLiteral("1")); // past the end
        QCOMPARE(txtGold(harness.window)->text(), QStringLiteral("42"));
        // Replacing both digits with "12345" leaves "1234", so the same length limit applies to
        // tool edits.
        box->editableTextInterface()->replaceText(0, 2, QStringLiteral("12345"));
        QCOMPARE(txtGold(harness.window)->text(), QStringLiteral("1234"));
        box->editableTextInterface()->deleteText(0, 1);
        QCOMPARE(txtGold(harness.window)->text(), QStringLiteral("234"));
        QCOMPARE(hsGold(harness.window)->value(), 234);
        // Half of a wide character is never left behind.
        box->editableTextInterface()->replaceText(0, 3, QStringLiteral("1"));
        box->editableTextInterface()->insertText(1, QStringLiteral("\U0001D4B62"));
        QCOMPARE(txtGold(harness.window)->text(), QStringLiteral("1\U0001D4B62"));
        // Units 1..2 hold only the first half of the wide character, so the delete is refused
        // whole.
        box->editableTextInterface()->deleteText(1, 2);
        QCOMPARE(txtGold(harness.window)->text(), QStringLiteral("1\U0001D4B62"));
    }

    // Whatever a tool asks about the text around an offset, it gets an answer at once, and one
    // that lies within the text. Qt's own search for a word or a sentence never returned at the
    // end of the text ("42" at 2) or from a start that begins no word ("-5" at 0).
    void textAroundAnyOffsetAnswers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << "";
        QTest::newRow("one digit") << "5";
        QTest::newRow("two digits") << "42";
        QTest::newRow("minus sign first") << "-5";
        QTest::newRow("four digits") << "1234";
        QTest::newRow("letters") << "abc";
        QTest::newRow("two words") << "1 2";
        QTest::newRow("two sentences") << "A. B";
        QTest::newRow("a character of two UTF-16 units") << "1\U0001D4B62";
    }
    void textAroundAnyOffsetAnswers()
    {
        QFETCH(QString, text);
        Harness harness;
        QLineEdit &box = *txtGold(harness.window);
        QAccessibleTextInterface *accessible = moneyTextHolding(harness, text);
        // The length is in UTF-16 units, so "1\U0001D4B62" gives 4.
        const int length = static_cast<int>(text.size());
        // Offsets just outside each end and at both int extremes, followed by every offset from 0
        // through the length inclusive.
        QList<int> offsets{-2, -1, length + 1, std::numeric_limits<int>::max(),
                           std::numeric_limits<int>::min()};
        for (int offset = 0; offset <= length; ++offset)
            offsets << offset;
        // One 20 s limit covers the whole sweep, so a lookup that never returns ends the program.
        const purlex::testing::Watchdog watchdog(std::chrono::seconds(20),
                                                 "the text around an offset was looked up");
        // Both caret ends are tried, because answers may depend on where the caret sits.
        for (const int caret : {0, length}) {
            box.setCursorPosition(caret);
            for (const int offset : offsets) {
                for (const auto boundary : AllBoundaries) {
                    for (const auto &[name, ask] : TextAround) {
                        // -3 is never a valid answer, so an output left unwritten fails the check.
                        int start = -3;
                        int end = -3;
                        const QString found = (accessible->*ask)(offset, boundary, &start, &end);
                        const QByteArray where =
                            QStringLiteral("%1 at %2 (caret %3), boundary %4: \"%5\" %6..%7")
                                .arg(QLatin1String(name)).arg(offset).arg(caret)
                                .arg(int(boundary)).arg(found).arg(start).arg(end)
                                .toUtf8();
                        // For example, "at" offset 0 with Word in "42" must give "42" 0..2; an
                        // answer with a start after its end, or text that differs from mid(start,
                        // end - start), fails.
                        const bool nothing = start == -1 && end == -1 && found.isEmpty();
                        const bool within = 0 <= start && start <= end && end <= length &&
                                            found == text.mid(start, end - start);
                        QVERIFY2(nothing || within, where.constData());
                    }
                }
            }
        }
    }

    // What a screen reader reads as characters, words and the line, written out.
    void textAroundAnOffset_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("caret");
        QTest::addColumn<int>("offset");
        // Kept as an int so the column can hold any boundary and is cast back in the test.
        QTest::addColumn<int>("boundary"); // a QAccessible::TextBoundaryType
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("at");
        QTest::addColumn<QString>("after");
        // Six numbers: start and end for before, then at, then after.
        QTest::addColumn<QList<int>>("spans"); // start and end of before, at and after

        const int Char = QAccessible::CharBoundary;
        const int Word = QAccessible::WordBoundary;
        const int Sentence = QAccessible::SentenceBoundary;
        const int Line = QAccessible::LineBoundary;
        const int Whole = QAccessible::NoBoundary;
        // Offset 2 is the end of "42", yet the word ending there is "42" 0..2, with nothing before
        // or after it.
        QTest::newRow("word at the end of 42")
            << "42" << 0 << 2 << Word << "" << "42" << "" << QList<int>{-1, -1, 0, 2, -1, -1};
        // Offset -2 stands for the caret, here at 2, so the answer matches the row above.
        QTest::newRow("word at the caret at the end of 42")
            << "42" << 2 << -2 << Word << "" << "42" << "" << QList<int>{-1, -1, 0, 2, -1, -1};
        QTest::newRow("word at the start of 42")
            << "42" << 2 << 0 << Word << "" << "42" << "" << QList<int>{-1, -1, 0, 2, -1, -1};
        QTest::newRow("word at the end of 1234")
            << "1234" << 0 << 4 << Word << "" << "1234" << "" << QList<int>{-1, -1, 0, 4, -1, -1};
        QTest::newRow("sentence at the end of 1234")
            << "1234" << 0 << 4 << Sentence << "" << "1234" << ""
            << QList<int>{-1, -1, 0, 4, -1, -1};
        QTest::newRow("word at the end of 5")
            << "5" << 0 << 1 << Word << "" << "5" << "" << QList<int>{-1, -1, 0, 1, -1, -1};
        QTest::newRow("word at the end of abc")
            << "abc" << 0 << 3 << Word << "" << "abc" << "" << QList<int>{-1, -1, 0, 3, -1, -1};
        // The minus sign is a word of its own: "-" at 0..1, then "5" at 1..2.
        QTest::newRow("minus sign before 5")
            << "-5" << 0 << 0 << Word << "" << "-" << "5" << QList<int>{-1, -1, 0, 1, 1, 2};
        QTest::newRow("word 5 after its minus sign")
            << "-5" << 0 << 1 << Word << "-" << "5" << "" << QList<int>{0, 1, 1, 2, -1, -1};
        // The space is a word between "1" and "2", spanning 1..2.
        QTest::newRow("space between two words")
            << "1 2" << 0 << 1 << Word << "1" << " " << "2" << QList<int>{0, 1, 1, 2, 2, 3};
        QTest::newRow("second of two words")
            << "1 2" << 0 << 2 << Word << " " << "2" << "" << QList<int>{1, 2, 2, 3, -1, -1};
        QTest::newRow("second sentence")
            << "A. B" << 0 << 3 << Sentence << "A. " << "B" << "" << QList<int>{0, 3, 3, 4, -1, -1};
        QTest::newRow("first character")
            << "42" << 0 << 0 << Char << "" << "4" << "2" << QList<int>{-1, -1, 0, 1, 1, 2};
        // There is no character at offset 2 in "42", but the one before it is "2" at 1..2.
        QTest::newRow("no character at the end")
            << "42" << 0 << 2 << Char << "2" << "" << "" << QList<int>{1, 2, -1, -1, -1, -1};
        // Offset 2 is the second unit of the wide character; the answer is the whole character,
        // 1..3.
        QTest::newRow("a character of two units, from its second")
            << "1\U0001D4B62" << 0 << 2 << Char << "1" << "\U0001D4B6" << "2"
            << QList<int>{0, 1, 1, 3, 3, 4};
        QTest::newRow("the line from its end")
            << "1234" << 0 << 4 << Line << "" << "1234" << "" << QList<int>{-1, -1, 0, 4, -1, -1};
        QTest::newRow("the whole text")
            << "1 2" << 0 << 1 << Whole << "" << "1 2" << "" << QList<int>{-1, -1, 0, 3, -1, -1};
        // Empty text, offset -1, and offset 3 past "42" all give -1 for every end.
        QTest::newRow("nothing in an empty box")
            << "" << 0 << 0 << Word << "" << "" << "" << QList<int>{-1, -1, -1, -1, -1, -1};
        QTest::newRow("nothing before the start")
            << "42" << 0 << -1 << Word << "" << "" << "" << QList<int>{-1, -1, -1, -1, -1, -1};
        QTest::newRow("nothing past the end")
            << "42" << 0 << 3 << Line << "" << "" << "" << QList<int>{-1, -1, -1, -1, -1, -1};
    }
    void textAroundAnOffset()
    {
        QFETCH(QString, text);
        QFETCH(int, caret);
        QFETCH(int, offset);
        QFETCH(int, boundary);
        Harness harness;
        QAccessibleTextInterface *accessible = moneyTextHolding(harness, text);
        txtGold(harness.window)->setCursorPosition(caret);
        // The 10 s limit turns a lookup that never returns into a failure message.
        const purlex::testing::Watchdog watchdog(std::chrono::seconds(10),
                                                 "the text around an offset was looked up");
        QList<int> spans;
        for (const auto &[name, ask] : TextAround) {
            int start = -3;
            int end = -3;
            const auto type = QAccessible::TextBoundaryType(boundary);
            // QTEST finds the expected string by `name`, so the order of TextAround also fixes the
            // order of spans.
            QTEST((accessible->*ask)(offset, type, &start, &end), name);
            spans << start << end;
        }
        QTEST(spans, "spans");
    }

#ifndef Q_OS_WIN
    // Qt's own dialog, which Open shows where the desktop brings none, asks the same factory for
    // its name box (a subclass without a class name of its own, so asked for as "QLineEdit").
    // Windows shows the system's dialog instead.
    void theFileDialogsNameBoxAnswers()
    {
        Harness harness;
        DialogFilePrompt prompt;
        QString role;
        // -2 stays if the attribute call never writes the run's end.
        int runEnd = -2;
        QString word;
        // Meant to fire while the prompt waits on its dialog, which is then the active modal
        // widget; it returns without checks if none is found.
        QTimer::singleShot(0, [&] {
            QWidget *dialog = QApplication::activeModalWidget();
            auto *name =
                dialog ? dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")) : nullptr;
            if (name) {
                // "game.zst" has 8 units, so the run should be 0..8 and the word ending at offset
                // 8 should be "zst".
                name->setText(QStringLiteral("game.zst"));
                QAccessibleInterface *box = QAccessible::queryAccessibleInterface(name);
                role = QString::number(box->role());
                int start = -2;
                box->textInterface()->attributes(3, &start, &runEnd);
                const purlex::testing::Watchdog watchdog(
                    std::chrono::seconds(10), "the dialog's name box was asked for a word");
                // start receives both ends, since only the returned word is checked.
                word = box->textInterface()->textAtOffset(8, QAccessible::WordBoundary, &start,
                                                          &start);
            }
            // Rejecting the dialog cancels, so the prompt returns.
            if (dialog)
                QMetaObject::invokeMethod(dialog, "reject");
        });
        const FileChoice cancelled =
            prompt.askFileToOpen(&harness.window, {QStringLiteral("*.zs*")}, QString());
        // An answer came back, and it is the empty choice that stands for a cancel.
        QVERIFY(cancelled);
        QCOMPARE(*cancelled, std::nullopt);
        QCOMPARE(role, QString::number(QAccessible::EditableText));
        QCOMPARE(runEnd, 8); // one run over the whole name, as the money box gives
        QCOMPARE(word, QStringLiteral("zst"));
    }
#endif

    // Any integer a tool sends is answered without an overflow, and an edit outside the text
    // changes nothing.
    void extremeOffsetsAreAnswered()
    {
        // The two int extremes stand for any offset a tool might send.
        constexpr int Most = std::numeric_limits<int>::max();
        constexpr int Least = std::numeric_limits<int>::min();
        Harness harness;
        txtGold(harness.window)->setText(QStringLiteral("42"));
        harness.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&harness.window));
        QAccessibleInterface *box = QAccessible::queryAccessibleInterface(txtGold(harness.window));
        QAccessibleTextInterface *text = box->textInterface();
        QAccessibleEditableTextInterface *edits = box->editableTextInterface();

        QCOMPARE(text->characterRect(Most), QRect());
        QCOMPARE(text->characterRect(Least), QRect());
        // Offset 2 is the end of "42", where there is no character, unlike offset 1.
        QCOMPARE(text->characterRect(2), QRect());
        QVERIFY(!text->characterRect(1).isEmpty());
        // A range reaching outside the text is cut to it, so -1..Most and Least..Most give "42"
        // and 1..Most gives "2".
        QCOMPARE(text->text(-1, Most), QStringLiteral("42"));
        QCOMPARE(text->text(Least, Most), QStringLiteral("42"));
        // A reversed range gives nothing.
        QCOMPARE(text->text(Most, Least), QString());
        QCOMPARE(text->text(1, Most), QStringLiteral("2"));
        // Points far off the screen in any direction map to no offset.
        QCOMPARE(text->offsetAtPoint(QPoint(Most, Most)), -1);
        QCOMPARE(text->offsetAtPoint(QPoint(Least, Least)), -1);
        QCOMPARE(text->offsetAtPoint(QPoint(Least, Most)), -1);
        int start = -2;
        int end = -2;
        QCOMPARE(text->attributes(Most, &start, &end), QString());
        QCOMPARE(QList<int>({start, end}), QList<int>({-1, -1}));
        QCOMPARE(text->attributes(Least, &start, &end), QString());
        QCOMPARE(QList<int>({start, end}), QList<int>({-1, -1}));

        // Selection ranges are cut to the text: Least..2 and Most..Least both select "42", and
        // 1..Most selects "2".
        text->setSelection(0, Least, 2);
        QCOMPARE(txtGold(harness.window)->selectedText(), QStringLiteral("42"));
        text->setSelection(0, 1, Most);
        QCOMPARE(txtGold(harness.window)->selectedText(), QStringLiteral("2"));
        text->setSelection(0, Most, Least);
        QCOMPARE(txtGold(harness.window)->selectedText(), QStringLiteral("42"));
        // These only have to return; nothing about them is checked.
        text->scrollToSubstring(Least, Most);
        text->setCursorPosition(Least);
        text->setCursorPosition(Most);

        // An edit whose range reaches outside 0..2 is dropped whole rather than cut, so "42"
        // survives even deleteText(1, Most) and replaceText(1, Most).
        edits->deleteText(Least, Most);
        edits->deleteText(1, Most);
        edits->deleteText(Least, 1);
        edits->insertText(Most, QStringLiteral("1"));
        edits->insertText(Least, QStringLiteral("1"));
        edits->replaceText(Least, Most, QStringLiteral("7"));
        edits->replaceText(Most, Least, QStringLiteral("7"));
        edits->replaceText(1, Most, QStringLiteral("7"));
        QCOMPARE(txtGold(harness.window)->text(), QStringLiteral("42"));
        // The scroll bar also stays at 42, so no dropped edit moved the amount.
        QCOMPARE(hsGold(harness.window)->value(), 42);
    }

    // "mnemonic;keys from the menu bar;shortcut", the form screen readers read.
    void menuItemsGiveTheirKeys_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("keys");
        // "o" is the mnemonic, "<Alt>f:o" the path through the bar, and "<Control>o" the shortcut.
        QTest::newRow("Open") << 0 << "Open" << "o;<Alt>f:o;<Control>o";
        QTest::newRow("Save") << 1 << "Save" << "s;<Alt>f:s;<Control>s";
        // Exit sits at index 3 and has no shortcut, so its last part is empty.
        QTest::newRow("Exit, which has no shortcut") << 3 << "Exit" << "x;<Alt>f:x;";
    }
    void menuItemsGiveTheirKeys()
    {
        QFETCH(int, index);
        QFETCH(QString, keys);
        Harness harness;
        // child(index) counts entries in the File menu's accessible tree.
        QAccessibleInterface *item =
            QAccessible::queryAccessibleInterface(fileMenu(harness.window))->child(index);
        QCOMPARE(item->role(), QAccessible::MenuItem);
        QTEST(item->text(QAccessible::Name), "name");
        QAccessibleActionInterface *actions = item->actionInterface();
        // Pressing is the only action a menu item offers.
        QCOMPARE(actions->actionNames(), QStringList{QAccessibleActionInterface::pressAction()});
        QCOMPARE(actions->keyBindingsForAction(QAccessibleActionInterface::pressAction()),
                 QStringList{keys});
    }

    // F10 opens File with the keyboard in the menus, as Alt+F does: Down moves through File,
    // Right and Left along the bar, and a key typed meanwhile never reaches the box. Escape, or
    // F10 again, then gives the keyboard back to the box, from a menu or from the bar, so the 7
    // typed after it goes there; the second time round as the first. Keys go to the window,
    // which passes them on as the desktop's would (to an open menu first).
    void f10GivesTheMenusTheKeyboardAndEscapeGivesItBack_data()
    {
        QTest::addColumn<QList<int>>("keys"); // after F10

        QTest::newRow("Escape") << QList<int>{Qt::Key_Escape};
        QTest::newRow("Down to Save, Escape") << QList<int>{Qt::Key_Down, Qt::Key_Escape};
        QTest::newRow("F10 again") << QList<int>{Qt::Key_F10};
        QTest::newRow("Right to About, 7, Escape")
            << QList<int>{Qt::Key_Right, Qt::Key_7, Qt::Key_Escape};
        QTest::newRow("Right to About, F10") << QList<int>{Qt::Key_Right, Qt::Key_F10};
        QTest::newRow("Right, Left to File, 7, Escape")
            << QList<int>{Qt::Key_Right, Qt::Key_Left, Qt::Key_7, Qt::Key_Escape};
        QTest::newRow("Right, Right stays on About, Escape")
            << QList<int>{Qt::Key_Right, Qt::Key_Right, Qt::Key_Escape};
        QTest::newRow("Left stays on File, Escape") << QList<int>{Qt::Key_Left, Qt::Key_Escape};
    }
    void f10GivesTheMenusTheKeyboardAndEscapeGivesItBack()
    {
        QFETCH(QList<int>, keys);
        Harness harness;
        txtGold(harness.window)->setText(QStringLiteral("55"));
        harness.window.show();
        QVERIFY(QTest::qWaitForWindowActive(&harness.window));
        QWindow *window = harness.window.windowHandle();
        QMenuBar *bar = harness.window.menuBar();
        QMenu *file = fileMenu(harness.window);

        // Each round appends the 7 typed after the menus let go: "55" becomes "557" and then
        // "5577", and a 7 typed inside the menus adds nothing.
        for (const QString &typed : {QStringLiteral("557"), QStringLiteral("5577")}) {
            // Keys go to the QWindow, which hands them on the way a desktop would.
            QTest::keyClick(window, Qt::Key_F10);
            // QTRY waits because the menu opens through the event loop.
            QTRY_VERIFY(file->isVisible());
            QCOMPARE(file->activeAction(), menuItem(harness.window, "open"));
            int previous = Qt::Key_F10;
            for (const int key : keys) {
                QTest::keyClick(window, Qt::Key(key));
                // A second Right finds About already at the bar's end; it stays there, and File is
                // closed.
                if (key == Qt::Key_Right && previous == Qt::Key_Right) { // the end of the bar
                    QCOMPARE(bar->activeAction(), menuItem(harness.window, "abt"));
                    QVERIFY(!file->isVisible());
                }
                // Left as the first key finds File already at the bar's start, so File stays
                // active and open.
                if (key == Qt::Key_Left && previous == Qt::Key_F10) { // its start
                    QCOMPARE(bar->activeAction(), file->menuAction());
                    QVERIFY(file->isVisible());
                }
                previous = key;
                if (key == Qt::Key_Down)
                    QCOMPARE(file->activeAction(), menuItem(harness.window, "Save"));
                // Moving onto About closes File, which QTRY waits for.
                if (key == Qt::Key_Right &&
                    bar->activeAction() == menuItem(harness.window, "abt"))
                    QTRY_VERIFY(!file->isVisible());
                if (key == Qt::Key_Left)
                    QTRY_VERIFY(file->isVisible());
            }
            // Whichever way the menus were left, the box has the focus again, File is closed, and
            // no bar item is active.
            QTRY_VERIFY(txtGold(harness.window)->hasFocus());
            QVERIFY(!file->isVisible());
            QCOMPARE(bar->activeAction(), nullptr);
            // Typed after the menus let go, this 7 must reach the box.
            QTest::keyClick(window, Qt::Key_7);
            QCOMPARE(txtGold(harness.window)->text(), typed);
        }
    }

    // Qt announces a focus once the focus event has been handled; the box selects its text on
    // Tab only after that, so a screen reader hears the focus with the selection rather than
    // the selection on its own first. The menu bar taking the keyboard leaves the selection.
    void selectionFollowsTheAnnouncedFocus()
    {
        Harness harness;
        txtGold(harness.window)->setText(QStringLiteral("42"));
        harness.window.show();
        QVERIFY(QTest::qWaitForWindowActive(&harness.window));
        hsGold(harness.window)->setFocus();
        // Backtab from the scroll bar moves the focus back to the box.
        QTest::keyClick(hsGold(harness.window), Qt::Key_Backtab, Qt::ShiftModifier);
        QVERIFY(txtGold(harness.window)->hasFocus());
        // The selection is empty at first, because the box selects only after the focus event has
        // been handled and announced.
        QCOMPARE(txtGold(harness.window)->selectedText(), QString());
        // QTRY lets the event loop run, after which "42" is selected.
        QTRY_COMPARE(txtGold(harness.window)->selectedText(), QStringLiteral("42"));

        // Handing the focus to the menu bar leaves the box's selection as it was.
        harness.window.menuBar()->setFocus(Qt::MenuBarFocusReason);
        QVERIFY(!txtGold(harness.window)->hasFocus());
        QCOMPARE(txtGold(harness.window)->selectedText(), QStringLiteral("42"));
    }
};

PURLEX_TEST_MAIN(AccessibleControlsTest)
#include "accessible_controls_test.moc"
