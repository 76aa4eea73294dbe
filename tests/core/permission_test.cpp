// Permissions for real. Root passes every permission check, so tests/unprivileged runs this
// program as an ordinary user.

#include "money/money_field.h"
#include "runtime/failure.h"
#include "save_state_file.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using namespace purlex;
using namespace purlex::testing;

namespace {

class PermissionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (geteuid() == 0)
            GTEST_SKIP() << "permission checks do not apply to root";
        writeFile(path, original);
    }

    std::optional<FailureNumber> failureOf(auto &&call)
    {
        try {
            call();
        } catch (const RuntimeFailure &failure) {
            files.close(SaveStateFileNumber);
            return failure.number();
        }
        files.close(SaveStateFileNumber);
        return std::nullopt;
    }

    TemporaryFolder folder;
    std::string path = folder.file("game.zst");
    std::vector<std::uint8_t> original = saveStateBytes(SaveStateSize, {0xE8, 0x03, 0, 0});
    FileTable files;
    SaveStateMoneyField field{files};
};

} // namespace

TEST_F(PermissionTest, ReadOnlySaveStateOpensButIsNotWritten)
{
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);
    std::int32_t read = 0;
    EXPECT_EQ(failureOf([&] {
                  field.open(path, FileAccess::Read);
                  read = field.read();
              }),
              std::nullopt);
    EXPECT_EQ(read, 1000);
    EXPECT_EQ(failureOf([&] {
                  field.open(path, FileAccess::ReadWrite);
                  field.write(1234);
              }),
              FailureNumber::PermissionDenied);
    EXPECT_EQ(readFile(path), original);
}

TEST_F(PermissionTest, UnreadableSaveStateIsRefused)
{
    ASSERT_EQ(chmod(path.c_str(), 0200), 0);
    EXPECT_EQ(failureOf([&] { field.open(path, FileAccess::Read); }), FailureNumber::PermissionDenied);
}

TEST_F(PermissionTest, SavingInAnUnwritableFolderWorksInPlace)
{
    // Writing in place needs no new file beside the save state.
    ASSERT_EQ(chmod(folder.path().c_str(), 0555), 0);
    EXPECT_EQ(failureOf([&] {
                  field.open(path, FileAccess::ReadWrite);
                  field.write(1234);
              }),
              std::nullopt);
    chmod(folder.path().c_str(), 0755);
    auto expected = original;
    expected[MoneyFieldOffset] = 0xD2;
    expected[MoneyFieldOffset + 1] = 0x04;
    EXPECT_EQ(readFile(path), expected);
}
