/*
 * Turns the filter into Qt's name filters for the open prompt and keeps the file the user picks.
 * choose maps the chosen name to one exact path, then choosePath follows shortcuts to a file; if
 * either step fails it returns why, and localPath_ keeps the file chosen before.
 */
#include "windows/common_dialog.h"

#include "windows/shortcuts.h"
#include "windows/user_prompts.h"
#include "workarounds/exact_paths.h"

QString CommonDialog::fileName() const { return shownName(localPath_); }

QStringList CommonDialog::nameFilters(const QString &filter)
{
    QStringList result;
    const QStringList parts = filter.split(QLatin1Char('|'));
    // Parts pair up as description, then patterns: "Text (*.a)|*.a|Other|*.b;*.c" gives "Text
    // (*.a)", kept as it is because it already ends in its patterns, and "Other (*.b *.c)"; an odd
    // last part is dropped.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString description = parts[i].trimmed();
        const QString patterns = parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts)
                                     .join(QLatin1Char(' '));
        // Qt reads the patterns from the last parentheses, which the description may already hold.
        if (description.endsWith(QLatin1Char('(') + patterns + QLatin1Char(')')))
            result << description;
        else
            result << description + QStringLiteral(" (") + patterns + QLatin1Char(')');
    }
    return result;
}

FileChoice CommonDialog::showOpen(QWidget *parent)
{
    return prompt_.askFileToOpen(parent, nameFilters(filter_), fileName());
}

std::optional<NotChosen> CommonDialog::choose(const QString &chosen)
{
    const std::optional<std::filesystem::path> path = localPathOfChosenName(chosen);
    if (!path)
        return NotChosen::AmbiguousName;
    return choosePath(*path);
}

std::optional<NotChosen> CommonDialog::choosePath(const std::filesystem::path &path)
{
    const purlex::Result<std::filesystem::path, NotChosen> file = followShortcuts(path);
    if (!file)
        return file.failure();
    localPath_ = *file;
    return std::nullopt;
}
