#pragma once

// The prompts as the user meets them: the platform's file dialog and a modal message box.

#include "windows/user_prompts.h"

#include <memory>

class QMessageBox;

// The platform's own file dialog: the system's on Windows (ms_windows/file_prompt.cpp); elsewhere
// the desktop's, or Qt's where the desktop has none (file_prompt_posix.cpp). Neither reads or
// keeps settings of Purlex's or Qt's; the build takes one.
class DialogFilePrompt final : public FilePrompt {
public:
    FileChoice askFileToOpen(QWidget *parent, const QStringList &nameFilters,
                             const QString &lastChosen) override;
};

// A modal message box.
class BoxMessageSink final : public MessageSink {
public:
    void showFailure(QWidget *parent, const QString &message) override;
};

// The box BoxMessageSink shows: a warning whose text is plain, never markup.
std::unique_ptr<QMessageBox> failureBox(QWidget *parent, const QString &message);
