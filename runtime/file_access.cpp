#include "runtime/file_access.h"

#include <algorithm>
#include <cassert>
#include <utility>
#include <vector>

namespace purlex {
namespace {

// Runs a call again for as long as a signal interrupts it.
template <typename Call>
int retryingInterrupted(Call &&call)
{
    int error = 0;
    do {
        error = call();
    } while (error != 0 && errorKind({error}) == ErrorKind::Interrupted);
    return error;
}

// The rights the user lacks, asked of the system once it has refused to open the file. When it
// names none (a security module, a lease), the ones the open asked for are said to be missing.
MissingRights missingRights(FileSystem &system, const std::filesystem::path &path,
                            FileAccess access)
{
    const auto lacks = [&](FileRight right) {
        return errorKind({system.mayAccess(path, right)}) == ErrorKind::AccessDenied;
    };
    MissingRights missing{lacks(FileRight::Read),
                          access == FileAccess::ReadWrite && lacks(FileRight::Write)};
    if (!missing.read && !missing.write)
        missing = {access == FileAccess::Read, access == FileAccess::ReadWrite};
    return missing;
}

// The first folder on the way to the file that the user may not enter; nothing when each one
// may be. Links are followed as the system follows them, so that the folder named is the one
// where the system stops, never a link that leads into it.
std::optional<std::filesystem::path> closedFolderOn(FileSystem &system,
                                                    const std::filesystem::path &path)
{
    constexpr int MostLinks = 40; // as many as Linux follows on one path
    std::vector<std::filesystem::path> ahead; // the parts still to go, the next one last
    const auto goAlso = [&ahead](const std::filesystem::path &parts) {
        const std::vector<std::filesystem::path> more(parts.begin(), parts.end());
        ahead.insert(ahead.end(), more.rbegin(), more.rend());
    };
    goAlso(path);
    std::filesystem::path folder; // where the way has led, with no link left in it
    int links = 0;
    while (!ahead.empty()) {
        const std::filesystem::path part = std::move(ahead.back());
        ahead.pop_back();
        if (part == ".")
            continue;
        if (part == "..") {
            folder = folder.empty() || folder.filename() == ".." ? folder / part
                                                                 : folder.parent_path();
            continue;
        }
        const std::filesystem::path next = folder / part;
        std::filesystem::path target;
        if (system.readLink(next, target) == 0) {
            if (++links > MostLinks)
                return std::nullopt;
            goAlso(target); // from the folder the link is in, or from the root it names
            continue;
        }
        if (ahead.empty())
            break; // the file itself
        if (errorKind({system.mayAccess(next, FileRight::Enter)}) == ErrorKind::AccessDenied)
            return next;
        folder = next;
    }
    return std::nullopt;
}

// Why the system would not let a path be looked at (`looked` null) or open the file looked at.
Failure refusal(FileSystem &system, const std::filesystem::path &path, FileAccess access,
                int error, const FileStatus *looked)
{
    switch (errorKind({error})) {
    case ErrorKind::NotFound:
        return {FailureKind::NotFound, path};
    case ErrorKind::AccessDenied:
        if (!looked) {
            // Looking at a file takes no right on the file itself, only the right to enter
            // each folder on its path: no right on the file would help.
            if (const auto folder = closedFolderOn(system, path))
                return {FailureKind::FolderDenied, path, Folder{*folder}};
            return {FailureKind::AccessDenied, path,
                    MissingRights{access == FileAccess::Read, access == FileAccess::ReadWrite}};
        }
        // Nobody may change a file marked against changes, whatever the rights (Linux refuses
        // it with EPERM, not EACCES): no right would help either.
        if (access == FileAccess::ReadWrite && looked->protection != Protection::None)
            return {FailureKind::Protected, path, looked->protection};
        return {FailureKind::AccessDenied, path, missingRights(system, path, access)};
    case ErrorKind::ReadOnly:
        return {FailureKind::ReadOnlyVolume, path};
    case ErrorKind::IsFolder:
        return {FailureKind::NotRegularFile, path, FileType::Folder};
    case ErrorKind::InUse:
    case ErrorKind::Interrupted:
    case ErrorKind::Other:
        break;
    }
    return {FailureKind::CannotOpen, path, SystemError{error}};
}

bool sameBytes(std::span<const std::byte> a, std::span<const std::byte> b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end());
}

// Whether each byte is the old one or the new one at its place: what a write leaves that went
// only partly through.
bool torn(std::span<const std::byte> now, std::span<const std::byte> old,
          std::span<const std::byte> wanted)
{
    for (std::size_t i = 0; i < now.size(); ++i)
        if (now[i] != old[i] && now[i] != wanted[i])
            return false;
    return true;
}

} // namespace

FoundFile FoundFile::at(const std::filesystem::path &path, FileSystem &system)
{
    FileStatus looked;
    const int error = retryingInterrupted([&] { return system.look(path, looked); });
    if (error == 0)
        return file(looked.file);
    return errorKind({error}) == ErrorKind::NotFound ? nothing() : FoundFile();
}

Result<SaveStateFile> SaveStateFile::open(const std::filesystem::path &path, FileAccess access,
                                          FileSystem &system, const FoundFile &expected)
{
    if (path.empty())
        return Failure(FailureKind::NoFileName);

    // Look before opening: opening a device can act on it (a serial line, a tape), so anything
    // but a regular file is refused unopened.
    FileStatus looked;
    if (const int error = retryingInterrupted([&] { return system.look(path, looked); }))
        return refusal(system, path, access, error, nullptr);
    if (looked.type != FileType::Regular)
        return Failure(FailureKind::NotRegularFile, path, looked.type);
    // Another file put at the name since (renamed over it, a link pointed elsewhere) is not
    // opened at all: opening it for writing alone is a change that others see.
    if (!expected.admits(looked.file))
        return Failure(FailureKind::NotTheFileOpened, path);

    FileSystem::Handle handle{};
    if (const int error = retryingInterrupted([&] { return system.open(path, access, handle); }))
        return refusal(system, path, access, error, &looked);

    // The file opened must be the one looked at.
    FileStatus opened;
    if (const int error = retryingInterrupted([&] { return system.status(handle, opened); })) {
        system.close(handle);
        return Failure(FailureKind::IoFailed, path, SystemError{error});
    }
    if (opened.type != FileType::Regular || opened.file != looked.file) {
        system.close(handle);
        return Failure(FailureKind::Replaced, path);
    }
    return SaveStateFile(system, path, access, handle, opened);
}

SaveStateFile::SaveStateFile(FileSystem &system, std::filesystem::path path, FileAccess access,
                             FileSystem::Handle handle, const FileStatus &opened)
    : system_(&system), path_(std::move(path)), access_(access), handle_(handle), opened_(opened)
{
}

SaveStateFile::SaveStateFile(SaveStateFile &&other) noexcept
    : system_(other.system_), path_(std::move(other.path_)), access_(other.access_),
      handle_(other.handle_), opened_(other.opened_), open_(std::exchange(other.open_, false))
{
}

SaveStateFile &SaveStateFile::operator=(SaveStateFile &&other) noexcept
{
    if (this != &other) {
        close();
        system_ = other.system_;
        path_ = std::move(other.path_);
        access_ = other.access_;
        handle_ = other.handle_;
        opened_ = other.opened_;
        open_ = std::exchange(other.open_, false);
    }
    return *this;
}

SaveStateFile::~SaveStateFile() { close(); }

void SaveStateFile::close() noexcept
{
    if (std::exchange(open_, false))
        system_->close(handle_);
}

Result<long long> SaveStateFile::size()
{
    FileStatus status;
    if (const int error = retryingInterrupted([&] { return system_->status(handle_, status); }))
        return Failure(FailureKind::IoFailed, path_, SystemError{error});
    return status.size;
}

int SaveStateFile::readAll(long long offset, std::span<std::byte> bytes, std::size_t &done)
{
    done = 0;
    while (done < bytes.size()) {
        std::size_t got = 0;
        const int error = retryingInterrupted([&] {
            return system_->read(handle_, offset + static_cast<long long>(done),
                                 bytes.subspan(done), got);
        });
        if (error)
            return error;
        if (got == 0)
            break; // the end of the file
        done += got;
    }
    return 0;
}

std::optional<Failure> SaveStateFile::readFully(long long offset, std::span<std::byte> bytes)
{
    std::size_t done = 0;
    if (const int error = readAll(offset, bytes, done))
        return Failure(FailureKind::IoFailed, path_, SystemError{error});
    if (done < bytes.size()) {
        const auto now = size();
        if (!now)
            return now.failure();
        // A file that holds the bytes, by its size, yet reads as if it ended before them: the
        // read came back short (a failing disk or file system, a program that meddles with the
        // calls), and the file is no shorter than it says.
        if (*now >= offset + static_cast<long long>(bytes.size()))
            return Failure(FailureKind::ReadCameShort, path_, FileSize{*now});
        return Failure(FailureKind::TooShort, path_, FileSize{*now});
    }
    return std::nullopt;
}

std::optional<SystemError> SaveStateFile::writeFully(long long offset,
                                                     std::span<const std::byte> bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        std::size_t wrote = 0;
        const int error = retryingInterrupted([&] {
            return system_->write(handle_, offset + static_cast<long long>(done),
                                  bytes.subspan(done), wrote);
        });
        if (error)
            return SystemError{error};
        if (wrote == 0)
            break; // not to be: a write moves a byte or fails. Reading back tells.
        done += wrote;
    }
    if (const int error = retryingInterrupted([&] { return system_->flush(handle_); }))
        return SystemError{error};
    return std::nullopt;
}

std::optional<std::vector<std::byte>> SaveStateFile::readAgain(long long offset,
                                                               std::size_t count)
{
    std::vector<std::byte> now(count);
    std::size_t done = 0;
    if (readAll(offset, now, done) != 0 || done < now.size())
        return std::nullopt;
    return now;
}

BytesHeld SaveStateFile::held(long long offset, std::span<const std::byte> old,
                              std::span<const std::byte> wanted)
{
    const auto now = readAgain(offset, wanted.size());
    if (!now)
        return BytesHeld::Unknown;
    return sameBytes(*now, wanted) ? BytesHeld::New
           : sameBytes(*now, old)  ? BytesHeld::Old
                                   : BytesHeld::Neither;
}

std::optional<Failure> SaveStateFile::takenFromItsName()
{
    // No lock keeps other programs from renaming or deleting the file, or from putting another
    // in its place, while it is open: the bytes written are then in a file that the user no longer
    // finds at its name, and the file now there was not changed. A look that fails for another
    // reason shows nothing of the kind.
    FileStatus now;
    const int error = retryingInterrupted([&] { return system_->look(path_, now); });
    const bool nameFree = error != 0 && errorKind({error}) == ErrorKind::NotFound;
    if (error != 0 && !nameFree)
        return std::nullopt;
    if (!nameFree && now.file == opened_.file)
        return std::nullopt;
    FileStatus written;
    const bool deleted =
        retryingInterrupted([&] { return system_->status(handle_, written); }) == 0 &&
        written.links == 0;
    return Failure(FailureKind::MovedMeanwhile, path_, Moved{deleted, !nameFree});
}

std::optional<Failure> SaveStateFile::read(long long offset, std::span<std::byte> bytes)
{
    assert(open_);
    // Some files say by their size that there is nothing to read, yet a read would take data
    // from them (/proc/kmsg): they are refused unread. The size is the one just seen on
    // opening; a file cut since then is met as too short by the read itself.
    if (opened_.size < offset + static_cast<long long>(bytes.size()))
        return Failure(FailureKind::TooShort, path_, FileSize{opened_.size});
    return readFully(offset, bytes);
}

std::optional<Failure> SaveStateFile::write(long long offset, std::span<const std::byte> bytes)
{
    assert(open_ && access_ == FileAccess::ReadWrite);
    // Writing past the end would extend the file; it is refused by its size, before anything
    // is read (some files lose what is read from them) or touched.
    const auto before = size();
    if (!before)
        return before.failure();
    if (*before < offset + static_cast<long long>(bytes.size()))
        return Failure(FailureKind::TooShort, path_, FileSize{*before});

    // Kept so that a write that fails halfway can be undone: the file must end up holding
    // either all of the old bytes or all of the new ones.
    std::vector<std::byte> old(bytes.size());
    if (auto failure = readFully(offset, old))
        return failure;

    std::optional<SystemError> cause = writeFully(offset, bytes);
    if (!cause) {
        // No lock keeps other programs out. One that cut the file meanwhile has had it grown
        // back by this write; nothing is cut or grown again to hide that, it is told.
        const auto after = size();
        if (!after)
            cause = after.failure().figure<SystemError>();
        else if (*after != *before)
            return Failure(FailureKind::ChangedMeanwhile, path_,
                           SizeChange{*before, *after, held(offset, old, bytes)});
    }
    bool differs = false;
    bool cameShort = false;
    if (!cause) {
        std::vector<std::byte> check(bytes.size());
        std::size_t done = 0;
        if (const int error = readAll(offset, check, done))
            cause = SystemError{error};
        else if (done < check.size())
            cameShort = true;
        else
            differs = !sameBytes(check, bytes);
    }
    if (!cause && !differs && !cameShort)
        return takenFromItsName();
    // Bytes that are neither the old nor the new ones, read twice alike, were written by another
    // program: putting the old ones back would destroy its write, so they stay, and that is told.
    // Old and new bytes side by side are this write's own, torn: the system said it wrote bytes
    // that it did not write. That write is undone like any other that failed.
    if (differs) {
        const auto now = readAgain(offset, bytes.size());
        if (now && !sameBytes(*now, bytes) && !sameBytes(*now, old) && !torn(*now, old, bytes))
            return Failure(FailureKind::WrittenMeanwhile, path_);
    }

    // Whether the undo went through is read again, even where the system says it did: a system
    // that said so of the write may say so of the undo. Neither the new bytes nor the old ones
    // known to be there, the user hears what the file holds, not a guess. Read back as they were,
    // the file is as it was, and the write's own failure is the one to tell.
    (void)writeFully(offset, old);
    if (const BytesHeld now = held(offset, old, bytes); now != BytesHeld::Old)
        return Failure(FailureKind::NotUndone, path_, FailedUndo{cause, now});
    if (cameShort)
        return Failure(FailureKind::ReadCameShort, path_, FileSize{*before});
    return cause ? Failure(FailureKind::IoFailed, path_, *cause)
                 : Failure(FailureKind::NotVerified, path_);
}

} // namespace purlex
