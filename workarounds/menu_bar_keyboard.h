#pragma once

// Answers the menu bar (QMenuBar) of Qt 6.4 and 6.8, which has no public way into the keyboard
// mode that Alt and a menu's Alt shortcut put it in: QMenuBar::setActiveAction opens a menu but
// leaves the keys with the focused control, so after F10 and Right the bar shows About
// highlighted while the keys typed next still go into the money box, and Escape cannot give them
// back. The bar takes the keyboard when Alt is pressed and released on its own (where the style
// sets SH_MenuBar_AltKeyNavigation, as Fusion and Windows do), so it is sent that.
// accessible_controls_test's f10GivesTheMenusTheKeyboardAndEscapeGivesItBack shows it without it.

class QMenuBar;

// Gives the bar the keyboard as Alt does, where the program installed this: the arrow keys move
// along it and through its menus, keys go to it rather than to the control that had the focus,
// and Escape gives them back to that control. Nothing changes where the bar has the keyboard
// already.
void giveMenuBarTheKeyboard(QMenuBar *bar);
