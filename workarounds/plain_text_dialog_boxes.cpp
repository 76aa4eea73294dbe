#include "workarounds/plain_text_dialog_boxes.h"

#include "workarounds/workarounds.h"

#include <QChildEvent>
#include <QMessageBox>

namespace {

// A box is polished as it is shown, before it lays out its text.
class PlainTextBoxes final : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::ChildPolished)
            if (auto *box = qobject_cast<QMessageBox *>(static_cast<QChildEvent *>(event)->child()))
                box->setTextFormat(Qt::PlainText);
        return false;
    }
};

} // namespace

void showBoxesAsPlainText(QWidget *dialog)
{
    if (installed(Workaround::PlainTextDialogBoxes))
        dialog->installEventFilter(new PlainTextBoxes(dialog));
}
