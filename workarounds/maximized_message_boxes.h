#pragma once

// Answers the message box (QMessageBox) of Qt 6.4 and 6.8, which fixes its size for its text
// again on every layout, whatever its state: maximized or full screen, the layout that the new
// size brings about shrinks it back, and weston 10 ends a client that does not take the size it
// gives for those states.
// failure_box_test's aMaximizedBoxKeepsTheDesktopsSize shows it without it.

class QWidget;

// Whether the message box `box` keeps the size the desktop gave it, rather than fix its size for
// its text: maximized or full screen, where the program installed this.
bool keepsDesktopSize(const QWidget *box);
