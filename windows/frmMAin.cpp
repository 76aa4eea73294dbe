#include "windows/frmMAin.h"

#include "money/money_value.h"
#include "runtime/conversions.h"
#include "runtime/failure.h"
#include "runtime/skip_on_failure.h"
#include "windows/background_picture.h"
#include "windows/client_area_frame.h"
#include "windows/failure_messages.h"
#include "windows/frmAbout.h"
#include "windows/local_path.h"
#include "windows/money_scroll_bar.h"
#include "windows/twips.h"
#include "windows/user_prompts.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMimeData>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>
#include <utility>

using purlex::FailureNumber;
using purlex::RuntimeFailure;

namespace {

constexpr Twips ClientArea{0, 0, 3765, 3255};
constexpr Twips Label1Place{1560, 240, 615, 255};
constexpr Twips txtGoldPlace{1440, 480, 855, 285};
constexpr Twips hsGoldPlace{600, 1200, 2535, 255};

const QColor MoneyBackground(128, 128, 255);
const QColor MoneyText(255, 255, 0);
constexpr int MoneyTextLength = 4;

const QString SaveStateFilter = QStringLiteral("Zsnes Save States (*.zs*)|*.zs*");

// The text as the money rules read it, so that what the box shows is what is saved: a digit of
// any script is that digit, any space is a blank, and invisible marks and marks drawn onto
// another character are not there.
std::string plainMoneyText(const QString &text)
{
    QString plain;
    plain.reserve(text.size());
    for (const char32_t c : text.toUcs4()) {
        switch (QChar::category(c)) {
        case QChar::Number_DecimalDigit:
            plain += QChar(u'0' + QChar::digitValue(c));
            break;
        case QChar::Separator_Space:
            plain += QLatin1Char(' ');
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

// The one local file a drop carries, as the bytes of its path; empty for anything else.
QByteArray droppedFile(const QMimeData *data)
{
    if (!data->hasUrls() || data->urls().size() != 1)
        return {};
    const QByteArray path = localPathOfUrl(data->urls().front());
    std::error_code ignored;
    return path.isEmpty() || std::filesystem::is_directory(path.toStdString(), ignored)
               ? QByteArray()
               : path;
}

} // namespace

frmMAin::frmMAin(FilePrompt &files, MessageSink &messages, AboutInstance &about,
                 purlex::SystemCalls &system, QWidget *parent)
    : QMainWindow(parent), dlgMain(files), messages_(messages), about_(about), files_(system)
{
    setWindowTitle(tr("Purlex"));
    setWindowFlag(Qt::WindowMaximizeButtonHint, false); // the window has a fixed size
    setAcceptDrops(true);
    dlgMain.setFilter(SaveStateFilter);
    createControls();
    createMenus();
    ClientAreaFrame::keepDesignedSize(this);
}

frmMAin::~frmMAin() = default;

void frmMAin::createControls()
{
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
    txtGold->setMaxLength(MoneyTextLength);
    txtGold->setPalette(colours);
    txtGold->setTextMargins(0, 0, 0, 0);
    txtGold->setAcceptDrops(false); // a dropped file is for the window, not for the text
    txtGold->setAccessibleName(tr("Money"));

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
    const QString text = QString::fromStdString(
        purlex::moneyTextFor(static_cast<std::int16_t>(hsGold->value())));
    const QString shown = txtGold->text();
    if (shown == text)
        return; // rewriting it anyway would throw away the caret and the undo history
    const auto caret = purlex::caretAfterRewrite(static_cast<std::size_t>(shown.size()),
                                                 static_cast<std::size_t>(txtGold->cursorPosition()),
                                                 static_cast<std::size_t>(text.size()));
    txtGold->setText(text);
    txtGold->setCursorPosition(static_cast<int>(caret));
}

void frmMAin::txtGold_Change()
{
    // A text that names no amount (empty, "-", letters) is left as typed, with the bar where it is.
    if (const auto value = purlex::moneyValueFor(plainMoneyText(txtGold->text())))
        setScrollValue(*value);
}

void frmMAin::setScrollValue(std::int16_t value)
{
    purlex::checkMoney(value);
    hsGold->setValue(value);
}

void frmMAin::open_Click()
{
    purlex::SkipOnFailure steps;
    steps.run([&] { dlgMain.showOpen(this); });
    if (steps.lastNumber() == static_cast<int>(FailureNumber::Cancelled))
        return; // nothing changes
    if (const auto &failure = steps.firstFailure()) {
        const QString chosen = QFile::decodeName(QByteArray::fromStdString(failure->path()));
        messages_.showFailure(this, FailureMessages::forFailure(Command::Open, *failure, chosen));
        return;
    }
    loadChosenFile();
}

void frmMAin::loadChosenFile()
{
    const std::string path = dlgMain.localPath().toStdString();
    purlex::SkipOnFailure steps;
    steps.run([&] { field_.open(path, purlex::FileAccess::Read); });
    // If the open failed, so does the read, and the bar goes back to the amount last read.
    steps.run([&] { lngGold = field_.read(); });
    steps.run([&] { setScrollValue(purlex::storedToValue(lngGold)); });
    field_.close();
    if (const auto &failure = steps.firstFailure())
        messages_.showFailure(
            this, FailureMessages::forFailure(Command::Open, *failure, dlgMain.fileName()));
}

void frmMAin::Save_Click()
{
    std::optional<RuntimeFailure> failure;
    try {
        field_.open(dlgMain.localPath().toStdString(), purlex::FileAccess::ReadWrite);
        field_.write(purlex::moneyToSave(plainMoneyText(txtGold->text())));
    } catch (const RuntimeFailure &met) {
        failure = met;
    }
    field_.close();
    if (failure)
        messages_.showFailure(this, FailureMessages::forFailure(Command::Save, *failure,
                                                                dlgMain.fileName(), txtGold->text()));
}

void frmMAin::exit_Click()
{
    QApplication::closeAllWindows();
    QCoreApplication::quit();
}

void frmMAin::abt_Click() { about_.show(); }

void frmMAin::dragEnterEvent(QDragEnterEvent *event)
{
    if (!droppedFile(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void frmMAin::dropEvent(QDropEvent *event)
{
    const QByteArray path = droppedFile(event->mimeData());
    if (path.isEmpty())
        return;
    event->acceptProposedAction();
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
