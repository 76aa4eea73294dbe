#pragma once

// Answers Qt 6.4's menu bar (QMenuBar), which has no public way into the keyboard mode that Alt
// and a menu's Alt shortcut put it in: QMenuBar::setActiveAction opens a menu but leaves the
// keys with the focused control, so after F10 and Right the bar shows About highlighted while
// the keys typed next still go into the money box. The bar takes the keyboard when Alt is
// pressed and released on its own (where the style sets SH_MenuBar_AltKeyNavigation, as
// Fusion and Windows do), so it is sent that.
// It may go when, with giveMenuBarTheKeyboard() left out of F10, accessible_controls_test still
// passes.

class QMenuBar;

// Gives the bar the keyboard as Alt does: the arrow keys move along it and through its menus,
// keys go to it rather than to the control that had the focus, and Escape gives them back to
// that control. Nothing changes where the bar has the keyboard already.
void giveMenuBarTheKeyboard(QMenuBar *bar);
