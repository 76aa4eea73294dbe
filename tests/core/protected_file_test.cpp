// Files marked against changes, for real: Linux's immutable and append-only flags (chattr +i,
// +a), which only root may set and which no right lets anyone pass.

#include "failure_printer.h"
#include "money/commands.h"
#include "save_state_file.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

using namespace purlex;
using namespace purlex::testing;

namespace {

// A file's flags, set for as long as this lives and cleared after, so that it can be removed.
class MarkedFile {
public:
    MarkedFile(const std::filesystem::path &path, int flag)
        : descriptor_(::open(path.c_str(), O_RDONLY | O_CLOEXEC))
    {
        int flags = 0;
        if (descriptor_ < 0 || ::ioctl(descriptor_, FS_IOC_GETFLAGS, &flags) != 0) {
            error_ = errno;
            return;
        }
        cleared_ = flags;
        flags |= flag;
        if (::ioctl(descriptor_, FS_IOC_SETFLAGS, &flags) != 0)
            error_ = errno;
    }
    ~MarkedFile()
    {
        if (descriptor_ >= 0) {
            ::ioctl(descriptor_, FS_IOC_SETFLAGS, &cleared_);
            ::close(descriptor_);
        }
    }
    MarkedFile(const MarkedFile &) = delete;
    MarkedFile &operator=(const MarkedFile &) = delete;

    int error() const { return error_; }

private:
    int descriptor_;
    int cleared_ = 0;
    int error_ = 0;
};

} // namespace

TEST(ProtectedFile, IsReadButNotSavedAndSaidToBeProtected)
{
    TemporaryFolder folder;
    const auto path = folder.file("game.zst");
    // 75535: no amount, so Open says what Save does with the file.
    const auto original = saveStateBytes(SaveStateSize, {0x0F, 0x27, 0x01, 0x00});
    const struct {
        const char *name;
        int flag;
        Protection protection;
    } cases[] = {
        {"immutable", FS_IMMUTABLE_FL, Protection::Immutable},
        {"append-only", FS_APPEND_FL, Protection::AppendOnly},
    };
    for (const auto &row : cases) {
        SCOPED_TRACE(row.name);
        writeFile(path, original);
        const MarkedFile marked(path, row.flag);
        if (marked.error() == EPERM)
            GTEST_SKIP() << "only root may mark a file " << row.name;
        if (marked.error() != 0)
            GTEST_SKIP() << "the file system of " << folder.path() << " keeps no such flags: "
                         << std::strerror(marked.error());
        MoneyAmount amount;
        const Opened opened = openMoney(path, amount);
        EXPECT_EQ(opened.failure, CommandFailure(AmountOutOfRange{75535}));
        EXPECT_EQ(opened.saveAfter, SaveAfterRefusal::WritesNothing);
        EXPECT_EQ(saveMoney(path, "1234"), Failure(FailureKind::Protected, path, row.protection));
        EXPECT_EQ(readFile(path), original);
    }
}
