// The message box that tells a failure: however long the file name in it, the box stays on the
// screen (800 x 800 on the offscreen platform, 640 x 480 where ctest gives it small_screen.json)
// with room for a desktop's title bar, and shows every line of its text; Ctrl+C copies that
// text as it reads, never with what only steers how it is laid out.

#include "test_main.h"
#include "windows/dialog_prompts.h"
#include "windows/money_text.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QScrollArea>
#include <QTest>

namespace {

// The label that shows the box's text, beside the one that shows its icon.
const QLabel *textLabel(const QMessageBox *box)
{
    for (const QLabel *label : box->findChildren<QLabel *>())
        if (label->text() == box->text())
            return label;
    return nullptr;
}

} // namespace

class FailureBoxTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QApplication::setApplicationDisplayName(QStringLiteral("Purlex")); }
    void theWholeTextFitsOnTheScreen_data();
    void theWholeTextFitsOnTheScreen();
    void aBoxAsLargeAsTheScreenStaysOnIt();
    void aMaximizedBoxKeepsTheDesktopsSize_data();
    void aMaximizedBoxKeepsTheDesktopsSize();
    void longRunsGetBreaksBetweenCharacters_data();
    void longRunsGetBreaksBetweenCharacters();
    void ctrlCCopiesTheTextAsItReads_data();
    void ctrlCCopiesTheTextAsItReads();
};

void FailureBoxTest::theWholeTextFitsOnTheScreen_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<int>("folders");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("pathSize");
    const QString game = QStringLiteral("game.zs1");
    // Names longer than a line make Qt's box as wide as a small screen, frame and all.
    QTest::newRow("4000-byte path of 255-byte folder names") << QString(254, u'b') << 16 << game << 4089;
    // Wrapped at its slashes into Qt's narrow box, such a path is taller than the screen.
    QTest::newRow("2500-byte path of short folder names") << QString(18, u'a') << 131 << game << 2498;
    // Names with no space in them at all: the box breaks them inside, or they run off its edge.
    QTest::newRow("250-byte name of two long runs")
        << QStringLiteral("saves") << 1
        << QString(150, u'Q') + QString(96, u'W') + QStringLiteral(".zst") << 257;
    QTest::newRow("4029-byte path of 200-byte folder names") << QString(200, u'c') << 20 << game << 4029;
    // Taller than a small screen even in the smallest legible font.
    QTest::newRow("4040-byte path of 200-byte folder names")
        << QString(200, u'd') << 19 << QString(216, u'e') + QStringLiteral(".zst") << 4040;
}

void FailureBoxTest::theWholeTextFitsOnTheScreen()
{
    QFETCH(QString, folder);
    QFETCH(int, folders);
    QFETCH(QString, name);
    QFETCH(int, pathSize);
    const QString path = QString(QLatin1Char('/') + folder).repeated(folders) + QLatin1Char('/') + name;
    QCOMPARE(path.size(), pathSize);

    const QString message =
        QStringLiteral("The save state %1 could not be opened because it does not exist.").arg(path);
    const auto box = failureBox(nullptr, message);
    box->show();
    QVERIFY(QTest::qWaitForWindowExposed(box.get()));

    // Laid out for good: what is still to come changes nothing.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();

    // Room is kept for a desktop's title bar and borders, which this platform does not draw.
    constexpr int FrameAllowance = 48;
    const QRect area = box->screen()->availableGeometry();
    const QSize room = area.size() - QSize(FrameAllowance, FrameAllowance);
    QVERIFY2(box->width() <= room.width() && box->height() <= room.height(),
             qPrintable(QStringLiteral("%1 x %2").arg(box->width()).arg(box->height())));
    QVERIFY2(area.contains(box->frameGeometry()),
             qPrintable(QStringLiteral("%1, %2").arg(box->x()).arg(box->y())));
    const auto *label = textLabel(box.get());
    QVERIFY(label);
    QVERIFY(label->geometry().right() < box->width());
    QVERIFY2(label->height() >= label->heightForWidth(label->width()),
             qPrintable(QStringLiteral("%1 of %2").arg(label->height()).arg(label->heightForWidth(label->width()))));
    // All of it in sight, or, in a box that takes all the room there is, all of it within reach
    // of a scroll bar.
    const QWidget *view = label;
    const QWidget *around = label->parentWidget()->parentWidget();
    if (const auto *scroll = qobject_cast<const QScrollArea *>(around)) {
        view = scroll;
        QCOMPARE(box->size(), room);
    }
    const QRect place(view->mapTo(box.get(), QPoint()), view->size());
    QVERIFY2(QRect(QPoint(), box->size()).contains(place),
             qPrintable(QStringLiteral("%1 high at %2").arg(place.height()).arg(place.y())));
    // Every line, wrapped as the label wraps it, within the label's width.
    const QRect column(0, 0, label->width(), 100000);
    const int textWidth = label->fontMetrics().boundingRect(column, Qt::TextWordWrap, label->text()).width();
    QVERIFY2(textWidth <= label->width(),
             qPrintable(QStringLiteral("%1 of %2").arg(textWidth).arg(label->width())));
    // Only breaks are added to what the label shows.
    QCOMPARE(QString(label->text()).remove(QChar(0x200B)), message);
}

void FailureBoxTest::aBoxAsLargeAsTheScreenStaysOnIt()
{
    // Placed by a desktop whose title bar is taller than the room kept for it, or dragged off, a
    // box that was made to fit the screen comes back onto it, title bar and all.
    const QString path = QString(QLatin1Char('/') + QString(200, u'c')).repeated(20);
    const auto box =
        failureBox(nullptr, QStringLiteral("The save state %1 could not be opened.").arg(path));
    box->show();
    QVERIFY(QTest::qWaitForWindowExposed(box.get()));
    const QRect area = box->screen()->availableGeometry();
    for (const QPoint offScreen :
         {QPoint(area.left(), area.top() - 40), QPoint(area.right() - 10, area.top())}) {
        box->move(offScreen);
        QTRY_VERIFY2(area.contains(box->frameGeometry()),
                     qPrintable(QStringLiteral("%1, %2").arg(box->x()).arg(box->y())));
    }

    // Shown again, it is laid out as before.
    const QSize size = box->size();
    const auto *label = textLabel(box.get());
    QVERIFY(label);
    box->hide();
    box->show();
    QVERIFY(QTest::qWaitForWindowExposed(box.get()));
    QCoreApplication::sendPostedEvents();
    QCOMPARE(box->size(), size);
    QVERIFY(label->wordWrap());
}

void FailureBoxTest::aMaximizedBoxKeepsTheDesktopsSize_data()
{
    QTest::addColumn<Qt::WindowState>("state");
    QTest::newRow("maximized") << Qt::WindowMaximized;
    QTest::newRow("full screen") << Qt::WindowFullScreen;
}

void FailureBoxTest::aMaximizedBoxKeepsTheDesktopsSize()
{
    // Maximized or full screen, the box keeps the desktop's size when its text is laid out
    // again for it, as weston ends a program whose window does not; back, it fits its text.
    QFETCH(Qt::WindowState, state);
    const auto box = failureBox(nullptr, QStringLiteral("Nothing was saved."));
    box->show();
    QVERIFY(QTest::qWaitForWindowExposed(box.get()));
    const QSize designed = box->size();
    box->setWindowState(state);
    QTRY_VERIFY(box->width() > designed.width() && box->height() > designed.height());
    const QSize large = box->size();
    QCoreApplication::postEvent(box.get(), new QEvent(QEvent::LayoutRequest));
    QCoreApplication::sendPostedEvents(box.get(), QEvent::LayoutRequest);
    QCOMPARE(box->size(), large);
    box->setWindowState(Qt::WindowNoState);
    QTRY_COMPARE(box->size(), designed);
}

void FailureBoxTest::longRunsGetBreaksBetweenCharacters_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");
    const QString q29(29, u'Q');
    QTest::newRow("after each slash")
        << QStringLiteral("/home/x.zst") << QStringLiteral("/\u200Bhome/\u200Bx.zst");
    QTest::newRow("after a backslash") << QStringLiteral("C:\\x") << QStringLiteral("C:\\\u200Bx");
    QTest::newRow("after 30 characters") << q29 + QStringLiteral("QQ") << q29 + QStringLiteral("Q\u200BQ");
    QTest::newRow("a space starts a new run") << q29 + QStringLiteral(" QQ") << q29 + QStringLiteral(" QQ");
    QTest::newRow("not inside a character of two units")
        << q29 + QStringLiteral("\U0001D4B6Q") << q29 + QStringLiteral("\U0001D4B6\u200BQ");
    QTest::newRow("not between a letter and its accent")
        << q29 + QStringLiteral("e\u0301Q") << q29 + QStringLiteral("e\u0301\u200BQ");
    QTest::newRow("none at the end") << q29 + QStringLiteral("/") << q29 + QStringLiteral("/");
}

void FailureBoxTest::longRunsGetBreaksBetweenCharacters()
{
    QFETCH(QString, message);
    QFETCH(QString, shown);
    QCOMPARE(failureBox(nullptr, message)->text(), shown);
}

void FailureBoxTest::ctrlCCopiesTheTextAsItReads_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("copied");
    // A path long enough to wrap, set apart from the sentence as the failure messages set names.
    const QString path = QStringLiteral(u"C:\\Users\\J\u00FCrgen\\Saved Games\\") + QString(40, u'x')
                         + QStringLiteral("\\game.zs1");
    QTest::newRow("a long Windows path")
        << QStringLiteral(u"The save state \u2068%1\u2069 could not be opened because it does not "
                          u"exist.").arg(path)
        << QStringLiteral(u"The save state C:\\Users\\J\u00FCrgen\\Saved Games\\xxxxxxxxxxxxxxxxxxxx"
                          u"xxxxxxxxxxxxxxxxxxxx\\game.zs1 could not be opened because it does not "
                          u"exist.");
    QTest::newRow("a name from right to left, and a typed amount")
        << QStringLiteral(u"Nothing was saved: the amount \"\u2068-5\u2069\" lies outside 0 to 9999.")
        << QStringLiteral(u"Nothing was saved: the amount \"-5\" lies outside 0 to 9999.");
    const QString longPath = QString(QLatin1Char('/') + QString(200, u'd')).repeated(19) + u'/'
                             + QString(216, u'e') + QStringLiteral(".zst");
    QTest::newRow("a 4040-byte path, which scrolls on a small screen")
        << QStringLiteral(u"The save state \u2068%1\u2069 could not be opened because it does not "
                          u"exist.").arg(longPath)
        << QStringLiteral(u"The save state %1 could not be opened because it does not exist.")
               .arg(longPath);
    // Names as they are on disk, with the characters that the box shows by their codes: pasted
    // elsewhere, the name finds the file.
    const struct {
        const char *row;
        const char16_t *name;
    } names[] = {
        {"a name's own invisible characters", u"/s/\u05E9\u200B\u2069.zst"},
        {"a Persian name with a zero-width non-joiner",
         u"/s/\u0645\u06CC\u200C\u062E\u0648\u0627\u0647\u0645.zst"},
        {"emoji joined with zero-width joiners",
         u"/s/\U0001F468\u200D\U0001F469\u200D\U0001F467.zst"},
        {"a soft hyphen", u"/s/Spiel\u00ADstand.zst"},
        {"a name that holds a code as text", u"/s/<U+0041>\u2066<U+2069>.zst"},
        // Windows names are any UTF-16 units, a lone half of a character among them.
        {"a name with half of a character", u"/s/a\xD800" u"b\xDFFF.zst"},
    };
    for (const auto &[row, name] : names)
        QTest::newRow(row) << QStringLiteral("The save state %1 could not be opened because it "
                                             "does not exist.")
                                  .arg(MoneyText::quoted(QString::fromUtf16(name)))
                           << QStringLiteral("The save state %1 could not be opened because it "
                                             "does not exist.")
                                  .arg(QString::fromUtf16(name));
}

void FailureBoxTest::ctrlCCopiesTheTextAsItReads()
{
    QFETCH(QString, message);
    QFETCH(QString, copied);
    const auto box = failureBox(nullptr, message);
    box->show();
    QVERIFY(QTest::qWaitForWindowExposed(box.get()));
#ifdef Q_OS_WIN
    // Between the title and the buttons, as Windows' own boxes copy theirs.
    const QString rule = QStringLiteral("---------------------------\n");
    copied = rule + QStringLiteral("Purlex\n") + rule + copied + u'\n' + rule
             + QStringLiteral("OK   \n") + rule;
#endif
    // Wherever the keyboard is in the box: on its button, or on the text where that scrolls.
    QList<QWidget *> focused{box.get()};
    for (QWidget *child : box->findChildren<QWidget *>())
        if (child->focusPolicy() & Qt::TabFocus)
            focused.append(child);
    for (QWidget *target : focused) {
        QGuiApplication::clipboard()->clear();
        QTest::keyClick(target, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), copied);
    }
    // Nor can a part be selected and copied with its places to wrap.
    const auto *label = textLabel(box.get());
    QVERIFY(label);
    QCOMPARE(label->textInteractionFlags(), Qt::TextInteractionFlags(Qt::NoTextInteraction));
}

PURLEX_TEST_MAIN(FailureBoxTest)
#include "failure_box_test.moc"
