// The message box that tells a failure: however long the file name in it, the box stays on the
// screen (800 x 600 on the offscreen platform) and shows every line of its text.

#include "windows/dialog_prompts.h"

#include <QLabel>
#include <QMessageBox>
#include <QTest>

class FailureBoxTest : public QObject {
    Q_OBJECT

private slots:
    void theWholeTextFitsOnTheScreen_data();
    void theWholeTextFitsOnTheScreen();
};

void FailureBoxTest::theWholeTextFitsOnTheScreen_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<int>("folders");
    QTest::addColumn<int>("pathSize");
    // Names longer than a line make Qt's box as wide as a small screen, frame and all.
    QTest::newRow("4000-byte path of 255-byte folder names") << QString(254, u'b') << 16 << 4089;
    // Wrapped at its slashes into Qt's narrow box, such a path is taller than the screen.
    QTest::newRow("2500-byte path of short folder names") << QString(18, u'a') << 131 << 2498;
}

void FailureBoxTest::theWholeTextFitsOnTheScreen()
{
    QFETCH(QString, folder);
    QFETCH(int, folders);
    QFETCH(int, pathSize);
    const QString path = QString(QLatin1Char('/') + folder).repeated(folders) + QStringLiteral("/game.zs1");
    QCOMPARE(path.size(), pathSize);

    const auto box = failureBox(
        nullptr, QStringLiteral("The save state %1 could not be opened because it does not exist.").arg(path));
    box->show();
    QVERIFY(QTest::qWaitForWindowExposed(box.get()));

    QVERIFY2(box->width() <= 752 && box->height() <= 552,
             qPrintable(QStringLiteral("%1 x %2").arg(box->width()).arg(box->height())));
    const auto *label = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
    QVERIFY(label);
    QVERIFY(label->geometry().right() < box->width());
    QVERIFY2(label->height() >= label->heightForWidth(label->width()),
             qPrintable(QStringLiteral("%1 of %2").arg(label->height()).arg(label->heightForWidth(label->width()))));
}

QTEST_MAIN(FailureBoxTest)
#include "failure_box_test.moc"
