#include "money/money_field.h"
#include "money/money_value.h"
#include "runtime/failure.h"
#include "save_state_file.h"
#include "stand_ins.h"
#include "system_errors.h"
#include "test_main.h"
#include "typing_cases.h"
#include "unusual_files.h"
#include "watchdog.h"
#include "windows/dialog_prompts.h"
#include "windows/failure_messages.h"
#include "windows/frmAbout.h"
#include "windows/frmMAin.h"
#include "windows/money_scroll_bar.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QTest>
#include <QTextCharFormat>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <chrono>
#include <optional>
#include <cstdio>
#include <memory>
#include <utility>

using namespace purlex::testing;
using namespace Qt::StringLiterals;
using purlex::Failure;
using purlex::FailureKind;

namespace {

using Bytes = std::vector<std::uint8_t>;
// One main window with its stand-ins and a folder of real save states.
struct Harness : WindowWithStandIns {
    TemporaryFolder folder;

    QString saveState(const std::string &name, std::initializer_list<std::uint8_t> money,
                      std::size_t size = SaveStateSize)
    {
        const auto path = folder.file(name);
        writeFile(path, saveStateBytes(size, money));
        return QString::fromStdString(path);
    }

    // As the user does: the menu's action, and the command it queues.
    void run(QAction *command)
    {
        command->trigger();
        QCoreApplication::sendPostedEvents(&window, QEvent::MetaCall);
    }
    void open(const QString &path)
    {
        files.answers << path;
        run(menuItem(window, "open"));
    }
    void save() { run(menuItem(window, "Save")); }

    int value() const { return hsGold(window)->value(); }
    QString text() const { return txtGold(window)->text(); }
};

QString menuText(const QAction *action) { return action->text().remove(QLatin1Char('&')); }

} // namespace

class MainWindowTest : public QObject {
    Q_OBJECT

private slots:
    void startState();
    void menuAndWiring();
    void typingAndDraggingFollowEachOther_data();
    void typingAndDraggingFollowEachOther();
    void typingKeepsTheUndoHistory();
    void aDragCountsTheCaretInCharacters();
    void theBarReadsTheBoxAsSaveDoes();
    void whatTheBoxShowsIsWhatSaveWrites_data();
    void whatTheBoxShowsIsWhatSaveWrites();
    void theBoxTakesOnlyWhatItDrawsInOrder_data();
    void theBoxTakesOnlyWhatItDrawsInOrder();
    void theBoxRefusesASignThatItDrawsAndTheRulesDoNotRead_data();
    void theBoxRefusesASignThatItDrawsAndTheRulesDoNotRead();
    void scrollBarKeys();
    void shortcutsWorkWithTheMenuClosed();
    void cancelChangesNothing();
    void open_data();
    void open();
    void loadingZeroRightAfterStartLeavesTheTextEmpty();
    void openShowsTheAmountItReadEvenWhereTheBarHeldIt();
    void aRefusedOpenGoesBackToTheLastAmountShownNotToOneOutOfRange();
    void save_data();
    void save();
    void saveBeforeAnyOpenTouchesNothing();
    void saveGoesToTheLastChosenFileEvenAfterAFailedLoad();
    void saveAfterTheFileChanged_data();
    void saveAfterTheFileChanged();
    void saveGoesOnlyIntoTheFileOpenRead();
    void dropOpensOneLocalFile();
    void noDropIsTakenWhileTheDialogIsUp();
    void theMenuTakesNoCommandWhileTheDialogIsUp();
    void aDialogThatCannotBeShownIsSaid();
    void altKeysTypeNothing_data();
    void altKeysTypeNothing();
    void aRefusedDropSaysWhereTheAmountShownWentBack();
    void dropIsOnlyEverACopy_data();
    void dropIsOnlyEverACopy();
    void dropOfAnythingElseIsRefused_data();
    void dropOfAnythingElseIsRefused();
    void namesThatAreNotUtf8OpenTheFileChosen();
    void namesAreShownAsPlainText();
    void messages_data();
    void messages();
    void exitClosesEveryWindow();
};

void MainWindowTest::startState()
{
    Harness h;
    frmMAin &w = h.window;
    QCOMPARE(w.windowTitle(), QStringLiteral("Purlex"));
    QCOMPARE(hsGold(w)->value(), 0);
    QCOMPARE(hsGold(w)->minimum(), 0);
    QCOMPARE(hsGold(w)->maximum(), 9999);
    QCOMPARE(hsGold(w)->singleStep(), 1);
    QCOMPARE(hsGold(w)->pageStep(), 10);
    QCOMPARE(h.chosenFile(), QString());
    QCOMPARE(Label1(w)->text(), QStringLiteral("Money:"));
    QCOMPARE(Label1(w)->geometry(), QRect(104, 16, 41, 17));
    QCOMPARE(txtGold(w)->geometry(), QRect(96, 32, 57, 19));
    QCOMPARE(hsGold(w)->geometry(), QRect(40, 80, 169, 17));
    QCOMPARE(txtGold(w)->palette().color(QPalette::Base), QColor(128, 128, 255));
    QCOMPARE(txtGold(w)->palette().color(QPalette::Text), QColor(255, 255, 0));
    QCOMPARE(Label1(w)->palette().color(QPalette::Window), QColor(128, 128, 255));
    QCOMPARE(Label1(w)->palette().color(QPalette::WindowText), QColor(255, 255, 0));
    QCOMPARE(Label1(w)->buddy(), txtGold(w));
    QCOMPARE(txtGold(w)->accessibleName(), QStringLiteral("Money"));
    QCOMPARE(hsGold(w)->accessibleName(), QStringLiteral("Money"));
    QVERIFY(hsGold(w)->accessibleDescription().contains(QLatin1String(" 1,")));
    QVERIFY(hsGold(w)->accessibleDescription().contains(QLatin1String(" 10.")));
    const QAccessibleInterface *picture =
        QAccessible::queryAccessibleInterface(Label1(w)->parentWidget());
    QCOMPARE(picture->role(), QAccessible::Graphic);
    QCOMPARE(picture->text(QAccessible::Name), QStringLiteral("Night scene"));
    QVERIFY(picture->text(QAccessible::Description).contains(QLatin1String("coins")));

    // Focus starts in the text box, Tab moves to the scroll bar, and the label is never visited.
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QCOMPARE(QApplication::focusWidget(), txtGold(w));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), hsGold(w));
    QCOMPARE(Label1(w)->focusPolicy(), Qt::NoFocus);
    QCOMPARE(txtGold(w)->text(), QString()); // nothing shows 0 until the value changes

    // The window opens at its designed size, and the desktop may make it larger: the client area
    // keeps its size, centred. It never gets smaller, which would hide controls.
    QCOMPARE(w.centralWidget()->size(), QSize(251, 217));
    const QSize designed = w.size();
    w.resize(designed + QSize(100, 60));
    QTRY_COMPARE(w.centralWidget()->size(), QSize(351, 277));
    QCOMPARE(Label1(w)->parentWidget()->geometry(), QRect(50, 30, 251, 217));
    w.resize(100, 100);
    QTRY_COMPARE(w.size(), designed);
    QCOMPARE(Label1(w)->parentWidget()->geometry(), QRect(0, 0, 251, 217));
}

void MainWindowTest::menuAndWiring()
{
    Harness h;
    frmMAin &w = h.window;
    const QList<QAction *> bar = w.menuBar()->actions();
    QCOMPARE(bar.size(), 2);
    QCOMPARE(bar[0]->menu(), fileMenu(w));
    QCOMPARE(menuText(bar[0]), QStringLiteral("File"));
    QCOMPARE(bar[1], menuItem(w, "abt"));
    QCOMPARE(menuText(menuItem(w, "abt")), QStringLiteral("About"));
    QVERIFY(!menuItem(w, "abt")->menu());

    const QList<QAction *> items = fileMenu(w)->actions();
    QCOMPARE(items, (QList<QAction *>{menuItem(w, "open"), menuItem(w, "Save"), menuItem(w, "li"), menuItem(w, "exit")}));
    QCOMPARE(menuText(menuItem(w, "open")), QStringLiteral("Open"));
    QCOMPARE(menuText(menuItem(w, "Save")), QStringLiteral("Save"));
    QVERIFY(menuItem(w, "li")->isSeparator());
    QCOMPARE(menuText(menuItem(w, "exit")), QStringLiteral("Exit"));
    QCOMPARE(menuItem(w, "open")->shortcut(), QKeySequence(QStringLiteral("Ctrl+O")));
    QCOMPARE(menuItem(w, "Save")->shortcut(), QKeySequence(QStringLiteral("Ctrl+S")));
    QVERIFY(menuItem(w, "exit")->shortcut().isEmpty());

    // The command runs after the triggering event has returned, and each handler is connected
    // once: one trigger, one dialog.
    menuItem(w, "open")->trigger();
    QCOMPARE(h.files.asked, 0);
    QTRY_COMPARE(h.files.asked, 1);
    QCoreApplication::processEvents();
    QCOMPARE(h.files.asked, 1);
    QCOMPARE(h.files.lastFilters, QStringList{QStringLiteral("Zsnes Save States (*.zs*)")});
}

void MainWindowTest::typingAndDraggingFollowEachOther_data()
{
    QTest::addColumn<int>("row");
    for (const auto &row : TypingCases)
        QTest::newRow(row.name) << int(&row - TypingCases);
}

namespace {

// The box's caret counted in characters, as the table counts it.
int caretInCharacters(const QLineEdit *box)
{
    return int(QStringView(box->text()).left(box->cursorPosition()).toUcs4().size());
}

// Keys typed one by one; a key of another script comes with its text, as a keyboard layout
// sends it.
void typeKeys(QLineEdit *box, const QString &keys)
{
    for (const char32_t key : keys.toStdU32String()) {
        if (key < 0x80) {
            QTest::keyClick(box, char(key));
            continue;
        }
        const QString text = QString::fromUcs4(&key, 1);
        QTest::sendKeyEvent(QTest::Press, box, Qt::Key_unknown, text, Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, box, Qt::Key_unknown, text, Qt::NoModifier);
    }
}

} // namespace

void MainWindowTest::typingAndDraggingFollowEachOther()
{
    QFETCH(int, row);
    const TypingCase &edit = TypingCases[row];
    Harness h;
    QLineEdit *box = txtGold(h.window);
    const QString path = h.saveState("game.zst", {std::uint8_t(edit.start & 0xFF),
                                                  std::uint8_t(edit.start >> 8), 0, 0});
    h.open(path);
    if (edit.replace) {
        box->selectAll();
        if (*edit.replace)
            typeKeys(box, QString::fromUtf8(edit.replace));
        else
            QTest::keyClick(box, Qt::Key_Backspace);
    }
    if (edit.caret >= 0) {
        QTest::keyClick(box, Qt::Key_Home);
        for (int i = 0; i < edit.caret; ++i)
            QTest::keyClick(box, Qt::Key_Right);
    }
    for (int i = 0; i < edit.erase; ++i)
        QTest::keyClick(box, Qt::Key_Backspace);
    typeKeys(box, QString::fromUtf8(edit.typed));
    if (edit.pasted) {
        QGuiApplication::clipboard()->setText(QString::fromUtf8(edit.pasted));
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    }

    QCOMPARE(h.value(), edit.value);
    QCOMPARE(h.text(), QString::fromUtf8(edit.text));
    QCOMPARE(caretInCharacters(box), edit.caretAfter);
    QVERIFY(h.messages.shown.isEmpty());

    // What Save writes is what the box shows, or nothing at all with a word why.
    writeFile(path.toStdString(), saveStateBytes(SaveStateSize, {0xAA, 0xBB, 0, 0}));
    h.save();
    const auto bytes = readFile(path.toStdString());
    if (edit.saved < 0) {
        QCOMPARE(h.messages.shown.size(), 1);
        QCOMPARE(bytes[FieldOffset] | bytes[FieldOffset + 1] << 8, 0xBBAA);
    } else {
        QVERIFY(h.messages.shown.isEmpty());
        QCOMPARE(bytes[FieldOffset] | bytes[FieldOffset + 1] << 8, edit.saved);
    }

    hsGold(h.window)->setValue(250); // a drag
    QCOMPARE(h.text(), QStringLiteral("250"));
}

void MainWindowTest::typingKeepsTheUndoHistory()
{
    // Each key changes the value, and the text already shows it: rewriting it anyway would
    // throw away what Undo takes back.
    Harness h;
    QLineEdit *box = txtGold(h.window);
    QTest::keyClicks(box, QStringLiteral("17"));
    QCOMPARE(h.value(), 17);
    QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(h.text(), QString());

    // A key that a full box refuses leaves the history too.
    QTest::keyClicks(box, QStringLiteral("12345"));
    QCOMPARE(h.text(), QStringLiteral("1234"));
    QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(h.text(), QString());

    // A text set whole, as a screen reader sets it, has no history and is cut.
    box->setText(QStringLiteral("1234"));
    box->setText(QStringLiteral("12345"));
    QCOMPARE(h.text(), QStringLiteral("1234"));
    // One that would be drawn in another order or read as another number leaves the text as it
    // was, as Undo would.
    for (const QString &refused : {u"1\u06282"_s, u"1\u00BD"_s, u"\u20135"_s}) {
        box->setText(refused);
        QCOMPARE(h.text(), QStringLiteral("1234"));
        QCOMPARE(h.value(), 1234);
    }
}

void MainWindowTest::aDragCountsTheCaretInCharacters()
{
    // Mathematical letters, two UTF-16 units each: the caret between them is one character
    // from the end, and stays one character from the end of the amount a drag writes.
    Harness h;
    QLineEdit *box = txtGold(h.window);
    box->insert(QStringLiteral("\U0001D4B6\U0001D4B7"));
    QTest::keyClick(box, Qt::Key_Left);
    hsGold(h.window)->setValue(250);
    QCOMPARE(h.text(), QStringLiteral("250"));
    QCOMPARE(box->cursorPosition(), 2);
}

void MainWindowTest::theBarReadsTheBoxAsSaveDoes()
{
    // Arabic-Indic 1.5 names 2; the value changes, so the box then shows it in plain digits.
    Harness h;
    txtGold(h.window)->insert(QStringLiteral("\u0661\u066B\u0665"));
    QCOMPARE(h.value(), 2);
    QCOMPARE(h.text(), QStringLiteral("2"));
}

void MainWindowTest::whatTheBoxShowsIsWhatSaveWrites_data()
{
    // A text, and one of plain characters that the box draws alike, pixel for pixel.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("lookalikes");
    QTest::addColumn<int>("written");
    QTest::newRow("a unit separator is drawn as a blank") << u"\u001F5"_s << u" 5"_s << 5;
    QTest::newRow("an escape is drawn as a blank") << u"\u001B5"_s << u" 5"_s << 5;
    QTest::newRow("a NUL is drawn as a blank") << QString(QChar(0)) + u"5"_s << u" 5"_s << 5;
    // Qt's line edit draws it as a blank up to Qt 6.7, and as nothing since: either way, Save
    // reads what the box shows.
    QTest::newRow("an object replacement character is drawn as a blank or as nothing")
        << u"\uFFFC5"_s << u" 5|5"_s << 5;
    QTest::newRow("an unassigned character is drawn as nothing") << u"4\uFFF02"_s << u"42"_s << 42;
    QTest::newRow("an unassigned tag is drawn as nothing") << u"4\U000E0FFF2"_s << u"42"_s << 42;
}

void MainWindowTest::whatTheBoxShowsIsWhatSaveWrites()
{
    QFETCH(QString, text);
    QFETCH(QString, lookalikes); // one of them, split by |
    QFETCH(int, written);
    Harness h;
    const QString path = h.saveState("game.zst", {0, 0, 0, 0});
    h.open(path);
    QLineEdit *box = txtGold(h.window);
    QList<QImage> drawn;
    const QStringList texts = QStringList{text} + lookalikes.split(u'|');
    for (const QString &shown : texts) {
        // The value is held first, so that the text is left as it is put in.
        hsGold(h.window)->setValue(written);
        box->setText(shown);
        box->setCursorPosition(0);
        QCOMPARE(box->text(), shown);
        h.save();
        QCOMPARE(h.messages.shown, QStringList());
        const auto bytes = readFile(path.toStdString());
        QCOMPARE(bytes[FieldOffset] | bytes[FieldOffset + 1] << 8, written);
        drawn << box->grab().toImage();
    }
    QVERIFY(drawn.indexOf(drawn.front(), 1) > 0);
}

namespace {

// What the box draws: the text as an input method's unfinished text, laid out with the box's own
// text, each UTF-16 unit on a background of its own colour, and marks in a colour of their own.
struct Drawn {
    QImage image;
    QList<int> cells; // for each column, the unit whose background it shows; -1 for none
    QColor text, base;

    static QColor backgroundOf(int at) { return QColor(10 + 20 * at, 200, 100); }
    static constexpr QColor Marks{220, 0, 0};

    // The colour nearest a pixel's, of those that may be there.
    QColor nearest(int x, int y) const
    {
        const QColor colour = image.pixelColor(x, y);
        const auto distance = [&colour](const QColor &other) {
            return std::abs(colour.red() - other.red()) + std::abs(colour.green() - other.green()) +
                   std::abs(colour.blue() - other.blue());
        };
        QColor nearest = base;
        for (const QColor &other : {cells[x] < 0 ? base : backgroundOf(cells[x]), text, Marks})
            if (distance(other) < distance(nearest))
                nearest = other;
        return nearest;
    }
    bool inked(int x, int y) const { return nearest(x, y) == text; }
    bool markedUp(int x, int y) const { return nearest(x, y) == Marks; }
};

Drawn drawnByTheBox(QLineEdit *box, const QString &text)
{
    QList<QInputMethodEvent::Attribute> colours;
    for (int at = 0; at < text.size(); ++at) {
        QTextCharFormat format;
        format.setBackground(Drawn::backgroundOf(at));
        if (text[at].isMark())
            format.setForeground(Drawn::Marks);
        colours.append({QInputMethodEvent::TextFormat, at, 1, format});
    }
    QInputMethodEvent composing(text, colours);
    QApplication::sendEvent(box, &composing);
    Drawn drawn{box->grab().toImage(), {}, box->palette().color(QPalette::Text),
                box->palette().color(QPalette::Base)};
    QInputMethodEvent done;
    QApplication::sendEvent(box, &done);
    for (int x = 0; x < drawn.image.width(); ++x) {
        int cell = -1;
        for (int y = 0; y < drawn.image.height() && cell < 0; ++y) {
            const QColor colour = drawn.image.pixelColor(x, y);
            if (colour.green() == 200 && colour.blue() == 100)
                cell = (colour.red() - 10) / 20;
        }
        drawn.cells.append(cell);
    }
    return drawn;
}

} // namespace

void MainWindowTest::theBoxTakesOnlyWhatItDrawsInOrder_data()
{
    // Texts, and whether the box draws their characters from left to right in the order typed.
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("inOrder");
    QTest::newRow("digits and letters") << u"12ab"_s << true;
    QTest::newRow("a leading blank") << u" 7"_s << true;
    QTest::newRow("1, beh, 2: 2 beh 1") << u"1\u06282"_s << false;
    QTest::newRow("beh, 1") << u"\u06281"_s << false;
    QTest::newRow("1, alef") << u"1\u05D0"_s << false;
    QTest::newRow("alef, bet") << u"\u05D0\u05D1"_s << false;
    QTest::newRow("alef, a blank") << u"\u05D0 "_s << false;
    QTest::newRow("a lone alef") << u"\u05D0"_s << true;
    QTest::newRow("a, a blank, 1, alef: the alef last") << u"a 1\u05D0"_s << true;
    QTest::newRow("1, a blank, 2, alef: 2 1 from the right") << u"1 2\u05D0"_s << false;
    QTest::newRow("Arabic-Indic 123") << u"\u0661\u0662\u0663"_s << true;
    QTest::newRow("Arabic-Indic 1, a blank, 2") << u"\u0661 \u0662"_s << false;
    QTest::newRow("Arabic-Indic 1, a minus, 2") << u"\u0661-\u0662"_s << false;
    QTest::newRow("Arabic-Indic 1, a comma, 2") << u"\u0661,\u0662"_s << true;
    QTest::newRow("Arabic-Indic 1, the Arabic decimal separator, 2")
        << u"\u0661\u066B\u0662"_s << true;
    QTest::newRow("Arabic-Indic 1, a next line, 2") << u"\u0661\u0085\u0662"_s << true;
    QTest::newRow("Arabic-Indic 1, a blank, plain 2") << u"\u0661 2"_s << true;
    QTest::newRow("plain 1, a blank, Arabic-Indic 1") << u"1 \u0661"_s << true;
    QTest::newRow("Arabic-Indic 1, a blank at the end") << u"\u0661 "_s << true;
    QTest::newRow("Persian 1, a blank, 2, which are European digits")
        << u"\u06F1 \u06F2"_s << true;
    // Brackets take the direction of what they hold, as a pair.
    QTest::newRow("Arabic-Indic 1 in brackets, then 1") << u"(\u0661)\u0661"_s << true;
    QTest::newRow("beh in brackets, then 1") << u"(\u0628)1"_s << false;
}

void MainWindowTest::theBoxTakesOnlyWhatItDrawsInOrder()
{
    QFETCH(QString, text);
    QFETCH(bool, inOrder);
    Harness h;
    QLineEdit *box = txtGold(h.window);

    // The characters as the box draws them, read from left to right.
    const QRect place = box->geometry();
    box->resize(place.width() * 10, place.height()); // room for a tab
    const Drawn drawn = drawnByTheBox(box, text);
    box->setGeometry(place);
    QList<int> order;
    for (const int at : drawn.cells)
        if (at >= 0 && (order.isEmpty() || order.back() != at))
            order.append(at);
    QCOMPARE(order.size(), text.size());
    QCOMPARE(std::is_sorted(order.begin(), order.end()), inOrder);

    // Pasted, it is taken only where it is drawn in order (and then shown in plain digits where
    // it changes the amount).
    box->insert(text);
    QCOMPARE(!box->text().isEmpty(), inOrder);
}

namespace {

// The rows that the ink in `columns` spans, where it is one horizontal bar at least twice as wide
// as it is tall: each column holds one run of ink, and but for a sixteenth of them at either end,
// where a stroke may taper or slant, they all start and end on the same rows, give or take half
// the bar's thickness.
std::optional<std::pair<int, int>> barIn(const Drawn &drawn, const QList<int> &columns)
{
    QList<std::pair<int, int>> runs; // the ink of each column that holds any, top and bottom
    for (const int x : columns) {
        std::optional<std::pair<int, int>> run;
        for (int y = 0; y < drawn.image.height(); ++y) {
            if (!drawn.inked(x, y))
                continue;
            if (run && run->second != y - 1)
                return std::nullopt; // a second run in one column
            run = std::pair{run ? run->first : y, y};
        }
        if (run)
            runs.append(*run);
    }
    if (runs.size() < 4)
        return std::nullopt;
    const qsizetype end = runs.size() / 16;
    const auto middle = runs.mid(end, runs.size() - 2 * end);
    QList<int> tops, bottoms, thicknesses;
    for (const auto &[top, bottom] : middle) {
        tops.append(top);
        bottoms.append(bottom);
        thicknesses.append(bottom - top + 1);
    }
    std::sort(tops.begin(), tops.end());
    std::sort(bottoms.begin(), bottoms.end());
    std::sort(thicknesses.begin(), thicknesses.end());
    const int leeway = std::max(1, thicknesses[thicknesses.size() / 2] / 2);
    if (tops.back() - tops.front() > leeway || bottoms.back() - bottoms.front() > leeway ||
        runs.size() < 2 * (bottoms.back() - tops.front() + 1))
        return std::nullopt;
    return std::pair{tops.front(), bottoms.back()};
}

QList<int> columnsOf(const Drawn &drawn, int at)
{
    QList<int> columns;
    for (int x = 0; x < drawn.cells.size(); ++x)
        if (drawn.cells[x] == at)
            columns.append(x);
    return columns;
}

const QString Nothing, ADash = u"a dash before the number"_s, AMarkAlone = u"a mark on its own"_s;

// What the box draws in `text` that the rules do not read, as a person sees it: marks drawn where
// no character that the rules read as one is (beside the text, or on a blank), the middle of their
// ink outside the ink of every such character; or, before the first digit, a character drawn as
// a bar across the middle half of that digit's height, which reads as a minus.
QString unreadSign(QLineEdit *box, const QString &text)
{
    const Drawn drawn = drawnByTheBox(box, text);
    // The columns each character that the rules read as one draws its ink over, and the middle of
    // the marks' ink.
    QList<std::pair<int, int>> read;
    for (int at = 0; at < text.size(); ++at) {
        if (text[at].isSpace() || text[at].isMark())
            continue;
        std::pair<int, int> span{drawn.image.width(), -1};
        for (const int x : columnsOf(drawn, at)) {
            for (int y = 0; y < drawn.image.height(); ++y) {
                if (drawn.inked(x, y))
                    span = {std::min(span.first, x), std::max(span.second, x)};
            }
        }
        read.append(span);
    }
    qint64 markInk = 0, columnsTimesInk = 0;
    for (int x = 0; x < drawn.image.width(); ++x) {
        for (int y = 0; y < drawn.image.height(); ++y) {
            if (drawn.markedUp(x, y)) {
                ++markInk;
                columnsTimesInk += x;
            }
        }
    }
    if (markInk > 0 && std::none_of(read.begin(), read.end(), [&](std::pair<int, int> span) {
            return span.first * markInk <= columnsTimesInk &&
                   columnsTimesInk <= span.second * markInk;
        }))
        return AMarkAlone;

    const auto digit = std::find_if(text.begin(), text.end(), [](QChar c) { return c.isDigit(); });
    if (digit == text.end())
        return Nothing;
    int top = drawn.image.height(), bottom = -1;
    for (const int x : columnsOf(drawn, int(digit - text.begin()))) {
        for (int y = 0; y < drawn.image.height(); ++y) {
            if (drawn.inked(x, y)) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    const int quarter = (bottom - top + 1) / 4;
    for (int at = 0; at < digit - text.begin(); ++at) {
        const auto bar = barIn(drawn, columnsOf(drawn, at));
        if (bar && bar->first + bar->second >= 2 * (top + quarter) &&
            bar->first + bar->second <= 2 * (bottom - quarter))
            return ADash;
    }
    return Nothing;
}

} // namespace

void MainWindowTest::theBoxRefusesASignThatItDrawsAndTheRulesDoNotRead_data()
{
    // Texts, and what the box draws in them that the rules do not read. The katakana and the
    // ideograph are drawn by a font that has them (fonts-sawarabi-gothic, which scripts/setup
    // installs): without one they show as boxes.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("unread");
    QTest::newRow("a box drawing before 5") << u"\u25005"_s << ADash;
    QTest::newRow("a heavy box drawing before 5") << u"\u25015"_s << ADash;
    QTest::newRow("a hyphen bullet before 5") << u"\u20435"_s << ADash;
    QTest::newRow("a blank, then a box drawing before 5") << u" \u25005"_s << ADash;
    QTest::newRow("the katakana prolonged sound mark before 5") << u"\u30FC5"_s << ADash;
    QTest::newRow("its halfwidth form before 5") << u"\uFF705"_s << ADash;
    QTest::newRow("the ideograph one before 5") << u"\u4E005"_s << ADash;
    QTest::newRow("an underscore before 5, on the baseline") << u"_5"_s << Nothing;
    QTest::newRow("a macron before 5, high") << u"\u00AF5"_s << Nothing;
    QTest::newRow("a tilde before 5, a wave") << u"~5"_s << Nothing;
    QTest::newRow("an equals sign before 5, two bars") << u"=5"_s << Nothing;
    QTest::newRow("a double box drawing before 5, two bars") << u"\u25505"_s << Nothing;
    QTest::newRow("a middle dot before 5, no wider than tall") << u"\u00B75"_s << Nothing;
    QTest::newRow("a not sign before 5, a bar with a hook") << u"\u00AC5"_s << Nothing;
    QTest::newRow("a letter before 5") << u"a5"_s << Nothing;
    QTest::newRow("the ideograph one after 12") << u"12\u4E00"_s << Nothing;
    QTest::newRow("the katakana prolonged sound mark after 5") << u"5\u30FC"_s << Nothing;
    QTest::newRow("a box drawing alone") << u"\u2500"_s << Nothing;
    QTest::newRow("a long stroke before 5") << u"\u03365"_s << AMarkAlone;
    QTest::newRow("a short stroke on a blank before 5") << u" \u03355"_s << AMarkAlone;
    QTest::newRow("a dot below on a blank between 1 and 5") << u"1 \u03235"_s << AMarkAlone;
    QTest::newRow("a long stroke on a zero width space before 5") << u"\u200B\u03365"_s
                                                                   << AMarkAlone;
    QTest::newRow("a long stroke through 5") << u"5\u0336"_s << Nothing;
    QTest::newRow("a long stroke through a letter before 5") << u"a\u03365"_s << Nothing;
    QTest::newRow("a dot below on 1 before a blank and 5") << u"1\u0323 5"_s << Nothing;
    QTest::newRow("a combining grapheme joiner, drawn as nothing, before 5") << u"\u034F5"_s
                                                                            << Nothing;
    QTest::newRow("a variation selector, drawn as nothing, before 5") << u"\uFE0F5"_s << Nothing;
}

void MainWindowTest::theBoxRefusesASignThatItDrawsAndTheRulesDoNotRead()
{
    QFETCH(QString, text);
    QFETCH(QString, unread);
    Harness h;
    QLineEdit *box = txtGold(h.window);

    // Looked at in the box's font, at a size where a pixel is a small part of a stroke, with room
    // on every side, so that the frame cuts off nothing drawn before the text or by a taller font
    // that draws some of its characters.
    const QRect place = box->geometry();
    const QFont font = box->font();
    QFont large = font;
    large.setPixelSize(48);
    box->setFont(large);
    box->setTextMargins(48, 0, 48, 0);
    box->resize(place.width() * 10, 192);
    QCOMPARE(unreadSign(box, text), unread);
    box->setTextMargins(0, 0, 0, 0);
    box->setFont(font);
    box->setGeometry(place);

    // Pasted, it is taken only where the box draws nothing that the rules do not read.
    box->insert(text);
    QCOMPARE(!box->text().isEmpty(), unread.isEmpty());
}

void MainWindowTest::scrollBarKeys()
{
    Harness h;
    h.window.show();
    QVERIFY(QTest::qWaitForWindowActive(&h.window));
    hsGold(h.window)->setFocus();

    const struct {
        Qt::Key key;
        int value;
    } presses[] = {
        {Qt::Key_Right, 1}, {Qt::Key_PageDown, 11}, {Qt::Key_PageUp, 1},
        {Qt::Key_Left, 0},  {Qt::Key_Left, 0},      {Qt::Key_End, 9999},
    };
    for (const auto &press : presses) {
        QTest::keyClick(hsGold(h.window), press.key);
        QCOMPARE(h.value(), press.value);
        QCOMPARE(h.text(), QString::number(press.value));
    }
}

void MainWindowTest::shortcutsWorkWithTheMenuClosed()
{
    Harness h;
    h.window.show();
    QVERIFY(QTest::qWaitForWindowActive(&h.window));
    QVERIFY(!fileMenu(h.window)->isVisible());

    QTest::keyClick(&h.window, Qt::Key_O, Qt::ControlModifier);
    QTRY_COMPARE(h.files.asked, 1);

    QTest::keyClick(&h.window, Qt::Key_S, Qt::ControlModifier);
    QTRY_COMPARE(h.messages.shown.size(), 1); // nothing opened yet, so Save says so
}

void MainWindowTest::cancelChangesNothing()
{
    Harness h;
    const QString path = h.saveState("game.zst", {0xF4, 0x01, 0, 0});
    h.open(path);
    hsGold(h.window)->setValue(800);

    h.files.answers << std::nullopt;
    h.run(menuItem(h.window, "open"));
    QCOMPARE(h.files.asked, 2);
    QCOMPARE(h.value(), 800);
    QCOMPARE(h.text(), QStringLiteral("800"));
    QCOMPARE(h.chosenFile(), path);
    QCOMPARE(h.files.lastStart, path); // the dialog opened where the last choice was
    QVERIFY(h.messages.shown.isEmpty());
}

void MainWindowTest::open_data()
{
    QTest::addColumn<QString>("kind"); // "file", or what stands at the path instead
    QTest::addColumn<Bytes>("money");
    QTest::addColumn<qint64>("size");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("message"); // a part of it, or empty for none

    // Each row starts after a load of 500 and a drag to 800.
    const qint64 full = SaveStateSize;
    const Bytes none;
    QTest::newRow("1000") << "file" << Bytes{0xE8, 0x03, 0, 0} << full << 1000 << "";
    QTest::newRow("9999") << "file" << Bytes{0x0F, 0x27, 0, 0} << full << 9999 << "";
    QTest::newRow("0") << "file" << Bytes{0, 0, 0, 0} << full << 0 << "";
    QTest::newRow("75535 leaves the controls")
        << "file" << Bytes{0x0F, 0x27, 0x01, 0} << full << 800
        << "holds the amount 75535, which lies outside 0 to 9999. The amount shown was not "
           "changed. Save still writes the amount in the box into this file.";
    QTest::newRow("10000 leaves the controls")
        << "file" << Bytes{0x10, 0x27, 0, 0} << full << 800 << "holds the amount 10000";
    QTest::newRow("-1 leaves the controls")
        << "file" << Bytes{0xFF, 0xFF, 0xFF, 0xFF} << full << 800 << "holds the amount -1";
    QTest::newRow("too short by one byte puts back 500")
        << "file" << Bytes{0xE8, 0x03, 0} << qint64(FieldOffset + 3) << 500
        << "too short to hold the money field: it has 76570 bytes, and reading the amount needs "
           "76571. The amount shown went back to 500, the amount last read. Save still writes the "
           "amount in the box into this file.";
    QTest::newRow("an empty file puts back 500")
        << "file" << none << qint64(0) << 500
        << "too short to hold the money field: it has 0 bytes";
    QTest::newRow("a file of one byte puts back 500")
        << "file" << none << qint64(1) << 500
        << "too short to hold the money field: it has 1 byte,";
    QTest::newRow("missing puts back 500") << "missing" << none << full << 500 << "does not exist";
    QTest::newRow("a folder puts back 500")
        << "folder" << none << full << 500 << "not a regular file: it is a folder";
    for (const auto &special : specialFilesToOpen())
        QTest::newRow(special.row) << QString::fromUtf8(special.kind) << none << full << 500
                                   << QString::fromUtf8(special.words);
}

void MainWindowTest::open()
{
    QFETCH(QString, kind);
    QFETCH(Bytes, money);
    QFETCH(qint64, size);
    QFETCH(int, value);
    QFETCH(QString, message);

    Harness h;
    h.open(h.saveState("first.zst", {0xF4, 0x01, 0, 0}));
    hsGold(h.window)->setValue(800);
    QCOMPARE(h.text(), QStringLiteral("800"));

    auto path = h.folder.file("game.zst");
    auto bytes = saveStateBytes(static_cast<std::size_t>(size));
    if (kind == "file") {
        if (size > qint64(FieldOffset))
            std::copy(money.begin(),
                      money.begin() + std::min<qint64>(money.size(), size - FieldOffset),
                      bytes.begin() + FieldOffset);
        writeFile(path, bytes);
    } else if (kind == "folder") {
        std::filesystem::create_directory(path);
    } else if (kind != "missing") {
        path = makeInPlace(kind.toStdString(), path).string();
    }

    h.open(QString::fromStdString(path));
    QCOMPARE(h.value(), value);
    QCOMPARE(h.text(), QString::number(value));
    if (message.isEmpty()) {
        QCOMPARE(h.messages.shown, QStringList());
    } else {
        QCOMPARE(h.messages.shown.size(), 1);
        QVERIFY2(h.messages.shown.front().contains(message), qPrintable(h.messages.shown.front()));
        QVERIFY(h.messages.shown.front().contains(QString::fromStdString(path)));
        // Said where the amount shown went back, and only there.
        QCOMPARE(h.messages.shown.front().contains(
                     u"The amount shown went back to 500, the amount last read."_s),
                 value == 500);
    }
    if (kind == "file")
        QCOMPARE(readFile(path), bytes); // opening never writes
    if (kind == "missing")
        QVERIFY(!std::filesystem::exists(path)); // nor creates
}

void MainWindowTest::loadingZeroRightAfterStartLeavesTheTextEmpty()
{
    Harness h;
    h.open(h.saveState("zero.zst", {0, 0, 0, 0}));
    QCOMPARE(h.value(), 0);
    QCOMPARE(h.text(), QString());
    QVERIFY(h.messages.shown.isEmpty());
}

void MainWindowTest::openShowsTheAmountItReadEvenWhereTheBarHeldIt()
{
    // An edit thrown away by opening the file again: Save then writes what Open read.
    Harness h;
    const QString path = h.saveState("game.zst", {0xD2, 0x04, 0, 0});
    const QString other = h.saveState("other.zst", {0xD2, 0x04, 0, 0});
    h.open(path);
    QCOMPARE(h.text(), u"1234"_s);
    const struct {
        const char *name;
        QString typed;
        QString opened;
    } edits[] = {
        {"emptied, the same file again", u""_s, path},
        {"emptied, another file that holds the same amount", u""_s, other},
        {"a text that names no amount", u"12a"_s, path},
        {"an amount outside the range", u"-5"_s, path},
    };
    for (const auto &edit : edits) {
        QTest::keyClick(txtGold(h.window), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(txtGold(h.window), Qt::Key_Delete);
        txtGold(h.window)->insert(edit.typed); // pasted
        QCOMPARE(h.text(), edit.typed);
        QCOMPARE(h.value(), 1234);
        h.open(edit.opened);
        QVERIFY2(h.text() == u"1234"_s, edit.name);
        h.save();
        QCOMPARE(h.messages.shown, QStringList());
        const auto bytes = readFile(edit.opened.toStdString());
        QCOMPARE(bytes[FieldOffset] | bytes[FieldOffset + 1] << 8, 1234);
    }
}

void MainWindowTest::aRefusedOpenGoesBackToTheLastAmountShownNotToOneOutOfRange()
{
    // 1234, then 75535, which is refused; then "7a" typed and a file too short to read the
    // field from, but long enough to write into.
    Harness h;
    h.open(h.saveState("a.zst", {0xD2, 0x04, 0, 0}));
    h.open(h.saveState("big.zst", {0x0F, 0x27, 0x01, 0}));
    QCOMPARE(h.text(), u"1234"_s);
    txtGold(h.window)->selectAll();
    QTest::keyClicks(txtGold(h.window), u"7a"_s);
    QCOMPARE(h.value(), 7);
    const QString shortFile = h.saveState("short.zst", {0x11, 0x22, 0x33}, FieldOffset + 3);
    h.messages.shown.clear();
    h.open(shortFile);
    QCOMPARE(h.text(), u"1234"_s);
    QCOMPARE(h.value(), 1234);
    QCOMPARE(h.messages.shown.size(), 1);
    QVERIFY2(h.messages.shown.front().endsWith(
                 u"The amount shown went back to 1234, the last amount read that lies within 0 to "
                 u"9999. Save still writes the amount in the box into this file."_s),
             qPrintable(h.messages.shown.front()));
    h.messages.shown.clear();
    h.save();
    QCOMPARE(h.messages.shown, QStringList());
    const auto bytes = readFile(shortFile.toStdString());
    QCOMPARE(bytes[FieldOffset] | bytes[FieldOffset + 1] << 8, 1234);
}

void MainWindowTest::save_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("written"); // -1: refused, nothing written
    QTest::addColumn<QString>("message"); // what a refusal says; empty for none

    // Save writes the number the text starts with; a digit of any script is that digit.
    QTest::newRow("1234") << "1234" << 1234 << "";
    QTest::newRow("empty writes 0") << "" << 0 << "";
    QTest::newRow("letters write 0") << "abc" << 0 << "";
    QTest::newRow("an Arabic-Indic 3 writes 3") << QStringLiteral("\u0663") << 3 << "";
    QTest::newRow("fullwidth 12 writes 12") << QStringLiteral("\uFF11\uFF12") << 12 << "";
    QTest::newRow("12x writes 12") << "12x" << 12 << "";
    QTest::newRow("1e3 writes 1: no exponents") << "1e3" << 1 << "";
    QTest::newRow("+5 writes 5") << "+5" << 5 << "";
    QTest::newRow("a leading space") << " 7" << 7 << "";
    QTest::newRow("7. writes 7") << "7." << 7 << "";
    QTest::newRow(".5 rounds to even 0") << ".5" << 0 << "";
    QTest::newRow("7.5 rounds to even 8") << "7.5" << 8 << "";
    QTest::newRow("99.5 rounds to even 100") << "99.5" << 100 << "";
    QTest::newRow("-0 writes 0") << "-0" << 0 << "";
    QTest::newRow("an invisible right-to-left mark") << QStringLiteral("\u200F42") << 42 << "";
    QTest::newRow("a no-break space") << QStringLiteral("\u00A042") << 42 << "";
    QTest::newRow("a zero-width space after") << QStringLiteral("42\u200B") << 42 << "";
    QTest::newRow("an invisible combining mark between") << QStringLiteral("1\u034F2") << 12 << "";
    QTest::newRow("-5 is refused")
        << "-5" << -1
        << QStringLiteral("Nothing was saved: the amount \"\u2068-5\u2069\" lies outside 0 to "
                          "9999.");
    QTest::newRow("a minus sign is refused as -5")
        << QStringLiteral("\u22125") << -1
        << QStringLiteral("Nothing was saved: the amount \"\u2068\u22125\u2069\" lies outside 0 to "
                          "9999.");
    QTest::newRow("a fullwidth minus is refused as -5")
        << QStringLiteral("\uFF0D5") << -1
        << QStringLiteral("Nothing was saved: the amount \"\u2068\uFF0D5\u2069\" lies outside 0 to "
                          "9999.");
    QTest::newRow("a unit separator before a minus is refused as -5, shown by its code")
        << QStringLiteral("\u001F-5") << -1
        << QStringLiteral("Nothing was saved: the amount \"\u2068\u2066<U+001F>\u2069-5\u2069\" lies "
                          "outside 0 to 9999.");
    QTest::newRow("a fullwidth plus writes 5") << QStringLiteral("\uFF0B\uFF15") << 5 << "";
    QTest::newRow("a fullwidth 1.5 rounds to even 2")
        << QStringLiteral("\uFF11\uFF0E\uFF15") << 2 << "";
    QTest::newRow("an Arabic decimal separator: 1.5 rounds to even 2")
        << QStringLiteral("\u0661\u066B\u0665") << 2 << "";
    QTest::newRow("a vertical tab before") << QStringLiteral("\u000B5") << 5 << "";
    QTest::newRow("a form feed before") << QStringLiteral("\u000C5") << 5 << "";
    QTest::newRow("a next line before") << QStringLiteral("\u00855") << 5 << "";
    QTest::newRow("a line separator before") << QStringLiteral("\u20285") << 5 << "";
    QTest::newRow("a paragraph separator before") << QStringLiteral("\u20295") << 5 << "";
    // What the box shows as a blank is one, and what it shows as nothing is not there.
    QTest::newRow("a unit separator before") << QStringLiteral("\u001F5") << 5 << "";
    QTest::newRow("an escape before") << QStringLiteral("\u001B5") << 5 << "";
    QTest::newRow("a NUL before") << QString(QChar(0)) + QStringLiteral("5") << 5 << "";
    QTest::newRow("an object replacement character before") << QStringLiteral("\uFFFC5") << 5 << "";
    QTest::newRow("a Braille blank before") << QStringLiteral("\u28005") << 5 << "";
    QTest::newRow("a Hangul filler before, dropped") << QStringLiteral("\u31645") << 5 << "";
    QTest::newRow("a halfwidth Hangul filler between, dropped")
        << QStringLiteral("4\uFFA02") << 42 << "";
    QTest::newRow("an unassigned character drawn as nothing between")
        << QStringLiteral("4\uFFF02") << 42 << "";
    QTest::newRow("a delete character, drawn as a box, before")
        << QStringLiteral("\u007F5") << 0 << "";
    QTest::newRow("1,5 writes 1: a comma is no decimal point") << "1,5" << 1 << "";
    // Mathematical digits take two UTF-16 units each; the box holds four characters.
    QTest::newRow("1, 2, 3 in wide digits fit whole")
        << QStringLiteral("1\U0001D7D0\U0001D7D1") << 123 << "";
    QTest::newRow("five wide digits are cut to four")
        << QStringLiteral("\U0001D7CF\U0001D7D0\U0001D7D1\U0001D7D2\U0001D7D3") << 1234 << "";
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
    txtGold(h.window)->selectAll();
    txtGold(h.window)->insert(text); // as a paste does

    h.save();

    auto expected = original;
    if (written >= 0) {
        expected[FieldOffset] = static_cast<std::uint8_t>(written & 0xFF);
        expected[FieldOffset + 1] = static_cast<std::uint8_t>(written >> 8);
    }
    QCOMPARE(h.messages.shown, message.isEmpty() ? QStringList() : QStringList{message});
    QCOMPARE(readFile(path.toStdString()), expected);
}

void MainWindowTest::saveBeforeAnyOpenTouchesNothing()
{
    Harness h;
    const QString before = QDir::currentPath();
    QDir::setCurrent(QString::fromStdString(h.folder.path().string()));
    txtGold(h.window)->setText(QStringLiteral("1234"));
    choose(h.window, "Save");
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
    txtGold(h.window)->setText(QStringLiteral("42"));
    h.save();
    const auto bytes = readFile(path.toStdString());
    QCOMPARE(bytes[FieldOffset], std::uint8_t(42));
    QCOMPARE(bytes[FieldOffset + 1], std::uint8_t(0));
    QCOMPARE(bytes[FieldOffset + 2], std::uint8_t(0x01)); // the upper half is left as it was
}

void MainWindowTest::saveAfterTheFileChanged_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("message");
    QTest::newRow("deleted") << "delete" << "does not exist";
    QTest::newRow("truncated below the field") << "truncate" << "too short to hold the money field";
    QTest::newRow("replaced by a folder") << "folder" << "is not a regular file";
    for (const auto &special : specialFilesReplacingAFile())
        QTest::newRow(special.row) << QString::fromUtf8(special.kind)
                                   << QString::fromUtf8(special.words);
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

    // Cut in place, it is still the file opened; the others take its name from it.
    if (change == "truncate")
        std::filesystem::resize_file(file, FieldOffset + 1);
    else
        std::filesystem::remove(file);
    if (change == "folder")
        std::filesystem::create_directory(file);
    else if (change != "delete" && change != "truncate")
        makeInPlace(change.toStdString(), file);

    txtGold(h.window)->setText(QStringLiteral("1234"));
    choose(h.window, "Save");
    QCOMPARE(h.messages.shown.size(), 1);
    QVERIFY2(h.messages.shown.front().contains(message), qPrintable(h.messages.shown.front()));
    if (change == "delete")
        QVERIFY(!std::filesystem::exists(file));
    if (change == "truncate") {
        auto cut = saveStateBytes(SaveStateSize, {0xE8, 0x03, 0, 0});
        cut.resize(FieldOffset + 1);
        QCOMPARE(readFile(file), cut);
    }
}

void MainWindowTest::saveGoesOnlyIntoTheFileOpenRead()
{
    // Open r.zst (100); another program renames r2.zst (200) over it; 4321 is typed and saved.
    Harness h;
    const QString path = h.saveState("r.zst", {0x64, 0, 0, 0});
    const QString second = h.saveState("r2.zst", {0xC8, 0, 0, 0});
    h.open(path);
    QCOMPARE(h.text(), u"100"_s);
    std::filesystem::rename(second.toStdString(), path.toStdString());
    txtGold(h.window)->setText(u"4321"_s);
    h.save();
    QCOMPARE(h.messages.shown,
             QStringList{u"Nothing was saved: the file at \u2068"_s + QDir::toNativeSeparators(path) +
                         u"\u2069 was replaced since it was opened. Open it again to see the "
                         u"amount it holds."_s});
    QCOMPARE(readFile(path.toStdString()), saveStateBytes(SaveStateSize, {0xC8, 0, 0, 0}));

    // Opened again, it is the file read, and Save goes into it.
    h.messages.shown.clear();
    h.open(path);
    QCOMPARE(h.text(), u"200"_s);
    txtGold(h.window)->setText(u"4321"_s);
    h.save();
    QCOMPARE(h.messages.shown, QStringList());
    QCOMPARE(readFile(path.toStdString()), saveStateBytes(SaveStateSize, {0xE1, 0x10, 0, 0}));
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

void MainWindowTest::noDropIsTakenWhileTheDialogIsUp()
{
    // A file dropped while the Open dialog is up would load behind it, or tell over it.
    Harness h;
    const QString dropped = h.saveState("dropped.zst", {0xE8, 0x03, 0, 0});
    bool taken = true;
    h.files.whileAsked = [&] { taken = drop(&h.window, {QUrl::fromLocalFile(dropped)}); };
    choose(h.window, "open"); // and cancelled
    QVERIFY(!taken);
    QCoreApplication::processEvents();
    QCOMPARE(h.text(), QString());
    QCOMPARE(h.messages.shown, QStringList());
    h.files.whileAsked = nullptr;
    QCOMPARE(h.chosenFile(), QString());

    // Once the dialog is gone, a drop is taken again.
    QVERIFY(drop(&h.window, {QUrl::fromLocalFile(dropped)}));
    QTRY_COMPARE(h.text(), u"1000"_s);
}

void MainWindowTest::theMenuTakesNoCommandWhileTheDialogIsUp()
{
    // The system's Open dialog on Windows is no modal window of Qt's, and its message loop runs
    // the commands that a screen reader chooses in the menu meanwhile: a second dialog inside the
    // first, a Save behind it, or an Exit that closed the window under it.
    Harness h;
    const QString path = h.saveState("game.zst", {0xE8, 0x03, 0, 0});
    h.open(path);
    txtGold(h.window)->setText(u"1234"_s);
    const Bytes before = readFile(path.toStdString());
    bool chosen = false; // once: a second dialog would choose again
    h.files.whileAsked = [&] {
        if (std::exchange(chosen, true))
            return;
        for (const char *command : {"open", "Save", "exit", "abt"})
            menuItem(h.window, command)->trigger();
        QCoreApplication::processEvents();
    };
    h.files.answers << std::nullopt; // cancelled
    h.window.show();
    h.run(menuItem(h.window, "open"));
    h.files.whileAsked = nullptr;
    QCOMPARE(h.files.asked, 2);
    QCOMPARE(readFile(path.toStdString()), before);
    QCOMPARE(h.messages.shown, QStringList());
    QVERIFY(!aboutWindow() || !aboutWindow()->isVisible());
    QVERIFY(h.window.isVisible());

    // Once the dialog is gone, the menu's commands run again.
    h.save();
    QCOMPARE(readFile(path.toStdString())[FieldOffset], std::uint8_t(0xD2));
}

void MainWindowTest::aDialogThatCannotBeShownIsSaid()
{
    // Taken for a cancel, it said nothing, and Ctrl+O seemed to do nothing at all.
    Harness h;
    const QString path = h.saveState("game.zst", {0xE8, 0x03, 0, 0});
    h.open(path);
    h.files.fails = DialogFailed{purlex::SystemError{errors::IoError}};
    h.open(h.saveState("other.zst", {0x64, 0, 0, 0}));
    QCOMPARE(h.messages.shown, QStringList{u"The Open dialog could not be shown: "_s +
                                           QString::fromUtf16(errors::IoErrorWords) +
                                           u". Nothing was opened."_s});
    QCOMPARE(h.text(), u"1000"_s);
    h.files.fails.reset();
    h.files.answers.clear();
    QCOMPARE(QDir::fromNativeSeparators(h.chosenFile()), QDir::fromNativeSeparators(path));
}

void MainWindowTest::altKeysTypeNothing_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QString>("text"); // what the key would type
    QTest::addColumn<QString>("shown");
    QTest::newRow("Alt+Z") << int(Qt::Key_Z) << Qt::KeyboardModifiers(Qt::AltModifier) << u"z"_s
                           << u"42"_s;
    QTest::newRow("Alt+4") << int(Qt::Key_4) << Qt::KeyboardModifiers(Qt::AltModifier) << u"4"_s
                           << u"42"_s;
    QTest::newRow("Alt+Shift+Z") << int(Qt::Key_Z) << (Qt::AltModifier | Qt::ShiftModifier)
                                 << u"Z"_s << u"42"_s;
    QTest::newRow("Alt+4 on the keypad") << int(Qt::Key_4) << (Qt::AltModifier | Qt::KeypadModifier)
                                         << u"4"_s << u"42"_s;
    // AltGr, which Windows sends as Ctrl+Alt, types what it makes.
    QTest::newRow("AltGr+5") << int(Qt::Key_5) << (Qt::ControlModifier | Qt::AltModifier)
                             << u"5"_s << u"425"_s;
}

void MainWindowTest::altKeysTypeNothing()
{
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QString, text);
    QFETCH(QString, shown);
    Harness h;
    QLineEdit *box = txtGold(h.window);
    QTest::keyClicks(box, u"42"_s);
    QTest::sendKeyEvent(QTest::Press, box, Qt::Key(key), text, modifiers);
    QTest::sendKeyEvent(QTest::Release, box, Qt::Key(key), text, modifiers);
    QCOMPARE(h.text(), shown);
    QCOMPARE(h.value(), shown.toInt());
}

void MainWindowTest::dropOpensOneLocalFile()
{
    Harness h;
    const QString path = h.saveState("dropped.zst", {0xE8, 0x03, 0, 0});
    QVERIFY(drop(&h.window, {QUrl::fromLocalFile(path)}));
    QTRY_COMPARE(h.value(), 1000);
    QCOMPARE(h.text(), QStringLiteral("1000"));
    QCOMPARE(QDir::fromNativeSeparators(h.chosenFile()), QDir::fromNativeSeparators(path));

    txtGold(h.window)->setText(QStringLiteral("1234"));
    choose(h.window, "Save");
    QCOMPARE(readFile(path.toStdString())[FieldOffset], std::uint8_t(0xD2));

    // The program the drag came from waits for the drop to return: the message comes after.
    QVERIFY(drop(&h.window, {QUrl::fromLocalFile(h.folder.file("missing.zst").c_str())}));
    QCOMPARE(h.messages.shown, QStringList());
    QTRY_COMPARE(h.messages.shown.size(), 1);
    QVERIFY(h.messages.shown.front().contains(QStringLiteral("does not exist")));
}

void MainWindowTest::aRefusedDropSaysWhereTheAmountShownWentBack()
{
    // A holds 1111; B is too short to hold the field, and C holds 75535.
    Harness h;
    const QString a = h.saveState("a.zst", {0x57, 0x04, 0, 0});
    const QString b = h.saveState("b.zst", {}, FieldOffset + 1);
    const QString c = h.saveState("c.zst", {0x0F, 0x27, 0x01, 0});
    const auto dropped = [&h](const QString &path) {
        h.messages.shown.clear();
        QVERIFY(drop(&h.window, {QUrl::fromLocalFile(path)}));
        QTRY_COMPARE(h.messages.shown.size(), 1);
    };
    const QString wentBackTo1111 = u"The amount shown went back to 1111, the amount last read."_s;

    // Nothing read yet: typed 3333 goes back to the 0 the program starts with.
    QTest::keyClicks(txtGold(h.window), u"3333"_s);
    dropped(b);
    QCOMPARE(h.text(), u"0"_s);
    QVERIFY2(h.messages.shown.front().contains(
                 u"The amount shown went back to 0, as no amount has been read yet."_s),
             qPrintable(h.messages.shown.front()));

    QVERIFY(drop(&h.window, {QUrl::fromLocalFile(a)}));
    QTRY_COMPARE(h.text(), u"1111"_s);
    txtGold(h.window)->selectAll();
    QTest::keyClicks(txtGold(h.window), u"3333"_s);
    dropped(b);
    QCOMPARE(h.text(), u"1111"_s);
    QVERIFY2(h.messages.shown.front().contains(wentBackTo1111),
             qPrintable(h.messages.shown.front()));

    // A text that names no amount leaves the bar at 1111; the box goes back all the same, and
    // Save would write 1111, not the 1 of "1a".
    txtGold(h.window)->selectAll();
    txtGold(h.window)->insert(u"1a"_s); // pasted
    QCOMPARE(hsGold(h.window)->value(), 1111);
    dropped(b);
    QCOMPARE(h.text(), u"1111"_s);
    QVERIFY2(h.messages.shown.front().contains(wentBackTo1111),
             qPrintable(h.messages.shown.front()));

    // Nothing changed this time, so nothing is said of it.
    dropped(b);
    QCOMPARE(h.text(), u"1111"_s);
    QVERIFY2(!h.messages.shown.front().contains(u"went back"_s),
             qPrintable(h.messages.shown.front()));

#ifndef _WIN32 // links are made by administrators there, and wine makes none
    // A link to nothing, dropped as any file is.
    const std::string d = h.folder.file("d.zst");
    std::filesystem::create_symlink(h.folder.file("nowhere.zst"), d);
    hsGold(h.window)->setValue(3333); // a drag
    dropped(QString::fromStdString(d));
    QCOMPARE(h.text(), u"1111"_s);
    QVERIFY2(h.messages.shown.front().contains(u"does not exist. "_s + wentBackTo1111),
             qPrintable(h.messages.shown.front()));
#endif

    // An amount out of range leaves the amount shown, and says so.
    hsGold(h.window)->setValue(3333);
    dropped(c);
    QCOMPARE(h.text(), u"3333"_s);
    QVERIFY2(h.messages.shown.front().contains(u"The amount shown was not changed."_s),
             qPrintable(h.messages.shown.front()));
    QVERIFY2(!h.messages.shown.front().contains(u"went back"_s),
             qPrintable(h.messages.shown.front()));
}

void MainWindowTest::dropIsOnlyEverACopy_data()
{
    QTest::addColumn<Qt::DropActions>("offered");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<Qt::DropAction>("taken"); // IgnoreAction: refused
    // Shift asks for a move, as in file managers.
    QTest::newRow("copy or move, move asked for")
        << (Qt::CopyAction | Qt::MoveAction) << Qt::KeyboardModifiers(Qt::ShiftModifier)
        << Qt::CopyAction;
    QTest::newRow("move alone is refused")
        << Qt::DropActions(Qt::MoveAction) << Qt::KeyboardModifiers() << Qt::IgnoreAction;
    QTest::newRow("link or move, move asked for")
        << (Qt::LinkAction | Qt::MoveAction) << Qt::KeyboardModifiers(Qt::ShiftModifier)
        << Qt::LinkAction;
}

void MainWindowTest::dropIsOnlyEverACopy()
{
    // A source told that its file was moved deletes it: the save state would be gone.
    QFETCH(Qt::DropActions, offered);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(Qt::DropAction, taken);
    const bool accepted = taken != Qt::IgnoreAction;
    Harness h;
    const QString path = h.saveState("dropped.zst", {0xE8, 0x03, 0, 0});
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path)});

    QDragEnterEvent enter(QPoint(10, 10), offered, &data, Qt::LeftButton, modifiers);
    QCOMPARE(enter.proposedAction(), Qt::MoveAction);
    QApplication::sendEvent(&h.window, &enter);
    QCOMPARE(enter.isAccepted(), accepted);
    QDragMoveEvent move(QPoint(12, 12), offered, &data, Qt::LeftButton, modifiers);
    QApplication::sendEvent(&h.window, &move);
    QCOMPARE(move.isAccepted(), accepted);
    QDropEvent dropped(QPointF(12, 12), offered, &data, Qt::LeftButton, modifiers);
    QApplication::sendEvent(&h.window, &dropped);
    QCOMPARE(dropped.isAccepted(), accepted);
    if (accepted) {
        QCOMPARE(enter.dropAction(), taken);
        QCOMPARE(move.dropAction(), taken);
        QCOMPARE(dropped.dropAction(), taken);
    }
    QTRY_COMPARE(h.value(), accepted ? 1000 : 0);
    QTest::qWait(0);
    QCOMPARE(h.value(), accepted ? 1000 : 0);
}

void MainWindowTest::dropOfAnythingElseIsRefused_data()
{
    // What is dropped, with FOLDER for a folder that holds one.zst and two.zst, so that a
    // refusal is never for want of a file.
    QTest::addColumn<QStringList>("urls");
    QTest::addColumn<QString>("text");
    QTest::newRow("two files") << QStringList{"file://FOLDER/one.zst", "file://FOLDER/two.zst"} << "";
    QTest::newRow("a folder") << QStringList{"file://FOLDER/"} << "";
    QTest::newRow("text") << QStringList{} << "FOLDER/one.zst";
    QTest::newRow("a remote address") << QStringList{"https://example.invalid/one.zst"} << "";
    QTest::newRow("a file on another host") << QStringList{"file://server/FOLDER/one.zst"} << "";
    QTest::newRow("an encoded slash") << QStringList{"file://FOLDER/x%2F..%2Fone.zst"} << "";
    QTest::newRow("an encoded NUL") << QStringList{"file://FOLDER/one.zst%00.zs1"} << "";
}

void MainWindowTest::dropOfAnythingElseIsRefused()
{
    QFETCH(QStringList, urls);
    QFETCH(QString, text);
    Harness h;
    const QString folder = QString::fromStdString(h.folder.path().string());
    h.saveState("one.zst", {0xE8, 0x03, 0, 0});
    h.saveState("two.zst", {0xE8, 0x03, 0, 0});
    std::filesystem::create_directory(h.folder.file("x"));
    QList<QUrl> dropped;
    for (const QString &url : urls)
        dropped << QUrl(QString(url).replace(QStringLiteral("FOLDER"), folder));

    QVERIFY(!drop(&h.window, dropped, QString(text).replace(QStringLiteral("FOLDER"), folder)));
    QTest::qWait(0);
    QCOMPARE(h.value(), 0);
    QCOMPARE(h.text(), QString());
    QCOMPARE(h.chosenFile(), QString());
    QVERIFY(h.messages.shown.isEmpty());
}

void MainWindowTest::namesThatAreNotUtf8OpenTheFileChosen()
{
    // Two names that Qt shows alike: the bytes FF FE, and the two characters that stand in for
    // them. Each holds its own amount.
    if (!NamesAreBytes)
        return; // names of UTF-16 are shown as they are: no two alike
    Harness h;
    const QByteArray folder = QFile::encodeName(QString::fromStdString(h.folder.path().string()));
    const QByteArray raw = folder + "/\xFF\xFE.zs1";
    const QByteArray lookalike = folder + "/\xEF\xBF\xBD\xEF\xBF\xBD.zs1";
    writeFile(raw.toStdString(), saveStateBytes(SaveStateSize, {0xE8, 0x03, 0, 0}));
    const QString shown = QFile::decodeName(raw);
    QCOMPARE(shown, QFile::decodeName(lookalike));

    // Chosen in the dialog, with only the raw one there.
    h.open(shown);
    QCOMPARE(h.value(), 1000);

    // Dropped, with both there: the URL keeps the bytes.
    writeFile(lookalike.toStdString(), saveStateBytes(SaveStateSize, {0xD0, 0x07, 0, 0}));
    hsGold(h.window)->setValue(5);
    QVERIFY(drop(&h.window, {QUrl(QString::fromLatin1("file://" + folder.toPercentEncoding("/") + "/%FF%FE.zs1"))}));
    QTRY_COMPARE(h.value(), 1000);
    txtGold(h.window)->setText(QStringLiteral("1234"));
    choose(h.window, "Save");
    QCOMPARE(readFile(raw.toStdString())[FieldOffset], std::uint8_t(0xD2));
    QCOMPARE(readFile(lookalike.toStdString())[FieldOffset], std::uint8_t(0xD0));

    // Chosen in the dialog with both there: which one was meant cannot be told, so neither opens,
    // and Save still goes to the file chosen before, which shows with the same name.
    hsGold(h.window)->setValue(5);
    h.open(shown);
    QCOMPARE(h.value(), 5);
    const QString name = u"\u2068"_s + QString::fromStdString(h.folder.path().string()) +
                         u"/\uFFFD\uFFFD.zs1\u2069"_s;
    QCOMPARE(h.messages.shown,
             QStringList{name +
                         u" was not opened: more than one file in its folder is shown with this "
                         u"name, so it is not clear which one was chosen. Rename one of them and "
                         u"open it again. Save still goes to the file chosen before, "_s +
                         name + u"."_s});
    h.save();
    QCOMPARE(readFile(raw.toStdString())[FieldOffset], std::uint8_t(5));
    QCOMPARE(readFile(lookalike.toStdString())[FieldOffset], std::uint8_t(0xD0));
}

void MainWindowTest::namesAreShownAsPlainText()
{
    // Shown as markup, an image whose source is a FIFO would hang the program for good.
    TemporaryFolder folder;
    const QString name = QString::fromStdString(folder.file("x<b>y<img src=\"")) +
                         QString::fromStdWString(endlessFile(folder.path()).wstring()) +
                         QStringLiteral("\">.zs1");

    std::optional<Watchdog> watchdog(std::in_place, std::chrono::seconds(10),
                                     "a message with markup in a file name hung the program");

    ScriptedFilePrompt files;
    BoxMessageSink messages;
    AboutInstance about;
    frmMAin window{files, messages, about};
    files.answers << name;
    QString boxText;
    Qt::TextFormat boxFormat = Qt::AutoText;
    QTimer::singleShot(0, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        boxText = box->text();
        boxFormat = box->textFormat();
        box->accept();
    });
    choose(window, "open");
    watchdog.reset();

    QCOMPARE(boxFormat, Qt::PlainText);
    QVERIFY2(boxText.remove(QChar(0x200B)).contains(name), qPrintable(boxText)); // less its breaks
    QCOMPARE(failureBox(nullptr, name)->textFormat(), Qt::PlainText);
}

namespace {

// Every sentence the user can read, once. NAME stands for the file "/s/%2<i>.zs1": a "%2" in a
// name stays as it is, markup in it is kept as text, and it is set apart from the sentence so
// that a right-to-left mark in it cannot turn the sentence around. IO_ERROR and DISK_FULL stand
// for the system's words for errors::IoError and errors::DiskFull.
enum class Command { Open, Save };
struct MessageCase {
    const char *name;
    Command command;
    std::variant<Failure, purlex::AmountOutOfRange, NotChosen> failure;
    const char16_t *expected;
    const char16_t *file = u"/s/%2<i>.zs1";
    const char16_t *typed = u"-5"; // the text Save was given
    const char16_t *chosenBefore = u""; // the file that stays chosen when Open chooses none
    // What Save does with the file Open refused, as the core tells it.
    purlex::SaveAfterRefusal saveAfter = purlex::SaveAfterRefusal::WritesNothing;
    // Where a refused Open put the amount shown back, when that changed it.
    std::optional<purlex::AmountBack> shownBack = std::nullopt;
};

using purlex::BytesHeld;
using purlex::FileType;
using purlex::MissingRights;
using purlex::Moved;
using purlex::Protection;
using purlex::SystemError;
using K = FailureKind;
using Source = purlex::AmountBack::Source;
constexpr auto Writes = purlex::SaveAfterRefusal::Writes;
constexpr auto Tries = purlex::SaveAfterRefusal::Tries;
constexpr auto WritesNothing = purlex::SaveAfterRefusal::WritesNothing;
constexpr auto Open = Command::Open;
constexpr auto Save = Command::Save;

const MessageCase MessageCases[] = {
    {"open: missing", Open, Failure(K::NotFound),
     u"The save state NAME could not be opened because it does not exist."},
    {"open: a folder", Open, Failure(K::NotRegularFile, {}, FileType::Folder),
     u"NAME was not opened because it is not a regular file: it is a folder."},
    {"open: a device", Open, Failure(K::NotRegularFile, {}, FileType::Device),
     u"NAME was not opened because it is not a regular file: it is a device."},
    {"open: no permission to read", Open, Failure(K::AccessDenied, {}, MissingRights{true, false}),
     u"You do not have permission to read the save state NAME."},
    {"open: a folder on its path may not be entered", Open,
     Failure(K::FolderDenied, {}, purlex::Folder{"/s"}),
     u"The save state NAME could not be opened because you do not have permission to enter the "
     u"folder \u2068/s\u2069 on its path."},
    {"open: replaced", Open, Failure(K::Replaced),
     u"The save state NAME was replaced by another file while it was being opened. Nothing was "
     u"read. Save still tries to write the amount in the box into the file at this name.",
     u"/s/%2<i>.zs1", u"-5", u"", Tries},
    {"open: too short", Open, Failure(K::TooShort, {}, purlex::FileSize{76570}),
     u"The file NAME is too short to hold the money field: it has 76570 bytes, and reading the "
     u"amount needs 76571. Save still writes the amount in the box into this file.",
     u"/s/%2<i>.zs1", u"-5", u"", Writes},
    {"open: too short, the amount shown gone back", Open,
     Failure(K::TooShort, {}, purlex::FileSize{76570}),
     u"The file NAME is too short to hold the money field: it has 76570 bytes, and reading the "
     u"amount needs 76571. The amount shown went back to 1111, the amount last read. Save still "
     u"writes the amount in the box into this file.",
     u"/s/%2<i>.zs1", u"-5", u"", Writes, purlex::AmountBack{1111, Source::LastRead}},
    {"open: missing, the amount shown gone back to the 0 it starts with", Open,
     Failure(K::NotFound),
     u"The save state NAME could not be opened because it does not exist. The amount shown went "
     u"back to 0, as no amount has been read yet.",
     u"/s/%2<i>.zs1", u"-5", u"", WritesNothing, purlex::AmountBack{0, Source::NoneRead}},
    {"open: cannot read, the amount shown gone back", Open,
     Failure(K::IoFailed, {}, SystemError{errors::IoError}),
     u"The save state NAME could not be read: IO_ERROR. The amount shown went back to 9999, the "
     u"amount last read. Save still tries to write the amount in the box into the file at this "
     u"name.",
     u"/s/%2<i>.zs1", u"-5", u"", Tries, purlex::AmountBack{9999, Source::LastRead}},
    {"open: missing, the amount shown gone back past an amount outside the range", Open,
     Failure(K::NotFound),
     u"The save state NAME could not be opened because it does not exist. The amount shown went "
     u"back to 1234, the last amount read that lies within 0 to 9999.",
     u"/s/%2<i>.zs1", u"-5", u"", WritesNothing, purlex::AmountBack{1234, Source::LastInRange}},
    {"open: missing, the amount shown gone back to 0 past amounts outside the range", Open,
     Failure(K::NotFound),
     u"The save state NAME could not be opened because it does not exist. The amount shown went "
     u"back to 0, as no amount within 0 to 9999 has been read yet.",
     u"/s/%2<i>.zs1", u"-5", u"", WritesNothing, purlex::AmountBack{0, Source::NoneInRange}},
    {"open: too short to save into either", Open, Failure(K::TooShort, {}, purlex::FileSize{76568}),
     u"The file NAME is too short to hold the money field: it has 76568 bytes, and reading the "
     u"amount needs 76571."},
    {"open: one byte", Open, Failure(K::TooShort, {}, purlex::FileSize{1}),
     u"The file NAME is too short to hold the money field: it has 1 byte, and reading the amount "
     u"needs 76571."},
    {"open: no bytes", Open, Failure(K::TooShort, {}, purlex::FileSize{0}),
     u"The file NAME is too short to hold the money field: it has 0 bytes, and reading the amount "
     u"needs 76571."},
    {"open: two bytes", Open, Failure(K::TooShort, {}, purlex::FileSize{2}),
     u"The file NAME is too short to hold the money field: it has 2 bytes, and reading the amount "
     u"needs 76571."},
    {"open: amount out of range", Open, purlex::AmountOutOfRange{75535},
     u"The save state NAME holds the amount 75535, which lies outside 0 to 9999. The amount "
     u"shown was not changed. Save still writes the amount in the box into this file.",
     u"/s/%2<i>.zs1", u"-5", u"", Writes},
    {"open: amount out of range in a file that Save may not change", Open,
     purlex::AmountOutOfRange{75535},
     u"The save state NAME holds the amount 75535, which lies outside 0 to 9999. The amount "
     u"shown was not changed.",
     u"/s/%2<i>.zs1", u"-5", u"", WritesNothing},
    {"open: cannot open", Open, Failure(K::CannotOpen, {}, SystemError{errors::IoError}),
     u"The save state NAME could not be opened: IO_ERROR. Save still tries to write the amount in "
     u"the box into the file at this name.",
     u"/s/%2<i>.zs1", u"-5", u"", Tries},
    {"open: cannot read", Open, Failure(K::IoFailed, {}, SystemError{errors::IoError}),
     u"The save state NAME could not be read: IO_ERROR. Save still tries to write the amount in "
     u"the box into the file at this name.",
     u"/s/%2<i>.zs1", u"-5", u"", Tries},
    {"open: a read came back short", Open, Failure(K::ReadCameShort, {}, purlex::FileSize{80000}),
     u"The save state NAME could not be read: the read came back short, with no error, though the "
     u"file has 80000 bytes. Save still tries to write the amount in the box into the file at this "
     u"name.",
     u"/s/%2<i>.zs1", u"-5", u"", Tries},
    {"open: no name", Open, Failure(K::NoFileName),
     u"The save state NAME could not be read."},
    {"open: a name more than one file shows", Open, NotChosen::AmbiguousName,
     u"NAME was not opened: more than one file in its folder is shown with this name, so it is "
     u"not clear which one was chosen. Rename one of them and open it again."},
    {"open: a name more than one file shows, after another file was chosen", Open,
     NotChosen::AmbiguousName,
     u"NAME was not opened: more than one file in its folder is shown with this name, so it is "
     u"not clear which one was chosen. Rename one of them and open it again. Save still goes to "
     u"the file chosen before, \u2068/s/%1<b>.zs1\u2069.",
     u"/s/%2<i>.zs1", u"-5", u"/s/%1<b>.zs1"},
    {"open: direction controls in a name are shown", Open, Failure(K::NotFound),
     u"The save state \u2068/s/x\u2066<U+202E>\u2069gpj\u2066<U+200E>\u2069\u2066<U+200F>\u2069"
     u"\u2066<U+061C>\u2069\u2066<U+202A>\u2069\u2066<U+2066>\u2069\u2066<U+2069>\u2069.zst\u2069"
     u" could not be opened because it does not exist.",
     u"/s/x\u202Egpj\u200E\u200F\u061C\u202A\u2066\u2069.zst"},
    {"open: line breaks and invisible characters in a name are shown", Open, Failure(K::NotFound),
     u"The save state \u2068/s/ok.zst\u2066<U+000A>\u2069\u2066<U+000D>\u2069Saved."
     u"\u2066<U+2028>\u2069a\u2066<U+200B>\u2069b\u2066<U+00AD>\u2069c\u2066<U+001B>\u2069\u2069"
     u" could not be opened because it does not exist.",
     u"/s/ok.zst\n\rSaved.\u2028a\u200Bb\u00ADc\u001B"},
    {"save: nothing chosen", Save, Failure(K::NoFileName),
     u"No save state has been opened yet. Open one first, then save."},
    {"save: missing", Save, Failure(K::NotFound),
     u"Nothing was saved: the save state NAME does not exist."},
    {"save: a FIFO", Save, Failure(K::NotRegularFile, {}, FileType::Fifo),
     u"Nothing was saved: NAME is not a regular file: it is a FIFO."},
    {"save: a socket", Save, Failure(K::NotRegularFile, {}, FileType::Socket),
     u"Nothing was saved: NAME is not a regular file: it is a socket."},
    {"save: another kind", Save, Failure(K::NotRegularFile, {}, FileType::Other),
     u"Nothing was saved: NAME is not a regular file: it is of another kind."},
    {"save: no permission to write", Save, Failure(K::AccessDenied, {}, MissingRights{false, true}),
     u"Nothing was saved: you do not have permission to write to NAME."},
    {"save: no permission to read", Save, Failure(K::AccessDenied, {}, MissingRights{true, false}),
     u"Nothing was saved: you do not have permission to read NAME, and Save reads what it wrote "
     u"to check it."},
    {"save: no permission at all", Save, Failure(K::AccessDenied, {}, MissingRights{true, true}),
     u"Nothing was saved: you do not have permission to read or write NAME."},
    {"save: a folder on its path may not be entered", Save,
     Failure(K::FolderDenied, {}, purlex::Folder{"/s"}),
     u"Nothing was saved: you do not have permission to enter the folder \u2068/s\u2069 on the "
     u"path of NAME."},
    {"save: marked immutable", Save, Failure(K::Protected, {}, Protection::Immutable),
     u"Nothing was saved: NAME is marked immutable, which protects it against any change, "
     u"whatever the permissions."},
    {"save: marked append-only", Save, Failure(K::Protected, {}, Protection::AppendOnly),
     u"Nothing was saved: NAME is marked append-only, which protects what it holds against "
     u"changes, whatever the permissions."},
    {"save: marked read-only", Save, Failure(K::Protected, {}, Protection::ReadOnly),
     u"Nothing was saved: NAME is marked read-only, which keeps every program from changing it, "
     u"whatever the permissions. To save into it, clear Read-only in the file's Properties."},
    {"save: read-only file system", Save, Failure(K::ReadOnlyVolume),
     u"Nothing was saved: NAME is on a read-only file system."},
    {"save: replaced", Save, Failure(K::Replaced),
     u"Nothing was saved: the save state NAME was replaced by another file while it was being "
     u"opened."},
    {"save: another file at the name since it was opened", Save, Failure(K::NotTheFileOpened),
     u"Nothing was saved: the file at NAME was replaced since it was opened. Open it again to see "
     u"the amount it holds."},
    {"save: too short", Save, Failure(K::TooShort, {}, purlex::FileSize{76568}),
     u"Nothing was saved: the file NAME is too short to hold the money field: it has 76568 bytes, "
     u"and writing the amount needs 76569."},
    {"save: one byte", Save, Failure(K::TooShort, {}, purlex::FileSize{1}),
     u"Nothing was saved: the file NAME is too short to hold the money field: it has 1 byte, and "
     u"writing the amount needs 76569."},
    {"save: amount out of range", Save, purlex::AmountOutOfRange{-5},
     u"Nothing was saved: the amount \"\u2068-5\u2069\" lies outside 0 to 9999."},
    {"save: direction controls typed are shown", Save,
     purlex::AmountOutOfRange{-1},
     u"Nothing was saved: the amount \"\u2068\u2066<U+2069>\u2069\u2066<U+202E>\u2069-1\u2069\" lies "
     u"outside 0 to 9999.",
     u"/s/%2<i>.zs1", u"\u2069\u202E-1"},
    {"save: cannot open", Save, Failure(K::CannotOpen, {}, SystemError{errors::DiskFull}),
     u"Nothing was saved: NAME could not be opened: DISK_FULL."},
    {"save: cannot write", Save, Failure(K::IoFailed, {}, SystemError{errors::IoError}),
     u"Nothing was saved to NAME: IO_ERROR. The file was left as it was."},
    {"save: a read came back short", Save, Failure(K::ReadCameShort, {}, purlex::FileSize{80000}),
     u"Nothing was saved to NAME: a read came back short, with no error, though the file has "
     u"80000 bytes. The file was left as it was."},
    {"save: read back differently", Save, Failure(K::NotVerified),
     u"Nothing was saved to NAME: the bytes read back after writing were not the ones written. "
     u"The file was left as it was."},
    {"save: not undone, old amount still there", Save,
     Failure(K::NotUndone, {}, purlex::FailedUndo{SystemError{errors::DiskFull}, BytesHeld::Old}),
     u"Saving to NAME failed (DISK_FULL), and putting back the amount it held "
     u"before failed too. Read again, the money field still holds the amount it held before."},
    {"save: not undone, new amount there", Save,
     Failure(K::NotUndone, {}, purlex::FailedUndo{SystemError{errors::IoError}, BytesHeld::New}),
     u"Saving to NAME failed (IO_ERROR), and putting back the amount it held before "
     u"failed too. Read again, the money field holds the new amount."},
    {"save: not undone, neither there", Save,
     Failure(K::NotUndone, {}, purlex::FailedUndo{SystemError{errors::IoError}, BytesHeld::Neither}),
     u"Saving to NAME failed (IO_ERROR), and putting back the amount it held before "
     u"failed too. Read again, the money field holds neither the amount it held before nor the "
     u"new one: check the file before you use it."},
    {"save: not undone, unknown", Save,
     Failure(K::NotUndone, {}, purlex::FailedUndo{std::nullopt, BytesHeld::Unknown}),
     u"Saving to NAME failed (the bytes read back were not the ones written), and putting back "
     u"the amount it held before failed too. What the money field holds now could not be read: "
     u"check the file before you use it."},
    {"save: another program changed the size", Save,
     Failure(K::ChangedMeanwhile, {}, purlex::SizeChange{276480, 76569, BytesHeld::New}),
     u"Another program changed NAME while it was being saved: its size went from 276480 to 76569 "
     u"bytes. Read again, the money field holds the new amount."},
    {"save: another program cut the file to one byte", Save,
     Failure(K::ChangedMeanwhile, {}, purlex::SizeChange{276480, 1, BytesHeld::Unknown}),
     u"Another program changed NAME while it was being saved: its size went from 276480 to 1 "
     u"byte. What the money field holds now could not be read: check the file before you use it."},
    {"save: another program wrote into the field meanwhile", Save, Failure(K::WrittenMeanwhile),
     u"The amount was not saved: another program wrote into the money field of NAME while it was "
     u"being saved, and what it wrote was left in place. Open the file again to see the amount it "
     u"holds now."},
    {"save: renamed meanwhile", Save, Failure(K::MovedMeanwhile, {}, Moved{false, false}),
     u"Another program renamed or moved NAME while it was being saved. The amount was written "
     u"into the file that was open, which is no longer at that name."},
    {"save: deleted meanwhile", Save, Failure(K::MovedMeanwhile, {}, Moved{true, false}),
     u"Another program deleted NAME while it was being saved. The amount was written into the "
     u"file that was open, which is gone now."},
    {"save: replaced meanwhile, the file written kept elsewhere", Save,
     Failure(K::MovedMeanwhile, {}, Moved{false, true}),
     u"Another program replaced NAME with another file while it was being saved. The amount was "
     u"written into the file that was open, which is no longer at that name; the file now at that "
     u"name was not changed."},
    {"save: replaced meanwhile, the file written gone", Save,
     Failure(K::MovedMeanwhile, {}, Moved{true, true}),
     u"Another program replaced NAME with another file while it was being saved. The amount was "
     u"written into the file that was open, which is gone now; the file now at that name was not "
     u"changed."},
    {"open: a shortcut to no file", Open, NotChosen::ShortcutToNoFile,
     u"The shortcut NAME was not followed: it leads to no file."},
    {"open: a shortcut to a file that is not there", Open, NotChosen::ShortcutToMissingFile,
     u"The shortcut NAME was not followed: the file it leads to is not there."},
    {"open: shortcuts in a circle", Open, NotChosen::ShortcutCircle,
     u"The shortcut NAME was not followed: it leads only to other shortcuts, in a circle or more "
     u"than 8 in turn."},
    {"open: a shortcut to no file, after another file was chosen", Open,
     NotChosen::ShortcutToNoFile,
     u"The shortcut NAME was not followed: it leads to no file. Save still goes to the file chosen "
     u"before, \u2068/s/%1<b>.zs1\u2069.",
     u"/s/%2<i>.zs1", u"-5", u"/s/%1<b>.zs1"},
};

} // namespace

void MainWindowTest::messages_data()
{
    QTest::addColumn<int>("row");
    for (const auto &row : MessageCases)
        QTest::newRow(row.name) << int(&row - MessageCases);
}

void MainWindowTest::messages()
{
    QFETCH(int, row);
    const MessageCase &message = MessageCases[row];
    QString expected = QString::fromUtf16(message.expected);
    expected.replace(QStringLiteral("NAME"), QStringLiteral("\u2068/s/%2<i>.zs1\u2069"));
    expected.replace(QLatin1Char('/'), QChar(errors::PathSeparator)); // in names alone
    expected.replace(QStringLiteral("IO_ERROR"), QString::fromUtf16(errors::IoErrorWords));
    expected.replace(QStringLiteral("DISK_FULL"), QString::fromUtf16(errors::DiskFullWords));
    const QString file = QString::fromUtf16(message.file);
    QString said;
    if (const auto *notChosen = std::get_if<NotChosen>(&message.failure)) {
        said = FailureMessages::forChoice(*notChosen, file,
                                          QString::fromUtf16(message.chosenBefore));
    } else {
        const purlex::CommandFailure failure =
            std::holds_alternative<Failure>(message.failure)
                ? purlex::CommandFailure(std::get<Failure>(message.failure))
                : purlex::CommandFailure(std::get<purlex::AmountOutOfRange>(message.failure));
        said = message.command == Command::Open
                   ? FailureMessages::forOpen(failure, file, message.saveAfter, message.shownBack)
                   : FailureMessages::forSave(failure, file, QString::fromUtf16(message.typed));
    }
    QCOMPARE(said, expected);
}

void MainWindowTest::exitClosesEveryWindow()
{
    Harness h;
    h.window.show();
    choose(h.window, "abt");
    QVERIFY(aboutWindow()->isVisible());

    choose(h.window, "exit");
    QVERIFY(!h.window.isVisible());
    QVERIFY(!aboutWindow()->isVisible());
    QCOMPARE(h.files.asked, 0); // nothing asked
    QVERIFY(h.messages.shown.isEmpty());
}

PURLEX_TEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
