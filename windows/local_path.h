#pragma once

// A file is opened by the exact bytes of its path. Qt shows names as text, and a name that is not
// UTF-8 loses bytes on the way ("\xFF" shows as U+FFFD), so these turn what the user chose back
// into the bytes of the file that was shown, and never into those of another file.

#include <QByteArray>
#include <QString>

#include <optional>

class QUrl;

// The bytes of the file named by a chosen name as Qt shows it; nothing when several files in
// one folder show as that name, so that which one was meant cannot be told.
std::optional<QByteArray> localPathOfChosenName(const QString &chosen);

// The bytes of a local file URL's path, taken from its percent-encoding; empty for anything
// that is not a file on this machine, or that names no possible file.
QByteArray localPathOfUrl(const QUrl &url);
