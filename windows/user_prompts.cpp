#include "windows/user_prompts.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>

QString DialogFilePrompt::askFileToOpen(QWidget *parent, const QString &nameFilters,
                                        const QString &lastChosen)
{
    return QFileDialog::getOpenFileName(parent, QString(), lastChosen, nameFilters);
}

void BoxMessageSink::showFailure(QWidget *parent, const QString &message)
{
    QMessageBox::warning(parent, QApplication::applicationDisplayName(), message);
}
