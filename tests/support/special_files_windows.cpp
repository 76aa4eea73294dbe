#include "special_files.h"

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

const bool OthersMayChangeAFileBeingSaved = false;
const char *const DecimalCommaLocale = "German_Germany.1252";

// A folder cannot take a file's place by renaming on Windows, and devices have no place.
std::vector<SpecialFile> swappableSpecialFiles(const std::filesystem::path &) { return {}; }

} // namespace purlex::testing
