#include "runtime/file_system.h"

#include <windows.h>

#include <cstring>
#include <cwctype>
#include <optional>

namespace purlex {
namespace {

bool isSeparator(wchar_t c) { return c == L'\\' || c == L'/'; }

bool startsWithNoCase(std::wstring_view text, std::wstring_view start)
{
    if (text.size() < start.size())
        return false;
    for (std::size_t i = 0; i < start.size(); ++i) {
        const wchar_t a = isSeparator(text[i]) ? L'\\' : std::towlower(text[i]);
        if (a != std::towlower(start[i]))
            return false;
    }
    return true;
}

// The system's full path drops the dots and blanks that end a name ("game.zs1." becomes
// "game.zs1"), and would so name the file beside the one meant.
bool endsANameInDotOrBlank(std::wstring_view path)
{
    for (std::size_t at = 0; at <= path.size();) {
        std::size_t end = at;
        while (end < path.size() && !isSeparator(path[end]))
            ++end;
        const std::wstring_view name = path.substr(at, end - at);
        if (!name.empty() && name != L"." && name != L".." &&
            (name.back() == L'.' || name.back() == L' '))
            return true;
        at = end + 1;
    }
    return false;
}

// A full path ("C:\...", "\\server\share\...") in the long form exactly as written, every name
// kept whole; none for a path that only the system's rules make full (relative, or with "." or
// "..").
std::optional<std::wstring> longFormAsWritten(std::wstring_view given)
{
    std::wstring name;
    std::size_t at = 0;
    if (given.size() >= 3 && std::iswalpha(given[0]) && given[1] == L':' && isSeparator(given[2])) {
        name = L"\\\\?\\" + std::wstring(given.substr(0, 2));
        at = 3;
    } else if (given.size() >= 3 && isSeparator(given[0]) && isSeparator(given[1]) &&
               !isSeparator(given[2])) {
        name = L"\\\\?\\UNC";
        at = 2;
    } else {
        return std::nullopt;
    }
    while (at <= given.size()) {
        std::size_t end = at;
        while (end < given.size() && !isSeparator(given[end]))
            ++end;
        const std::wstring_view part = given.substr(at, end - at);
        if (part == L"." || part == L"..")
            return std::nullopt;
        if (!part.empty()) {
            name += L'\\';
            name += part;
        }
        at = end + 1;
    }
    return name;
}

// The name the system is given for a path: the full path in its long form ("\\?\C:\..."), so
// that no length limit applies and the name reaches the file system as it is. Empty when the
// path names a device rather than a file ("\\.\COM1", "NUL", "C:\folder\CON", a pipe), which
// is refused without opening it: opening a device can act on it. `error` says why it is empty.
struct SystemName {
    std::wstring name;
    int error = 0;
    FileType device = FileType::Regular;
};

SystemName systemNameOf(const std::filesystem::path &path)
{
    const std::wstring &given = path.native();
    if (given.empty())
        return {{}, ERROR_PATH_NOT_FOUND};
    // The system reads a name only up to a NUL, which would name some other file.
    if (given.find(L'\0') != std::wstring::npos)
        return {{}, ERROR_FILE_NOT_FOUND};
    // The long form only for drives and shares; the rest of that namespace is devices.
    if (startsWithNoCase(given, L"\\\\?\\") || startsWithNoCase(given, L"\\??\\")) {
        const std::wstring_view rest = std::wstring_view(given).substr(4);
        const bool drive = rest.size() >= 3 && std::iswalpha(rest[0]) && rest[1] == L':' &&
                           isSeparator(rest[2]);
        if (!drive && !startsWithNoCase(rest, L"UNC\\"))
            return {{}, 0, FileType::Device};
        return {given};
    }

    // The full path, as the system would make it: reserved names such as NUL or COM1, in any
    // folder and with any extension, come back as "\\.\NUL".
    const DWORD needed = GetFullPathNameW(given.c_str(), 0, nullptr, nullptr);
    if (needed == 0)
        return {{}, static_cast<int>(GetLastError())};
    std::wstring full(needed, L'\0');
    const DWORD length = GetFullPathNameW(given.c_str(), needed, full.data(), nullptr);
    if (length == 0 || length >= needed)
        return {{}, length == 0 ? static_cast<int>(GetLastError()) : ERROR_FILENAME_EXCED_RANGE};
    full.resize(length);
    if (startsWithNoCase(full, L"\\\\.\\") || startsWithNoCase(full, L"\\\\?\\"))
        return {{}, 0, FileType::Device};
    const bool share = startsWithNoCase(full, L"\\\\");
    if (share) {
        // A share's "pipe" and "mailslot" folders are not files either.
        const std::size_t folder = full.find(L'\\', 2);
        if (folder != std::wstring::npos) {
            const std::wstring_view rest = std::wstring_view(full).substr(folder + 1);
            if (startsWithNoCase(rest, L"pipe\\") || startsWithNoCase(rest, L"mailslot\\"))
                return {{}, 0, FileType::Fifo};
        }
    }
    // A name ending in a dot or a blank (which Explorer cannot make, but other programs and the
    // shell's links can) is given as written, or refused where it cannot be.
    if (endsANameInDotOrBlank(given)) {
        if (auto written = longFormAsWritten(given))
            return {*std::move(written)};
        return {{}, ERROR_BAD_PATHNAME};
    }
    return {share ? L"\\\\?\\UNC" + full.substr(1) : L"\\\\?\\" + full};
}

// Windows refuses to write a file marked read-only to anyone; wine run by root, which maps the
// mark to the file's mode, would not.
bool isReadOnly(const std::wstring &name)
{
    const DWORD attributes = GetFileAttributesW(name.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) &&
           !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

HANDLE handleOf(FileSystem::Handle handle) { return reinterpret_cast<HANDLE>(handle); }

int lastError() { return static_cast<int>(GetLastError()); }

int statusOf(HANDLE file, FileStatus &status)
{
    switch (GetFileType(file)) {
    case FILE_TYPE_DISK:
        break;
    case FILE_TYPE_PIPE:
        status = {FileType::Fifo};
        return 0;
    case FILE_TYPE_CHAR:
        status = {FileType::Device};
        return 0;
    default:
        if (GetLastError() != NO_ERROR)
            return lastError();
        status = {FileType::Other};
        return 0;
    }
    BY_HANDLE_FILE_INFORMATION information{};
    if (!GetFileInformationByHandle(file, &information))
        return lastError();
    status.type = (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ? FileType::Folder
                                                                           : FileType::Regular;
    // On a folder the attribute means something else, to Explorer alone.
    status.protection = status.type == FileType::Regular &&
                                (information.dwFileAttributes & FILE_ATTRIBUTE_READONLY)
                            ? Protection::ReadOnly
                            : Protection::None;
    status.size = static_cast<long long>(
        (static_cast<std::uint64_t>(information.nFileSizeHigh) << 32) | information.nFileSizeLow);
    // ReFS numbers its files in 128 bits, of which these 64 are only a part that two files may
    // share; only where a file system cannot give the whole are they all there is.
    FILE_ID_INFO identity{};
    if (GetFileInformationByHandleEx(file, FileIdInfo, &identity, sizeof identity)) {
        status.file.volume = identity.VolumeSerialNumber;
        std::memcpy(status.file.index.data(), identity.FileId.Identifier,
                    sizeof identity.FileId.Identifier);
    } else {
        status.file.volume = information.dwVolumeSerialNumber;
        status.file.index = {(static_cast<std::uint64_t>(information.nFileIndexHigh) << 32) |
                                 information.nFileIndexLow,
                             0};
    }
    status.links = information.nNumberOfLinks;
    return 0;
}

OVERLAPPED at(long long offset)
{
    OVERLAPPED position{};
    position.Offset = static_cast<DWORD>(static_cast<std::uint64_t>(offset) & 0xFFFFFFFFu);
    position.OffsetHigh = static_cast<DWORD>(static_cast<std::uint64_t>(offset) >> 32);
    return position;
}

// At most this much in one call: ReadFile and WriteFile count in 32 bits.
DWORD chunkOf(std::size_t size)
{
    return size > 0x40000000u ? 0x40000000u : static_cast<DWORD>(size);
}

constexpr DWORD ShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

class WindowsFileSystem final : public FileSystem {
public:
    int look(const std::filesystem::path &path, FileStatus &status) override
    {
        const SystemName name = systemNameOf(path);
        if (name.name.empty()) {
            status = {name.device};
            return name.error;
        }
        // Opened for no access at all, which reads and writes nothing and takes no share of the
        // file, only to see what the path leads to once links and junctions are followed.
        const HANDLE file = CreateFileW(name.name.c_str(), 0, ShareAll, nullptr, OPEN_EXISTING,
                                        FILE_FLAG_BACKUP_SEMANTICS, nullptr);
        if (file == INVALID_HANDLE_VALUE)
            return lastError();
        const int error = statusOf(file, status);
        CloseHandle(file);
        return error;
    }

    int mayAccess(const std::filesystem::path &path, FileRight right) override
    {
        // Users pass through folders they may not open (the right to bypass traverse checking,
        // which Windows gives everyone by default): no folder keeps them from a file.
        if (right == FileRight::Enter)
            return 0;
        const SystemName name = systemNameOf(path);
        if (name.name.empty())
            return name.error != 0 ? name.error : ERROR_ACCESS_DENIED;
        if (right == FileRight::Write && isReadOnly(name.name))
            return ERROR_ACCESS_DENIED;
        // The file's rights are those its access list gives, and opening it for that right,
        // sharing everything, is how the system tells them.
        const DWORD access = right == FileRight::Read ? FILE_READ_DATA : FILE_WRITE_DATA;
        const HANDLE file = CreateFileW(name.name.c_str(), access, ShareAll, nullptr, OPEN_EXISTING,
                                        FILE_FLAG_BACKUP_SEMANTICS, nullptr);
        if (file == INVALID_HANDLE_VALUE) {
            const int error = lastError();
            // Another program holding the file is no lack of rights; opening it will say so.
            return error == ERROR_SHARING_VIOLATION ? 0 : error;
        }
        CloseHandle(file);
        return 0;
    }

    // Only the search for a folder that may not be entered follows links itself, and no folder
    // keeps a user out here (mayAccess): nothing needs to be read from a link.
    int readLink(const std::filesystem::path &, std::filesystem::path &) override
    {
        return ERROR_NOT_A_REPARSE_POINT;
    }

    int open(const std::filesystem::path &path, FileAccess access, Handle &handle) override
    {
        const SystemName name = systemNameOf(path);
        if (name.name.empty())
            return name.error != 0 ? name.error : ERROR_ACCESS_DENIED;
        if (access == FileAccess::ReadWrite && isReadOnly(name.name))
            return ERROR_ACCESS_DENIED;
        // Never created or truncated; another program may keep the file open for reading, and,
        // while Purlex only reads it, for writing too.
        const DWORD rights =
            access == FileAccess::Read ? GENERIC_READ : GENERIC_READ | GENERIC_WRITE;
        const DWORD sharing =
            access == FileAccess::Read ? FILE_SHARE_READ | FILE_SHARE_WRITE : FILE_SHARE_READ;
        const HANDLE file = CreateFileW(name.name.c_str(), rights, sharing, nullptr, OPEN_EXISTING,
                                        FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE)
            return lastError();
        handle = reinterpret_cast<Handle>(file);
        return 0;
    }

    int status(Handle handle, FileStatus &status) override
    {
        return statusOf(handleOf(handle), status);
    }

    int read(Handle handle, long long offset, std::span<std::byte> bytes,
             std::size_t &done) override
    {
        OVERLAPPED position = at(offset);
        DWORD got = 0;
        done = 0;
        if (!ReadFile(handleOf(handle), bytes.data(), chunkOf(bytes.size()), &got, &position)) {
            const int error = lastError();
            return error == ERROR_HANDLE_EOF ? 0 : error;
        }
        done = got;
        return 0;
    }

    int write(Handle handle, long long offset, std::span<const std::byte> bytes,
              std::size_t &done) override
    {
        OVERLAPPED position = at(offset);
        DWORD wrote = 0;
        done = 0;
        if (!WriteFile(handleOf(handle), bytes.data(), chunkOf(bytes.size()), &wrote, &position))
            return lastError();
        done = wrote;
        return 0;
    }

    int flush(Handle handle) override
    {
        return FlushFileBuffers(handleOf(handle)) ? 0 : lastError();
    }

    void close(Handle handle) noexcept override { CloseHandle(handleOf(handle)); }
};

} // namespace

FileSystem &systemFileSystem()
{
    static WindowsFileSystem system;
    return system;
}

ErrorKind errorKind(SystemError error)
{
    switch (error.code) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
    case ERROR_INVALID_NAME:
        return ErrorKind::NotFound;
    case ERROR_ACCESS_DENIED:
    case ERROR_PRIVILEGE_NOT_HELD:
        return ErrorKind::AccessDenied;
    case ERROR_WRITE_PROTECT:
        return ErrorKind::ReadOnly;
    case ERROR_DIRECTORY:
        return ErrorKind::IsFolder;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_USER_MAPPED_FILE:
        return ErrorKind::InUse;
    default:
        return ErrorKind::Other;
    }
}

std::string describeError(SystemError error)
{
    // The system's own sentence, in the user's language, without the line break it ends with.
    wchar_t *words = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, static_cast<DWORD>(error.code), 0, reinterpret_cast<wchar_t *>(&words), 0,
        nullptr);
    std::wstring text(words != nullptr ? words : L"", length);
    LocalFree(words);
    while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L' '))
        text.pop_back();
    if (text.empty())
        return "Windows error " + std::to_string(error.code);
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                         nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), utf8.data(), size,
                        nullptr, nullptr);
    return utf8;
}

} // namespace purlex
