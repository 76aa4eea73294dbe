#pragma once

// A failure of the file layer as a value: what kind it is, the file it is about, and the one
// figure that explains that kind. Only the file's failures are here; what is read from a file,
// and how a file is chosen, fail in the layers above, each with failures of its own. Sentences
// for people are made from all of them by the windows, in one place.

#include "runtime/file_system.h"

#include <filesystem>
#include <optional>
#include <utility>
#include <variant>

namespace purlex {

enum class FailureKind {
    NoFileName,         // the path is empty: no file has been chosen
    NotFound,
    NotRegularFile,     // figure: FileType
    AccessDenied,       // figure: MissingRights
    FolderDenied,       // a folder on the way to the file may not be entered; figure: Folder
    Protected,          // the file is marked against changes, whatever the rights;
                        // figure: Protection
    ReadOnlyVolume,     // the file lives on a read-only file system
    Replaced,           // the path led to another file by the time it was opened
    NotTheFileOpened,   // the path leads to another file than it did when it was opened before
    CannotOpen,         // any other reason the system gave; figure: SystemError
    TooShort,           // the file ends before the bytes asked for; figure: FileSize
    ReadCameShort,      // a read ended early, without an error, in a file long enough for it;
                        // nothing is changed; figure: FileSize
    IoFailed,           // read, write or flush failed, and nothing is changed; figure: SystemError
    NotVerified,        // the bytes read back after a write differed; the old ones are back
    NotUndone,          // a write failed and the old bytes could not be put back; figure: FailedUndo
    ChangedMeanwhile,   // another program changed the file's size during a write; figure: SizeChange
    WrittenMeanwhile,   // another program wrote other bytes into the field during a write; they stay
    MovedMeanwhile,     // the file written was taken from its name during the write; figure: Moved
};

struct FileSize {
    long long bytes = 0;
    friend bool operator==(FileSize, FileSize) = default;
};

// The rights the user lacks on a file.
struct MissingRights {
    bool read = false;
    bool write = false;
    friend bool operator==(MissingRights, MissingRights) = default;
};

// The folder that the user may not enter, the first on the path.
struct Folder {
    std::filesystem::path path;
    friend bool operator==(const Folder &, const Folder &) = default;
};

// Where the file written went when another program took it from its name during the write.
struct Moved {
    bool deleted = false;  // no name leads to it any more: it goes when it is closed
    bool replaced = false; // another file is at its name now
    friend bool operator==(Moved, Moved) = default;
};

// What the bytes written hold when read again after a failure.
enum class BytesHeld { Old, New, Neither, Unknown };

struct FailedUndo {
    std::optional<SystemError> cause; // empty: the write went through, but read back differently
    BytesHeld held = BytesHeld::Unknown;
    friend bool operator==(const FailedUndo &, const FailedUndo &) = default;
};

struct SizeChange {
    long long before = 0;
    long long after = 0;
    BytesHeld held = BytesHeld::Unknown;
    friend bool operator==(const SizeChange &, const SizeChange &) = default;
};

using FailureFigure =
    std::variant<std::monostate, FileType, MissingRights, SystemError, FileSize, FailedUndo,
                 SizeChange, Folder, Protection, Moved>;

class Failure {
public:
    Failure(FailureKind kind, std::filesystem::path file = {}, FailureFigure figure = {})
        : kind_(kind), file_(std::move(file)), figure_(std::move(figure))
    {
    }

    FailureKind kind() const noexcept { return kind_; }
    // The file it is about; empty when none.
    const std::filesystem::path &file() const noexcept { return file_; }
    // The figure of its kind; asking for another kind's figure is a mistake that throws.
    template <typename Figure>
    const Figure &figure() const
    {
        return std::get<Figure>(figure_);
    }

    friend bool operator==(const Failure &, const Failure &) = default;

private:
    FailureKind kind_;
    std::filesystem::path file_;
    FailureFigure figure_;
};

// A value, or the failure that stopped it from being made.
template <typename T, typename F = Failure>
class [[nodiscard]] Result {
public:
    Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}
    Result(F failure) : state_(std::in_place_index<1>, std::move(failure)) {}

    explicit operator bool() const noexcept { return state_.index() == 0; }
    T &operator*() { return std::get<0>(state_); }
    const T &operator*() const { return std::get<0>(state_); }
    T *operator->() { return &std::get<0>(state_); }
    const T *operator->() const { return &std::get<0>(state_); }
    const F &failure() const { return std::get<1>(state_); }

private:
    std::variant<T, F> state_;
};

} // namespace purlex
