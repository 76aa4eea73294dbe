#include "windows/dialog_prompts.h"

#include "windows/designed_size.h"
#include "windows/settings_out_of_reach.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QLabel>
#include <QLayout>
#include <QMessageBox>
#include <QMimeDatabase>
#include <QScopedValueRollback>
#include <QScreen>
#include <QTextBoundaryFinder>

#include <optional>

namespace {

// Names a file's type and icon by its name alone. Qt's own provider reads the start of every
// file it lists to guess its type, and some files block or change when read (/proc/kmsg).
class NameOnlyIconProvider final : public QFileIconProvider {
public:
    QIcon icon(const QFileInfo &info) const override
    {
        if (info.isFile()) {
            const QIcon themed = QIcon::fromTheme(mimeType(info).iconName());
            return themed.isNull() ? QFileIconProvider::icon(File) : themed;
        }
        return QFileIconProvider::icon(info);
    }
    QString type(const QFileInfo &info) const override
    {
        if (!info.isFile())
            return QFileIconProvider::type(info);
        const QMimeType mime = mimeType(info);
        return mime.comment().isEmpty() ? mime.name() : mime.comment();
    }

private:
    static QMimeType mimeType(const QFileInfo &info)
    {
        return QMimeDatabase().mimeTypeForFile(info, QMimeDatabase::MatchExtension);
    }
};

// The message as the box shows it. Qt wraps plain text at spaces only, so a long file name ran
// past the box's right edge; a zero-width space after each slash and within every long run lets
// it wrap there too. It goes between whole characters, never inside one.
QString breakableText(const QString &message)
{
    constexpr int LongestRun = 30; // characters
    constexpr QChar BreakOpportunity(0x200B);
    QString shown;
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, message);
    int run = 0;
    for (qsizetype from = 0, to; (to = characters.toNextBoundary()) != -1; from = to) {
        const QStringView character = QStringView(message).sliced(from, to - from);
        shown += character;
        if (character.front().isSpace() || character.front() == BreakOpportunity) {
            run = 0;
        } else if ((++run >= LongestRun || character == u'/' || character == u'\\')
                   && to < message.size()) {
            shown += BreakOpportunity;
            run = 0;
        }
    }
    return shown;
}

// A warning that fits on the screen. Qt's box grows as wide as a small screen, and taller than
// it, for a long file name; this one takes the room there is, wrapping the text to it.
class FailureBox final : public QMessageBox {
public:
    explicit FailureBox(QWidget *parent) : QMessageBox(parent) { keepDesignedSize(this); }

    QSize sizeHint() const override { return designed_.isValid() ? designed_ : QMessageBox::sizeHint(); }

protected:
    bool event(QEvent *event) override
    {
        const bool result = QMessageBox::event(event);
        if (event->type() == QEvent::LayoutRequest)
            fitScreen();
        return result;
    }

    void showEvent(QShowEvent *event) override
    {
        QMessageBox::showEvent(event);
        fitScreen();
    }

private:
    // Qt's box has just fixed its size for its text.
    void fitScreen()
    {
        if (!isVisible() || minimumSize() != maximumSize() || shrinking_)
            return;
        designed_ = size();
        // Room for the desktop's title bar and borders, which are not known before the box maps.
        constexpr int FrameAllowance = 48;
        const QRect area = screen()->availableGeometry();
        const QSize room = area.size() - QSize(FrameAllowance, FrameAllowance);
        if (designed_.width() <= room.width() && designed_.height() <= room.height())
            return;
        // Too wide, or too tall at the width Qt chose: the whole width of the room, as tall as
        // the wrapped text needs.
        designed_ = QSize(room.width(), layout()->totalHeightForWidth(room.width()));
        // Still too tall, for a path of thousands of characters on a small screen: a smaller
        // font, down to the smallest that is still legible. The label's new font lays the box
        // out again, which must not start another fitting.
        constexpr qreal SmallestSize = 6; // points
        constexpr qreal Step = 0.5;
        auto *text = findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
        const QScopedValueRollback shrinking(shrinking_, true);
        while (text && designed_.height() > room.height()
               && text->font().pointSizeF() - Step >= SmallestSize) {
            QFont smaller = text->font();
            smaller.setPointSizeF(smaller.pointSizeF() - Step);
            text->setFont(smaller);
            designed_.setHeight(layout()->totalHeightForWidth(room.width()));
        }
        setFixedSize(designed_);
        // Placed for its first size, it would now reach past the screen's edge.
        move(area.topLeft()
             + QPoint(area.width() - designed_.width(), area.height() - designed_.height()) / 2);
    }

    QSize designed_;
    bool shrinking_ = false;
};

// Qt's dialog shows message boxes of its own ("File not found") with the typed name in them;
// while it is open, every message box takes its text as plain text, never as markup.
class PlainTextMessageBoxes final : public QObject {
public:
    PlainTextMessageBoxes() { qApp->installEventFilter(this); }
    ~PlainTextMessageBoxes() override { qApp->removeEventFilter(this); }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Polish)
            if (auto *box = qobject_cast<QMessageBox *>(watched))
                box->setTextFormat(Qt::PlainText);
        return false;
    }
};

} // namespace

std::optional<QString> DialogFilePrompt::askFileToOpen(QWidget *parent,
                                                       const QStringList &nameFilters,
                                                       const QString &lastChosen)
{
    const PlainTextMessageBoxes plainText;
    NameOnlyIconProvider icons; // outlives the dialog
    // Qt's own dialog rather than the desktop's, which would add the choice to recent files.
    // Read-only: choosing a save state must not be a way to delete, rename or make files.
    // Made, given its widgets (which read settings too) and destroyed where it finds no
    // settings and can keep none.
    std::optional<QFileDialog> shown;
    {
        const SettingsOutOfReach away;
        shown.emplace(parent);
        shown->setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::ReadOnly);
    }
    QFileDialog &dialog = *shown;
    dialog.setIconProvider(&icons);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters(nameFilters);
    const QFileInfo last(lastChosen);
    if (!lastChosen.isEmpty() && last.dir().exists()) {
        dialog.setDirectory(last.dir());
        dialog.selectFile(last.fileName());
    } else {
        dialog.setDirectory(QDir::home());
    }
    std::optional<QString> chosen;
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        chosen = dialog.selectedFiles().front();
    const SettingsOutOfReach away;
    shown.reset();
    return chosen;
}

std::unique_ptr<QMessageBox> failureBox(QWidget *parent, const QString &message)
{
    std::unique_ptr<QMessageBox> box = std::make_unique<FailureBox>(parent);
    box->setIcon(QMessageBox::Warning);
    box->setWindowTitle(QApplication::applicationDisplayName());
    // Set before the text, so the text is never taken for markup, not even for a moment.
    box->setTextFormat(Qt::PlainText);
    box->setText(breakableText(message));
    box->setStandardButtons(QMessageBox::Ok);
    return box;
}

void BoxMessageSink::showFailure(QWidget *parent, const QString &message)
{
    failureBox(parent, message)->exec();
}
