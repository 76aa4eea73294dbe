#pragma once

// A window's client area (its picture with the controls on it) is laid out in fixed pixels. The
// desktop may size the window as it likes, never smaller than that: given more room (dragged,
// maximized, full screen), the client area stays one unit at its own layout, centred by this
// frame's layout, with a quiet surround filling the rest.

#include <QColor>
#include <QWidget>

class ClientAreaFrame : public QWidget {
    Q_OBJECT
public:
    // Takes `client`, a fixed-size widget, as its only child.
    explicit ClientAreaFrame(QWidget *client, QWidget *parent = nullptr);

    QWidget *client() const { return client_; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QWidget *client_;
    QColor mat_;
    QColor rim_;
};
