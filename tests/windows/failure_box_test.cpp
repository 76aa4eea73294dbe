// The message box that tells a failure: however long the file name in it, the box stays on the
// screen (800 x 800 on the offscreen platform) and shows every line of its text; Ctrl+C copies
// that text as it reads, never with what only steers how it is laid out.

#include "windows/dialog_prompts.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QTest>

class FailureBoxTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QApplication::setApplicationDisplayName(QStringLiteral("Purlex")); }
    void theWholeTextFitsOnTheScreen_data();
    void theWholeTextFitsOnTheScreen();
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

    QVERIFY2(box->width() <= 752 && box->height() <= 752,
             qPrintable(QStringLiteral("%1 x %2").arg(box->width()).arg(box->height())));
    QVERIFY2(box->screen()->availableGeometry().contains(box->geometry()),
             qPrintable(QStringLiteral("%1, %2").arg(box->x()).arg(box->y())));
    const auto *label = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
    QVERIFY(label);
    QVERIFY(label->geometry().right() < box->width());
    QVERIFY2(label->height() >= label->heightForWidth(label->width()),
             qPrintable(QStringLiteral("%1 of %2").arg(label->height()).arg(label->heightForWidth(label->width()))));
    // Every line, wrapped as the label wraps it, within the label's width.
    const QRect column(0, 0, label->width(), 100000);
    const int textWidth = label->fontMetrics().boundingRect(column, Qt::TextWordWrap, label->text()).width();
    QVERIFY2(textWidth <= label->width(),
             qPrintable(QStringLiteral("%1 of %2").arg(textWidth).arg(label->width())));
    // Only breaks are added to what the label shows.
    QCOMPARE(QString(label->text()).remove(QChar(0x200B)), message);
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
    QTest::newRow("a name's own invisible characters, as the box shows them")
        << QStringLiteral(u"The save state \u2068/s/\u05E9<U+200B><U+2069>.zst\u2069 could not be "
                          u"opened because it does not exist.")
        << QStringLiteral(u"The save state /s/\u05E9<U+200B><U+2069>.zst could not be opened because "
                          u"it does not exist.");
}

void FailureBoxTest::ctrlCCopiesTheTextAsItReads()
{
    QFETCH(QString, message);
    QFETCH(QString, copied);
    const auto box = failureBox(nullptr, message);
    box->show();
    QVERIFY(QTest::qWaitForWindowExposed(box.get()));
    QGuiApplication::clipboard()->clear();
    QTest::keyClick(box.get(), Qt::Key_C, Qt::ControlModifier);
#ifdef Q_OS_WIN
    // Between the title and the buttons, as Windows' own boxes copy theirs.
    const QString rule = QStringLiteral("---------------------------\n");
    copied = rule + QStringLiteral("Purlex\n") + rule + copied + u'\n' + rule
             + QStringLiteral("OK   \n") + rule;
#endif
    QCOMPARE(QGuiApplication::clipboard()->text(), copied);
    // Nor can a part be selected and copied with its places to wrap.
    const auto *label = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
    QVERIFY(label);
    QCOMPARE(label->textInteractionFlags(), Qt::TextInteractionFlags(Qt::NoTextInteraction));
}

QTEST_MAIN(FailureBoxTest)
#include "failure_box_test.moc"
