#pragma once

// What the windows ask of the user: a file to open, and reading a failure. Both go through these
// small interfaces so that tests answer at once instead of waiting on a modal window; the real
// dialogs are in dialog_prompts.h.

#include "runtime/failure.h"
#include "runtime/file_system.h"

#include <QString>
#include <QStringList>

#include <optional>

class QWidget;

// The file dialog could not be shown at all, for the system's reason (on Windows, an HRESULT).
struct DialogFailed {
    purlex::SystemError cause;
    friend bool operator==(DialogFailed, DialogFailed) = default;
};

// The name chosen in the file dialog, or nothing when the user cancels it.
using FileChoice = purlex::Result<std::optional<QString>, DialogFailed>;

class FilePrompt {
public:
    virtual ~FilePrompt() = default;
    // The chosen file, nothing when the user cancels, or why the dialog could not be shown.
    // `nameFilters` are Qt's ("Description (*.a *.b)"). The dialog starts at `lastChosen` when
    // there is one, else in the user's home.
    virtual FileChoice askFileToOpen(QWidget *parent, const QStringList &nameFilters,
                                     const QString &lastChosen) = 0;
};

class MessageSink {
public:
    virtual ~MessageSink() = default;
    virtual void showFailure(QWidget *parent, const QString &message) = 0;
};
#include <optional>

