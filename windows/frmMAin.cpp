#include "windows/frmMAin.h"

#include "money/money_value.h"
#include "runtime/conversions.h"
#include "runtime/failure.h"
#include "runtime/skip_on_failure.h"
#include "windows/background_picture.h"
#include "windows/client_area_frame.h"
#include "windows/frmAbout.h"
#include "windows/money_scroll_bar.h"
#include "windows/twips.h"
#include "windows/user_prompts.h"

#include <QApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QMimeData>

#include <algorithm>
#include <cmath>
#include <cstring>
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

std::string localPath(const QString &name) { return QFile::encodeName(name).toStdString(); }

QString shown(const QString &file) { return QDir::toNativeSeparators(file); }

QString systemCause(const RuntimeFailure &failure)
{
    return QString::fromLocal8Bit(std::strerror(static_cast<int>(failure.detail())));
}

// The desktop's font, made smaller if need be so the label's caption fits its fixed box. Text
// widths grow with the point size, so one measurement finds the size; each size tried would
// load a font of its own, which is slow at start-up.
QFont fittingFont(QFont font, const QString &caption, QSize box)
{
    const QFontMetricsF metrics(font);
    const qreal scale = std::min((box.width() - 2) / metrics.horizontalAdvance(caption),
                                 box.height() / metrics.height());
    if (scale < 1 && font.pointSizeF() > 0)
        font.setPointSizeF(std::max(6.0, std::floor(font.pointSizeF() * scale * 2) / 2));
    return font;
}

// The one local file a drop carries, or an empty string for anything else.
QString droppedFile(const QMimeData *data)
{
    if (!data->hasUrls() || data->urls().size() != 1 || !data->urls().front().isLocalFile())
        return {};
    const QString path = data->urls().front().toLocalFile();
    return QFileInfo(path).isDir() ? QString() : path;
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
    // never runs inside a key press or a screen reader's call, which would wait on it.
    const std::pair<QAction *, void (frmMAin::*)()> commands[] = {
        {open, &frmMAin::open_Click},
        {Save, &frmMAin::Save_Click},
        {exit, &frmMAin::exit_Click},
        {abt, &frmMAin::abt_Click},
    };
    for (const auto &[action, handler] : commands)
        connect(action, &QAction::triggered, this, handler, Qt::QueuedConnection);
}

void frmMAin::hsGold_Change()
{
    txtGold->setText(QString::fromStdString(purlex::moneyTextFor(static_cast<std::int16_t>(hsGold->value()))));
}

void frmMAin::txtGold_Change()
{
    // A text that names no amount (empty, "-", letters) is left as typed, with the bar where it is.
    if (const auto value = purlex::moneyValueFor(txtGold->text().toStdString()))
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
    if (steps.lastNumber() != 0)
        return; // cancelled: nothing changes
    loadChosenFile();
}

void frmMAin::loadChosenFile()
{
    const QString name = dlgMain.fileName();
    purlex::SkipOnFailure steps;
    steps.run([&] { field_.open(localPath(name), purlex::FileAccess::Read); });
    // If the open failed, so does the read, and the bar goes back to the amount last read.
    steps.run([&] { lngGold = field_.read(); });
    steps.run([&] { setScrollValue(purlex::storedToValue(lngGold)); });
    steps.run([&] { field_.close(); });
    if (const auto &failure = steps.firstFailure())
        messages_.showFailure(this, openFailureMessage(*failure, name));
}

void frmMAin::Save_Click()
{
    const QString name = dlgMain.fileName();
    try {
        field_.open(localPath(name), purlex::FileAccess::ReadWrite);
        const std::int16_t value = purlex::moneyToSave(txtGold->text().toStdString());
        field_.write(value);
        field_.close();
    } catch (const RuntimeFailure &failure) {
        closeQuietly();
        messages_.showFailure(this, saveFailureMessage(failure, name));
    }
}

void frmMAin::closeQuietly()
{
    try {
        field_.close();
    } catch (const RuntimeFailure &) {
        // The failure that brought us here is the one worth telling.
    }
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
    const QString path = droppedFile(event->mimeData());
    if (path.isEmpty())
        return;
    event->acceptProposedAction();
    dlgMain.setFileName(path);
    loadChosenFile();
}

QString frmMAin::openFailureMessage(const RuntimeFailure &failure, const QString &file) const
{
    switch (failure.number()) {
    case FailureNumber::FileNotFound:
        return tr("The save state %1 could not be opened because it does not exist.").arg(shown(file));
    case FailureNumber::NotRegularFile:
        return tr("%1 could not be opened because it is not a regular file.").arg(shown(file));
    case FailureNumber::PermissionDenied:
        return tr("You do not have permission to read the save state %1.").arg(shown(file));
    case FailureNumber::FileTooShort:
        return tr("The file %1 is too short to hold the money field: it has %2 bytes, and the "
                  "field ends at byte %3.")
            .arg(shown(file))
            .arg(failure.detail())
            .arg(purlex::MoneyFieldPosition + purlex::MoneyReadWidth - 1);
    case FailureNumber::Overflow:
    case FailureNumber::OutOfMoneyRange:
        return tr("The save state %1 holds the amount %2, which lies outside 0 to 9999. The "
                  "amount shown was not changed.")
            .arg(shown(file))
            .arg(lngGold);
    case FailureNumber::IoError:
    case FailureNumber::CannotOpen:
        return tr("The save state %1 could not be read: %2.").arg(shown(file), systemCause(failure));
    default:
        return tr("The save state %1 could not be read: %2")
            .arg(shown(file), QString::fromStdString(failure.what()));
    }
}

QString frmMAin::saveFailureMessage(const RuntimeFailure &failure, const QString &file) const
{
    switch (failure.number()) {
    case FailureNumber::NoFileName:
        return tr("No save state has been opened yet. Open one first, then save.");
    case FailureNumber::FileNotFound:
        return tr("Nothing was saved: the save state %1 no longer exists.").arg(shown(file));
    case FailureNumber::NotRegularFile:
        return tr("Nothing was saved: %1 is not a regular file.").arg(shown(file));
    case FailureNumber::PermissionDenied:
        return tr("Nothing was saved: you do not have permission to write to %1.").arg(shown(file));
    case FailureNumber::FileTooShort:
        return tr("Nothing was saved: the file %1 is too short to hold the money field (it has "
                  "%2 bytes).")
            .arg(shown(file))
            .arg(failure.detail());
    case FailureNumber::Overflow:
    case FailureNumber::OutOfMoneyRange:
        return tr("Nothing was saved: the amount \"%1\" lies outside 0 to 9999.").arg(txtGold->text());
    case FailureNumber::WriteNotVerified:
        return tr("The money could not be saved to %1: the bytes read back after writing were not "
                  "the ones written.")
            .arg(shown(file));
    case FailureNumber::IoError:
    case FailureNumber::CannotOpen:
        return tr("The money could not be saved to %1: %2.").arg(shown(file), systemCause(failure));
    default:
        return tr("The money could not be saved to %1: %2")
            .arg(shown(file), QString::fromStdString(failure.what()));
    }
}
