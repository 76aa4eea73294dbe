#pragma once

// Answers how Qt 6.4 and 6.8 name files: as text, taking every name on Linux to be UTF-8
// (QFile::decodeName, QUrl::toLocalFile), so that a name that is not UTF-8 loses bytes on the way.
// It may go when main_window_test's namesThatAreNotUtf8OpenTheFileChosen and
// dropOpensOneLocalFile pass with Qt's own names and QUrl::toLocalFile().
//
// A file is opened by its exact path: its bytes on Linux, its UTF-16 name on Windows. Qt shows
// names as text, and on Linux a name that is not UTF-8 loses bytes on the way ("\xFF" shows as
// U+FFFD), so these turn what the user chose back into the path of the file that was shown, and
// never into that of another file. Each platform has its own (exact_paths_posix.cpp,
// exact_paths_win32.cpp); the build takes one.

#include <QString>

#include <filesystem>
#include <optional>

class QUrl;

// The path of the file named by a chosen name as Qt shows it; nothing when several files in
// one folder show as that name, so that which one was meant cannot be told.
std::optional<std::filesystem::path> localPathOfChosenName(const QString &chosen);

// The path a name as Qt shows it stands for, taken as it is.
std::filesystem::path pathOfShownName(const QString &shown);

// A path's name as the user reads it.
QString shownName(const std::filesystem::path &path);

// The path of a local file URL, taken from its percent-encoding; empty for anything that is
// not a file on this machine, or that names no possible file.
std::filesystem::path localPathOfUrl(const QUrl &url);
