/*
 * Names the Windows error codes that the fault tables inject; calls are never cut short here, so
 * Interrupted is 0 and all() lists three codes, none of them 0.
 */
#include "system_errors.h"

#include <windows.h>

namespace purlex::testing::errors {

const int IoError = ERROR_IO_DEVICE;
const int DiskFull = ERROR_DISK_FULL;
const int AccessDenied = ERROR_ACCESS_DENIED;
const int ReadOnlyVolume = ERROR_WRITE_PROTECT;
const int Interrupted = 0;
// Wine's words, which the tests run under.
const char16_t *const IoErrorWords = u"I/O device error";
const char16_t *const DiskFullWords = u"Disk full";
const char16_t PathSeparator = u'\\';

std::vector<int> all() { return {ERROR_IO_DEVICE, ERROR_DISK_FULL, ERROR_ACCESS_DENIED}; }

std::string nameOf(int code)
{
    switch (code) {
    case ERROR_IO_DEVICE:
        return "ERROR_IO_DEVICE";
    case ERROR_DISK_FULL:
        return "ERROR_DISK_FULL";
    case ERROR_ACCESS_DENIED:
        return "ERROR_ACCESS_DENIED";
    default:
        // Codes outside all(), such as ERROR_WRITE_PROTECT, are named by their number.
        return "error " + std::to_string(code);
    }
}

} // namespace purlex::testing::errors
