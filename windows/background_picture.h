#pragma once

// A window's client area with its picture drawn unscaled from the top-left corner; whatever
// does not fit is cut off, as the pictures are a few pixels larger than the windows. Screen
// readers meet it as a picture, by its name and description.

#include <QPixmap>
#include <QWidget>

class BackgroundPicture : public QWidget {
    Q_OBJECT
public:
    BackgroundPicture(const QString &resource, QSize size, const QString &name,
                      const QString &description, QWidget *parent);

    const QString &name() const { return name_; }
    const QString &description() const { return description_; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPixmap picture_;
    QString name_;
    QString description_;
};
