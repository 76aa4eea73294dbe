#pragma once

// The main window's file dialog component: it holds a filter in the "description|pattern" form,
// remembers the file last chosen, and reports a cancelled choice as a failure.

#include <QString>
#include <QStringList>

class FilePrompt;
class QWidget;

class CommonDialog {
public:
    explicit CommonDialog(FilePrompt &prompt) : prompt_(prompt) {}

    const QString &filter() const { return filter_; }
    void setFilter(const QString &filter) { filter_ = filter; }

    // The file last chosen; empty until the first choice.
    const QString &fileName() const { return fileName_; }
    void setFileName(const QString &name) { fileName_ = name; }

    // Modal. Throws purlex::RuntimeFailure(Cancelled) when the user chooses nothing, keeping the
    // name chosen before.
    void showOpen(QWidget *parent);

    // "Text (*.a)|*.a|Other|*.b;*.c" as Qt's name filters.
    static QStringList nameFilters(const QString &filter);

private:
    FilePrompt &prompt_;
    QString filter_;
    QString fileName_;
};
