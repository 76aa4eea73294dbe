#pragma once

// Stand-ins for the user: a file prompt answered in advance and a message sink that records.

#include "windows/user_prompts.h"

#include <QStringList>

class ScriptedFilePrompt final : public FilePrompt {
public:
    // The answers to give, in order; an empty string is Cancel. With none left, it cancels.
    QStringList answers;
    int asked = 0;
    QStringList lastFilters;
    QString lastStart;

    QString askFileToOpen(QWidget *, const QStringList &nameFilters, const QString &lastChosen) override
    {
        ++asked;
        lastFilters = nameFilters;
        lastStart = lastChosen;
        return answers.isEmpty() ? QString() : answers.takeFirst();
    }
};

class RecordingMessageSink final : public MessageSink {
public:
    QStringList shown;

    void showFailure(QWidget *, const QString &message) override { shown << message; }
};
