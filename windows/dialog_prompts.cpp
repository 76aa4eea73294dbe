#include "windows/dialog_prompts.h"

#include "windows/money_text.h"
#include "workarounds/long_message_boxes.h"

#include <QApplication>
#include <QMessageBox>

std::unique_ptr<QMessageBox> failureBox(QWidget *parent, const QString &message)
{
    // Ctrl+C copies names as they are on disk, to be pasted where they find the file.
    std::unique_ptr<QMessageBox> box =
        screenFittingMessageBox(parent, MoneyText::unquoted(message));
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
