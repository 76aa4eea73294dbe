#pragma once

// Answers a fault of the accessible menu items (QAccessibleMenuItem) of Qt 6.4 and 6.8: they
// give a bare shortcut where screen readers read "mnemonic;path from the menu bar;shortcut", so
// the shortcut goes unheard ("Open" instead of "Open Ctrl+O") and a mnemonic is taken for one.
// screen_reader_test shows it without it, in the key binding of File, Open.

class QMenu;

// Installs the interface that gives an item's keys in that form, for the items of the menus
// given to answerMenuKeys() alone.
void installAccessibleMenuItems();

// Gives the items of one of the program's drop-down menus that interface, where the program
// installed it. Items of the menu bar itself keep Qt's.
void answerMenuKeys(QMenu *menu);
