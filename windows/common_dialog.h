#pragma once

// The main window's file dialog component: it holds a filter in the "description|pattern" form
// and remembers the file last chosen.

#include <QString>
#include <QStringList>

#include <filesystem>
#include <optional>

#include "windows/user_prompts.h"

class QWidget;

// Why a name chosen opens no file. The file chosen before stays chosen.
enum class NotChosen {
    AmbiguousName,         // more than one file on disk shows as the name chosen
    ShortcutToNoFile,      // a Windows shortcut that leads to no file: a place of the shell's
                           // only, or a folder
    ShortcutToMissingFile, // a Windows shortcut whose file is not there (moved or deleted)
    ShortcutCircle,        // a Windows shortcut that leads to shortcuts in turn, round or too deep
};

class CommonDialog {
public:
    explicit CommonDialog(FilePrompt &prompt) : prompt_(prompt) {}

    void setFilter(const QString &filter) { filter_ = filter; }

    // The file last chosen, by its exact path; empty until the first choice.
    const std::filesystem::path &localPath() const { return localPath_; }
    // Its name as the user reads it.
    QString fileName() const;

    // Modal. The name the user chose, nothing when they cancel, or why it could not be shown.
    FileChoice showOpen(QWidget *parent);
    // Keeps the file a chosen name shows, or the file a chosen shortcut leads to. Why not,
    // keeping the file chosen before, when more than one file shows as that name, or when the
    // shortcut leads to no file.
    std::optional<NotChosen> choose(const QString &chosen);
    // The same for a file given by its path, such as one dropped.
    std::optional<NotChosen> choosePath(const std::filesystem::path &path);

    // "Text (*.a)|*.a|Other|*.b;*.c" as Qt's name filters.
    static QStringList nameFilters(const QString &filter);

private:
    FilePrompt &prompt_;
    QString filter_;
    std::filesystem::path localPath_;
};
