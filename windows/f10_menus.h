#pragma once

// F10 works the menus as in other desktop programs: it opens the first menu with the keyboard in
// the menus, as Alt and the menu's letter do, and the arrow keys move through them and along the
// bar, stopping at its ends. Escape, or F10 again, closes them and gives the keyboard back to the
// control that had it, from a menu as from the bar, so that what is typed next goes there again.

class QMainWindow;
class QMenu;

// For `window`, whose menu bar opens with `first`.
void openMenusWithF10(QMainWindow *window, QMenu *first);
