#pragma once

// Answers how the message box of Qt 6.4 and 6.8 (QMessageBox) takes a long plain text, such as a
// path of hundreds of characters: it wraps the text at spaces only, so a long name runs past the
// box's right edge, and it grows as wide as a small screen and taller than it, title bar and all,
// with no way to scroll its text. The places to wrap that answer it are characters in the box's
// text, and Qt's box copies that text as it is (Ctrl+C on Windows, a selection elsewhere): a path
// pasted from it would name another file.
// It may go when failure_box_test and failure_box_test_small_screen pass with a plain
// QMessageBox and the message as it is.

#include <QString>

#include <memory>

class QMessageBox;
class QWidget;

// The message as the box shows it, with a place to wrap after each slash and within every long
// run of characters.
QString breakableText(const QString &message);

// A message box that takes the room there is on its screen, wrapping its text to it (in a
// smaller font, and scrolling it where even that is too tall), and stays on the screen with its
// title bar. Ctrl+C copies `copied`, the text as it reads, never the text with its places to
// wrap; on Windows between the title and the buttons, as Windows' own boxes copy.
std::unique_ptr<QMessageBox> screenFittingMessageBox(QWidget *parent, const QString &copied);
