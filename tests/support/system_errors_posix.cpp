/*
 * Names the POSIX errno values that the fault tables inject; all() includes EINTR, as calls here
 * can be cut short, and leaves out EROFS.
 */
#include "system_errors.h"

#include <cerrno>

namespace purlex::testing::errors {

const int IoError = EIO;
const int DiskFull = ENOSPC;
const int AccessDenied = EACCES;
const int ReadOnlyVolume = EROFS;
const int Interrupted = EINTR;
const char16_t *const IoErrorWords = u"Input/output error";
const char16_t *const DiskFullWords = u"No space left on device";
const char16_t PathSeparator = u'/';

std::vector<int> all() { return {EIO, ENOSPC, EACCES, EINTR}; }

std::string nameOf(int code)
{
    switch (code) {
    case EIO:
        return "EIO";
    case ENOSPC:
        return "ENOSPC";
    case EACCES:
        return "EACCES";
    case EINTR:
        return "EINTR";
    default:
        // Any other code is named by its number, so row names stay distinct.
        return "error " + std::to_string(code);
    }
}

} // namespace purlex::testing::errors
