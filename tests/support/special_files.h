#pragma once

// What is no regular file on this platform, for the rows of tests that must refuse it, and the
// few other ways the platforms differ for the tests: each has its own (special_files_posix.cpp,
// special_files_windows.cpp).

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

// Whether another program may change a file while Save has it open: on Windows, Save shares
// it for reading only.
extern const bool OthersMayChangeAFileBeingSaved;

// A locale whose decimal point is a comma, by this platform's name for it.
extern const char *const DecimalCommaLocale;

} // namespace purlex::testing
