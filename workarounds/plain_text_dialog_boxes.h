#pragma once

// Answers Qt 6.4's file dialog, which shows message boxes of its own ("File not found") with the
// typed name in them as rich text: a name holding markup would be drawn as markup, and one
// naming an image would make the box load it.
// It may go when main_window_test's namesAreShownAsPlainText passes without it.

#include <QObject>

// While one of these lives, every message box takes its text as plain text, never as markup.
class PlainTextMessageBoxes final : public QObject {
public:
    PlainTextMessageBoxes();
    ~PlainTextMessageBoxes() override;

    bool eventFilter(QObject *watched, QEvent *event) override;
};
