// Permissions for real. Root passes every permission check, so tests/unprivileged runs this
// program as an ordinary user.

#include "money/money_field.h"

#include "failure_printer.h"
#include "money/commands.h"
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

    TemporaryFolder folder;
    std::string path = folder.file("game.zst");
    std::vector<std::uint8_t> original = saveStateBytes(SaveStateSize, {0xE8, 0x03, 0, 0});
};

} // namespace

TEST_F(PermissionTest, ReadOnlySaveStateOpensButIsNotWritten)
{
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);
    std::int32_t stored = 0;
    EXPECT_EQ(*openMoney(path, stored), 1000);
    EXPECT_EQ(saveMoney(path, "1234"),
              Failure(FailureKind::AccessDenied, path, MissingRights{false, true}));
    EXPECT_EQ(readFile(path), original);
}

TEST_F(PermissionTest, TheRightThatIsMissingIsNamed)
{
    const struct {
        const char *name;
        mode_t mode;
        std::optional<Failure> open;
        std::optional<Failure> save;
    } cases[] = {
        // Save reads back what it wrote, so it needs the right to read as well.
        {"write only", 0200, Failure(FailureKind::AccessDenied, path, MissingRights{true, false}),
         Failure(FailureKind::AccessDenied, path, MissingRights{true, false})},
        {"no rights", 0000, Failure(FailureKind::AccessDenied, path, MissingRights{true, false}),
         Failure(FailureKind::AccessDenied, path, MissingRights{true, true})},
    };
    for (const auto &row : cases) {
        SCOPED_TRACE(row.name);
        ASSERT_EQ(chmod(path.c_str(), row.mode), 0);
        std::int32_t stored = 0;
        const auto read = openMoney(path, stored);
        EXPECT_EQ(read ? std::nullopt : std::optional(read.failure()), row.open);
        EXPECT_EQ(saveMoney(path, "1234"), row.save);
        chmod(path.c_str(), 0600);
        EXPECT_EQ(readFile(path), original);
    }
}

TEST_F(PermissionTest, SavingInAnUnwritableFolderWorksInPlace)
{
    // Writing in place needs no new file beside the save state.
    ASSERT_EQ(chmod(folder.path().c_str(), 0555), 0);
    EXPECT_EQ(saveMoney(path, "1234"), std::nullopt);
    chmod(folder.path().c_str(), 0755);
    auto expected = original;
    expected[FieldOffset] = 0xD2;
    expected[FieldOffset + 1] = 0x04;
    EXPECT_EQ(readFile(path), expected);
}
