#include "money/commands.h"

#include "money/conversions.h"
#include "money/money_field.h"
#include "money/money_value.h"

namespace purlex {

Result<std::int32_t> readMoney(const std::filesystem::path &path, FileSystem &system,
                               FoundFile *found)
{
    auto field = SaveStateMoneyField::open(path, FileAccess::Read, system);
    if (!field) {
        // Save still goes to the name: into the file Open found there, if any.
        if (found)
            *found = FoundFile::at(path, system);
        return field.failure();
    }
    if (found)
        *found = FoundFile::file(field->identity());
    return field->read();
}

Opened openMoney(const std::filesystem::path &path, MoneyAmount &amount, FileSystem &system)
{
    FoundFile found;
    const auto read = readMoney(path, system, &found);
    if (!read) {
        const std::optional<AmountBack> back = amount.refused();
        return {read.failure(), back, saveStillWritesAfter(read.failure(), path, system), found};
    }
    if (amount.opened(*read))
        return {std::nullopt, std::nullopt, SaveAfterRefusal::WritesNothing, found};
    const CommandFailure outside = AmountOutOfRange{static_cast<double>(*read)};
    return {outside, std::nullopt, saveStillWritesAfter(outside, path, system), found};
}

std::optional<CommandFailure> saveMoney(const std::filesystem::path &path, std::string_view text,
                                        FileSystem &system, const FoundFile &found)
{
    if (path.empty())
        return Failure(FailureKind::NoFileName);
    const TextReading reading = readMoneyText(text);
    if (!reading.saved)
        return AmountOutOfRange{reading.leading};
    auto field = SaveStateMoneyField::open(path, FileAccess::ReadWrite, system, found);
    if (!field)
        return field.failure();
    if (auto failure = field->write(*reading.saved))
        return *failure;
    return std::nullopt;
}

namespace {

SaveAfterRefusal saveAfterRefusalOfKind(const Failure &openFailure)
{
    switch (openFailure.kind()) {
    case FailureKind::TooShort:
        return openFailure.figure<FileSize>().bytes >=
                       MoneyFieldOffset + static_cast<long long>(MoneyWriteWidth)
                   ? SaveAfterRefusal::Writes
                   : SaveAfterRefusal::WritesNothing;
    // A regular file was there, but the system would not open it (busy, out of descriptors, a
    // lease), could not read it (a flaky disk, a read that came back short), or another file
    // took its place: Save opens the name again, and may well write into what it finds.
    case FailureKind::CannotOpen:
    case FailureKind::IoFailed:
    case FailureKind::ReadCameShort:
    case FailureKind::Replaced:
        return SaveAfterRefusal::Tries;
    // Save meets the same refusal: it needs the right to read, and every folder on the way.
    case FailureKind::NoFileName:
    case FailureKind::NotFound:
    case FailureKind::NotRegularFile:
    case FailureKind::AccessDenied:
    case FailureKind::FolderDenied:
    case FailureKind::ReadOnlyVolume:
    // Only Save meets these.
    case FailureKind::NotTheFileOpened:
    case FailureKind::Protected:
    case FailureKind::NotVerified:
    case FailureKind::NotUndone:
    case FailureKind::ChangedMeanwhile:
    case FailureKind::WrittenMeanwhile:
    case FailureKind::MovedMeanwhile:
        break;
    }
    return SaveAfterRefusal::WritesNothing;
}

struct SaveAfterRefusalOf {
    SaveAfterRefusal operator()(const Failure &failure) const
    {
        return saveAfterRefusalOfKind(failure);
    }
    // The field was read, so the file is long enough for the write.
    SaveAfterRefusal operator()(const AmountOutOfRange &) const { return SaveAfterRefusal::Writes; }
};

} // namespace

SaveAfterRefusal saveStillWritesAfter(const CommandFailure &openFailure,
                                      const std::filesystem::path &path, FileSystem &system)
{
    const SaveAfterRefusal byKind = std::visit(SaveAfterRefusalOf{}, openFailure);
    if (byKind == SaveAfterRefusal::WritesNothing || path.empty())
        return byKind;
    // A file that the user may read but not change (its rights, a read-only volume, an
    // immutable, append-only or read-only mark) is refused to Save as well. What cannot be asked, a flaky
    // disk, leaves the kind's answer.
    const ErrorKind write = errorKind({system.mayAccess(path, FileRight::Write)});
    if (write == ErrorKind::AccessDenied || write == ErrorKind::ReadOnly)
        return SaveAfterRefusal::WritesNothing;
    FileStatus looked;
    if (system.look(path, looked) == 0 && looked.protection != Protection::None)
        return SaveAfterRefusal::WritesNothing;
    return byKind;
}

} // namespace purlex
