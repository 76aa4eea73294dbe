#include "windows/dialog_prompts.h"

#include "workarounds/accessible_line_edits.h"
#include "workarounds/name_only_file_icons.h"
#include "workarounds/plain_text_dialog_boxes.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>

// The desktop's own dialog where Qt's platform theme for it brings one (the portal, GTK, KDE),
// and Qt's own where none does. What follows the choice is Qt's way to it on every desktop.
FileChoice DialogFilePrompt::askFileToOpen(QWidget *parent, const QStringList &nameFilters,
                                           const QString &lastChosen)
{
    QFileDialog dialog(parent);
    // For Qt's own dialog: the boxes it shows take names as plain text, files are typed by their
    // names alone, and its name box answers a screen reader as the money box does.
    showBoxesAsPlainText(&dialog);
    typeFilesByNameOnly(&dialog);
    for (QLineEdit *box : dialog.findChildren<QLineEdit *>())
        answerTextQuestions(box);
    // Read-only: choosing a save state must not be a way to delete, rename or make files.
    dialog.setOptions(QFileDialog::ReadOnly);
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
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::optional<QString>();
    return std::optional(dialog.selectedFiles().front());
}
