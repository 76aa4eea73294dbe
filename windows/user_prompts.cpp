#include "windows/user_prompts.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QSettings>

DialogFilePrompt::DialogFilePrompt()
{
    // Qt's file dialog keeps its history, last folder and view in the user's settings, and
    // starts wherever any Qt program last left it. The program keeps no settings, so they go
    // under a path that can never be a folder: nothing is read and nothing is written.
    for (const auto format : {QSettings::NativeFormat, QSettings::IniFormat})
        QSettings::setPath(format, QSettings::UserScope, QStringLiteral("/dev/null"));
}

QString DialogFilePrompt::askFileToOpen(QWidget *parent, const QString &nameFilters,
                                        const QString &lastChosen)
{
    // Qt's own dialog rather than the desktop's, which would add the choice to recent files.
    QFileDialog dialog(parent);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters(nameFilters.split(QStringLiteral(";;")));
    const QFileInfo last(lastChosen);
    if (!lastChosen.isEmpty() && last.dir().exists()) {
        dialog.setDirectory(last.dir());
        dialog.selectFile(last.fileName());
    } else {
        dialog.setDirectory(QDir::home());
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().front();
}

std::unique_ptr<QMessageBox> failureBox(QWidget *parent, const QString &message)
{
    auto box = std::make_unique<QMessageBox>(parent);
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
