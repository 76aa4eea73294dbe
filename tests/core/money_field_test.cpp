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

constexpr std::size_t FieldOffset = MoneyFieldPosition - 1;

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
        EXPECT_NE(std::string(failure.what()).find("100 bytes"), std::string::npos);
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
}

TEST_F(MoneyFieldTest, OnlyRegularFilesOpenAndNothingBlocks)
{
    const auto fifo = folder.file("pipe.zst");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const auto directory = folder.file("folder.zst");
    std::filesystem::create_directory(directory);

    for (const auto &path : {fifo, directory, std::string("/dev/null")}) {
        for (const auto access : {FileAccess::Read, FileAccess::ReadWrite}) {
            SCOPED_TRACE(path);
            // Run on another thread so a blocking open fails the test instead of hanging it.
            auto attempt = std::async(std::launch::async, [&] {
                FileTable own;
                return failureOf([&] { own.open(SaveStateFileNumber, path, access); });
            });
            ASSERT_EQ(attempt.wait_for(std::chrono::seconds(5)), std::future_status::ready);
            EXPECT_EQ(attempt.get(), FailureNumber::NotRegularFile);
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

TEST_F(MoneyFieldTest, AHalfDoneWriteIsUndone)
{
    // open, fstat, fstat, pread (the old bytes), then the writes.
    constexpr int FirstWrite = 5;
    const auto path = folder.file("game.zst");
    const auto original = saveStateBytes(SaveStateSize, {0x11, 0x22, 0x33, 0x44});
    const struct {
        const char *name;
        int secondCall;
        int error;
    } cases[] = {
        {"short write, then the rest fails", FirstWrite + 1, ENOSPC},
        {"short write, rest written, flush fails", FirstWrite + 2, EIO},
        {"written, read-back fails", FirstWrite + 3, EIO},
    };
    for (const auto &row : cases) {
        SCOPED_TRACE(row.name);
        writeFile(path, original);
        FaultySystemCalls calls;
        FileTable faulty(calls);
        SaveStateMoneyField field(faulty);
        field.open(path, FileAccess::ReadWrite);
        calls.arm(FirstWrite - 2, FaultySystemCalls::ShortTransfer);
        calls.also(row.secondCall - 2, row.error);
        EXPECT_EQ(failureOf([&] { field.write(1000); }), FailureNumber::IoError);
        EXPECT_TRUE(calls.triggered());
        field.close();
        EXPECT_EQ(readFile(path), original);
    }
}
