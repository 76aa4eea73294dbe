#pragma once

// A run-time failure: a number a program can test and a sentence a person can read.
// Every number the program uses is listed here and nowhere else.

#include <stdexcept>
#include <string>

namespace purlex {

enum class FailureNumber : int {
    None = 0,
    Overflow = 6,            // a number outside -32768..32767
    NotANumber = 13,         // a text that is not a plain decimal number
    FileNotOpen = 52,        // the file number is not open, or already is
    FileNotFound = 53,
    NotRegularFile = 54,     // a folder, FIFO, device or socket
    FileAlreadyOpen = 55,
    IoError = 57,            // read, write, flush or close failed
    WriteNotVerified = 58,   // the bytes read back after a write differ
    FileTooShort = 62,       // the file ends before the bytes asked for
    BadPosition = 63,        // a byte position before the first byte
    PermissionDenied = 70,
    CannotOpen = 75,         // any other reason the system gave for refusing the open
    NoFileName = 76,         // no file has been chosen
    OutOfMoneyRange = 380,   // an amount outside 0..9999
    Cancelled = 32755,       // the user closed the file dialog without a choice
};

class RuntimeFailure : public std::runtime_error {
public:
    RuntimeFailure(FailureNumber number, std::string message, std::string path = {},
                   long long detail = 0)
        : std::runtime_error(std::move(message)), number_(number), path_(std::move(path)),
          detail_(detail)
    {
    }

    FailureNumber number() const noexcept { return number_; }
    int code() const noexcept { return static_cast<int>(number_); }
    // The file the failure is about, if any.
    const std::string &path() const noexcept { return path_; }
    // The figure that explains it: the file's size, the amount, or the system's errno.
    long long detail() const noexcept { return detail_; }

private:
    FailureNumber number_;
    std::string path_;
    long long detail_;
};

} // namespace purlex
