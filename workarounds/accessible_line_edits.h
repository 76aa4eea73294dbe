#pragma once

// Answers three faults of Qt 6.4's accessible line edit (QAccessibleLineEdit), met by every line
// edit of the program, the money box and the file dialog's name box alike:
// - its text-attribute runs are empty, and a screen reader that builds the spoken line from the
//   runs (Orca) cuts the text short;
// - asked for the word or sentence at the end of the text ("42" at 2, as Orca asks on Ctrl+Left),
//   or at the start of one that begins outside a word ("-5" at 0), it never returns, and the
//   program freezes: QAccessibleTextInterface::textAtOffset (qaccessible.cpp) loops while
//   QTextBoundaryFinder::toNextBoundary() is below the length, and that gives -1 at the end;
// - it adds and subtracts a tool's offsets as they come, and INT_MAX + 1 overflows.
// It may go when, with installAccessibleLineEdits() left out, accessible_controls_test and
// orca_speech_test still pass.

// Gives every QLineEdit an accessible interface that answers all three; safe to call more than
// once.
void installAccessibleLineEdits();
