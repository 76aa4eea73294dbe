#pragma once

// A window's client area (its picture with the controls on it) is laid out in fixed pixels.
// The window keeps the client area's size, except where a desktop insists on a larger one:
// maximized or full screen, and always on a Wayland compositor whose title bar Qt draws,
// because those compositors end a program that does not take the size they give it. The
// client area then stays one unit at its own layout, centred, with a quiet surround filling
// the rest.

#include <QColor>
#include <QWidget>

// Maximized or full screen: the states in which a desktop may insist on a size of its own.
inline constexpr Qt::WindowStates LargeWindowStates = Qt::WindowMaximized | Qt::WindowFullScreen;

// Whether the program runs as a native Wayland client, where Qt may draw the title bar.
bool onWayland();

class ClientAreaFrame : public QWidget {
    Q_OBJECT
public:
    // Takes `client`, a fixed-size widget, as its only child.
    explicit ClientAreaFrame(QWidget *client, QWidget *parent = nullptr);

    QWidget *client() const { return client_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // Holds the top-level `window`, whose layout holds a ClientAreaFrame, at the size its
    // layout asks for, and lets it grow where the desktop requires it.
    static void keepDesignedSize(QWidget *window);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QWidget *client_;
    QColor top_;
    QColor bottom_;
};
