#include "money/money_field.h"
#include "runtime/failure.h"

#include "failure_of.h"
#include "faulty_system_calls.h"
#include "save_state_file.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <sys/stat.h>

using namespace purlex;
using namespace purlex::testing;

namespace {

constexpr auto FieldOffset = static_cast<std::size_t>(MoneyFieldOffset);

class MoneyFieldTest : public ::testing::Test {
protected:
    std::int32_t readMoney(const std::string &path)
    {
        field.open(path, FileAccess::Read);
        const auto value = field.read();
        field.close();
        return value;
    }
    void writeMoney(const std::string &path, std::int16_t value)
    {
        field.open(path, FileAccess::ReadWrite);
        field.write(value);
        field.close();
    }

    TemporaryFolder folder;
    FileTable files;
    SaveStateMoneyField field{files};
};

} // namespace

TEST_F(MoneyFieldTest, ReadsFourSignedLittleEndianBytes)
{
    const struct {
        std::initializer_list<std::uint8_t> bytes;
        std::int32_t value;
    } cases[] = {
        {{0xE8, 0x03, 0x00, 0x00}, 1000},  {{0x0F, 0x27, 0x01, 0x00}, 75535},
        {{0x10, 0x27, 0x00, 0x00}, 10000}, {{0xFF, 0xFF, 0xFF, 0xFF}, -1},
        {{0x00, 0x00, 0x00, 0x80}, INT32_MIN},
    };
    const auto path = folder.file("game.zst");
    for (const auto &row : cases) {
        SCOPED_TRACE(row.value);
        writeFile(path, saveStateBytes(SaveStateSize, row.bytes));
        EXPECT_EQ(readMoney(path), row.value);
    }
}

TEST_F(MoneyFieldTest, WriteChangesOnlyTheTwoBytesOfTheField)
{
    const auto path = folder.file("game.zst");
    const auto original = saveStateBytes(SaveStateSize, {0x11, 0x22, 0x33, 0x44});
    writeFile(path, original);

    writeMoney(path, 1000);

    auto expected = original;
    expected[FieldOffset] = 0xE8;
    expected[FieldOffset + 1] = 0x03;
    const auto written = readFile(path);
    ASSERT_EQ(written.size(), original.size());
    EXPECT_EQ(written, expected);
    EXPECT_EQ(written[FieldOffset + 2], 0x33);
    EXPECT_EQ(written[FieldOffset + 3], 0x44);

    writeMoney(path, -5);
    EXPECT_EQ(readFile(path)[FieldOffset], 0xFB);
    EXPECT_EQ(readFile(path)[FieldOffset + 1], 0xFF);
}

TEST_F(MoneyFieldTest, ShortFilesAtTheBoundaries)
{
    // The read needs 4 bytes of field, the write 2; a shorter file is refused and left alone.
    const struct {
        std::size_t size;
        bool readable;
        bool writable;
    } cases[] = {
        {0, false, false},
        {FieldOffset, false, false},
        {FieldOffset + 1, false, false},
        {FieldOffset + 2, false, true},
        {FieldOffset + 3, false, true},
        {FieldOffset + 4, true, true},
    };
    const auto path = folder.file("short.zst");
    for (const auto &row : cases) {
        SCOPED_TRACE(row.size);
        const auto original = saveStateBytes(row.size, {0x01, 0x02, 0x03, 0x04});
        writeFile(path, original);

        const auto readFailure = failureOf([&] { readMoney(path); });
        EXPECT_EQ(readFailure, row.readable ? std::nullopt
                                            : std::optional(FailureNumber::FileTooShort));
        files.close(SaveStateFileNumber);

        const auto writeFailure = failureOf([&] { writeMoney(path, 1234); });
        files.close(SaveStateFileNumber);
        if (row.writable) {
            EXPECT_EQ(writeFailure, std::nullopt);
            EXPECT_EQ(readFile(path).size(), row.size);
        } else {
            EXPECT_EQ(writeFailure, FailureNumber::FileTooShort);
            EXPECT_EQ(readFile(path), original);
        }
    }
}

TEST_F(MoneyFieldTest, TooShortNamesTheFileAndItsSize)
{
    const auto path = folder.file("short.zst");
    writeFile(path, saveStateBytes(100));
    field.open(path, FileAccess::Read);
    try {
        field.read();
        FAIL() << "a 100-byte file has no money field";
    } catch (const RuntimeFailure &failure) {
        EXPECT_EQ(failure.number(), FailureNumber::FileTooShort);
        EXPECT_EQ(failure.detail(), 100);
        EXPECT_EQ(failure.path(), path);
    }
}

TEST_F(MoneyFieldTest, MissingPathIsNotCreated)
{
    const auto path = folder.file("missing.zst");
    for (const auto access : {FileAccess::Read, FileAccess::ReadWrite}) {
        EXPECT_EQ(failureOf([&] { field.open(path, access); }), FailureNumber::FileNotFound);
        EXPECT_FALSE(std::filesystem::exists(path));
    }
    EXPECT_EQ(failureOf([&] { field.open(folder.file("no/such/folder.zst"), FileAccess::Read); }),
              FailureNumber::FileNotFound);
    EXPECT_EQ(failureOf([&] { field.open("", FileAccess::ReadWrite); }), FailureNumber::NoFileName);

    // The system would stop reading the path at the NUL, at a file that was not chosen.
    writeFile(folder.file("game"), saveStateBytes(SaveStateSize));
    EXPECT_EQ(failureOf([&] { field.open(folder.file("game") + '\0' + ".zst", FileAccess::ReadWrite); }),
              FailureNumber::FileNotFound);
}

TEST_F(MoneyFieldTest, AnythingButARegularFileIsRefusedUnopened)
{
    const auto fifo = folder.file("pipe.zst");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const auto directory = folder.file("folder.zst");
    std::filesystem::create_directory(directory);
    const auto device = folder.file("device.zst");
    std::filesystem::create_symlink("/dev/null", device);

    const struct {
        std::string path;
        mode_t kind;
    } cases[] = {{fifo, S_IFIFO}, {directory, S_IFDIR}, {device, S_IFCHR}, {"/dev/null", S_IFCHR}};
    for (const auto &row : cases) {
        for (const auto access : {FileAccess::Read, FileAccess::ReadWrite}) {
            SCOPED_TRACE(row.path);
            // On another thread, so that a blocking open fails the test instead of hanging it.
            auto attempt = std::async(std::launch::async, [&] {
                FaultySystemCalls calls;
                FileTable own(calls);
                try {
                    own.open(SaveStateFileNumber, row.path, access);
                } catch (const RuntimeFailure &failure) {
                    return std::pair(calls.log(), std::optional(failure));
                }
                return std::pair(calls.log(), std::optional<RuntimeFailure>());
            });
            ASSERT_EQ(attempt.wait_for(std::chrono::seconds(5)), std::future_status::ready);
            const auto [log, failure] = attempt.get();
            ASSERT_TRUE(failure);
            EXPECT_EQ(failure->number(), FailureNumber::NotRegularFile);
            EXPECT_EQ(failure->detail(), row.kind);
            EXPECT_EQ(log, std::vector<std::string>{"stat"}); // looked at, never opened
        }
    }
}

TEST_F(MoneyFieldTest, AFileSwappedInBetweenTheLookAndTheOpenIsRefused)
{
    const auto path = folder.file("game.zst");
    const auto original = saveStateBytes(SaveStateSize, {0xE8, 0x03, 0, 0});
    const auto other = folder.file("other.zst");
    const auto fifo = folder.file("pipe");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    for (const auto &swapIn : {other, fifo}) {
        SCOPED_TRACE(swapIn);
        writeFile(path, original);
        writeFile(other, saveStateBytes(SaveStateSize, {0x11, 0x11, 0, 0}));
        FaultySystemCalls calls;
        calls.beforeOpen = [&] { std::filesystem::rename(swapIn, path); };
        FileTable own(calls);
        EXPECT_EQ(failureOf([&] { own.open(SaveStateFileNumber, path, FileAccess::ReadWrite); }),
                  FailureNumber::FileChanged);
        EXPECT_FALSE(own.isOpen(SaveStateFileNumber));
        if (swapIn == fifo) {
            ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
        }
    }
}

TEST_F(MoneyFieldTest, ReadAndWriteNeedAnOpenFile)
{
    EXPECT_EQ(failureOf([&] { field.read(); }), FailureNumber::FileNotOpen);
    EXPECT_EQ(failureOf([&] { field.write(1); }), FailureNumber::FileNotOpen);
    EXPECT_NO_THROW(field.close());

    const auto path = folder.file("game.zst");
    writeFile(path, saveStateBytes(SaveStateSize));
    field.open(path, FileAccess::Read);
    EXPECT_EQ(failureOf([&] { field.open(path, FileAccess::Read); }), FailureNumber::FileAlreadyOpen);
    EXPECT_EQ(failureOf([&] { field.write(1); }), FailureNumber::PermissionDenied);
    field.close();
    EXPECT_FALSE(files.isOpen(SaveStateFileNumber));
}

TEST_F(MoneyFieldTest, WorksPastFourGibibytesOfSparseFile)
{
    // The field is near the start, but nothing may read or copy the rest of a huge file.
    const auto path = folder.file("huge.zst");
    writeFile(path, saveStateBytes(SaveStateSize, {0xE8, 0x03, 0x00, 0x00}));
    std::filesystem::resize_file(path, (4ull << 30) + 1);
    EXPECT_EQ(readMoney(path), 1000);
    writeMoney(path, 1234);
    EXPECT_EQ(readMoney(path), 0x000004D2);
    EXPECT_EQ(std::filesystem::file_size(path), (4ull << 30) + 1);
}

TEST_F(MoneyFieldTest, AHalfDoneWriteIsUndoneOrSaidToBeNot)
{
    // After the open: fstat (the size), pread (the old bytes), then the writes.
    constexpr int FirstWrite = 3;
    const auto path = folder.file("game.zst");
    const auto original = saveStateBytes(SaveStateSize, {0x11, 0x22, 0x33, 0x44});
    auto withNew = original;
    withNew[FieldOffset] = 0xE8;
    withNew[FieldOffset + 1] = 0x03;
    const struct {
        const char *name;
        int firstFault;
        int secondCall;
        int error;
        FailureNumber failure;
        bool undone;
    } cases[] = {
        {"short write, then the rest fails", FaultySystemCalls::ShortTransfer, FirstWrite + 1,
         ENOSPC, FailureNumber::IoError, true},
        {"short write, rest written, flush fails", FaultySystemCalls::ShortTransfer,
         FirstWrite + 2, EIO, FailureNumber::IoError, true},
        {"written, read-back fails", FaultySystemCalls::ShortTransfer, FirstWrite + 3, EIO,
         FailureNumber::IoError, true},
        {"flush fails, and so does putting the old bytes back", EIO, FirstWrite + 2, EIO,
         FailureNumber::WriteNotUndone, false},
    };
    for (const auto &row : cases) {
        SCOPED_TRACE(row.name);
        writeFile(path, original);
        FaultySystemCalls calls;
        FileTable faulty(calls);
        SaveStateMoneyField field(faulty);
        field.open(path, FileAccess::ReadWrite);
        calls.arm(row.firstFault == EIO ? FirstWrite + 1 : FirstWrite, row.firstFault);
        calls.also(row.secondCall, row.error);
        try {
            field.write(1000);
            ADD_FAILURE() << "the write succeeded";
        } catch (const RuntimeFailure &failure) {
            EXPECT_EQ(failure.number(), row.failure);
            EXPECT_NE(failure.detail(), 0); // the system's cause travels with it
        }
        EXPECT_TRUE(calls.triggered());
        field.close();
        if (row.undone)
            EXPECT_EQ(readFile(path), original);
        else
            EXPECT_TRUE(readFile(path) == original || readFile(path) == withNew);
    }
}
