#pragma once

// What the windows ask of the user: a file to open, and reading a failure. Both go through these
// small interfaces so that tests answer at once instead of waiting on a modal window.

#include <QString>

#include <memory>

class QMessageBox;
class QWidget;

class FilePrompt {
public:
    virtual ~FilePrompt() = default;
    // The chosen file, or an empty string when the user cancels. The dialog starts at
    // `lastChosen` when there is one, else in the user's home.
    virtual QString askFileToOpen(QWidget *parent, const QString &nameFilters,
                                  const QString &lastChosen) = 0;
};

class MessageSink {
public:
    virtual ~MessageSink() = default;
    virtual void showFailure(QWidget *parent, const QString &message) = 0;
};

// The real thing: Qt's file dialog, kept from reading or writing any settings of its own.
class DialogFilePrompt final : public FilePrompt {
public:
    DialogFilePrompt();
    QString askFileToOpen(QWidget *parent, const QString &nameFilters,
                          const QString &lastChosen) override;
};

// The real thing: a modal message box.
class BoxMessageSink final : public MessageSink {
public:
    void showFailure(QWidget *parent, const QString &message) override;
};

// The box BoxMessageSink shows: a warning whose text is plain, never markup.
std::unique_ptr<QMessageBox> failureBox(QWidget *parent, const QString &message);
