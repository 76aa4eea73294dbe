#include "windows/frmMAin.h"

#include "money/money_field.h"
#include "money/money_value.h"
#include "runtime/conversions.h"
#include "runtime/failure.h"
#include "windows/accessible_controls.h"
#include "windows/background_picture.h"
#include "windows/client_area_frame.h"
#include "windows/designed_size.h"
#include "windows/failure_messages.h"
#include "windows/frmAbout.h"
#include "windows/local_path.h"
#include "windows/money_scroll_bar.h"
#include "windows/twips.h"
#include "windows/user_prompts.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMimeData>
#include <QShortcut>
#include <QValidator>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>
#include <utility>

using purlex::Failure;
using purlex::FailureKind;
using purlex::FileAccess;
using purlex::SaveStateMoneyField;

namespace {

constexpr Twips ClientArea{0, 0, 3765, 3255};
constexpr Twips Label1Place{1560, 240, 615, 255};
constexpr Twips txtGoldPlace{1440, 480, 855, 285};
constexpr Twips hsGoldPlace{600, 1200, 2535, 255};

const QColor MoneyBackground(128, 128, 255);
const QColor MoneyText(255, 255, 0);

const QString SaveStateFilter = QStringLiteral("Zsnes Save States (*.zs*)|*.zs*");

// Signs and decimal points of other scripts, and the fullwidth forms East Asian input gives
// along with fullwidth digits.
constexpr std::pair<char32_t, char> OtherSigns[] = {
    {U'\u2212', '-'}, // minus sign
    {U'\uFF0D', '-'}, // fullwidth hyphen-minus
    {U'\uFF0B', '+'}, // fullwidth plus sign
    {U'\u066B', '.'}, // Arabic decimal separator
    {U'\uFF0E', '.'}, // fullwidth full stop
};

// The text as the money rules read it, so that what the box shows is what is saved: a digit of
// any script is that digit, a minus sign or decimal point of any script is one, every white
// space is a blank, and invisible marks and marks drawn onto another character are not there.
std::string plainMoneyText(const QString &text)
{
    QString plain;
    plain.reserve(text.size());
    for (const char32_t c : text.toUcs4()) {
        const auto *sign = std::find_if(std::begin(OtherSigns), std::end(OtherSigns),
                                        [c](const auto &other) { return other.first == c; });
        if (sign != std::end(OtherSigns)) {
            plain += QLatin1Char(sign->second);
            continue;
        }
        if (QChar::isSpace(c)) { // Unicode's White_Space, from tab to the ideographic space
            plain += QLatin1Char(' ');
            continue;
        }
        switch (QChar::category(c)) {
        case QChar::Number_DecimalDigit:
            plain += QChar(u'0' + QChar::digitValue(c));
            break;
        case QChar::Other_Format:
        case QChar::Mark_NonSpacing:
        case QChar::Mark_Enclosing:
            break;
        default:
            plain += QString::fromUcs4(&c, 1);
        }
    }
    return plain.toStdString();
}

std::string readMoneyText(std::string_view shown)
{
    return plainMoneyText(QString::fromUtf8(shown.data(), static_cast<qsizetype>(shown.size())));
}

// UTF-16 units of the character at `at`: two for a surrogate pair.
int unitsOfCharacter(const QString &text, int at)
{
    return text[at].isHighSurrogate() && at + 1 < text.size() && text[at + 1].isLowSurrogate() ? 2 : 1;
}

// How many characters, as the money model counts them, stand before a box's cursor, and back.
std::size_t charactersBefore(const QString &text, int cursor)
{
    std::size_t characters = 0;
    for (int at = 0; at < std::min(cursor, int(text.size())); ++characters)
        at += unitsOfCharacter(text, at);
    return characters;
}

int cursorAfter(const QString &text, std::size_t characters)
{
    int at = 0;
    for (; characters > 0 && at < text.size(); --characters)
        at += unitsOfCharacter(text, at);
    return at;
}

// Keeps the box to MoneyTextLength characters however text comes in: typed, pasted, or put in
// by an input method or a screen reader. (The box's own limit counts UTF-16 units and would cut
// a character in half.)
// Half of a character: an edit by a tool that counts positions in characters, not in the
// UTF-16 units the box counts, can fall between the two halves of one.
bool splitsACharacter(const QString &text)
{
    for (qsizetype at = 0; at < text.size(); ++at) {
        if (text[at].isHighSurrogate() && at + 1 < text.size() && text[at + 1].isLowSurrogate())
            ++at;
        else if (text[at].isSurrogate())
            return true;
    }
    return false;
}

class MoneyTextLimit final : public QValidator {
public:
    MoneyTextLimit(QLineEdit *box, const purlex::MoneyAmount &amount)
        : QValidator(box), box_(box), amount_(amount)
    {
    }

    State validate(QString &input, int &pos) const override
    {
        if (splitsACharacter(input))
            return Invalid;
        std::string text = input.toStdString();
        std::size_t caret = charactersBefore(input, pos);
        if (!purlex::fitMoneyText(text, caret))
            return Acceptable;
        // When nothing of an edit fits, the edit is refused and taken off the undo history, as a
        // full box refuses a key. A text set whole has no history and is cut.
        if (text == amount_.text() && box_->isUndoAvailable())
            return Invalid;
        input = QString::fromStdString(text);
        pos = cursorAfter(input, caret);
        return Acceptable;
    }

private:
    const QLineEdit *box_;
    const purlex::MoneyAmount &amount_;
};

// The desktop's font, made smaller if need be so the label's caption fits its fixed box. Text
// widths grow with the point size, so one measurement finds the size; each size tried would
// load a font of its own, which is slow at start-up.
QFont fittingFont(QFont font, const QString &caption, QSize box)
{
    constexpr qreal SidePadding = 1;    // pixels kept clear at each end of the caption
    constexpr qreal SmallestSize = 6;   // points; smaller is no longer legible
    constexpr qreal SizesPerPoint = 2;  // sizes go down in half points, which fonts render well
    const QFontMetricsF metrics(font);
    const qreal scale = std::min((box.width() - 2 * SidePadding) / metrics.horizontalAdvance(caption),
                                 box.height() / metrics.height());
    if (scale < 1 && font.pointSizeF() > 0)
        font.setPointSizeF(std::max(
            SmallestSize, std::floor(font.pointSizeF() * scale * SizesPerPoint) / SizesPerPoint));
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

} // namespace

frmMAin::frmMAin(FilePrompt &files, MessageSink &messages, AboutInstance &about,
                 purlex::FileSystem &system, QWidget *parent)
    : QMainWindow(parent), dlgMain(files), amount_(readMoneyText), messages_(messages),
      about_(about), system_(system)
{
    setWindowTitle(tr("Purlex"));
    setWindowFlag(Qt::WindowMaximizeButtonHint, false); // the window has a fixed size
    setAcceptDrops(true);
    dlgMain.setFilter(SaveStateFilter);
    createControls();
    createMenus();
    keepDesignedSize(this);
}

frmMAin::~frmMAin() = default;

void frmMAin::createControls()
{
    installAccessibleControls(); // before the controls it serves, which may be announced at once
    auto *client = new BackgroundPicture(QStringLiteral(":/main.bmp"), ClientArea.pixelSize(), this);
    client->setAccessibleName(tr("Night scene"));
    client->setAccessibleDescription(
        tr("A starry night sky with a crescent moon over dark hills, and a heap of gold coins on "
           "the hill at the right."));
    setCentralWidget(new ClientAreaFrame(client));

    client->setFont(fittingFont(client->font(), tr("Money:"), Label1Place.pixelSize()));

    QPalette colours = palette();
    colours.setColor(QPalette::Window, MoneyBackground);
    colours.setColor(QPalette::WindowText, MoneyText);
    colours.setColor(QPalette::Base, MoneyBackground);
    colours.setColor(QPalette::Text, MoneyText);

    // Created in tab order: the text box first, then the scroll bar; the label takes no focus.
    txtGold = new QLineEdit(client);
    txtGold->setGeometry(txtGoldPlace.pixels());
    txtGold->setValidator(new MoneyTextLimit(txtGold, amount_));
    txtGold->setPalette(colours);
    txtGold->setTextMargins(0, 0, 0, 0);
    txtGold->setAcceptDrops(false); // a dropped file is for the window, not for the text
    txtGold->setAccessibleName(tr("Money"));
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

    setTabOrder(txtGold, hsGold);
    txtGold->setFocus();

    connect(hsGold, &QScrollBar::valueChanged, this, &frmMAin::hsGold_Change);
    connect(txtGold, &QLineEdit::textChanged, this, &frmMAin::txtGold_Change);
}

void frmMAin::createMenus()
{
    file = menuBar()->addMenu(tr("&File"));
    open = file->addAction(tr("&Open"), QKeySequence(Qt::CTRL | Qt::Key_O));
    Save = file->addAction(tr("&Save"), QKeySequence(Qt::CTRL | Qt::Key_S));
    li = file->addSeparator();
    exit = file->addAction(tr("E&xit"));
    // About has no items below it, so choosing it on the bar runs it at once.
    abt = menuBar()->addAction(tr("&About"));
    // F10 opens the first menu, as in desktop programs.
    connect(new QShortcut(Qt::Key_F10, this), &QShortcut::activated, this, [this] {
        menuBar()->setActiveAction(file->menuAction());
        file->setActiveAction(open);
    });

    // A command runs once the event that chose it has returned, so its modal dialog or message
    // never runs inside a key press or a screen reader's call, which would wait on it. While a
    // modal window is up, the menu takes no commands: the mouse and keys cannot reach it, and a
    // screen reader, which still can, must not start a second dialog inside the first.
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
                if (!QApplication::activeModalWidget())
                    (this->*handler)();
            },
            Qt::QueuedConnection);
    }
}

void frmMAin::hsGold_Change()
{
    amount_.setCaret(charactersBefore(txtGold->text(), txtGold->cursorPosition()));
    if (amount_.setValue(static_cast<std::int16_t>(hsGold->value())))
        showRewrittenText();
}

void frmMAin::txtGold_Change()
{
    // A text that names no amount (empty, "-", letters) is left as typed, with the bar where it is.
    if (amount_.setText(txtGold->text().toStdString(),
                        charactersBefore(txtGold->text(), txtGold->cursorPosition())))
        showRewrittenText();
    hsGold->setValue(amount_.value());
}

void frmMAin::showRewrittenText()
{
    const QString text = QString::fromStdString(amount_.text());
    const std::size_t caret = amount_.caret();
    // The box reports the new text as a change, which the model takes with the caret at the
    // end; each handler gives the model the box's caret before using it.
    txtGold->setText(text);
    txtGold->setCursorPosition(cursorAfter(text, caret));
}

bool frmMAin::setScrollValue(std::int32_t value)
{
    if (!purlex::isMoney(value))
        return false;
    hsGold->setValue(value);
    return true;
}

void frmMAin::tell(Command command, const Failure &failure, const QString &file)
{
    messages_.showFailure(this,
                          FailureMessages::forFailure(command, failure, file, txtGold->text()));
}

void frmMAin::open_Click()
{
    const std::optional<QString> chosen = dlgMain.showOpen(this);
    if (!chosen)
        return; // cancelled: nothing is opened, changed or said
    if (!dlgMain.choose(*chosen))
        return tell(Command::Open,
                    Failure(FailureKind::AmbiguousName, pathOfShownName(*chosen)),
                    *chosen);
    loadChosenFile();
}

void frmMAin::loadChosenFile()
{
    const std::filesystem::path &path = dlgMain.localPath();
    auto field = SaveStateMoneyField::open(path, FileAccess::Read, system_);
    const auto read = field ? field->read() : purlex::Result<std::int32_t>(field.failure());
    if (field)
        field->close();
    if (!read) {
        // After a failed Open the bar goes back to lngGold, the amount last read.
        setScrollValue(lngGold);
        return tell(Command::Open, read.failure(), dlgMain.fileName());
    }
    lngGold = *read;
    if (!setScrollValue(lngGold)) {
        const purlex::Amount held{static_cast<double>(lngGold)};
        tell(Command::Open, Failure(FailureKind::AmountOutOfRange, path, held), dlgMain.fileName());
    }
}

void frmMAin::Save_Click()
{
    const std::filesystem::path &path = dlgMain.localPath();
    auto field = SaveStateMoneyField::open(path, FileAccess::ReadWrite, system_);
    if (!field)
        return tell(Command::Save, field.failure(), dlgMain.fileName());
    const std::string text = plainMoneyText(txtGold->text());
    const std::optional<std::int16_t> amount = purlex::moneyToSave(text);
    if (!amount) {
        field->close();
        const purlex::Amount asked{purlex::leadingNumber(text)};
        return tell(Command::Save, Failure(FailureKind::AmountOutOfRange, path, asked),
                    dlgMain.fileName());
    }
    const std::optional<Failure> failure = field->write(*amount);
    field->close();
    if (failure)
        tell(Command::Save, *failure, dlgMain.fileName());
}

void frmMAin::exit_Click()
{
    QApplication::closeAllWindows();
    QCoreApplication::quit();
}

void frmMAin::abt_Click() { about_.show(); }

void frmMAin::dragEnterEvent(QDragEnterEvent *event) { takeDroppedFile(event); }

void frmMAin::dragMoveEvent(QDragMoveEvent *event) { takeDroppedFile(event); }

void frmMAin::dropEvent(QDropEvent *event)
{
    const std::filesystem::path path = takeDroppedFile(event);
    if (path.empty())
        return;
    // The program the drag came from waits until the drop returns, so the load, and any
    // message it shows, comes after.
    QMetaObject::invokeMethod(
        this,
        [this, path] {
            dlgMain.setLocalPath(path);
            loadChosenFile();
        },
        Qt::QueuedConnection);
}
