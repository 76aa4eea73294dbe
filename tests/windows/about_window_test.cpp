#include "stand_ins.h"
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
    QCOMPARE(about.minimumSize(), about.maximumSize());
    QVERIFY(!(about.windowFlags() & Qt::WindowMaximizeButtonHint));
    const QWidget *picture = about.Command1->parentWidget();
    QCOMPARE(QAccessible::queryAccessibleInterface(const_cast<QWidget *>(picture))->role(),
             QAccessible::Graphic);
    QVERIFY(picture->accessibleDescription().contains(QLatin1String("PURLEX")));
}

void AboutWindowTest::aboutTwiceShowsOneWindow()
{
    Harness h;
    h.window.show();
    QVERIFY(!h.about.window());
    h.window.abt_Click();
    frmAbout *first = h.about.window();
    QVERIFY(first && first->isVisible());
    h.window.abt_Click();
    QCOMPARE(h.about.window(), first);
    QCOMPARE(visibleAboutWindows(), 1);
    // The main window stays usable meanwhile.
    QVERIFY(h.window.isEnabled());
    QVERIFY(!QApplication::activeModalWidget());
}

void AboutWindowTest::okClosesAndAboutShowsItAgain()
{
    Harness h;
    h.window.show();
    h.window.hsGold->setValue(77);
    h.window.abt_Click();
    QTest::mouseClick(h.about.window()->Command1, Qt::LeftButton);
    QCOMPARE(visibleAboutWindows(), 0);
    h.window.abt_Click();
    QCOMPARE(visibleAboutWindows(), 1);
    // Nothing in the About window touched the money controls.
    QCOMPARE(h.window.hsGold->value(), 77);
    QCOMPARE(h.window.txtGold->text(), QStringLiteral("77"));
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
    QVERIFY(QTest::qWaitForWindowActive(about.window()));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
    QVERIFY(!about.window()->isVisible());
}

void AboutWindowTest::outlivesTheMainWindow()
{
    // The program's event loop ends when its last window closes; run a real one to see when.
    Harness h;
    h.window.show();
    h.window.abt_Click();
    bool runningAfterMainClosed = false;
    bool timedOut = false;
    QTimer::singleShot(0, &h.window, [&] {
        h.window.close();
        QTimer::singleShot(50, &h.window, [&] {
            runningAfterMainClosed = h.about.window()->isVisible();
            h.about.window()->Command1_Click();
        });
    });
    QTimer::singleShot(5000, qApp, [&] {
        timedOut = true;
        QCoreApplication::quit();
    });
    QApplication::exec();
    QVERIFY(runningAfterMainClosed);
    QVERIFY(!timedOut);
}

QTEST_MAIN(AboutWindowTest)
#include "about_window_test.moc"
