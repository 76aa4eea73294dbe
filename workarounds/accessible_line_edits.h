#pragma once

// Answers two faults of Qt 6.4's accessible line edit (QAccessibleLineEdit), met by every line
// edit of the program, the money box and the file dialog's name box alike:
// - its text-attribute runs are empty, and a screen reader that builds the spoken line from the
//   runs (Orca) cuts the text short;
// - its search for a word or sentence boundary from an offset outside the text never ends, so a
//   screen reader's question freezes the program.
// It may go when, with installAccessibleLineEdits() left out, accessible_controls_test and
// orca_speech_test still pass.

// Gives every QLineEdit an accessible interface that answers both; safe to call more than once.
void installAccessibleLineEdits();
