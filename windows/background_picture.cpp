#include "windows/background_picture.h"

#include "windows/bitmap.h"

#include <QPainter>

BackgroundPicture::BackgroundPicture(const QString &resource, QSize size, QWidget *parent)
    : QWidget(parent), picture_(QPixmap::fromImage(loadBitmap(resource)))
{
    setFixedSize(size);
}

void BackgroundPicture::paintEvent(QPaintEvent *)
{
    QPainter(this).drawPixmap(0, 0, picture_);
}
