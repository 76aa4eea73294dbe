#include "windows/client_area_frame.h"

#include <QEvent>
#include <QGuiApplication>
#include <QLayout>
#include <QLinearGradient>
#include <QPainter>
#include <QWindow>

namespace {

// The average colour of one row of an image.
QColor rowColour(const QImage &image, int y)
{
    qint64 red = 0, green = 0, blue = 0;
    for (int x = 0; x < image.width(); ++x) {
        const QRgb pixel = image.pixel(x, y);
        red += qRed(pixel);
        green += qGreen(pixel);
        blue += qBlue(pixel);
    }
    const qint64 count = qMax(1, image.width());
    return QColor(int(red / count), int(green / count), int(blue / count));
}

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
            // Where the window may not refuse a size, an ordinary resize is undone at once.
            if (growable() && !(window_->windowState() & LargeWindowStates)
                && window_->size() != window_->layout()->totalSizeHint())
                window_->resize(window_->layout()->totalSizeHint());
            break;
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
        return !handle || !handle->isExposed() || !handle->frameMargins().isNull();
    }

    void apply()
    {
        QLayout *layout = window_->layout();
        if (!(window_->windowState() & LargeWindowStates) && !growable()) {
            layout->setSizeConstraint(QLayout::SetFixedSize);
            layout->activate(); // takes the size now, not when first shown
            return;
        }
        layout->setSizeConstraint(QLayout::SetMinimumSize);
        window_->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    }

    QWidget *window_;
    QWindow *watchedHandle_ = nullptr;
};

} // namespace

ClientAreaFrame::ClientAreaFrame(QWidget *client, QWidget *parent) : QWidget(parent), client_(client)
{
    client->setParent(this);
    client->move(0, 0);
}

QSize ClientAreaFrame::sizeHint() const { return client_->size(); }

QSize ClientAreaFrame::minimumSizeHint() const { return client_->size(); }

bool onWayland() { return QGuiApplication::platformName().startsWith(QLatin1String("wayland")); }

void ClientAreaFrame::keepDesignedSize(QWidget *window) { new DesignedSizeKeeper(window); }

void ClientAreaFrame::resizeEvent(QResizeEvent *)
{
    const QSize spare = size() - client_->size();
    client_->move(qMax(0, spare.width() / 2), qMax(0, spare.height() / 2));
    if (!top_.isValid() && (spare.width() > 0 || spare.height() > 0)) {
        // The surround takes its colours from the client area's own top and bottom edges,
        // darkened, so the picture looks mounted on a mat of its own tones.
        const QImage picture = client_->grab().toImage();
        top_ = rowColour(picture, 0);
        bottom_ = rowColour(picture, picture.height() - 1);
    }
}

void ClientAreaFrame::paintEvent(QPaintEvent *)
{
    if (client_->geometry().contains(rect()))
        return; // the client area covers everything

    QLinearGradient mat(0, 0, 0, height());
    mat.setColorAt(0, top_.darker(170));
    mat.setColorAt(1, bottom_.darker(170));

    QPainter painter(this);
    painter.fillRect(rect(), mat);
    const QRect unit = client_->geometry();
    for (int spread = 6; spread >= 1; --spread) // a soft shadow under the unit
        painter.fillRect(unit.adjusted(-spread + 2, -spread + 3, spread + 2, spread + 3),
                         QColor(0, 0, 0, 14));
    painter.setPen(top_.lighter(140));
    painter.drawRect(unit.adjusted(-1, -1, 0, 0));
}
