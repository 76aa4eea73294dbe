#pragma once

// Answers how Wayland compositors and Qt 6.4's Wayland plugin size windows: Qt's own title bar
// offers maximize whatever a window's size limits, and weston 10 and mutter 43 end a client that
// does not take the size they give it; kwin 5.27 sends its full-screen size while the fixed size
// holds, and Qt then keeps the small one; a message box fixes its size again on every layout.
// It may go when wayland_window_test, kwin_desktop_test and mutter_desktop_test pass with
// keepDesignedSize() reduced to a layout of fixed size.
//
// Every top-level window of the program (the main window, About and the message boxes) has a
// designed size: the one its layout asks for, or a message box's own fit to its text. The window
// keeps that size, except where a desktop insists on a larger one: maximized or full screen, and
// always on a Wayland compositor whose title bar Qt draws, because those compositors end a
// program that does not take the size they give it. The window then takes the desktop's size
// and its layout keeps the content at its designed size, centred.

#include <Qt>

class QWidget;

// Maximized or full screen: the states in which a desktop may insist on a size of its own.
inline constexpr Qt::WindowStates LargeWindowStates = Qt::WindowMaximized | Qt::WindowFullScreen;

// Whether the program runs as a native Wayland client, where Qt may draw the title bar.
bool onWayland();

// Whether Qt draws the frame of the top-level `window` itself, as on a Wayland compositor that
// draws none (weston, GNOME's mutter). Known once the window is exposed.
bool qtDrawsFrame(const QWidget *window);

// Holds the top-level `window`, which has a layout, at its designed size (its sizeHint()) and
// lets it grow where the desktop requires it.
void keepDesignedSize(QWidget *window);
