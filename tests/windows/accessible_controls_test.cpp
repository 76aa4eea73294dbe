#include "stand_ins.h"
#include "watchdog.h"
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

namespace {

using Harness = WindowWithStandIns;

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
        QTest::newRow("empty") << "" << 0 << 0 << 0;
        QTest::newRow("first of two") << "42" << 0 << 0 << 2;
        QTest::newRow("last of two") << "42" << 1 << 0 << 2;
        QTest::newRow("end of four") << "1234" << 4 << 0 << 4;
        QTest::newRow("past the end") << "7" << 2 << -1 << -1;
    }
    void attributeRunCoversTheText()
    {
        QFETCH(QString, text);
        QFETCH(int, offset);
        Harness harness;
        harness.window.txtGold->setText(text);
        QAccessibleInterface *box = QAccessible::queryAccessibleInterface(harness.window.txtGold);
        QCOMPARE(box->role(), QAccessible::EditableText);
        QCOMPARE(box->text(QAccessible::Value), text);
        int start = -2;
        int end = -2;
        QCOMPARE(box->textInterface()->attributes(offset, &start, &end), QString());
        QTEST(start, "start");
        QTEST(end, "end");
    }

    // A tool edits the box as the keyboard does: the typing rules still hold.
    void toolEditsKeepTheTypingRules()
    {
        Harness harness;
        QAccessibleInterface *box = QAccessible::queryAccessibleInterface(harness.window.txtGold);
        box->editableTextInterface()->insertText(0, QStringLiteral("42"));
        QCOMPARE(harness.window.txtGold->text(), QStringLiteral("42"));
        QCOMPARE(harness.window.hsGold->value(), 42);
        box->editableTextInterface()->insertText(5, QStringLiteral("1")); // past the end
        QCOMPARE(harness.window.txtGold->text(), QStringLiteral("42"));
        box->editableTextInterface()->replaceText(0, 2, QStringLiteral("12345"));
        QCOMPARE(harness.window.txtGold->text(), QStringLiteral("1234"));
        box->editableTextInterface()->deleteText(0, 1);
        QCOMPARE(harness.window.txtGold->text(), QStringLiteral("234"));
        QCOMPARE(harness.window.hsGold->value(), 234);
        // Half of a wide character is never left behind.
        box->editableTextInterface()->replaceText(0, 3, QStringLiteral("1"));
        box->editableTextInterface()->insertText(1, QStringLiteral("\U0001D4B62"));
        QCOMPARE(harness.window.txtGold->text(), QStringLiteral("1\U0001D4B62"));
        box->editableTextInterface()->deleteText(1, 2);
        QCOMPARE(harness.window.txtGold->text(), QStringLiteral("1\U0001D4B62"));
    }

    // Whatever offset a tool asks about, it gets an answer; from -1 Qt's own search for a word
    // never returned.
    void textAroundAnyOffsetAnswers_data()
    {
        QTest::addColumn<int>("offset");
        QTest::addColumn<QString>("word");
        QTest::newRow("before the start") << -1 << QString();
        QTest::newRow("far before the start") << -5 << QString();
        QTest::newRow("past the end") << 3 << QString();
        QTest::newRow("in the text") << 1 << QStringLiteral("42");
    }
    void textAroundAnyOffsetAnswers()
    {
        QFETCH(int, offset);
        Harness harness;
        harness.window.txtGold->setText(QStringLiteral("42"));
        QAccessibleTextInterface *text =
            QAccessible::queryAccessibleInterface(harness.window.txtGold)->textInterface();
        const purlex::testing::Watchdog watchdog(std::chrono::seconds(10), "a word looked up around an offset");
        for (const auto boundary : {QAccessible::CharBoundary, QAccessible::WordBoundary,
                                    QAccessible::SentenceBoundary, QAccessible::LineBoundary}) {
            int start = -2;
            int end = -2;
            text->textBeforeOffset(offset, boundary, &start, &end);
            text->textAfterOffset(offset, boundary, &start, &end);
            const QString at = text->textAtOffset(offset, boundary, &start, &end);
            if (boundary == QAccessible::WordBoundary)
                QTEST(at, "word");
        }
    }

    // "mnemonic;keys from the menu bar;shortcut", the form screen readers read.
    void menuItemsGiveTheirKeys_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("keys");
        QTest::newRow("Open") << 0 << "Open" << "o;<Alt>f:o;<Control>o";
        QTest::newRow("Save") << 1 << "Save" << "s;<Alt>f:s;<Control>s";
        QTest::newRow("Exit, which has no shortcut") << 3 << "Exit" << "x;<Alt>f:x;";
    }
    void menuItemsGiveTheirKeys()
    {
        QFETCH(int, index);
        QFETCH(QString, keys);
        Harness harness;
        QAccessibleInterface *item =
            QAccessible::queryAccessibleInterface(harness.window.file)->child(index);
        QCOMPARE(item->role(), QAccessible::MenuItem);
        QTEST(item->text(QAccessible::Name), "name");
        QAccessibleActionInterface *actions = item->actionInterface();
        QCOMPARE(actions->actionNames(), QStringList{QAccessibleActionInterface::pressAction()});
        QCOMPARE(actions->keyBindingsForAction(QAccessibleActionInterface::pressAction()),
                 QStringList{keys});
    }

    void f10OpensTheFileMenu()
    {
        Harness harness;
        harness.window.show();
        QVERIFY(QTest::qWaitForWindowActive(&harness.window));
        QTest::keyClick(&harness.window, Qt::Key_F10);
        QTRY_VERIFY(harness.window.file->isVisible());
        QCOMPARE(harness.window.file->activeAction(), harness.window.open);
        QTest::keyClick(harness.window.file, Qt::Key_Escape);
        QTRY_VERIFY(!harness.window.file->isVisible());
    }

    // Qt announces a focus once the focus event has been handled; the box selects its text on
    // Tab only after that, so a screen reader hears the focus with the selection rather than
    // the selection on its own first. The menu bar taking the keyboard leaves the selection.
    void selectionFollowsTheAnnouncedFocus()
    {
        Harness harness;
        harness.window.txtGold->setText(QStringLiteral("42"));
        harness.window.show();
        QVERIFY(QTest::qWaitForWindowActive(&harness.window));
        harness.window.hsGold->setFocus();
        QTest::keyClick(harness.window.hsGold, Qt::Key_Backtab, Qt::ShiftModifier);
        QVERIFY(harness.window.txtGold->hasFocus());
        QCOMPARE(harness.window.txtGold->selectedText(), QString());
        QTRY_COMPARE(harness.window.txtGold->selectedText(), QStringLiteral("42"));

        harness.window.menuBar()->setFocus(Qt::MenuBarFocusReason);
        QVERIFY(!harness.window.txtGold->hasFocus());
        QCOMPARE(harness.window.txtGold->selectedText(), QStringLiteral("42"));
    }
};

QTEST_MAIN(AccessibleControlsTest)
#include "accessible_controls_test.moc"
