#include "windows/dialog_prompts.h"

#include "workarounds/long_message_boxes.h"

#include <QApplication>
#include <QMessageBox>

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
