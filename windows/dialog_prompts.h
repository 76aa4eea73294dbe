#pragma once

// The prompts as the user meets them: Qt's file dialog and a modal message box.

#include "windows/user_prompts.h"

#include <memory>

class QMessageBox;

// Qt's file dialog, kept from reading or writing any settings of its own.
class DialogFilePrompt final : public FilePrompt {
public:
    std::optional<QString> askFileToOpen(QWidget *parent, const QStringList &nameFilters,
                                         const QString &lastChosen) override;
};

// A modal message box.
class BoxMessageSink final : public MessageSink {
public:
    void showFailure(QWidget *parent, const QString &message) override;
};

// The box BoxMessageSink shows: a warning whose text is plain, never markup.
std::unique_ptr<QMessageBox> failureBox(QWidget *parent, const QString &message);
