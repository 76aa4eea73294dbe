#include "workarounds/menu_bar_keyboard.h"

#include "workarounds/workarounds.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMenuBar>

void giveMenuBarTheKeyboard(QMenuBar *bar)
{
    if (!installed(Workaround::MenuBarKeyboard) || bar->hasFocus() || !bar->isVisible())
        return;
    // The bar hears Alt go down through its window's shortcut check, and watches for its
    // release from then on. Each key event carries the modifiers held before it, as the
    // desktop's do.
    QKeyEvent altDown(QEvent::ShortcutOverride, Qt::Key_Alt, Qt::NoModifier);
    QCoreApplication::sendEvent(bar->window(), &altDown);
    QKeyEvent altUp(QEvent::KeyRelease, Qt::Key_Alt, Qt::AltModifier);
    QCoreApplication::sendEvent(bar->window(), &altUp);
}
