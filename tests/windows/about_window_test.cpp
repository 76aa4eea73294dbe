/*
 * Tests the About window on its own and as opened from the main window through the harness. It
 * checks the designed size and layout, growing without shrinking, the accessible picture, and that
 * a second request reuses the single non-modal window. It also checks that OK, Return and Escape
 * hide it, and that it keeps running after the main window has closed.
 */
#include "stand_ins.h"
#include "test_main.h"
#include "windows/frmAbout.h"
#include "windows/frmMAin.h"
#include "windows/money_scroll_bar.h"

#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

namespace {

// Each bool adds 1 for a widget that is an frmAbout and visible, so a hidden About window that
// still exists is not counted.
int visibleAboutWindows()
{
    int count = 0;
    for (QWidget *widget : QApplication::topLevelWidgets())
        count += qobject_cast<frmAbout *>(widget) && widget->isVisible();
    return count;
}

using Harness = WindowWithStandIns;

} // namespace

class AboutWindowTest : public QObject {
    Q_OBJECT

private slots:
    void looksAsDesigned();
    void aboutTwiceShowsOneWindow();
    void okClosesAndAboutShowsItAgain();
    void returnAndEscapeClose_data();
    void returnAndEscapeClose();
    void outlivesTheMainWindow();
};

void AboutWindowTest::looksAsDesigned()
{
    frmAbout about;
    QCOMPARE(about.windowTitle(), QStringLiteral("About Purlex"));
    QCOMPARE(about.size(), QSize(253, 218));
    QCOMPARE(about.Command1->text(), QStringLiteral("OK"));
    QCOMPARE(about.Command1->geometry(), QRect(104, 136, 49, 25));
    QVERIFY(!about.isModal());
    QVERIFY(!about.parentWidget());
    // The desktop may make it larger, never smaller: the picture keeps its size, centred.
    about.show();
    QVERIFY(QTest::qWaitForWindowExposed(&about));
    // 253x218 plus 100x60 gives 353x278; the picture keeps 253x218 and sits at (50,30), half of
    // each added amount.
    about.resize(about.size() + QSize(100, 60));
    QTRY_COMPARE(about.size(), QSize(353, 278));
    QCOMPARE(about.Command1->parentWidget()->geometry(), QRect(50, 30, 253, 218));
    // A smaller request ends back at the designed 253x218, never below it.
    about.resize(100, 100);
    QTRY_COMPARE(about.size(), QSize(253, 218));
    const QAccessibleInterface *picture =
        QAccessible::queryAccessibleInterface(about.Command1->parentWidget());
    QCOMPARE(picture->role(), QAccessible::Graphic);
    QCOMPARE(picture->text(QAccessible::Name), QStringLiteral("Dawn over the sea"));
    QVERIFY(picture->text(QAccessible::Description).contains(QLatin1String("PURLEX")));
}

void AboutWindowTest::aboutTwiceShowsOneWindow()
{
    Harness h;
    h.window.show();
    QVERIFY(!aboutWindow());
    choose(h.window, "abt");
    frmAbout *first = aboutWindow();
    QVERIFY(first && first->isVisible());
    choose(h.window, "abt");
    // The second request returns the same object rather than making another.
    QCOMPARE(aboutWindow(), first);
    QCOMPARE(visibleAboutWindows(), 1);
    // The main window stays usable meanwhile.
    QVERIFY(h.window.isEnabled());
    QVERIFY(!QApplication::activeModalWidget());
}

void AboutWindowTest::okClosesAndAboutShowsItAgain()
{
    Harness h;
    h.window.show();
    hsGold(h.window)->setValue(77);
    choose(h.window, "abt");
    // OK hides the window; reopening shows it again, and the gold value set before is untouched.
    QTest::mouseClick(aboutWindow()->Command1, Qt::LeftButton);
    QCOMPARE(visibleAboutWindows(), 0);
    choose(h.window, "abt");
    QCOMPARE(visibleAboutWindows(), 1);
    // Nothing in the About window touched the money controls.
    QCOMPARE(hsGold(h.window)->value(), 77);
    QCOMPARE(txtGold(h.window)->text(), QStringLiteral("77"));
}

void AboutWindowTest::returnAndEscapeClose_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("Return") << int(Qt::Key_Return);
    QTest::newRow("Escape") << int(Qt::Key_Escape);
}

void AboutWindowTest::returnAndEscapeClose()
{
    QFETCH(int, key);
    AboutInstance about;
    about.show();
    QVERIFY(QTest::qWaitForWindowActive(aboutWindow()));
    // The key goes to whichever widget in the About window holds the focus.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
    QVERIFY(!aboutWindow()->isVisible());
}

void AboutWindowTest::outlivesTheMainWindow()
{
    // The program's event loop ends when its last window closes; run a real one to see when.
    Harness h;
    h.window.show();
    choose(h.window, "abt");
    bool runningAfterMainClosed = false;
    bool timedOut = false;
    // On the loop's first turn the main window closes; 50 ms later the handler records whether
    // About is still shown and then closes it with OK. runningAfterMainClosed stays false if the
    // loop had already ended.
    QTimer::singleShot(0, &h.window, [&] {
        h.window.close();
        QTimer::singleShot(50, &h.window, [&] {
            runningAfterMainClosed = aboutWindow()->isVisible();
            aboutWindow()->Command1_Click();
        });
    });
    // If closing the About window never ends the loop, this ends it after 5 s and marks the run as
    // timed out.
    QTimer::singleShot(5000, qApp, [&] {
        timedOut = true;
        QCoreApplication::quit();
    });
    // Returns once the last window closes or the timer quits, whichever comes first.
    QApplication::exec();
    QVERIFY(runningAfterMainClosed);
    QVERIFY(!timedOut);
}

PURLEX_TEST_MAIN(AboutWindowTest)
#include "about_window_test.moc"
