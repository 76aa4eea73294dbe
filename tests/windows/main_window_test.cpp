#include "money/money_field.h"
#include "save_state_file.h"
#include "stand_ins.h"
#include "windows/frmAbout.h"
#include "windows/frmMAin.h"
#include "windows/money_scroll_bar.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QTest>
#include <QUrl>

#include <sys/stat.h>

#include <memory>

using namespace purlex::testing;

namespace {

using Bytes = std::vector<std::uint8_t>;
constexpr auto FieldOffset = static_cast<std::size_t>(purlex::MoneyFieldOffset);

// One main window with its stand-ins and a folder of real save states.
struct Harness {
    TemporaryFolder folder;
    ScriptedFilePrompt files;
    RecordingMessageSink messages;
    AboutInstance about;
    frmMAin window{files, messages, about};

    QString saveState(const std::string &name, std::initializer_list<std::uint8_t> money,
                      std::size_t size = SaveStateSize)
    {
        const auto path = folder.file(name);
        writeFile(path, saveStateBytes(size, money));
        return QString::fromStdString(path);
    }

    void open(const QString &path)
    {
        files.answers << path;
        window.open_Click();
    }

    int value() const { return window.hsGold->value(); }
    QString text() const { return window.txtGold->text(); }
};

QString menuText(const QAction *action) { return action->text().remove(QLatin1Char('&')); }

} // namespace

class MainWindowTest : public QObject {
    Q_OBJECT

private slots:
    void startState();
    void menuAndWiring();
    void fifthCharacterIsRefused();
    void typingAndDraggingFollowEachOther_data();
    void typingAndDraggingFollowEachOther();
    void scrollBarKeys();
    void shortcutsWorkWithTheMenuClosed();
    void cancelChangesNothing();
    void open_data();
    void open();
    void failedOpenPutsBackTheLastAmountRead();
    void save_data();
    void save();
    void saveBeforeAnyOpenTouchesNothing();
    void saveGoesToTheLastChosenFileEvenAfterAFailedLoad();
    void saveAfterTheFileChanged_data();
    void saveAfterTheFileChanged();
    void dropOpensOneLocalFile();
    void dropOfAnythingElseIsRefused_data();
    void dropOfAnythingElseIsRefused();
    void exitClosesEveryWindow();
};

void MainWindowTest::startState()
{
    Harness h;
    frmMAin &w = h.window;
    QCOMPARE(w.windowTitle(), QStringLiteral("Purlex"));
    QCOMPARE(w.centralWidget()->size(), QSize(251, 217));
    QCOMPARE(w.txtGold->text(), QString());
    QCOMPARE(w.hsGold->value(), 0);
    QCOMPARE(w.hsGold->minimum(), 0);
    QCOMPARE(w.hsGold->maximum(), 9999);
    QCOMPARE(w.hsGold->singleStep(), 1);
    QCOMPARE(w.hsGold->pageStep(), 10);
    QCOMPARE(w.lngGold, 0);
    QCOMPARE(w.dlgMain.fileName(), QString());
    QCOMPARE(w.Label1->text(), QStringLiteral("Money:"));
    QCOMPARE(w.Label1->geometry(), QRect(104, 16, 41, 17));
    QCOMPARE(w.txtGold->geometry(), QRect(96, 32, 57, 19));
    QCOMPARE(w.hsGold->geometry(), QRect(40, 80, 169, 17));
    QCOMPARE(w.txtGold->palette().color(QPalette::Base), QColor(128, 128, 255));
    QCOMPARE(w.txtGold->palette().color(QPalette::Text), QColor(255, 255, 0));
    QCOMPARE(w.Label1->palette().color(QPalette::Window), QColor(128, 128, 255));
    QCOMPARE(w.Label1->palette().color(QPalette::WindowText), QColor(255, 255, 0));
    QCOMPARE(w.Label1->buddy(), w.txtGold);
    QCOMPARE(w.txtGold->accessibleName(), QStringLiteral("Money"));
    QCOMPARE(w.hsGold->accessibleName(), QStringLiteral("Money"));

    // Focus starts in the text box, Tab moves to the scroll bar, and the label is never visited.
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QCOMPARE(QApplication::focusWidget(), w.txtGold);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), w.hsGold);
    QCOMPARE(w.Label1->focusPolicy(), Qt::NoFocus);
    QCOMPARE(w.txtGold->text(), QString()); // nothing shows 0 until the value changes
}

void MainWindowTest::menuAndWiring()
{
    Harness h;
    frmMAin &w = h.window;
    const QList<QAction *> bar = w.menuBar()->actions();
    QCOMPARE(bar.size(), 2);
    QCOMPARE(bar[0]->menu(), w.file);
    QCOMPARE(menuText(bar[0]), QStringLiteral("File"));
    QCOMPARE(bar[1], w.abt);
    QCOMPARE(menuText(w.abt), QStringLiteral("About"));
    QVERIFY(!w.abt->menu());

    const QList<QAction *> items = w.file->actions();
    QCOMPARE(items, (QList<QAction *>{w.open, w.Save, w.li, w.exit}));
    QCOMPARE(menuText(w.open), QStringLiteral("Open"));
    QCOMPARE(menuText(w.Save), QStringLiteral("Save"));
    QVERIFY(w.li->isSeparator());
    QCOMPARE(menuText(w.exit), QStringLiteral("Exit"));
    QCOMPARE(w.open->shortcut(), QKeySequence(QStringLiteral("Ctrl+O")));
    QCOMPARE(w.Save->shortcut(), QKeySequence(QStringLiteral("Ctrl+S")));
    QVERIFY(w.exit->shortcut().isEmpty());

    // Each handler is connected once: one trigger, one dialog.
    w.open->trigger();
    QCOMPARE(h.files.asked, 1);
    QCOMPARE(h.files.lastFilters, QStringLiteral("Zsnes Save States (*.zs*)"));
}

void MainWindowTest::fifthCharacterIsRefused()
{
    Harness h;
    QTest::keyClicks(h.window.txtGold, QStringLiteral("12345"));
    QCOMPARE(h.text(), QStringLiteral("1234"));
    QCOMPARE(h.value(), 1234);

    h.window.txtGold->clear();
    h.window.txtGold->insert(QStringLiteral("98765")); // as a paste does
    QCOMPARE(h.text(), QStringLiteral("9876"));
    QCOMPARE(h.value(), 9876);
}

void MainWindowTest::typingAndDraggingFollowEachOther_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("text");

    QTest::newRow("07 becomes 7") << 0 << "07" << 7 << "7";
    QTest::newRow("3.5 rounds to even 4") << 0 << "3.5" << 4 << "4";
    QTest::newRow("7.0 stays when 7 is held") << 7 << "7.0" << 7 << "7.0";
    QTest::newRow("empty leaves the bar") << 500 << "" << 500 << "";
    QTest::newRow("lone minus leaves the bar") << 500 << "-" << 500 << "-";
    QTest::newRow("letters leave the bar") << 500 << "ab" << 500 << "ab";
}

void MainWindowTest::typingAndDraggingFollowEachOther()
{
    QFETCH(int, start);
    QFETCH(QString, typed);
    QFETCH(int, value);
    QFETCH(QString, text);

    Harness h;
    h.window.hsGold->setValue(start);
    h.window.txtGold->selectAll();
    QTest::keyClick(h.window.txtGold, Qt::Key_Backspace);
    QTest::keyClicks(h.window.txtGold, typed);
    QCOMPARE(h.value(), value);
    QCOMPARE(h.text(), text);
    QVERIFY(h.messages.shown.isEmpty());

    h.window.hsGold->setValue(250); // a drag
    QCOMPARE(h.text(), QStringLiteral("250"));
}

void MainWindowTest::scrollBarKeys()
{
    Harness h;
    h.window.show();
    QVERIFY(QTest::qWaitForWindowActive(&h.window));
    h.window.hsGold->setFocus();

    const struct {
        Qt::Key key;
        int value;
    } presses[] = {
        {Qt::Key_Right, 1}, {Qt::Key_PageDown, 11}, {Qt::Key_PageUp, 1},
        {Qt::Key_Left, 0},  {Qt::Key_Left, 0},      {Qt::Key_End, 9999},
    };
    for (const auto &press : presses) {
        QTest::keyClick(h.window.hsGold, press.key);
        QCOMPARE(h.value(), press.value);
        QCOMPARE(h.text(), QString::number(press.value));
    }
}

void MainWindowTest::shortcutsWorkWithTheMenuClosed()
{
    Harness h;
    h.window.show();
    QVERIFY(QTest::qWaitForWindowActive(&h.window));
    QVERIFY(!h.window.file->isVisible());

    QTest::keyClick(&h.window, Qt::Key_O, Qt::ControlModifier);
    QCOMPARE(h.files.asked, 1);

    QTest::keyClick(&h.window, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(h.messages.shown.size(), 1); // nothing opened yet, so Save says so
}

void MainWindowTest::cancelChangesNothing()
{
    Harness h;
    const QString path = h.saveState("game.zst", {0xF4, 0x01, 0, 0});
    h.open(path);
    h.window.hsGold->setValue(800);

    h.files.answers << QString();
    h.window.open_Click();
    QCOMPARE(h.value(), 800);
    QCOMPARE(h.text(), QStringLiteral("800"));
    QCOMPARE(h.window.lngGold, 500);
    QCOMPARE(h.window.dlgMain.fileName(), path);
    QCOMPARE(h.files.lastStart, path); // the dialog opened where the last choice was
    QVERIFY(h.messages.shown.isEmpty());
}

void MainWindowTest::open_data()
{
    QTest::addColumn<Bytes>("money");
    QTest::addColumn<qint64>("size");
    QTest::addColumn<int>("lngGold");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message"); // a part of it, or empty for none

    const qint64 full = SaveStateSize;
    QTest::newRow("1000") << Bytes{0xE8, 0x03, 0, 0} << full << 1000 << 1000 << "1000" << "";
    QTest::newRow("9999") << Bytes{0x0F, 0x27, 0, 0} << full << 9999 << 9999 << "9999" << "";
    QTest::newRow("0 equals the held value, the text stays empty")
        << Bytes{0, 0, 0, 0} << full << 0 << 0 << "" << "";
    QTest::newRow("75535 leaves the controls")
        << Bytes{0x0F, 0x27, 0x01, 0} << full << 75535 << 0 << "" << "75535";
    QTest::newRow("10000 leaves the controls")
        << Bytes{0x10, 0x27, 0, 0} << full << 10000 << 0 << "" << "10000";
    QTest::newRow("-1 leaves the controls")
        << Bytes{0xFF, 0xFF, 0xFF, 0xFF} << full << -1 << 0 << "" << "-1";
    QTest::newRow("too short by one byte")
        << Bytes{0xE8, 0x03, 0} << qint64(FieldOffset + 3) << 0 << 0 << ""
        << QStringLiteral("too short to hold the money field: it has %1 bytes").arg(FieldOffset + 3);
}

void MainWindowTest::open()
{
    QFETCH(Bytes, money);
    QFETCH(qint64, size);
    QFETCH(int, lngGold);
    QFETCH(int, value);
    QFETCH(QString, text);
    QFETCH(QString, message);

    Harness h;
    const auto path = h.folder.file("game.zst");
    auto bytes = saveStateBytes(static_cast<std::size_t>(size));
    std::copy(money.begin(), money.begin() + std::min<qint64>(money.size(), size - FieldOffset),
              bytes.begin() + FieldOffset);
    writeFile(path, bytes);

    h.open(QString::fromStdString(path));
    QCOMPARE(h.window.lngGold, lngGold);
    QCOMPARE(h.value(), value);
    QCOMPARE(h.text(), text);
    if (message.isEmpty()) {
        QCOMPARE(h.messages.shown, QStringList());
    } else {
        QCOMPARE(h.messages.shown.size(), 1);
        QVERIFY2(h.messages.shown.front().contains(message), qPrintable(h.messages.shown.front()));
        QVERIFY(h.messages.shown.front().contains(QString::fromStdString(path)));
    }
    QCOMPARE(readFile(path), bytes); // opening never writes
}

void MainWindowTest::failedOpenPutsBackTheLastAmountRead()
{
    Harness h;
    h.open(h.saveState("game.zst", {0xF4, 0x01, 0, 0}));
    h.window.hsGold->setValue(800);
    QCOMPARE(h.text(), QStringLiteral("800"));

    const auto fifo = h.folder.file("pipe.zst");
    QCOMPARE(mkfifo(fifo.c_str(), 0600), 0);
    const auto folder = h.folder.file("folder.zst");
    std::filesystem::create_directory(folder);
    const struct {
        std::string path;
        QString message;
    } failures[] = {
        {h.folder.file("missing.zst"), "does not exist"},
        {folder, "is not a regular file"},
        {fifo, "is not a regular file"},
    };
    for (const auto &failure : failures) {
        h.window.hsGold->setValue(800);
        h.messages.shown.clear();
        h.open(QString::fromStdString(failure.path));
        QCOMPARE(h.window.lngGold, 500);
        QCOMPARE(h.value(), 500);
        QCOMPARE(h.text(), QStringLiteral("500"));
        QCOMPARE(h.messages.shown.size(), 1);
        QVERIFY2(h.messages.shown.front().contains(failure.message), qPrintable(h.messages.shown.front()));
        QVERIFY(!std::filesystem::exists(h.folder.file("missing.zst")));
    }
}

void MainWindowTest::save_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("written"); // -1: refused, nothing written
    QTest::addColumn<QString>("message");

    QTest::newRow("1234") << "1234" << 0x04D2 << "";
    QTest::newRow("empty writes 0") << "" << 0 << "";
    QTest::newRow("12ab writes 12") << "12ab" << 12 << "";
    QTest::newRow("7.5 writes 8") << "7.5" << 8 << "";
    QTest::newRow("-5 is refused") << "-5" << -1 << "\"-5\" lies outside 0 to 9999";
}

void MainWindowTest::save()
{
    QFETCH(QString, text);
    QFETCH(int, written);
    QFETCH(QString, message);

    Harness h;
    const QString path = h.saveState("game.zst", {0x11, 0x22, 0x33, 0x44});
    const auto original = readFile(path.toStdString());
    h.open(path);
    h.messages.shown.clear();
    h.window.txtGold->setText(text);

    h.window.Save_Click();

    auto expected = original;
    if (written >= 0) {
        expected[FieldOffset] = static_cast<std::uint8_t>(written & 0xFF);
        expected[FieldOffset + 1] = static_cast<std::uint8_t>(written >> 8);
        QCOMPARE(h.messages.shown, QStringList());
    } else {
        QCOMPARE(h.messages.shown.size(), 1);
        QVERIFY2(h.messages.shown.front().contains(message), qPrintable(h.messages.shown.front()));
    }
    QCOMPARE(readFile(path.toStdString()), expected);
}

void MainWindowTest::saveBeforeAnyOpenTouchesNothing()
{
    Harness h;
    const QString before = QDir::currentPath();
    QDir::setCurrent(QString::fromStdString(h.folder.path().string()));
    h.window.txtGold->setText(QStringLiteral("1234"));
    h.window.Save_Click();
    QDir::setCurrent(before);

    QCOMPARE(h.messages.shown.size(), 1);
    QVERIFY(h.messages.shown.front().contains(QStringLiteral("Open one first")));
    QVERIFY(std::filesystem::is_empty(h.folder.path()));
}

void MainWindowTest::saveGoesToTheLastChosenFileEvenAfterAFailedLoad()
{
    Harness h;
    const QString path = h.saveState("big.zst", {0x0F, 0x27, 0x01, 0x00});
    h.open(path);
    QCOMPARE(h.value(), 0);
    h.window.txtGold->setText(QStringLiteral("42"));
    h.window.Save_Click();
    const auto bytes = readFile(path.toStdString());
    QCOMPARE(bytes[FieldOffset], std::uint8_t(42));
    QCOMPARE(bytes[FieldOffset + 1], std::uint8_t(0));
    QCOMPARE(bytes[FieldOffset + 2], std::uint8_t(0x01)); // the upper half is left as it was
}

void MainWindowTest::saveAfterTheFileChanged_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("message");
    QTest::newRow("deleted") << "delete" << "no longer exists";
    QTest::newRow("truncated below the field") << "truncate" << "too short to hold the money field";
    QTest::newRow("replaced by a folder") << "folder" << "is not a regular file";
    QTest::newRow("replaced by a FIFO") << "fifo" << "is not a regular file";
}

void MainWindowTest::saveAfterTheFileChanged()
{
    QFETCH(QString, change);
    QFETCH(QString, message);
    Harness h;
    const QString path = h.saveState("game.zst", {0xE8, 0x03, 0, 0});
    const std::string file = path.toStdString();
    h.open(path);
    QCOMPARE(h.value(), 1000);

    std::filesystem::remove(file);
    if (change == "truncate")
        writeFile(file, saveStateBytes(FieldOffset + 1));
    else if (change == "folder")
        std::filesystem::create_directory(file);
    else if (change == "fifo")
        QCOMPARE(mkfifo(file.c_str(), 0600), 0);

    h.window.txtGold->setText(QStringLiteral("1234"));
    h.window.Save_Click();
    QCOMPARE(h.messages.shown.size(), 1);
    QVERIFY2(h.messages.shown.front().contains(message), qPrintable(h.messages.shown.front()));
    if (change == "delete")
        QVERIFY(!std::filesystem::exists(file));
    if (change == "truncate")
        QCOMPARE(readFile(file), saveStateBytes(FieldOffset + 1));
}

namespace {

bool drop(QWidget *target, const QList<QUrl> &urls, const QString &text = {})
{
    QMimeData data;
    if (!urls.isEmpty())
        data.setUrls(urls);
    if (!text.isEmpty())
        data.setText(text);
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    if (!enter.isAccepted())
        return false;
    QDropEvent dropped(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &dropped);
    return dropped.isAccepted();
}

} // namespace

void MainWindowTest::dropOpensOneLocalFile()
{
    Harness h;
    const QString path = h.saveState("dropped.zst", {0xE8, 0x03, 0, 0});
    QVERIFY(drop(&h.window, {QUrl::fromLocalFile(path)}));
    QCOMPARE(h.value(), 1000);
    QCOMPARE(h.text(), QStringLiteral("1000"));
    QCOMPARE(h.window.dlgMain.fileName(), path);

    h.window.txtGold->setText(QStringLiteral("1234"));
    h.window.Save_Click();
    QCOMPARE(readFile(path.toStdString())[FieldOffset], std::uint8_t(0xD2));

    QVERIFY(drop(&h.window, {QUrl::fromLocalFile(h.folder.file("missing.zst").c_str())}));
    QCOMPARE(h.messages.shown.size(), 1);
    QVERIFY(h.messages.shown.front().contains(QStringLiteral("does not exist")));
}

void MainWindowTest::dropOfAnythingElseIsRefused_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("two files") << 0;
    QTest::newRow("a folder") << 1;
    QTest::newRow("text") << 2;
    QTest::newRow("a remote address") << 3;
}

void MainWindowTest::dropOfAnythingElseIsRefused()
{
    QFETCH(int, kind);
    Harness h;
    const QString one = h.saveState("one.zst", {0xE8, 0x03, 0, 0});
    const QString two = h.saveState("two.zst", {0xE8, 0x03, 0, 0});
    const QString folder = QString::fromStdString(h.folder.path().string());
    switch (kind) {
    case 0: QVERIFY(!drop(&h.window, {QUrl::fromLocalFile(one), QUrl::fromLocalFile(two)})); break;
    case 1: QVERIFY(!drop(&h.window, {QUrl::fromLocalFile(folder)})); break;
    case 2: QVERIFY(!drop(&h.window, {}, one)); break;
    case 3: QVERIFY(!drop(&h.window, {QUrl(QStringLiteral("https://example.invalid/a.zst"))})); break;
    }
    QCOMPARE(h.value(), 0);
    QCOMPARE(h.text(), QString());
    QCOMPARE(h.window.dlgMain.fileName(), QString());
    QVERIFY(h.messages.shown.isEmpty());
}

void MainWindowTest::exitClosesEveryWindow()
{
    Harness h;
    h.window.show();
    h.window.abt_Click();
    QVERIFY(h.about.window()->isVisible());

    h.window.exit_Click();
    QVERIFY(!h.window.isVisible());
    QVERIFY(!h.about.window()->isVisible());
    QCOMPARE(h.files.asked, 0); // nothing asked
    QVERIFY(h.messages.shown.isEmpty());
}

QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
