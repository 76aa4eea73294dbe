#include "workarounds/compositor_size.h"

#include <QEvent>
#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace {

// Watches a top-level window's state and sets its size constraints to match.
class DesignedSizeKeeper final : public QObject {
public:
    explicit DesignedSizeKeeper(QWidget *window) : QObject(window), window_(window)
    {
        window->installEventFilter(this);
        apply();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == window_->windowHandle()) {
            // Whether the compositor draws the frame shows only once the window is exposed.
            if (event->type() == QEvent::Expose)
                apply();
            return false;
        }
        if (watched != window_)
            return false;
        switch (event->type()) {
        case QEvent::Show:
            if (QWindow *handle = window_->windowHandle(); handle && handle != watchedHandle_) {
                handle->installEventFilter(this);
                watchedHandle_ = handle;
            }
            apply();
            break;
        case QEvent::WindowStateChange:
            apply();
            break;
        case QEvent::Resize:
            if (window_->windowState() & Qt::WindowFullScreen)
                fillScreen();
            else if (growable() && !(window_->windowState() & LargeWindowStates)
                     && window_->size() != window_->sizeHint())
                window_->resize(window_->sizeHint()); // a size it may not refuse, undone at once
            break;
        case QEvent::LayoutRequest:
            // A message box fixes its size again on every layout request; while the window is
            // free, the desktop's size holds. The layout itself has been laid out by now.
            return free_;
        default:
            break;
        }
        return false;
    }

private:
    // Qt's Wayland title bar offers maximize whatever the window's size limits, and weston
    // maximizes on its own shortcut too; Qt would then keep the limit and weston would end the
    // program. Only a compositor that draws the frame itself honours the limits, and Qt draws no
    // margins of its own there.
    bool growable() const
    {
        if (!onWayland())
            return false;
        if (!qEnvironmentVariableIsEmpty("QT_WAYLAND_DISABLE_WINDOWDECORATION"))
            return true;
        const QWindow *handle = window_->windowHandle();
        return !handle || !handle->isExposed() || qtDrawsFrame(window_);
    }

    void apply()
    {
        QLayout *layout = window_->layout();
        free_ = (window_->windowState() & LargeWindowStates) || growable();
        if (!free_) {
            layout->setSizeConstraint(QLayout::SetFixedSize);
            layout->activate(); // takes the size now, not when first shown
            return;
        }
        layout->setSizeConstraint(QLayout::SetMinimumSize);
        window_->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        if (window_->windowState() & Qt::WindowFullScreen)
            fillScreen();
    }

    // A compositor that honours the size limits (kwin) may send its full-screen size while the
    // designed size still holds; Qt then keeps the small size and the compositor does not ask
    // again. Full screen is the whole output, so the window takes it.
    void fillScreen()
    {
        // Through the window handle: resizing the widget would end its full-screen state.
        QWindow *handle = window_->windowHandle();
        if (const QScreen *screen = window_->screen(); handle && screen && handle->size() != screen->size())
            handle->resize(screen->size());
    }

    QWidget *window_;
    QWindow *watchedHandle_ = nullptr;
    bool free_ = false;
};

} // namespace

bool onWayland() { return QGuiApplication::platformName().startsWith(QLatin1String("wayland")); }

bool qtDrawsFrame(const QWidget *window)
{
    const QWindow *handle = window->windowHandle();
    return onWayland() && handle && !handle->frameMargins().isNull();
}

void keepDesignedSize(QWidget *window) { new DesignedSizeKeeper(window); }
