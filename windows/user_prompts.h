#pragma once

// What the windows ask of the user: a file to open, and reading a failure. Both go through these
// small interfaces so that tests answer at once instead of waiting on a modal window; the real
// dialogs are in dialog_prompts.h.

#include <QString>
#include <QStringList>

#include <optional>

class QWidget;

class FilePrompt {
public:
    virtual ~FilePrompt() = default;
    // The chosen file, or nothing when the user cancels. `nameFilters` are Qt's
    // ("Description (*.a *.b)"). The dialog starts at `lastChosen` when there is one, else in
    // the user's home.
    virtual std::optional<QString> askFileToOpen(QWidget *parent, const QStringList &nameFilters,
                                                 const QString &lastChosen) = 0;
};

class MessageSink {
public:
    virtual ~MessageSink() = default;
    virtual void showFailure(QWidget *parent, const QString &message) = 0;
};
#include <optional>

