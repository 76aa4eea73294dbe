/*
 * Rewrites a line edit's focus events so that its text is selected only after the screen reader
 * hears the focus. A focus gained by Tab, Shift+Tab or a shortcut is sent again with another
 * reason, which Qt's line edit handles without selecting. The text is then selected from the event
 * loop, only if nothing is selected yet and the box still has the focus. Losing the focus to the
 * menu bar is sent again as a popup's, which keeps the selection.
 */
#include "workarounds/selection_after_focus.h"

#include "workarounds/workarounds.h"

#include <QCoreApplication>
#include <QFocusEvent>
#include <QLineEdit>

namespace {

// Sends the box the focus events that Qt's line edit handles without touching the selection.
class SelectionAfterFocus final : public QObject {
public:
    explicit SelectionAfterFocus(QLineEdit *box) : QObject(box), box_(box)
    {
        box->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != box_ || (event->type() != QEvent::FocusIn && event->type() != QEvent::FocusOut))
            return false;
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (event->type() == QEvent::FocusIn &&
            (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
             reason == Qt::ShortcutFocusReason)) {
            QFocusEvent plain(QEvent::FocusIn, Qt::OtherFocusReason);
            QCoreApplication::sendEvent(box_, &plain);
            // Qt announces the focus once this event returns.
            if (!box_->hasSelectedText())
                QMetaObject::invokeMethod(
                    box_, [box = box_] { if (box->hasFocus()) box->selectAll(); },
                    Qt::QueuedConnection);
            // The first event is swallowed, so the box never handles the Tab reason that would
            // select at once.
            return true;
        }
        if (event->type() == QEvent::FocusOut && reason == Qt::MenuBarFocusReason) {
            QFocusEvent kept(QEvent::FocusOut, Qt::PopupFocusReason);
            QCoreApplication::sendEvent(box_, &kept);
            return true;
        }
        return false;
    }

private:
    QLineEdit *box_;
};

} // namespace

void selectAfterFocusAnnounced(QLineEdit *box)
{
    if (installed(Workaround::SelectionAfterFocus))
        new SelectionAfterFocus(box);
}
