// The windows as a native client of a real Wayland compositor (weston, started by
// under_weston). Weston ends a client that does not take the size it gives for the maximized
// state, so a failure here is usually the whole program going away.

#include "money/money_field.h"
#include "save_state_file.h"
#include "stand_ins.h"
#include "test_main.h"
#include "windows/client_area_frame.h"
#include "windows/dialog_prompts.h"
#include "windows/frmAbout.h"
#include "windows/frmMAin.h"
#include "windows/money_scroll_bar.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

using namespace purlex::testing;

namespace {

using Harness = WindowWithStandIns;

// Where each control sits on its client area, which must not change whatever the window's size.
QList<QRect> clientLayout(const ClientAreaFrame *frame)
{
    QList<QRect> places;
    for (const QWidget *child : frame->client()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        places << child->geometry();
    return places;
}

} // namespace

class WaylandWindowTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void windowsMapAtTheirSize_data();
    void windowsMapAtTheirSize();
    void largeStatesLeaveTheWindowWhole_data();
    void largeStatesLeaveTheWindowWhole();
    void openAndSaveThroughTheFilePrompt();
    void aMessageBoxTakesTheLargerSize_data();
    void aMessageBoxTakesTheLargerSize();
};

void WaylandWindowTest::initTestCase()
{
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("wayland"));
}

void WaylandWindowTest::windowsMapAtTheirSize_data()
{
    QTest::addColumn<bool>("about");
    QTest::addColumn<QSize>("clientArea");
    QTest::newRow("main window") << false << QSize(251, 217);
    QTest::newRow("About window") << true << QSize(253, 218);
}

void WaylandWindowTest::windowsMapAtTheirSize()
{
    QFETCH(bool, about);
    QFETCH(QSize, clientArea);
    Harness h;
    h.window.show();
    if (about)
        menuItem(h.window, "abt")->trigger();
    QWidget *window = &h.window;
    if (about) {
        QTRY_VERIFY(aboutWindow());
        window = aboutWindow();
    }
    QVERIFY(QTest::qWaitForWindowExposed(window));
    const auto *frame = window->findChild<ClientAreaFrame *>();
    QVERIFY(frame);
    QCOMPARE(frame->client()->size(), clientArea);
    QCOMPARE(frame->size(), clientArea);
    QCOMPARE(frame->client()->pos(), QPoint(0, 0));
}

void WaylandWindowTest::largeStatesLeaveTheWindowWhole_data()
{
    QTest::addColumn<bool>("about");
    QTest::addColumn<Qt::WindowState>("state");
    QTest::newRow("main window maximized") << false << Qt::WindowMaximized;
    QTest::newRow("main window full screen") << false << Qt::WindowFullScreen;
    QTest::newRow("About window maximized") << true << Qt::WindowMaximized;
    QTest::newRow("About window full screen") << true << Qt::WindowFullScreen;
}

void WaylandWindowTest::largeStatesLeaveTheWindowWhole()
{
    QFETCH(bool, about);
    QFETCH(Qt::WindowState, state);
    Harness h;
    h.window.show();
    QWidget *window = &h.window;
    if (about) {
        choose(h.window, "abt");
        window = aboutWindow();
    }
    QVERIFY(QTest::qWaitForWindowExposed(window));
    auto *frame = window->findChild<ClientAreaFrame *>();
    const QSize designed = window->size();
    const QSize clientArea = frame->client()->size();
    const QList<QRect> places = clientLayout(frame);

    window->setWindowState(state);
    QTest::qWait(300); // the compositor answers with the size it gives
    // Something to paint: weston checks the frame after its answer, and would end us for it.
    hsGold(h.window)->setValue(4321);
    window->update();
    QTest::qWait(300);
    QTRY_VERIFY(window->width() > designed.width() && window->height() > designed.height());

    // The client area is one unit at its layout, wholly inside the frame, which fills the window.
    QCOMPARE(frame->client()->size(), clientArea);
    QCOMPARE(clientLayout(frame), places);
    QVERIFY(frame->rect().contains(frame->client()->geometry()));
    QVERIFY(frame->width() > clientArea.width());
    QCOMPARE(txtGold(h.window)->text(), QStringLiteral("4321"));

    window->setWindowState(Qt::WindowNoState);
    QTRY_COMPARE(window->size(), designed);
    QTRY_COMPARE(frame->client()->pos(), QPoint(0, 0));
    QTest::qWait(300);
    QVERIFY(window->isVisible());
}

void WaylandWindowTest::openAndSaveThroughTheFilePrompt()
{
    TemporaryFolder folder;
    const std::string path = folder.file("game.zs1");
    writeFile(path, saveStateBytes(SaveStateSize, {0xE8, 0x03, 0, 0}));
    Harness h;
    h.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&h.window));

    h.files.answers << QString::fromStdString(path);
    menuItem(h.window, "open")->trigger();
    QTRY_COMPARE(txtGold(h.window)->text(), QStringLiteral("1000"));
    QCOMPARE(h.files.asked, 1);
    QCOMPARE(hsGold(h.window)->value(), 1000);

    txtGold(h.window)->setText(QStringLiteral("1500"));
    menuItem(h.window, "Save")->trigger();
    const auto expected = saveStateBytes(SaveStateSize, {0xDC, 0x05, 0, 0});
    QTRY_VERIFY(readFile(path) == expected);
    QVERIFY(h.messages.shown.isEmpty());
}

void WaylandWindowTest::aMessageBoxTakesTheLargerSize_data()
{
    QTest::addColumn<Qt::WindowState>("state");
    QTest::newRow("maximized") << Qt::WindowMaximized;
    QTest::newRow("full screen") << Qt::WindowFullScreen;
}

void WaylandWindowTest::aMessageBoxTakesTheLargerSize()
{
    QFETCH(Qt::WindowState, state);
    // Qt's title bar offers maximize on every box; weston would end a box that kept its size.
    const auto box = failureBox(nullptr, QStringLiteral("Nothing was saved."));
    box->show();
    QVERIFY(QTest::qWaitForWindowExposed(box.get()));
    const QSize designed = box->size();
    QTRY_COMPARE(box->maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));

    box->setWindowState(state);
    QTRY_VERIFY(box->width() > designed.width() && box->height() > designed.height());
    QTest::qWait(300); // weston would end the program about now
    QVERIFY(box->isVisible());

    box->setWindowState(Qt::WindowNoState);
    QTRY_COMPARE(box->size(), designed);
    box->close();
}

PURLEX_TEST_MAIN(WaylandWindowTest)
#include "wayland_window_test.moc"
