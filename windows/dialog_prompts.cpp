#include "windows/dialog_prompts.h"

#include "windows/client_area_frame.h"
#include "windows/settings_out_of_reach.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QMessageBox>
#include <QMimeDatabase>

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

// Qt's own title bar on Wayland offers maximize whatever a window's size limits, and a
// compositor such as weston ends a program whose window then keeps a size other than the one it
// gave. Elsewhere the box keeps the fixed size it gives itself; there it may grow.
class FailureBox final : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

protected:
    bool event(QEvent *event) override
    {
        if (!onWayland())
            return QMessageBox::event(event);
        // Grown, the box does not fix its size again whenever its layout changes.
        if (event->type() == QEvent::LayoutRequest &&
            (windowState() & LargeWindowStates))
            return QDialog::event(event);
        const bool result = QMessageBox::event(event);
        switch (event->type()) {
        case QEvent::Show:
        case QEvent::LayoutRequest:
        case QEvent::WindowStateChange:
            setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
            break;
        default:
            break;
        }
        return result;
    }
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
    // Made and destroyed where it finds no settings and can keep none.
    std::optional<QFileDialog> shown;
    {
        const SettingsOutOfReach away;
        shown.emplace(parent);
    }
    QFileDialog &dialog = *shown;
    dialog.setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::ReadOnly);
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
    box->setText(message);
    box->setStandardButtons(QMessageBox::Ok);
    return box;
}

void BoxMessageSink::showFailure(QWidget *parent, const QString &message)
{
    failureBox(parent, message)->exec();
}
