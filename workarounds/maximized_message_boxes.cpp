/*
 * Tells a message box whether to keep the size the desktop gave it.
 */
#include "workarounds/maximized_message_boxes.h"

#include "workarounds/workarounds.h"

#include <QWidget>

bool keepsDesktopSize(const QWidget *box)
{
    return installed(Workaround::MaximizedMessageBoxes) &&
           (box->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen));
}
