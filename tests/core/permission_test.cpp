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
    EXPECT_EQ(*readMoney(path), 1000);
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
        const auto read = readMoney(path);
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

TEST_F(PermissionTest, AFolderThatMayNotBeEnteredIsNamed)
{
    // Rights to read and write the file are no use while a folder on its path may not be
    // entered: that folder is the one named, the first on the path, and the file is untouched.
    const auto outer = folder.path() / "outer";
    const auto inner = outer / "inner";
    std::filesystem::create_directories(inner);
    const auto deep = (inner / "game.zst").string();
    writeFile(deep, original);
    ASSERT_EQ(chmod(deep.c_str(), 0600), 0);
    const struct {
        const char *name;
        mode_t outerMode;
        mode_t innerMode;
        std::optional<std::filesystem::path> closed; // empty: it opens and saves
    } cases[] = {
        {"the folder holding it", 0700, 0600, inner},
        {"a folder further up", 0600, 0700, outer},
        {"both: the first on the path", 0600, 0600, outer},
        {"a folder that may be entered but not listed", 0700, 0100, std::nullopt},
    };
    for (const auto &row : cases) {
        SCOPED_TRACE(row.name);
        ASSERT_EQ(chmod(inner.c_str(), row.innerMode), 0);
        ASSERT_EQ(chmod(outer.c_str(), row.outerMode), 0);
        const auto read = readMoney(deep);
        const auto saved = saveMoney(deep, "1000");
        chmod(outer.c_str(), 0700);
        chmod(inner.c_str(), 0700);
        if (row.closed) {
            const Failure closed(FailureKind::FolderDenied, deep, Folder{*row.closed});
            ASSERT_FALSE(read);
            EXPECT_EQ(read.failure(), closed);
            EXPECT_EQ(saveStillWritesAfter(read.failure(), deep), SaveAfterRefusal::WritesNothing);
            EXPECT_EQ(saved, closed);
        } else {
            EXPECT_EQ(*read, 1000);
            EXPECT_EQ(saved, std::nullopt);
        }
        EXPECT_EQ(readFile(deep), original);
    }
}

TEST_F(PermissionTest, ALinkIsFollowedToTheFolderThatMayNotBeEntered)
{
    // closed may not be entered, and holds sub/game.zst; links lead into it. The folder named is
    // closed, where the system stops, never a link that leads there, nor the folder a link
    // stands in.
    const auto root = std::filesystem::canonical(folder.path());
    const auto closed = root / "closed";
    std::filesystem::create_directories(closed / "sub");
    std::filesystem::create_directories(root / "open" / "inner");
    writeFile((closed / "sub" / "game.zst").string(), original);
    writeFile((root / "open" / "inner" / "game.zst").string(), original);
    std::filesystem::create_directory_symlink("closed/sub", root / "into");
    std::filesystem::create_directory_symlink("into", root / "hop");
    std::filesystem::create_directory_symlink("../closed/sub", root / "open" / "up");
    std::filesystem::create_symlink(closed / "sub" / "game.zst", root / "game-link.zst");
    std::filesystem::create_directory_symlink(root / "open", root / "via");
    const struct {
        const char *name;
        std::filesystem::path path;
        std::filesystem::path closed;
    } cases[] = {
        {"a link to a folder inside it", root / "into" / "game.zst", closed},
        {"a link to that link", root / "hop" / "game.zst", closed},
        {"a link out of another folder and back in", root / "open" / "up" / "game.zst", closed},
        {"the save state a link to a file inside it", root / "game-link.zst", closed},
        {"a folder beyond a link to the folder above it", root / "via" / "inner" / "game.zst",
         root / "open" / "inner"},
    };
    ASSERT_EQ(chmod(closed.c_str(), 0600), 0);
    ASSERT_EQ(chmod((root / "open" / "inner").c_str(), 0600), 0);
    for (const auto &row : cases) {
        SCOPED_TRACE(row.name);
        const Failure expected(FailureKind::FolderDenied, row.path, Folder{row.closed});
        const auto read = readMoney(row.path);
        ASSERT_FALSE(read);
        EXPECT_EQ(read.failure(), expected);
        EXPECT_EQ(saveMoney(row.path, "1000"), expected);
    }
    chmod(closed.c_str(), 0700);
    chmod((root / "open" / "inner").c_str(), 0700);
    EXPECT_EQ(readFile((closed / "sub" / "game.zst").string()), original);
    EXPECT_EQ(readFile((root / "open" / "inner" / "game.zst").string()), original);
}

TEST_F(PermissionTest, OpenSaysSaveWritesOnlyIntoAFileTheUserMayChange)
{
    // A file holding 75535, which Open refuses as no amount: Save still writes into it, and Open
    // says so, only where the user may write it.
    writeFile(path, saveStateBytes(SaveStateSize, {0x0F, 0x27, 0x01, 0x00}));
    const struct {
        const char *name;
        mode_t mode;
        SaveAfterRefusal after;
    } cases[] = {
        {"read and write", 0600, SaveAfterRefusal::Writes},
        {"read only", 0400, SaveAfterRefusal::WritesNothing},
    };
    for (const auto &row : cases) {
        SCOPED_TRACE(row.name);
        ASSERT_EQ(chmod(path.c_str(), row.mode), 0);
        MoneyAmount amount;
        const Opened opened = openMoney(path, amount);
        EXPECT_EQ(opened.failure, CommandFailure(AmountOutOfRange{75535}));
        EXPECT_EQ(opened.saveAfter, row.after);
    }
}
