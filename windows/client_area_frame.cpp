#include "windows/client_area_frame.h"

#include <QGridLayout>
#include <QPainter>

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

} // namespace

ClientAreaFrame::ClientAreaFrame(QWidget *client, QWidget *parent) : QWidget(parent), client_(client)
{
    auto *layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(client, 0, 0, Qt::AlignCenter);
}

void ClientAreaFrame::resizeEvent(QResizeEvent *)
{
    if (!mat_.isValid() && (width() > client_->width() || height() > client_->height())) {
        // The surround takes its colour from the client area's own top and bottom edges,
        // darkened, so the picture looks mounted on a mat of its own tones.
        const QImage picture = client_->grab().toImage();
        const QColor top = rowColour(picture, 0);
        const QColor bottom = rowColour(picture, picture.height() - 1);
        mat_ = QColor((top.red() + bottom.red()) / 2, (top.green() + bottom.green()) / 2,
                      (top.blue() + bottom.blue()) / 2)
                   .darker(170);
        rim_ = top.lighter(140);
    }
}

void ClientAreaFrame::paintEvent(QPaintEvent *)
{
    const QRect unit = client_->geometry();
    if (unit.contains(rect()))
        return; // the client area covers everything

    QPainter painter(this);
    painter.fillRect(rect(), mat_);
    for (int spread = 6; spread >= 1; --spread) // a soft shadow under the unit
        painter.fillRect(unit.adjusted(-spread + 2, -spread + 3, spread + 2, spread + 3),
                         QColor(0, 0, 0, 14));
    painter.setPen(rim_);
    painter.drawRect(unit.adjusted(-1, -1, 0, 0));
}
