#pragma once

// The system's error codes that the fault tables use, named once for each platform: errno on
// Linux (system_errors_posix.cpp), GetLastError() on Windows (system_errors_win32.cpp).

#include <string>
#include <vector>

namespace purlex::testing::errors {

extern const int IoError;
extern const int DiskFull;
extern const int AccessDenied;
// A write refused by a read-only volume; not among all(), as no call of Open or Save meets it
// but the opening for writing.
extern const int ReadOnlyVolume;
// A call cut short by a signal, tried again; 0 where calls are never cut short (Windows).
extern const int Interrupted;

// How the system words IoError and DiskFull in a message, written out.
extern const char16_t *const IoErrorWords;
extern const char16_t *const DiskFullWords;
// What stands between the folders of a path as the user is shown it.
extern const char16_t PathSeparator;

// Each of the above that the platform has.
std::vector<int> all();
// "EIO", "ERROR_DISK_FULL": for the names of test rows.
std::string nameOf(int code);

} // namespace purlex::testing::errors
