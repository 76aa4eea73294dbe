// Every call along Open and Save fails in turn, each in the ways it can fail, and each row checks
// the failure it ends in and the bytes on disk. Then the faults that come in pairs: a write and
// its undo, and another program changing the file during Save.

#include "failure_printer.h"
#include "file_calls.h"
#include "money/commands.h"
#include "save_state_file.h"
#include "unusual_files.h"
#include "watchdog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iterator>
#include <stdexcept>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#endif

using namespace purlex;
using namespace purlex::testing;

namespace {

class FileFaults : public ::testing::Test {
protected:
    FileFaults() { writeFile(path, original); }

    std::vector<std::uint8_t> withMoney(std::uint8_t low, std::uint8_t high) const
    {
        auto bytes = original;
        bytes[FieldOffset] = low;
        bytes[FieldOffset + 1] = high;
        return bytes;
    }

    TemporaryFolder folder;
    std::string path = folder.file("game.zst");
    std::vector<std::uint8_t> original = saveStateBytes(SaveStateSize, {0xF4, 0x01, 0x00, 0x00});
    FaultyFileSystem system;
};

// Open reads 500; Save writes 1234 (D2 04).
const std::int32_t Read = 500;
const char *const Written = "1234";

} // namespace

TEST_F(FileFaults, OpenAndSaveMakeTheseCallsAndNoOthers)
{
    EXPECT_EQ(*readMoney(path, system), Read);
    EXPECT_EQ(system.log(), OpenCalls);
    system.disarm();
    EXPECT_EQ(saveMoney(path, Written, system), std::nullopt);
    EXPECT_EQ(system.log(), SaveCalls);

    // An amount that Save refuses is refused before the file is opened, let alone for writing.
    for (const char *refused : {"-5", "12345"}) {
        SCOPED_TRACE(refused);
        system.disarm();
        EXPECT_TRUE(std::holds_alternative<AmountOutOfRange>(saveMoney(path, refused, system).value()));
        EXPECT_EQ(system.log(), std::vector<std::string>{});
    }

    // A file that its size shows too short for the field is never read, by either command.
    const auto tooShort = saveStateBytes(76568);
    writeFile(path, tooShort);
    system.disarm();
    EXPECT_EQ(readMoney(path, system).failure(),
              Failure(FailureKind::TooShort, path, FileSize{76568}));
    EXPECT_EQ(system.log(), OpenCallsOnAShortFile);
    system.disarm();
    EXPECT_EQ(saveMoney(path, Written, system),
              Failure(FailureKind::TooShort, path, FileSize{76568}));
    EXPECT_EQ(system.log(), SaveCallsOnAShortFile);
    EXPECT_EQ(readFile(path), tooShort);
}

TEST_F(FileFaults, WhatSaveDoesAfterARefusedOpen)
{
    // By the kind of refusal alone, for every kind Open can end in.
    const struct {
        const char *name;
        CommandFailure failure;
        SaveAfterRefusal after;
    } kinds[] = {
        {"no name", Failure(FailureKind::NoFileName), SaveAfterRefusal::WritesNothing},
        {"missing", Failure(FailureKind::NotFound), SaveAfterRefusal::WritesNothing},
        {"a folder", Failure(FailureKind::NotRegularFile, {}, FileType::Folder),
         SaveAfterRefusal::WritesNothing},
        {"a FIFO", Failure(FailureKind::NotRegularFile, {}, FileType::Fifo),
         SaveAfterRefusal::WritesNothing},
        {"a device", Failure(FailureKind::NotRegularFile, {}, FileType::Device),
         SaveAfterRefusal::WritesNothing},
        {"no right to read", Failure(FailureKind::AccessDenied, {}, MissingRights{true, false}),
         SaveAfterRefusal::WritesNothing},
        {"a folder that may not be entered", Failure(FailureKind::FolderDenied, {}, Folder{"/s"}),
         SaveAfterRefusal::WritesNothing},
        {"a read-only volume", Failure(FailureKind::ReadOnlyVolume), SaveAfterRefusal::WritesNothing},
        {"too short for the write", Failure(FailureKind::TooShort, {}, FileSize{76568}),
         SaveAfterRefusal::WritesNothing},
        {"long enough for the write", Failure(FailureKind::TooShort, {}, FileSize{76569}),
         SaveAfterRefusal::Writes},
        {"an amount out of range", AmountOutOfRange{75535}, SaveAfterRefusal::Writes},
        {"replaced while opened", Failure(FailureKind::Replaced), SaveAfterRefusal::Tries},
        {"not opened", Failure(FailureKind::CannotOpen, {}, SystemError{errors::IoError}),
         SaveAfterRefusal::Tries},
        {"not read", Failure(FailureKind::IoFailed, {}, SystemError{errors::IoError}),
         SaveAfterRefusal::Tries},
    };
    for (const auto &row : kinds) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(saveStillWritesAfter(row.failure, {}, system), row.after);
        EXPECT_EQ(system.log(), std::vector<std::string>{}); // a file it names not, is not asked
    }

    // Where the kind says Save goes into the file, the user's right to change it decides.
    const struct {
        const char *name;
        int fault; // what the question of that right meets; 0: nothing
        SaveAfterRefusal after;
    } rights[] = {
        {"it may be changed", 0, SaveAfterRefusal::Writes},
        {"no right to change it", errors::AccessDenied, SaveAfterRefusal::WritesNothing},
        {"on a read-only volume", errors::ReadOnlyVolume, SaveAfterRefusal::WritesNothing},
        {"the question fails: the kind's answer stays", errors::IoError, SaveAfterRefusal::Writes},
    };
    for (const auto &row : rights) {
        SCOPED_TRACE(row.name);
        system.disarm();
        if (row.fault != 0)
            system.arm(1, row.fault);
        EXPECT_EQ(saveStillWritesAfter(AmountOutOfRange{75535}, path, system),
                  row.after);
        EXPECT_EQ(system.log().front(), "mayAccess");
    }
}

#ifndef _WIN32 // no folder keeps a user out there, so no link is followed
TEST_F(FileFaults, TheSearchForAClosedFolderEndsInACircleOfLinks)
{
    // The system refuses the look (as a security module may), and the way to the file leads round
    // a circle of links, which the search for a folder to blame follows only so far.
    const auto round = folder.path() / "round";
    std::filesystem::create_directory_symlink("again", round);
    std::filesystem::create_directory_symlink("round", folder.path() / "again");
    const auto inside = round / "game.zst";
    system.arm(1, errors::AccessDenied);
    const Watchdog watchdog(std::chrono::seconds(10), "the search went round the circle for good");
    EXPECT_EQ(readMoney(inside, system).failure(),
              Failure(FailureKind::AccessDenied, inside, MissingRights{true, false}));
}
#endif

class EachCallFails : public FileFaults, public ::testing::WithParamInterface<FileFault> {
protected:
    // What a fault on an open call says: access denied is a refusal, any other error is the
    // system's.
    std::optional<Failure> refusedOpen(int fault, MissingRights asked) const
    {
        if (fault == errors::AccessDenied)
            return Failure(FailureKind::AccessDenied, path, asked);
        return Failure(FailureKind::CannotOpen, path, SystemError{fault});
    }
};

class OpenFaults : public EachCallFails {};
class SaveFaults : public EachCallFails {};

TEST_P(OpenFaults, EndInTheirFailureAndChangeNothing)
{
    const FileFault &row = GetParam();
    system.arm(row.call, row.fault);
    const auto read = readMoney(path, system);
    EXPECT_TRUE(system.triggered());
    ASSERT_EQ(system.log()[row.call - 1], row.callName);

    std::optional<Failure> expected;
    // Save goes to the file even so: it tries where the file was there but could not be opened
    // or read, and cannot where the user may not read it.
    auto saveAfter = SaveAfterRefusal::Tries;
    if (row.fault == errors::Interrupted || row.fault == FaultyFileSystem::ShortTransfer)
        expected = std::nullopt; // tried again, or read on from where it stopped
    else if (row.fault == FaultyFileSystem::NoBytes)
        // Read as if it ended there, a file whose size says it holds the field is not too short.
        expected = Failure(FailureKind::ReadCameShort, path, FileSize{276480});
    else if (row.callName == "look" || row.callName == "open") {
        expected = refusedOpen(row.fault, {true, false});
        if (row.fault == errors::AccessDenied)
            saveAfter = SaveAfterRefusal::WritesNothing;
    } else
        expected = Failure(FailureKind::IoFailed, path, SystemError{row.fault});
    if (expected) {
        ASSERT_FALSE(read);
        EXPECT_EQ(read.failure(), *expected);
        EXPECT_EQ(saveStillWritesAfter(read.failure(), path, system), saveAfter);
    } else {
        ASSERT_TRUE(read);
        EXPECT_EQ(*read, Read);
    }
    EXPECT_EQ(readFile(path), original);
}

TEST_P(SaveFaults, EndInTheirFailureWithTheFileAsItWasOrWritten)
{
    const FileFault &row = GetParam();
    system.arm(row.call, row.fault);
    const auto failure = saveMoney(path, Written, system);
    EXPECT_TRUE(system.triggered());
    ASSERT_EQ(system.log()[row.call - 1], row.callName);

    std::optional<Failure> expected;
    if (row.fault == errors::Interrupted || row.fault == FaultyFileSystem::ShortTransfer)
        expected = std::nullopt;
    else if (row.fault == FaultyFileSystem::NoBytes)
        // The old bytes, or the new ones read back: either way nothing stays written.
        expected = Failure(FailureKind::ReadCameShort, path, FileSize{276480});
    else if (row.fault == FaultyFileSystem::ClaimedByte)
        // The rest is written after the byte said to be, and the field reads back torn: old
        // bytes beside new ones are this write's own, undone, and no other program's.
        expected = Failure(FailureKind::NotVerified, path);
    else if (row.fault == FaultyFileSystem::Garbled)
        // Garbled old bytes are never put back, as the write succeeds; a garbled read-back
        // is a write that cannot be trusted, and is undone.
        expected = row.call == 9 ? std::optional(Failure(FailureKind::NotVerified, path)) : std::nullopt;
    else if (row.call == 10)
        // The name looked at again after the write went through: what cannot be seen is no
        // sign of another file there.
        expected = std::nullopt;
    else if (row.callName == "look" || row.callName == "open")
        expected = refusedOpen(row.fault, {false, true});
    else
        expected = Failure(FailureKind::IoFailed, path, SystemError{row.fault});
    EXPECT_EQ(failure, expected);
    // Written in full, or not at all.
    EXPECT_EQ(readFile(path), expected ? original : withMoney(0xD2, 0x04));
}

INSTANTIATE_TEST_SUITE_P(, OpenFaults, ::testing::ValuesIn(faultsOf("Open", OpenCalls)),
                         [](const auto &info) { return info.param.name; });
INSTANTIATE_TEST_SUITE_P(, SaveFaults, ::testing::ValuesIn(faultsOf("Save", SaveCalls)),
                         [](const auto &info) { return info.param.name; });

TEST_F(FileFaults, AFailedUndoSaysWhatTheFieldHolds)
{
    // The write is call 6; the undo's write is the first write after the failure, and the
    // field is read again right after the undo fails.
    const struct {
        const char *name;
        std::vector<std::pair<int, int>> faults; // call, fault
        std::optional<FailedUndo> undo;          // empty: the file is as it was
        std::vector<std::uint8_t> onDisk;
    } cases[] = {
        {"a full disk refuses the write and the undo: the file is as it was, and said so",
         {{6, errors::DiskFull}, {7, errors::DiskFull}},
         std::nullopt,
         original},
        {"the flush fails and so does the undo: the new amount is there",
         {{7, errors::IoError}, {8, errors::IoError}},
         FailedUndo{SystemError{errors::IoError}, BytesHeld::New},
         withMoney(0xD2, 0x04)},
        {"one byte of two written, then the rest and the undo fail",
         {{6, FaultyFileSystem::ShortTransfer}, {7, errors::DiskFull}, {8, errors::DiskFull}},
         FailedUndo{SystemError{errors::DiskFull}, BytesHeld::Neither}, withMoney(0xD2, 0x01)},
        {"the flush fails, and the undo says it wrote a byte that it did not: read again, the "
         "field is torn, and said so",
         {{7, errors::IoError}, {8, FaultyFileSystem::ClaimedByte}},
         FailedUndo{SystemError{errors::IoError}, BytesHeld::Neither}, withMoney(0xD2, 0x01)},
        {"the read-back differs, the undo fails, and so does reading the field again",
         {{9, FaultyFileSystem::Garbled}, {10, errors::IoError}, {11, errors::IoError},
          {12, errors::IoError}},
         FailedUndo{std::nullopt, BytesHeld::Unknown}, withMoney(0xD2, 0x04)},
    };
    for (const auto &row : cases) {
        SCOPED_TRACE(row.name);
        writeFile(path, original);
        system.disarm();
        for (const auto &[call, fault] : row.faults)
            system.also(call, fault);
        EXPECT_EQ(saveMoney(path, Written, system),
                  row.undo ? Failure(FailureKind::NotUndone, path, *row.undo)
                           : Failure(FailureKind::IoFailed, path, SystemError{errors::DiskFull}));
        EXPECT_EQ(readFile(path), row.onDisk);
    }
}

TEST_F(FileFaults, AnotherProgramsWriteIntoTheFieldDuringSaveStays)
{
    // Just before the read-back (call 9), another program writes 99 (63 00) into the field:
    // read twice alike, it is neither the old amount nor the new one, and is left in place.
    if (!OthersMayChangeAFileBeingSaved) {
        // Where Save keeps others from writing, the write is refused and Save goes through.
        bool refused = false;
        system.before(9, [&] {
            try {
                writeFile(path, withMoney(0x63, 0x00));
            } catch (const std::runtime_error &) {
                refused = true;
            }
        });
        EXPECT_EQ(saveMoney(path, Written, system), std::nullopt);
        EXPECT_TRUE(refused);
        EXPECT_EQ(readFile(path), withMoney(0xD2, 0x04));
        return;
    }
    system.before(9, [&] { writeFile(path, withMoney(0x63, 0x00)); });
    EXPECT_EQ(saveMoney(path, Written, system), Failure(FailureKind::WrittenMeanwhile, path));
    EXPECT_EQ(readFile(path), withMoney(0x63, 0x00));
    EXPECT_EQ(std::count(system.log().begin(), system.log().end(), "write"), 1);
}

TEST_F(FileFaults, AnotherProgramCuttingTheFileDuringSaveIsToldNotHidden)
{
    if (!OthersMayChangeAFileBeingSaved) {
        // Where Save keeps others from writing, the cut is refused and Save goes through.
        std::error_code refused;
        system.before(6, [&] { std::filesystem::resize_file(path, 1000, refused); });
        EXPECT_EQ(saveMoney(path, Written, system), std::nullopt);
        EXPECT_TRUE(refused);
        EXPECT_EQ(readFile(path), withMoney(0xD2, 0x04));
        return;
    }
    // Cut to 1000 bytes after Save looked at its size: the write grows it back to end at the
    // field, with a hole, and that is said. Nothing is cut or grown again to hide it.
    system.before(6, [&] { std::filesystem::resize_file(path, 1000); });
    EXPECT_EQ(saveMoney(path, Written, system),
              Failure(FailureKind::ChangedMeanwhile, path,
                      SizeChange{276480, 76569, BytesHeld::New}));
    const auto bytes = readFile(path);
    ASSERT_EQ(bytes.size(), 76569u);
    EXPECT_EQ(std::vector(bytes.begin(), bytes.begin() + 1000),
              std::vector(original.begin(), original.begin() + 1000));
    EXPECT_EQ(bytes[FieldOffset], 0xD2);
    EXPECT_EQ(bytes[FieldOffset + 1], 0x04);

    // Grown meanwhile, the same.
    writeFile(path, original);
    system.disarm();
    system.before(6, [&] { std::filesystem::resize_file(path, 300000); });
    EXPECT_EQ(saveMoney(path, Written, system),
              Failure(FailureKind::ChangedMeanwhile, path,
                      SizeChange{276480, 300000, BytesHeld::New}));
    EXPECT_EQ(std::filesystem::file_size(path), 300000u);
}

TEST_F(FileFaults, AFileTakenFromItsNameDuringSaveIsTold)
{
    // Between the open and the write (call 6), another program renames or deletes the file, or
    // puts another at its name: the amount goes into the file that was open, and that is told.
    const auto aside = folder.file("aside.zst");
    const auto other = saveStateBytes(SaveStateSize, {0x11, 0x11, 0, 0});
    if (!OthersMayChangeAFileBeingSaved) {
        // Where Save shares the file for reading only, it can be neither renamed nor deleted.
        std::error_code renamed;
        std::error_code removed;
        system.before(6, [&] {
            std::filesystem::rename(path, aside, renamed);
            std::filesystem::remove(path, removed);
        });
        EXPECT_EQ(saveMoney(path, Written, system), std::nullopt);
        EXPECT_TRUE(renamed);
        EXPECT_TRUE(removed);
        EXPECT_EQ(readFile(path), withMoney(0xD2, 0x04));
        return;
    }
    const struct {
        const char *name;
        void (*change)(const std::string &path, const std::string &aside,
                       const std::vector<std::uint8_t> &other);
        std::optional<Moved> moved; // empty: the name still leads to the file written
        bool leftAside;             // whether the file written is now at `aside`
        bool otherAtTheName;        // whether the other file is now at the name
    } cases[] = {
        {"renamed",
         [](const auto &path, const auto &aside, const auto &) {
             std::filesystem::rename(path, aside);
         },
         Moved{false, false}, true, false},
        {"deleted",
         [](const auto &path, const auto &, const auto &) { std::filesystem::remove(path); },
         Moved{true, false}, false, false},
        {"replaced by another file renamed over it",
         [](const auto &path, const auto &aside, const auto &other) {
             writeFile(aside, other);
             std::filesystem::rename(aside, path);
         },
         Moved{true, true}, false, true},
        {"renamed, and another file put at its name",
         [](const auto &path, const auto &aside, const auto &other) {
             std::filesystem::rename(path, aside);
             writeFile(path, other);
         },
         Moved{false, true}, true, true},
        {"deleted at its name but kept at another",
         [](const auto &path, const auto &aside, const auto &) {
             std::filesystem::create_hard_link(path, aside);
             std::filesystem::remove(path);
         },
         Moved{false, false}, true, false},
        {"renamed and renamed back",
         [](const auto &path, const auto &aside, const auto &) {
             std::filesystem::rename(path, aside);
             std::filesystem::rename(aside, path);
         },
         std::nullopt, false, false},
    };
    for (const auto &row : cases) {
        SCOPED_TRACE(row.name);
        std::filesystem::remove(aside);
        writeFile(path, original);
        // Held open by the test, the file written can be read even once it is deleted.
        std::ifstream held(path, std::ios::binary);
        system.disarm();
        system.before(6, [&] { row.change(path, aside, other); });
        EXPECT_EQ(saveMoney(path, Written, system),
                  row.moved ? std::optional(Failure(FailureKind::MovedMeanwhile, path, *row.moved))
                            : std::nullopt);
        EXPECT_EQ(std::vector<std::uint8_t>(std::istreambuf_iterator<char>(held), {}),
                  withMoney(0xD2, 0x04));
        if (row.leftAside) {
            EXPECT_EQ(readFile(aside), withMoney(0xD2, 0x04));
        }
        if (row.otherAtTheName) {
            EXPECT_EQ(readFile(path), other);
        } else if (row.moved) {
            EXPECT_FALSE(std::filesystem::exists(path));
        } else {
            EXPECT_EQ(readFile(path), withMoney(0xD2, 0x04));
        }
    }
}

#ifndef _WIN32
namespace {

// The time a file was made, as the system keeps it; 0 where it keeps none.
long long madeAt(const std::string &path)
{
    struct statx found {};
    if (::statx(AT_FDCWD, path.c_str(), 0, STATX_BTIME, &found) != 0 ||
        !(found.stx_mask & STATX_BTIME))
        return 0;
    return found.stx_btime.tv_sec * 1'000'000'000LL + found.stx_btime.tv_nsec;
}

// Returns once a file made now is made later than `path` was, as the system counts time for
// files, in ticks of a few milliseconds: a file that another program puts at a name is made
// after Open, not within the tick in which the test made the one Open read.
void madeLater(const std::string &path)
{
    const long long made = madeAt(path);
    const std::string probe = path + ".probe";
    do {
        std::filesystem::remove(probe);
        writeFile(probe, {});
    } while (made != 0 && madeAt(probe) == made);
    std::filesystem::remove(probe);
}

} // namespace
#endif

TEST_F(FileFaults, SaveGoesOnlyIntoTheFileOpenFoundAtTheName)
{
    // Open reads game.zst (500), or is refused; then something happens at the name, and Save
    // writes 1234 there only into the file that Open found. "other" holds 4369 (11 11).
    const auto other = saveStateBytes(SaveStateSize, {0x11, 0x11, 0, 0});
    const auto aside = folder.file("aside.zst");
    const auto otherPath = folder.file("other.zst");
    using Step = void (*)(const std::string &path, const std::string &aside,
                          const std::string &other);
    const Step nothing = [](const auto &, const auto &, const auto &) {};
    const struct {
        const char *name;
        Step beforeOpen;
        std::vector<int> looksFailing; // calls of Open that fail with EIO
        Step meanwhile;
        std::optional<FailureKind> refused; // empty: written
        bool otherAtTheName;                // otherwise the file opened, or none
    } cases[] = {
        {"another file renamed over it", nothing, {},
         [](const auto &path, const auto &, const auto &other) {
             std::filesystem::rename(other, path);
         },
         FailureKind::NotTheFileOpened, true},
        {"changed in place, as an emulator saves: the same file", nothing, {},
         [](const auto &path, const auto &, const auto &other) {
             writeFile(path, readFile(other));
         },
         std::nullopt, true},
        {"renamed away", nothing, {},
         [](const auto &path, const auto &aside, const auto &) {
             std::filesystem::rename(path, aside);
         },
         FailureKind::NotFound, false},
        {"renamed away and back", nothing, {},
         [](const auto &path, const auto &aside, const auto &) {
             std::filesystem::rename(path, aside);
             std::filesystem::rename(aside, path);
         },
         std::nullopt, false},
#ifndef _WIN32 // links need a right that users lack there; wine numbers files as Linux does
        {"a link at the name pointed at another file", [](const auto &path, const auto &aside,
                                                          const auto &) {
             std::filesystem::rename(path, aside);
             std::filesystem::create_symlink(aside, path);
         },
         {},
         [](const auto &path, const auto &, const auto &other) {
             std::filesystem::remove(path);
             std::filesystem::create_symlink(other, path);
         },
         FailureKind::NotTheFileOpened, true},
        {"deleted, and another file made at the name, which Linux may give the same number",
         nothing, {},
         [](const auto &path, const auto &, const auto &other) {
             const auto bytes = readFile(other);
             std::filesystem::remove(other);
             madeLater(path);
             std::filesystem::remove(path);
             writeFile(path, bytes);
         },
         FailureKind::NotTheFileOpened, true},
#endif
        {"Open found no file, and one was put there since",
         [](const auto &path, const auto &, const auto &) { std::filesystem::remove(path); }, {},
         [](const auto &path, const auto &, const auto &other) {
             std::filesystem::rename(other, path);
         },
         FailureKind::NotTheFileOpened, true},
        {"Open found an amount out of range, and another file was renamed over it since",
         [](const auto &path, const auto &, const auto &) {
             writeFile(path, saveStateBytes(SaveStateSize, {0x0F, 0x27, 0x01, 0x00}));
         },
         {},
         [](const auto &path, const auto &, const auto &other) {
             std::filesystem::rename(other, path);
         },
         FailureKind::NotTheFileOpened, true},
        {"Open could not look at the name: Save tries the file there, as Open said",
         nothing, {1, 2},
         [](const auto &path, const auto &, const auto &other) {
             std::filesystem::rename(other, path);
         },
         std::nullopt, true},
    };
    for (const auto &row : cases) {
        SCOPED_TRACE(row.name);
        std::filesystem::remove(aside);
        std::filesystem::remove(path);
        writeFile(path, original);
        writeFile(otherPath, other);
        row.beforeOpen(path, aside, otherPath);
        system.disarm();
        for (const int call : row.looksFailing)
            system.also(call, errors::IoError);
        MoneyAmount amount;
        const Opened opened = openMoney(path, amount, system);
        system.disarm();
        row.meanwhile(path, aside, otherPath);

        const auto failure = saveMoney(path, Written, system, opened.found);
        EXPECT_EQ(failure.has_value(), row.refused.has_value());
        if (failure && row.refused) {
            EXPECT_EQ(*failure, Failure(*row.refused, path));
        }
        // Refused unopened: a file that is not the one found is not even opened for writing.
        if (row.refused == FailureKind::NotTheFileOpened) {
            EXPECT_EQ(std::count(system.log().begin(), system.log().end(), "open"), 0);
        }
        auto expected = row.otherAtTheName ? other : original;
        if (!row.refused) {
            expected[FieldOffset] = 0xD2;
            expected[FieldOffset + 1] = 0x04;
        }
        if (row.refused != FailureKind::NotFound) {
            EXPECT_EQ(readFile(path), expected);
        }
        std::filesystem::remove(otherPath);
    }
}
