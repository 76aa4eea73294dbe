#pragma once

// Answers the file dialog (QFileDialog) of Qt 6.4 and 6.8, which shows message boxes of its own
// ("File not found") with the typed name in them as rich text: a name holding markup would be drawn
// as markup, and one naming an image would make the box load it, and hang on a FIFO.
// no_settings_test's theDialogChangesNoFileAndReadsNone shows it without it.

class QWidget;

// The message boxes that `dialog` shows take their text as plain text, never as markup, where
// the program installed this.
void showBoxesAsPlainText(QWidget *dialog);
