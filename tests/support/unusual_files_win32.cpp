#include "unusual_files.h"

#include <windows.h>

#include <stdexcept>

namespace purlex::testing {

// Windows' devices have names of their own in every folder, and a namespace of their own.
std::vector<SpecialFile> specialFiles(const std::filesystem::path &folder)
{
    const auto directory = folder / "folder.zst";
    std::filesystem::create_directory(directory);
    return {
        {"a folder", directory, FileType::Folder},
        {"NUL", L"NUL", FileType::Device},
        {"NUL with an extension in a folder", folder / L"nul.zs1", FileType::Device},
        {"the console", L"CONIN$", FileType::Device},
        {"a serial port", L"COM1", FileType::Device},
        {"NUL by its device name", L"\\\\.\\NUL", FileType::Device},
        {"a disk by its device name", L"\\\\.\\PhysicalDrive0", FileType::Device},
        {"a named pipe", L"\\\\.\\pipe\\purlex", FileType::Device},
    };
}

const bool NamesAreBytes = false;
const bool OthersMayChangeAFileBeingSaved = false;
const char *const DecimalCommaLocale = "German_Germany.1252";

// A folder cannot take a file's place by renaming on Windows, and devices have no place.
std::vector<SpecialFile> swappableSpecialFiles(const std::filesystem::path &) { return {}; }

std::vector<InPlaceSpecialFile> specialFilesToOpen()
{
    return {
        {"NUL in the folder puts back 500", "nul", "not a regular file: it is a device"},
        {"NUL by its device name puts back 500", "device name", "not a regular file: it is a device"},
    };
}

// A file's name cannot be given to a device.
std::vector<InPlaceSpecialFile> specialFilesReplacingAFile() { return {}; }

std::filesystem::path makeInPlace(const std::string &kind, const std::filesystem::path &path)
{
    if (kind == "nul")
        return path.parent_path() / L"nul.zst";
    if (kind == "device name")
        return L"\\\\.\\NUL";
    throw std::runtime_error("no such kind: " + kind);
}

// A named pipe that this program serves and never writes into: a reader that connects waits.
std::filesystem::path endlessFile(const std::filesystem::path &)
{
    const std::wstring name = L"\\\\.\\pipe\\purlex-endless-" + std::to_wstring(GetCurrentProcessId());
    const HANDLE pipe = CreateNamedPipeW(name.c_str(), PIPE_ACCESS_DUPLEX, PIPE_TYPE_BYTE | PIPE_WAIT,
                                         PIPE_UNLIMITED_INSTANCES, 0, 0, 0, nullptr);
    if (pipe == INVALID_HANDLE_VALUE)
        throw std::runtime_error("cannot make a named pipe");
    return name; // the pipe stays until the program ends
}

} // namespace purlex::testing
