#pragma once

// A window's client area with its picture drawn unscaled from the top-left corner; whatever
// does not fit is cut off, as the pictures are a few pixels larger than the windows. Screen
// readers meet it as a picture, by its accessible name and description.

#include <QPixmap>
#include <QWidget>

class BackgroundPicture : public QWidget {
    Q_OBJECT
public:
    BackgroundPicture(const QString &resource, QSize size, QWidget *parent);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPixmap picture_;
};
