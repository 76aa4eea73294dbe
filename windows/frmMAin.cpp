#include "windows/frmMAin.h"

#include "money/commands.h"
#include "money/money_value.h"
#include "runtime/failure.h"
#include "runtime/legible_sizes.h"
#include "windows/background_picture.h"
#include "windows/client_area_frame.h"
#include "windows/f10_menus.h"
#include "windows/failure_messages.h"
#include "windows/frmAbout.h"
#include "workarounds/exact_paths.h"
#include "windows/money_scroll_bar.h"
#include "windows/money_text.h"
#include "windows/twips.h"
#include "workarounds/accessible_line_edits.h"
#include "workarounds/accessible_menu_items.h"
#include "workarounds/selection_after_focus.h"
#include "windows/user_prompts.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QKeyEvent>
#include <QMimeData>
#include <QScopeGuard>
#include <QScopedValueRollback>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <utility>

namespace {

constexpr Twips ClientArea{0, 0, 3765, 3255};
constexpr Twips Label1Place{1560, 240, 615, 255};
constexpr Twips txtGoldPlace{1440, 480, 855, 285};
constexpr Twips hsGoldPlace{600, 1200, 2535, 255};

const QColor MoneyBackground(128, 128, 255);
const QColor MoneyForeground(255, 255, 0);

const QString SaveStateFilter = QStringLiteral("Zsnes Save States (*.zs*)|*.zs*");

// The desktop's font, made smaller if need be so the label's caption fits its fixed box. Text
// widths grow with the point size, so one measurement finds the size; each size tried would
// load a font of its own, which is slow at start-up.
QFont fittingFont(QFont font, const QString &caption, QSize box)
{
    constexpr qreal SidePadding = 1; // pixels kept clear at each end of the caption
    const QFontMetricsF metrics(font);
    const qreal scale = std::min((box.width() - 2 * SidePadding) / metrics.horizontalAdvance(caption),
                                 box.height() / metrics.height());
    if (scale < 1 && font.pointSizeF() > 0)
        font.setPointSizeF(purlex::legiblePointSize(font.pointSizeF() * scale));
    return font;
}

// The one local file a drop carries, by its path; empty for anything else.
std::filesystem::path droppedFile(const QMimeData *data)
{
    if (!data->hasUrls() || data->urls().size() != 1)
        return {};
    const std::filesystem::path path = localPathOfUrl(data->urls().front());
    std::error_code ignored;
    return path.empty() || std::filesystem::is_directory(path, ignored) ? std::filesystem::path()
                                                                        : path;
}

// Takes a drop of one local file that the source lets us copy or link to, and gives its path.
// The file is only read, so a drop is never taken as a move: a source told that its file was
// moved deletes it.
std::filesystem::path takeDroppedFile(QDropEvent *event)
{
    const Qt::DropActions offered = event->possibleActions();
    const Qt::DropAction action = offered & Qt::CopyAction ? Qt::CopyAction : Qt::LinkAction;
    const std::filesystem::path path =
        offered & action ? droppedFile(event->mimeData()) : std::filesystem::path();
    if (path.empty()) {
        event->ignore();
        return {};
    }
    event->setDropAction(action);
    event->accept();
    return path;
}

// Keeps Alt+letter and Alt+digit from typing into the box, as on Windows itself: a line edit
// takes the text of such a key (under wine, and wherever the system sends one), and "42" then
// became "42z". Alt+Backspace, which has no text to type, still undoes; AltGr, which Windows
// sends as Ctrl+Alt, still types what it makes.
class AltKeysTypeNothing final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const auto *key = static_cast<QKeyEvent *>(event);
            const Qt::KeyboardModifiers held = key->modifiers();
            if (held & Qt::AltModifier && !(held & Qt::ControlModifier) && !key->text().isEmpty()
                && key->text().front().isPrint())
                return true;
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

frmMAin::frmMAin(FilePrompt &files, MessageSink &messages, AboutInstance &about,
                 purlex::FileSystem &system, QWidget *parent)
    : QMainWindow(parent), dlgMain(files),
      amount_([](std::string_view shown) {
          return MoneyText::plain(QString::fromUtf8(shown.data(), qsizetype(shown.size())));
      }),
      messages_(messages),
      about_(about), system_(system)
{
    setWindowTitle(tr("Purlex"));
    setAcceptDrops(true);
    dlgMain.setFilter(SaveStateFilter);
    createControls();
    createMenus();
    // The designed size, which the desktop may change as it likes (see ClientAreaFrame).
    resize(sizeHint());
}

frmMAin::~frmMAin() = default;

void frmMAin::createControls()
{
    auto *client = new BackgroundPicture(
        QStringLiteral(":/main.bmp"), ClientArea.pixelSize(), tr("Night scene"),
        tr("A starry night sky with a crescent moon over dark hills, and a heap of gold coins on "
           "the hill at the right."),
        this);
    setCentralWidget(new ClientAreaFrame(client));

    client->setFont(fittingFont(client->font(), tr("Money:"), Label1Place.pixelSize()));

    QPalette colours = palette();
    colours.setColor(QPalette::Window, MoneyBackground);
    colours.setColor(QPalette::WindowText, MoneyForeground);
    colours.setColor(QPalette::Base, MoneyBackground);
    colours.setColor(QPalette::Text, MoneyForeground);

    // Created in tab order: the text box first, then the scroll bar; the label takes no focus.
    txtGold = new QLineEdit(client);
    txtGold->setGeometry(txtGoldPlace.pixels());
    txtGold->setValidator(new MoneyTextLimit(txtGold, amount_));
    txtGold->setPalette(colours);
    txtGold->setTextMargins(0, 0, 0, 0);
    txtGold->setAcceptDrops(false); // a dropped file is for the window, not for the text
    txtGold->setAccessibleName(tr("Money"));
    txtGold->installEventFilter(new AltKeysTypeNothing(txtGold));
    answerTextQuestions(txtGold);
    selectAfterFocusAnnounced(txtGold);

    hsGold = new MoneyScrollBar(client);
    hsGold->setGeometry(hsGoldPlace.pixels());
    hsGold->setRange(purlex::MoneyMin, purlex::MoneyMax);
    hsGold->setSingleStep(purlex::MoneySmallStep);
    hsGold->setPageStep(purlex::MoneyLargeStep);
    hsGold->setAccessibleName(tr("Money"));

    Label1 = new QLabel(tr("Money:"), client);
    Label1->setGeometry(Label1Place.pixels());
    Label1->setAutoFillBackground(true);
    Label1->setPalette(colours);
    Label1->setTextFormat(Qt::PlainText);
    Label1->setBuddy(txtGold);

    Label1->setObjectName(QStringLiteral("Label1"));
    txtGold->setObjectName(QStringLiteral("txtGold"));
    hsGold->setObjectName(QStringLiteral("hsGold"));
    setTabOrder(txtGold, hsGold);
    txtGold->setFocus();

    connect(hsGold, &QScrollBar::valueChanged, this, &frmMAin::hsGold_Change);
    connect(txtGold, &QLineEdit::textChanged, this, &frmMAin::txtGold_Change);
}

void frmMAin::createMenus()
{
    file = menuBar()->addMenu(tr("&File"));
    answerMenuKeys(file);
    open = file->addAction(tr("&Open"), QKeySequence(Qt::CTRL | Qt::Key_O));
    Save = file->addAction(tr("&Save"), QKeySequence(Qt::CTRL | Qt::Key_S));
    li = file->addSeparator();
    exit = file->addAction(tr("E&xit"));
    // About has no items below it, so choosing it on the bar runs it at once.
    abt = menuBar()->addAction(tr("&About"));
    const std::pair<QObject *, const char *> names[] = {
        {file, "file"}, {open, "open"}, {Save, "Save"}, {li, "li"}, {exit, "exit"}, {abt, "abt"}};
    for (const auto &[item, name] : names)
        item->setObjectName(QLatin1String(name));
    openMenusWithF10(this, file);

    // A command runs once the event that chose it has returned, so its modal dialog or message
    // never runs inside a key press or a screen reader's call, which would wait on it. While a
    // modal window is up, the menu takes no commands: the mouse and keys cannot reach it, and a
    // screen reader, which still can, must not start a second dialog inside the first. The
    // system's Open dialog on Windows is no modal window of Qt's, and runs the commands queued
    // meanwhile, so it counts as one itself.
    const std::pair<QAction *, void (frmMAin::*)()> commands[] = {
        {open, &frmMAin::open_Click},
        {Save, &frmMAin::Save_Click},
        {exit, &frmMAin::exit_Click},
        {abt, &frmMAin::abt_Click},
    };
    for (const auto &[action, handler] : commands) {
        connect(
            action, &QAction::triggered, this,
            [this, handler = handler] {
                if (!QApplication::activeModalWidget() && !askingForFile_)
                    (this->*handler)();
            },
            Qt::QueuedConnection);
    }
}

void frmMAin::hsGold_Change()
{
    if (showingAmount_)
        return;
    amount_.dragged(static_cast<std::int16_t>(hsGold->value()),
                    MoneyText::charactersBefore(txtGold->text(), txtGold->cursorPosition()));
    showAmount();
}

void frmMAin::txtGold_Change()
{
    if (showingAmount_)
        return;
    amount_.typed(txtGold->text().toStdString(),
                  MoneyText::charactersBefore(txtGold->text(), txtGold->cursorPosition()));
    showAmount();
}

void frmMAin::showAmount()
{
    const QScopedValueRollback showing(showingAmount_, true);
    hsGold->setValue(amount_.value());
    const QString text = QString::fromStdString(amount_.text());
    // A text the box already shows is left alone, with its caret and undo history.
    if (txtGold->text() != text) {
        txtGold->setText(text);
        txtGold->setCursorPosition(MoneyText::cursorAfter(text, amount_.caret()));
    }
}

void frmMAin::tellNotChosen(NotChosen failure, const QString &name)
{
    messages_.showFailure(this, FailureMessages::forChoice(failure, name, dlgMain.fileName()));
}

void frmMAin::open_Click()
{
    // While the dialog is up, the window takes no drop, as under its own message boxes: Qt keeps
    // drops from a window under a modal window of its own, but the system's dialog on Windows is
    // none, and a drop would load a file behind it.
    setAcceptDrops(false);
    const auto dialogClosed = qScopeGuard([this] { setAcceptDrops(true); });
    const FileChoice asked = [this] {
        const QScopedValueRollback asking(askingForFile_, true);
        return dlgMain.showOpen(this);
    }();
    if (!asked)
        return messages_.showFailure(this, FailureMessages::forDialog(asked.failure()));
    const std::optional<QString> &chosen = *asked;
    if (!chosen)
        return; // cancelled: nothing is opened, changed or said
    if (const std::optional<NotChosen> failure = dlgMain.choose(*chosen))
        return tellNotChosen(*failure, *chosen);
    loadChosenFile();
}

void frmMAin::loadChosenFile()
{
    amount_.setCaret(MoneyText::charactersBefore(txtGold->text(), txtGold->cursorPosition()));
    const purlex::Opened opened = purlex::openMoney(dlgMain.localPath(), amount_, system_);
    found_ = opened.found;
    showAmount();
    if (opened.failure)
        messages_.showFailure(this, FailureMessages::forOpen(*opened.failure, dlgMain.fileName(),
                                                             opened.saveAfter, opened.shownBack));
}

void frmMAin::Save_Click()
{
    const auto failure =
        purlex::saveMoney(dlgMain.localPath(), amount_.plainText(), system_, found_);
    if (failure)
        messages_.showFailure(
            this, FailureMessages::forSave(*failure, dlgMain.fileName(), txtGold->text()));
}

void frmMAin::exit_Click()
{
    QApplication::closeAllWindows();
    QCoreApplication::quit();
}

void frmMAin::abt_Click() { about_.show(); }

void frmMAin::dragEnterEvent(QDragEnterEvent *event)
{
    // Looked at once, as the drag comes in; moves over the window repeat the answer.
    dragAction_ = !acceptDrops() || takeDroppedFile(event).empty() ? Qt::IgnoreAction
                                                                    : event->dropAction();
    if (dragAction_ == Qt::IgnoreAction)
        event->ignore();
}

void frmMAin::dragMoveEvent(QDragMoveEvent *event)
{
    if (dragAction_ == Qt::IgnoreAction)
        return event->ignore();
    event->setDropAction(dragAction_);
    event->accept();
}

void frmMAin::dropEvent(QDropEvent *event)
{
    if (!acceptDrops())
        return event->ignore();
    const std::filesystem::path path = takeDroppedFile(event);
    if (path.empty())
        return;
    // The program the drag came from waits until the drop returns, so the load, and any
    // message it shows, comes after.
    QMetaObject::invokeMethod(
        this,
        [this, path] {
            if (const std::optional<NotChosen> failure = dlgMain.choosePath(path))
                return tellNotChosen(*failure, shownName(path));
            loadChosenFile();
        },
        Qt::QueuedConnection);
}
