#include "workarounds/plain_text_dialog_boxes.h"

#include <QApplication>
#include <QEvent>
#include <QMessageBox>

PlainTextMessageBoxes::PlainTextMessageBoxes() { qApp->installEventFilter(this); }

PlainTextMessageBoxes::~PlainTextMessageBoxes() { qApp->removeEventFilter(this); }

bool PlainTextMessageBoxes::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Polish)
        if (auto *box = qobject_cast<QMessageBox *>(watched))
            box->setTextFormat(Qt::PlainText);
    return false;
}
