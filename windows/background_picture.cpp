#include "windows/background_picture.h"

#include "windows/bitmap.h"

#include <QAccessibleWidget>
#include <QPainter>

namespace {

// Screen readers announce a picture by its role; a plain widget would be an unnamed container.
// Its name and description are its own from the start: set on the widget as a window is made,
// each would be announced as a change, and a screen reader would read the description out as
// the window opens.
class PictureAccessible final : public QAccessibleWidget {
public:
    explicit PictureAccessible(BackgroundPicture *picture)
        : QAccessibleWidget(picture, QAccessible::Graphic)
    {
    }

    QString text(QAccessible::Text type) const override
    {
        const auto *picture = static_cast<const BackgroundPicture *>(widget());
        if (type == QAccessible::Name)
            return picture->name();
        if (type == QAccessible::Description)
            return picture->description();
        return QAccessibleWidget::text(type);
    }
};

QAccessibleInterface *pictureAccessible(const QString &className, QObject *object)
{
    if (className == QLatin1String("BackgroundPicture"))
        if (auto *picture = qobject_cast<BackgroundPicture *>(object))
            return new PictureAccessible(picture);
    return nullptr;
}

} // namespace

BackgroundPicture::BackgroundPicture(const QString &resource, QSize size, const QString &name,
                                     const QString &description, QWidget *parent)
    : QWidget(parent), picture_(QPixmap::fromImage(loadBitmap(resource))), name_(name),
      description_(description)
{
    static const bool factoryInstalled = (QAccessible::installFactory(pictureAccessible), true);
    Q_UNUSED(factoryInstalled);
    setFixedSize(size);
}

void BackgroundPicture::paintEvent(QPaintEvent *)
{
    QPainter(this).drawPixmap(0, 0, picture_);
}
