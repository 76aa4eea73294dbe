#pragma once

// Answers Qt 6.4's own Wayland title bar (the "bradient" decoration, drawn where the compositor
// draws none, as weston and mutter 43): it keeps its light border around a maximized window,
// which would ring the surround that fills the rest of the screen.
// It may go when mutter_desktop_test's screenshot of the maximized window shows the surround
// reaching the screen's edges without it.

#include <QColor>

class QWidget;

// While a top-level window is maximized, its frame takes the surround's colour.
class MaximizedFrameColour {
public:
    // To be called whenever `window`'s content changes size; `surround` is invalid until the
    // window has a surround.
    void follow(QWidget *window, const QColor &surround);

private:
    bool matched_ = false;
};
