#include "windows/background_picture.h"

#include "windows/bitmap.h"

#include <QAccessibleWidget>
#include <QPainter>

namespace {

// Screen readers announce a picture by its role; a plain widget would be an unnamed container.
QAccessibleInterface *pictureAccessible(const QString &className, QObject *object)
{
    if (className == QLatin1String("BackgroundPicture") && object->isWidgetType())
        return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::Graphic);
    return nullptr;
}

} // namespace

BackgroundPicture::BackgroundPicture(const QString &resource, QSize size, QWidget *parent)
    : QWidget(parent), picture_(QPixmap::fromImage(loadBitmap(resource)))
{
    static const bool factoryInstalled = (QAccessible::installFactory(pictureAccessible), true);
    Q_UNUSED(factoryInstalled);
    setFixedSize(size);
}

void BackgroundPicture::paintEvent(QPaintEvent *)
{
    QPainter(this).drawPixmap(0, 0, picture_);
}
