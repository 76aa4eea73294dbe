#include "windows/dialog_prompts.h"

#include "workarounds/long_message_boxes.h"
#include "workarounds/name_only_file_icons.h"
#include "workarounds/plain_text_dialog_boxes.h"
#include "workarounds/settings_out_of_reach.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

#include <optional>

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

namespace {

// The message as it reads, to copy: names as they are on disk, without the isolates that set
// them apart on screen (a name's own show as "<U+2068>", so every one left is such a mark).
QString asRead(QString message)
{
    return message.remove(QChar(0x2068)).remove(QChar(0x2069));
}

} // namespace

std::unique_ptr<QMessageBox> failureBox(QWidget *parent, const QString &message)
{
    std::unique_ptr<QMessageBox> box = screenFittingMessageBox(parent, asRead(message));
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
