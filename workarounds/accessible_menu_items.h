#pragma once

// Answers a fault of Qt 6.4's accessible menu items (QAccessibleMenuItem): they give a bare
// shortcut where screen readers read "mnemonic;path from the menu bar;shortcut", so the shortcut
// goes unheard ("Open" instead of "Open Ctrl+O") and a mnemonic is taken for one.
// It may go when, with installAccessibleMenuItems() left out, accessible_controls_test and
// orca_speech_test still pass.

// Gives every item of a drop-down menu an accessible interface with its keys in that form; safe
// to call more than once. Items of the menu bar itself keep Qt's.
void installAccessibleMenuItems();
