#pragma once

// Answers how Qt 6.4's line edit takes focus: reached by Tab, it selects its text before its
// focus is announced, and it drops the selection when the menu bar takes the keyboard. A screen
// reader then reads the text once as a selection and again for the focus ("52" "selected" "5
// selected"), and says the text was unselected when a menu opens.
// It may go when, without it, orca_speech_test hears "Money: text." "52 selected." once on
// Shift+Tab, and no "unselected" on Alt+F.

class QLineEdit;

// The box selects its text after its focus is announced, and keeps its selection while a menu
// is in use.
void selectAfterFocusAnnounced(QLineEdit *box);
