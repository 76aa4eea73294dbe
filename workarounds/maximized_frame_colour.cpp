#include "workarounds/maximized_frame_colour.h"

#include "workarounds/compositor_size.h"

#include <QGuiApplication>
#include <QPalette>
#include <QWidget>
#include <QWindow>

// The frame takes its colours from the application's palette as it is made, so while the window
// is maximized its frame is made again in the surround's colour, and once more in the usual
// colours after.
void MaximizedFrameColour::follow(QWidget *window, const QColor &surround)
{
    QWindow *handle = window->windowHandle();
    const bool maximized = surround.isValid() && (window->windowState() & LargeWindowStates) ==
                                                     Qt::WindowMaximized; // full screen has no frame
    if (!handle || maximized == matched_ || (maximized && !qtDrawsFrame(window)))
        return;
    matched_ = maximized;
    const QPalette usual = QGuiApplication::palette();
    if (maximized) {
        QPalette matched = usual;
        matched.setColor(QPalette::Window, surround);
        matched.setColor(QPalette::WindowText, usual.color(QPalette::Window)); // title and buttons
        QGuiApplication::setPalette(matched);
    }
    const Qt::WindowFlags flags = handle->flags();
    handle->setFlags(flags | Qt::FramelessWindowHint);
    handle->setFlags(flags);
    if (maximized)
        QGuiApplication::setPalette(usual);
}
