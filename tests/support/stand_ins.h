#pragma once

// Stand-ins for the user: a file prompt answered in advance and a message sink that records,
// and a main window that asks them.

#include "windows/frmAbout.h"
#include "windows/frmMAin.h"
#include "windows/user_prompts.h"

#include <QList>
#include <QStringList>

#include <optional>

class ScriptedFilePrompt final : public FilePrompt {
public:
    // The answers to give, in order; nothing is Cancel. With none left, it cancels.
    QList<std::optional<QString>> answers;
    int asked = 0;
    QStringList lastFilters;
    QString lastStart;

    std::optional<QString> askFileToOpen(QWidget *, const QStringList &nameFilters,
                                         const QString &lastChosen) override
    {
        ++asked;
        lastFilters = nameFilters;
        lastStart = lastChosen;
        return answers.isEmpty() ? std::nullopt : answers.takeFirst();
    }
};

class RecordingMessageSink final : public MessageSink {
public:
    QStringList shown;

    void showFailure(QWidget *, const QString &message) override { shown << message; }
};

// A main window whose file prompt and messages are the stand-ins above, on the real file system
// or on the one given.
struct WindowWithStandIns {
    explicit WindowWithStandIns(purlex::FileSystem &system = purlex::systemFileSystem())
        : window(files, messages, about, system)
    {
    }

    ScriptedFilePrompt files;
    RecordingMessageSink messages;
    AboutInstance about;
    frmMAin window;
};
