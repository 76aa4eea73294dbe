#pragma once

// The main window's file dialog component: it holds a filter in the "description|pattern" form,
// remembers the file last chosen, and reports a cancelled choice as a failure.

#include <QByteArray>
#include <QString>
#include <QStringList>

class FilePrompt;
class QWidget;

class CommonDialog {
public:
    explicit CommonDialog(FilePrompt &prompt) : prompt_(prompt) {}

    const QString &filter() const { return filter_; }
    void setFilter(const QString &filter) { filter_ = filter; }

    // The file last chosen, as the exact bytes of its path; empty until the first choice.
    const QByteArray &localPath() const { return localPath_; }
    void setLocalPath(const QByteArray &path) { localPath_ = path; }
    // Its name as the user reads it.
    QString fileName() const;

    // Modal. Throws purlex::RuntimeFailure: Cancelled when the user chooses nothing, or
    // AmbiguousName; either way the file chosen before is kept.
    void showOpen(QWidget *parent);

    // "Text (*.a)|*.a|Other|*.b;*.c" as Qt's name filters.
    static QStringList nameFilters(const QString &filter);

private:
    FilePrompt &prompt_;
    QString filter_;
    QByteArray localPath_;
};
