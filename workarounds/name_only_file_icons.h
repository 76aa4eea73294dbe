#pragma once

// Answers Qt 6.4's file icon provider (QFileIconProvider), which reads the start of every file its
// dialog lists to guess its type: some files block or change when read (/proc/kmsg).
// It may go when Qt's provider guesses by name only, as no_settings_test's dialog over /proc
// shows.

#include <QFileIconProvider>

// Names a file's type and icon by its name alone.
class NameOnlyIconProvider final : public QFileIconProvider {
public:
    QIcon icon(const QFileInfo &info) const override;
    QString type(const QFileInfo &info) const override;
};
