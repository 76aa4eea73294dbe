/*
 * Makes paths under a test folder that are not regular files (FIFOs from mkfifo, a folder, and
 * symlinks to /dev/null or /dev/zero), each tagged with the FileType a test should see. fifoIn is
 * the single place a FIFO is made, and makeInPlace makes either kind at a chosen path.
 */
#include "unusual_files.h"

#include <sys/stat.h>

#include <stdexcept>

namespace purlex::testing {
namespace {

// Mode 0600 gives only the owner read and write; a failing mkfifo, for example on a name already
// taken, throws rather than returning a path.
std::filesystem::path fifoIn(const std::filesystem::path &folder, const char *name)
{
    const auto fifo = folder / name;
    if (mkfifo(fifo.c_str(), 0600) != 0)
        throw std::runtime_error("cannot make a FIFO");
    return fifo;
}

} // namespace

// "device.zst" is a link, so its Device type is only found by following it, while the last entry
// names /dev/null itself; a second call in the same folder throws because the link and the FIFO
// already exist.
std::vector<SpecialFile> specialFiles(const std::filesystem::path &folder)
{
    const auto directory = folder / "folder.zst";
    std::filesystem::create_directory(directory);
    const auto device = folder / "device.zst";
    std::filesystem::create_symlink("/dev/null", device);
    return {
        {"a FIFO", fifoIn(folder, "pipe.zst"), FileType::Fifo},
        {"a folder", directory, FileType::Folder},
        {"a link to a device", device, FileType::Device},
        {"a device", "/dev/null", FileType::Device},
    };
}

const bool NamesAreBytes = true;
const bool OthersMayChangeAFileBeingSaved = true;
// scripts/setup makes it.
const char *const DecimalCommaLocale = "de_DE.UTF-8";

// Uses the name "pipe", as endlessFile does, so only one of the two can run in a given folder.
std::vector<SpecialFile> swappableSpecialFiles(const std::filesystem::path &folder)
{
    return {{"a FIFO", fifoIn(folder, "pipe"), FileType::Fifo}};
}

std::vector<InPlaceSpecialFile> specialFilesToOpen()
{
    return {
        {"a FIFO puts back 500", "fifo", "not a regular file: it is a FIFO"},
        {"a link to a device puts back 500", "device", "not a regular file: it is a device"},
    };
}

std::vector<InPlaceSpecialFile> specialFilesReplacingAFile()
{
    return {{"replaced by a FIFO", "fifo", "is not a regular file"}};
}

// "fifo" makes the FIFO at path itself, "device" links path to /dev/zero, and any other kind
// throws.
std::filesystem::path makeInPlace(const std::string &kind, const std::filesystem::path &path)
{
    if (kind == "fifo")
        return fifoIn(path.parent_path(), path.filename().c_str());
    if (kind == "device")
        std::filesystem::create_symlink("/dev/zero", path);
    else
        throw std::runtime_error("no such kind: " + kind);
    return path;
}

std::filesystem::path endlessFile(const std::filesystem::path &folder)
{
    return fifoIn(folder, "pipe");
}

} // namespace purlex::testing
