// A save state on an overlay, for real: the root file system of containers and live systems,
// which copies a file up from its lower layer when it is first opened for writing. Only root
// may mount one.

#include "failure_printer.h"
#include "money/commands.h"
#include "save_state_file.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <sys/mount.h>

using namespace purlex;
using namespace purlex::testing;

namespace {

// An overlay of a lower and an upper folder in `folder`, mounted at its "merged" folder for as
// long as this lives.
class Overlay {
public:
    explicit Overlay(const std::filesystem::path &folder) : merged_(folder / "merged")
    {
        for (const char *name : {"lower", "upper", "work", "merged"})
            std::filesystem::create_directory(folder / name);
        const std::string options = "lowerdir=" + (folder / "lower").string() +
                                    ",upperdir=" + (folder / "upper").string() +
                                    ",workdir=" + (folder / "work").string();
        if (::mount("overlay", merged_.c_str(), "overlay", 0, options.c_str()) != 0)
            error_ = errno;
    }
    ~Overlay()
    {
        if (error_ == 0)
            ::umount2(merged_.c_str(), MNT_DETACH);
    }
    Overlay(const Overlay &) = delete;
    Overlay &operator=(const Overlay &) = delete;

    int error() const { return error_; }
    std::string file(const std::string &name) const { return (merged_ / name).string(); }

private:
    std::filesystem::path merged_;
    int error_ = 0;
};

} // namespace

TEST(Overlay, AFileOfTheLowerLayerIsSavedIntoAtTheFirstSave)
{
    TemporaryFolder folder;
    std::filesystem::create_directory(folder.path() / "lower");
    const auto original = saveStateBytes(SaveStateSize, {0xE8, 0x03, 0, 0});
    writeFile(folder.path() / "lower" / "game.zst", original);
    const Overlay overlay(folder.path());
    if (overlay.error() == EPERM)
        GTEST_SKIP() << "only root may mount an overlay";
    ASSERT_EQ(overlay.error(), 0) << std::strerror(overlay.error());
    const auto path = overlay.file("game.zst");

    MoneyAmount amount;
    const Opened opened = openMoney(path, amount);
    ASSERT_EQ(opened.failure, std::nullopt);
    EXPECT_EQ(amount.value(), 1000);
    // Each save goes into the file opened, the copy the first one made included.
    EXPECT_EQ(saveMoney(path, "1234", systemFileSystem(), opened.found), std::nullopt);
    EXPECT_EQ(saveMoney(path, "4321", systemFileSystem(), opened.found), std::nullopt);
    auto expected = original;
    expected[FieldOffset] = 0xE1;
    expected[FieldOffset + 1] = 0x10;
    EXPECT_EQ(readFile(path), expected);
}
