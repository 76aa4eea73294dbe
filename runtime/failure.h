#pragma once

// A run-time failure: a number a program can test, the file it is about and the figure that
// explains it. Sentences for people are made from these by the windows, in one place.
// Every number the program uses is listed here and nowhere else.

#include <stdexcept>
#include <string>

namespace purlex {

enum class FailureNumber : int {
    None = 0,
    Overflow = 6,            // a number outside -32768..32767
    NotANumber = 13,         // a text that is not a plain decimal number
    FileNotOpen = 52,        // the file number is not open
    FileNotFound = 53,
    NotRegularFile = 54,     // a folder, FIFO, device or socket; the figure is its S_IFMT kind
    FileAlreadyOpen = 55,
    IoError = 57,            // read, write or flush failed; the figure is errno
    WriteNotVerified = 58,   // the bytes read back after a write differ; the old ones are back
    FileChanged = 59,        // the path led to another file by the time it was opened
    WriteNotUndone = 60,     // a write failed and the old bytes could not be put back either
    FileTooShort = 62,       // the file ends before the bytes asked for; the figure is its size
    BadPosition = 63,        // a byte position before the first byte
    PermissionDenied = 70,   // the figure is errno: EACCES, EPERM or EROFS
    CannotOpen = 75,         // any other reason the system gave for refusing; the figure is errno
    NoFileName = 76,         // no file has been chosen
    AmbiguousName = 77,      // a chosen name that more than one file on disk displays as
    OutOfMoneyRange = 380,   // an amount outside the money range; the figure is the amount
    Cancelled = 32755,       // the user closed the file dialog without a choice
};

class RuntimeFailure : public std::runtime_error {
public:
    explicit RuntimeFailure(FailureNumber number, std::string path = {}, long long detail = 0)
        : std::runtime_error("run-time failure " + std::to_string(static_cast<int>(number))),
          number_(number), path_(std::move(path)), detail_(detail)
    {
    }

    FailureNumber number() const noexcept { return number_; }
    int code() const noexcept { return static_cast<int>(number_); }
    // The file the failure is about, as the bytes of its path; empty when none.
    const std::string &path() const noexcept { return path_; }
    // The figure that explains it: the file's size, the amount, the file's kind or errno.
    long long detail() const noexcept { return detail_; }

private:
    FailureNumber number_;
    std::string path_;
    long long detail_;
};

} // namespace purlex
