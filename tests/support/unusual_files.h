#pragma once

// What is no regular file on this platform, for the rows of tests that must refuse it, and the
// few other ways the platforms differ for the tests: each has its own (unusual_files_posix.cpp,
// unusual_files_win32.cpp).

#include "runtime/file_system.h"

#include <filesystem>
#include <string>
#include <vector>

namespace purlex::testing {

struct SpecialFile {
    std::string name; // for the test row: "a FIFO"
    std::filesystem::path path;
    FileType type;    // what the file layer sees it as
};

// Every kind there is here, those that live in folders made in `folder`.
std::vector<SpecialFile> specialFiles(const std::filesystem::path &folder);

// Those that can be put in a regular file's place by renaming, made in `folder`.
std::vector<SpecialFile> swappableSpecialFiles(const std::filesystem::path &folder);

// A row of the window's tests where something that is no regular file stands at the name of a
// save state: made by makeInPlace, refused with a message that holds `words`.
struct InPlaceSpecialFile {
    const char *row;
    const char *kind;
    const char *words;
};

// Those that stand where a save state is chosen to be opened.
std::vector<InPlaceSpecialFile> specialFilesToOpen();
// Those that can take a save state's place after it was opened.
std::vector<InPlaceSpecialFile> specialFilesReplacingAFile();
// Makes the `kind` of a row above at `path`, where there is nothing yet, and gives the name that
// leads to it (a device of Windows may have a name of its own).
std::filesystem::path makeInPlace(const std::string &kind, const std::filesystem::path &path);

// A file whose reading never ends (nobody ever writes into it), made in `folder`.
std::filesystem::path endlessFile(const std::filesystem::path &folder);

// Whether another program may change a file while Save has it open: on Windows, Save shares
// it for reading only.
extern const bool OthersMayChangeAFileBeingSaved;

// Whether a file's name is bytes that need not be text in any encoding (no: UTF-16 on Windows).
extern const bool NamesAreBytes;

// A locale whose decimal point is a comma, by this platform's name for it.
extern const char *const DecimalCommaLocale;

} // namespace purlex::testing
