#pragma once

// What screen readers need from the controls beyond Qt's own accessibility. Qt's line edit
// reports empty text-attribute runs, and a screen reader that builds the spoken line from the
// runs cuts the text short; Qt's menu items give a bare shortcut where screen readers read a
// mnemonic, a path from the menu bar and a shortcut, so the shortcut goes unheard and a mnemonic
// is taken for one. The interfaces here replace both, and Qt makes them only when an assistive
// tool asks for them.

class QLineEdit;

// Adds the interfaces to Qt's accessibility; safe to call more than once.
void installAccessibleControls();

// A line edit selects its text when reached by Tab, before its focus is announced, and drops the
// selection when the menu bar takes the keyboard. A screen reader then reads the text once as a
// selection and again for the focus, and says the text was unselected when a menu opens. This
// box selects after its focus is announced and keeps its selection while a menu is in use.
void selectAfterFocusAnnounced(QLineEdit *box);
