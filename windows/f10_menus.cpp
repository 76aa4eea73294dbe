#include "windows/f10_menus.h"

#include "workarounds/menu_bar_keyboard.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>

namespace {

class F10Menus final : public QObject {
public:
    F10Menus(QMainWindow *window, QMenu *first)
        : QObject(window), bar_(window->menuBar()), first_(first)
    {
        // While a menu is open, keys go to it, and the window's shortcut is not asked.
        connect(new QShortcut(Qt::Key_F10, window), &QShortcut::activated, this, &F10Menus::toggle);
        bar_->installEventFilter(this);
        for (const QAction *item : bar_->actions())
            if (item->menu())
                item->menu()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The bar gives the keyboard back, or a click takes it elsewhere; a menu opening over
        // the bar leaves it with the bar.
        if (watched == bar_ && event->type() == QEvent::FocusOut &&
            static_cast<QFocusEvent *>(event)->reason() != Qt::PopupFocusReason)
            opened_ = false;
        if (event->type() == QEvent::KeyPress && atEndOfBar(static_cast<QKeyEvent *>(event)->key()))
            return true;
        if (!opened_ || event->type() != QEvent::KeyPress || watched == bar_)
            return false;
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key != Qt::Key_Escape && key != Qt::Key_F10)
            return false;
        close();
        return true;
    }

private:
    void toggle()
    {
        if (opened_)
            return close();
        // The bar takes the keyboard first, so that it knows the control to give it back to:
        // once a menu has been open, the menu holds the focus while it is open again.
        giveMenuBarTheKeyboard(bar_);
        bar_->setActiveAction(first_->menuAction());
        first_->setActiveAction(first_->actions().value(0));
        opened_ = true;
    }

    // The arrows stop at the ends of the bar, from its menus as from the bar itself: Qt's go
    // round, and Right from About opened File.
    bool atEndOfBar(int key) const
    {
        const QList<QAction *> items = bar_->actions();
        if ((key != Qt::Key_Left && key != Qt::Key_Right) || items.isEmpty())
            return false;
        const bool forward = (key == Qt::Key_Right) == bar_->isLeftToRight();
        return bar_->activeAction() == (forward ? items.last() : items.first());
    }

    // Escape on the bar, with no menu open, ends its keyboard mode as after Alt.
    void close()
    {
        opened_ = false;
        bar_->setActiveAction(nullptr);
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(bar_, &escape);
    }

    QMenuBar *bar_;
    QMenu *first_;
    bool opened_ = false; // the menus have the keyboard from F10
};

} // namespace

void openMenusWithF10(QMainWindow *window, QMenu *first) { new F10Menus(window, first); }
