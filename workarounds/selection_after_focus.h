#pragma once

// Answers how the line edit of Qt 6.4 and 6.8 takes and leaves the focus: reached by Tab, it
// selects its text before its focus is announced, and it drops the selection when the menu bar
// takes the keyboard. A screen reader then reads the text once as a selection and again for the
// focus ("52" "selected" "Money: text." "52 selected.", Qt 6.4 with Orca 43), and, once a menu
// has had the keyboard, meets a box whose amount is no longer selected ("52." for "52
// selected.", Qt 6.4 and 6.8).
// orca_speech_test shows it without it, on Shift+Tab or on Escape from the menus.

class QLineEdit;

// The box selects its text after its focus is announced, and keeps its selection while a menu
// is in use, where the program installed this.
void selectAfterFocusAnnounced(QLineEdit *box);
