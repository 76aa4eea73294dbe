#pragma once

// Answers three faults of the accessible line edit (QAccessibleLineEdit) of Qt 6.4 and 6.8:
// - its text-attribute runs are empty, and a screen reader that builds the spoken line from the
//   runs (Orca) cuts the text short;
// - asked for the word or sentence at the end of the text ("42" at 2, as Orca asks on
//   Ctrl+Left), or at the start of one that begins outside a word ("-5" at 0), it never returns,
//   and the program freezes: QAccessibleTextInterface::textAtOffset (qaccessible.cpp) loops
//   while QTextBoundaryFinder::toNextBoundary() is below the length, and that gives -1 at the end;
// - it adds and subtracts a tool's offsets as they come, and INT_MAX + 1 overflows.
// accessible_controls_test shows the first two without it (attributeRunCoversTheText, and
// textAroundAnOffset, which hangs), and screen_reader_test over the real bus.

class QLineEdit;

// Installs the interface that answers all three, for the line edits given to
// answerTextQuestions() alone.
void installAccessibleLineEdits();

// Gives one of the program's line edits that interface, where the program installed it. It
// reads out what Qt's own reads out: nothing of a password.
void answerTextQuestions(QLineEdit *box);
