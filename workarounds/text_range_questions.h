#pragma once

// Answers two faults of the AT-SPI bridge of Qt 6.4 and 6.8 (AtSpiAdaptor) in the range
// questions a screen reader asks of a text:
// - GetRangeExtents asks the text for the rectangle of every offset from the start to the end
//   it is given, one by one: getRangeExtents(0, 2147483647) keeps the program busy for minutes;
// - GetBoundedRanges answers with a list that Qt never registers with D-Bus, so no answer goes
//   out, and the screen reader waits until its own time limit.
// No public way leads to the bridge: it is reached on its connection named "a11y", at the path
// /org/a11y/atspi/accessible, under which each object's path ends in its QAccessible::Id.
// screen_reader_test's range questions show the faults without answerTextRangeQuestions(), and
// fail when those names change.

// Takes both questions before the bridge does, as soon as it is connected: the first is passed
// on within the text's own length, the second answered here.
void answerTextRangeQuestions();
