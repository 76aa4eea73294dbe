/*
 * Tests the money field of a save-state file: reading the four-byte signed little-endian value,
 * writing its two low bytes, and refusing any file that is missing, too short, not regular, or
 * replaced. Most tests pass a FaultyFileSystem, which records each call by name ("look", "open",
 * "status", "close", …), so a test checks both the result and the exact sequence of calls. Opening
 * takes a look at the path, then open, then status on the handle to confirm it reached the file
 * looked at. The field closes its file once, either on close() or when it is destroyed.
 */
#include "money/commands.h"
#include "money/money_field.h"

#include "failure_printer.h"
#include "faulty_file_system.h"
#include "file_calls.h"
#include "save_state_file.h"
#include "unusual_files.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>

using namespace purlex;
using namespace purlex::testing;

namespace {

// Each test gets a fresh temporary folder, and folder.file(name) gives a path inside it.
class MoneyFieldTest : public ::testing::Test {
protected:
    TemporaryFolder folder;
};

} // namespace

// The bytes are little-endian: 0F 27 01 00 is 0x0001270F, 65536 + 9999 = 75535. The amount flag is
// true only for 0 through 9999 here.
TEST_F(MoneyFieldTest, ReadsFourSignedLittleEndianBytes)
{
    const struct {
        const char *name;
        std::initializer_list<std::uint8_t> bytes;
        std::int32_t value;
        bool amount; // whether it lies in the money range
    } cases[] = {
        {"1000", {0xE8, 0x03, 0x00, 0x00}, 1000, true},
        {"9999", {0x0F, 0x27, 0x00, 0x00}, 9999, true},
        {"65536 + 9999", {0x0F, 0x27, 0x01, 0x00}, 75535, false},
        {"10000", {0x10, 0x27, 0x00, 0x00}, 10000, false},
        {"all ones are -1", {0xFF, 0xFF, 0xFF, 0xFF}, -1, false},
        {"the lowest", {0x00, 0x00, 0x00, 0x80}, INT32_MIN, false},
    };
    const auto path = folder.file("game.zst");
    for (const auto &row : cases) {
        SCOPED_TRACE(row.name);
        // Each row rewrites the same file with that row's four field bytes in a file of full size.
        writeFile(path, saveStateBytes(SaveStateSize, row.bytes));
        MoneyAmount amount;
        const Opened opened = openMoney(path, amount);
        // Read whole even where it is no amount, which is then not shown.
        EXPECT_EQ(amount.lngGold(), row.value);
        if (row.amount) {
            EXPECT_EQ(opened.failure, std::nullopt);
            EXPECT_EQ(amount.value(), row.value);
        } else {
            // A value outside the range gives an AmountOutOfRange failure carrying it as a double.
            // A fresh MoneyAmount then keeps showing 0.
            EXPECT_EQ(opened.failure,
                      CommandFailure(AmountOutOfRange{static_cast<double>(row.value)}));
            EXPECT_EQ(amount.value(), 0);
        }
    }
}

TEST_F(MoneyFieldTest, WriteChangesOnlyTheTwoBytesOfTheField)
{
    const auto path = folder.file("game.zst");
    const auto original = saveStateBytes(SaveStateSize, {0x11, 0x22, 0x33, 0x44});
    writeFile(path, original);

    // 1000 is 0x03E8, so the field's low byte becomes E8 and the next 03. The upper two field
    // bytes and every other byte of the file stay as they were.
    EXPECT_EQ(saveMoney(path, "1000"), std::nullopt);

    auto expected = original;
    expected[FieldOffset] = 0xE8;
    expected[FieldOffset + 1] = 0x03;
    const auto written = readFile(path);
    ASSERT_EQ(written.size(), original.size());
    EXPECT_EQ(written, expected);
    EXPECT_EQ(written[FieldOffset + 2], 0x33);
    EXPECT_EQ(written[FieldOffset + 3], 0x44);

    // The field itself takes any 16-bit value, in two's complement; Save gives it amounts only.
    auto field = SaveStateMoneyField::open(path, FileAccess::ReadWrite);
    ASSERT_TRUE(field);
    // -5 as a 16-bit two's-complement value is 0xFFFB, stored low byte first as FB FF. close()
    // runs before readFile so the bytes are looked at after the handle is closed.
    EXPECT_EQ(field->write(-5), std::nullopt);
    field->close();
    EXPECT_EQ(readFile(path)[FieldOffset], 0xFB);
    EXPECT_EQ(readFile(path)[FieldOffset + 1], 0xFF);
}

TEST_F(MoneyFieldTest, AFileTooShortByItsSizeIsRefusedUnreadAndUntouched)
{
    // The read needs 4 bytes of field, the write 2: 76571 and 76569 bytes of file.
    const struct {
        const char *name;
        std::size_t size;
        bool readable;
        bool writable;
    } cases[] = {
        {"empty", 0, false, false},
        {"ends before the field", 76567, false, false},
        {"holds one byte of it", 76568, false, false},
        {"holds the two bytes written", 76569, false, true},
        {"holds three bytes", 76570, false, true},
        {"holds all four", 76571, true, true},
    };
    const auto path = folder.file("short.zst");
    // For each size, the read is checked first, then Save on the same recording file system. The
    // 76571 and 76569 thresholds follow the existing comment.
    for (const auto &row : cases) {
        SCOPED_TRACE(row.name);
        const auto original = saveStateBytes(row.size, {0x01, 0x02, 0x03, 0x04});
        writeFile(path, original);
        // The failure names the size found, so the user learns how short the file is.
        const auto tooShort = Failure(FailureKind::TooShort, path, FileSize{(long long)row.size});

        FaultyFileSystem system;
        const auto read = readMoney(path, system);
        if (row.readable) {
            ASSERT_TRUE(read);
            // Bytes 01 02 03 04 read little-endian give 0x04030201.
            EXPECT_EQ(*read, 0x04030201);
        } else {
            ASSERT_FALSE(read);
            EXPECT_EQ(read.failure(), tooShort);
            // Known by its size to be too short, it is never read (/proc/kmsg would lose data).
            EXPECT_EQ(system.log(), OpenCallsOnAShortFile);
        }

        system.disarm();
        const auto writeFailure = saveMoney(path, "1234", system);
        if (row.writable) {
            EXPECT_EQ(writeFailure, std::nullopt);
            // A write into a long-enough file neither extends nor truncates it.
            EXPECT_EQ(readFile(path).size(), row.size);
            EXPECT_EQ(system.log(), SaveCalls);
        } else {
            EXPECT_EQ(writeFailure, tooShort);
            EXPECT_EQ(readFile(path), original);
            // Nor by Save: not even the old bytes that a failed write would put back.
            EXPECT_EQ(system.log(), SaveCallsOnAShortFile);
        }
    }
}

TEST_F(MoneyFieldTest, MissingPathIsNotCreated)
{
    const auto path = folder.file("missing.zst");
    // Neither access creates the missing file. A ReadWrite open must not fall back to creating
    // one.
    for (const auto access : {FileAccess::Read, FileAccess::ReadWrite}) {
        const auto field = SaveStateMoneyField::open(path, access);
        ASSERT_FALSE(field);
        EXPECT_EQ(field.failure(), Failure(FailureKind::NotFound, path));
        EXPECT_FALSE(std::filesystem::exists(path));
    }
    const auto inMissingFolder = folder.file("no/such/folder.zst");
    EXPECT_EQ(readMoney(inMissingFolder).failure(),
              Failure(FailureKind::NotFound, inMissingFolder));
    // Save neither creates the missing file nor the directories leading to it, so "no" still does
    // not exist.
    EXPECT_EQ(saveMoney(inMissingFolder, "1"), Failure(FailureKind::NotFound, inMissingFolder));
    EXPECT_FALSE(std::filesystem::exists(folder.file("no")));
    EXPECT_EQ(saveMoney("", "1"), Failure(FailureKind::NoFileName));

    // The system would stop reading the path at the NUL, at a file that was not chosen.
    writeFile(folder.file("game"), saveStateBytes(SaveStateSize));
    // The path is "game", a NUL, then ".zst". It must be refused as not found instead of reaching
    // the file named "game", whose bytes stay untouched.
    const auto withNul = folder.file("game") + '\0' + ".zst";
    EXPECT_EQ(saveMoney(withNul, "1"), Failure(FailureKind::NotFound, withNul));
    EXPECT_EQ(readFile(folder.file("game")), saveStateBytes(SaveStateSize));
}

TEST_F(MoneyFieldTest, AnythingButARegularFileIsRefusedUnopened)
{
    for (const auto &row : specialFiles(folder.path())) {
        for (const auto access : {FileAccess::Read, FileAccess::ReadWrite}) {
            SCOPED_TRACE(row.name);
            // On another thread, so that a blocking open fails the test instead of hanging it.
            auto attempt = std::async(std::launch::async, [&] {
                FaultyFileSystem system;
                auto field = SaveStateMoneyField::open(row.path, access, system);
                return std::pair(system.log(), field ? std::nullopt : std::optional(field.failure()));
            });
            ASSERT_EQ(attempt.wait_for(std::chrono::seconds(5)), std::future_status::ready);
            const auto [log, failure] = attempt.get();
            EXPECT_EQ(failure, Failure(FailureKind::NotRegularFile, row.path, row.type));
            // Only look may appear: the type is known before any open, so nothing that could block
            // or have effects is opened.
            EXPECT_EQ(log, std::vector<std::string>{"look"}); // looked at, never opened
        }
    }
}

TEST_F(MoneyFieldTest, AFileSwappedInBetweenTheLookAndTheOpenIsRefused)
{
    const auto path = folder.file("game.zst");
    const auto original = saveStateBytes(SaveStateSize, {0xE8, 0x03, 0, 0});
    const auto other = folder.file("other.zst");
    const auto otherBytes = saveStateBytes(SaveStateSize, {0x11, 0x11, 0, 0});
    std::vector<std::pair<std::string, std::filesystem::path>> swapIns{{"another file", other}};
    // The swappable special files join the ordinary other file as things to move onto the path
    // between the look and the open.
    for (const auto &special : swappableSpecialFiles(folder.path()))
        swapIns.emplace_back(special.name, special.path);
    for (const auto &[name, swapIn] : swapIns) {
        SCOPED_TRACE(name);
        writeFile(path, original);
        // Rewritten on each pass, because the rename on the previous pass moved other onto path.
        writeFile(other, otherBytes);
        FaultyFileSystem system;
        system.before(2, [&] { std::filesystem::rename(swapIn, path); }); // just before the open
        // After the swap, status on the opened handle shows a different file than look saw. Save
        // reports Replaced and closes without writing, as the log shows.
        EXPECT_EQ(saveMoney(path, "1234", system), Failure(FailureKind::Replaced, path));
        EXPECT_EQ(system.log(), (std::vector<std::string>{"look", "open", "status", "close"}));
        if (swapIn == other) {
            // The swapped-in file keeps its own bytes, so Save wrote nothing into it.
            EXPECT_EQ(readFile(path), otherBytes);
        }
    }
}

TEST_F(MoneyFieldTest, WorksPastFourGibibytesOfSparseFile)
{
    // The field is near the start, but nothing may read or copy the rest of a huge file.
    const auto path = folder.file("huge.zst");
    writeFile(path, saveStateBytes(SaveStateSize, {0xE8, 0x03, 0x00, 0x00}));
    // 4 GiB + 1 is 4294967297 bytes, a size past 32 bits. The test also checks that Save leaves
    // that size unchanged.
    std::filesystem::resize_file(path, (4ull << 30) + 1);
    EXPECT_EQ(*readMoney(path), 1000);
    EXPECT_EQ(saveMoney(path, "1234"), std::nullopt);
    EXPECT_EQ(*readMoney(path), 1234);
    EXPECT_EQ(std::filesystem::file_size(path), (4ull << 30) + 1);
}

TEST_F(MoneyFieldTest, TheFileIsClosedWhenTheFieldGoes)
{
    const auto path = folder.file("game.zst");
    writeFile(path, saveStateBytes(SaveStateSize));
    FaultyFileSystem system;
    {
        auto field = SaveStateMoneyField::open(path, FileAccess::Read, system);
        ASSERT_TRUE(field);
        // While the field lives, status is the last call, so no close has happened yet.
        EXPECT_EQ(system.log().back(), "status");
    }
    EXPECT_EQ(system.log().back(), "close");
    EXPECT_EQ(std::count(system.log().begin(), system.log().end(), "close"), 1);

    // Closed early, it is not closed again.
    system.disarm();
    {
        auto field = SaveStateMoneyField::open(path, FileAccess::Read, system);
        ASSERT_TRUE(field);
        field->close();
    }
    // A count of 1 after the explicit close and the destruction shows the destructor adds no
    // second close. The log here counts only calls since disarm.
    EXPECT_EQ(std::count(system.log().begin(), system.log().end(), "close"), 1);
}
