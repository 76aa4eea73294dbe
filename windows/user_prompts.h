#pragma once

// What the windows ask of the user: a file to open, and reading a failure. Both go through these
// small interfaces so that tests answer at once instead of waiting on a modal window.

#include <QString>

class QWidget;

class FilePrompt {
public:
    virtual ~FilePrompt() = default;
    // The chosen file, or an empty string when the user cancels. The dialog starts at
    // `lastChosen` when there is one.
    virtual QString askFileToOpen(QWidget *parent, const QString &nameFilters,
                                  const QString &lastChosen) = 0;
};

class MessageSink {
public:
    virtual ~MessageSink() = default;
    virtual void showFailure(QWidget *parent, const QString &message) = 0;
};

// The real thing: Qt's file dialog and message box, both modal.
class DialogFilePrompt final : public FilePrompt {
public:
    QString askFileToOpen(QWidget *parent, const QString &nameFilters,
                          const QString &lastChosen) override;
};

class BoxMessageSink final : public MessageSink {
public:
    void showFailure(QWidget *parent, const QString &message) override;
};
