// The Windows file calls: what they refuse before opening anything, how they share a file with
// other programs, and that a name in any script reaches that file and no other.

#include "runtime/file_system.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

using namespace purlex;
namespace fs = std::filesystem;

namespace {

// Makes a fresh directory named purlex-<n> under the system temporary path and deletes it with
// everything in it when the test ends. The search starts at the process ID and counts up: if
// purlex-4120 exists it tries purlex-4121. Any error other than an existing name throws.
class TemporaryFolder {
public:
    TemporaryFolder()
    {
        const fs::path base = fs::temp_directory_path();
        for (unsigned attempt = GetCurrentProcessId();; ++attempt) {
            path_ = base / (L"purlex-" + std::to_wstring(attempt));
            if (CreateDirectoryW(path_.c_str(), nullptr))
                break;
            if (GetLastError() != ERROR_ALREADY_EXISTS)
                throw std::runtime_error("no temporary folder");
        }
    }
    ~TemporaryFolder()
    {
        std::error_code ignored;
        fs::remove_all(L"\\\\?\\" + path_.wstring(), ignored);
    }
    const fs::path &path() const { return path_; }

private:
    fs::path path_;
};

// Binary mode, so the bytes land on disk with no line-end translation.
void writeFile(const fs::path &path, const std::string &bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

// Returns the whole file as bytes. A file that cannot be opened reads as an empty string.
std::string readFile(const fs::path &path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Another program's hold on a file, with its own access and sharing.
class OtherProgram {
public:
    // The handle stays open, with this access and sharing, until the object is destroyed, so the
    // rule it sets holds for the rest of the test's scope. EXPECT rather than ASSERT, because a
    // constructor cannot return from the test.
    OtherProgram(const fs::path &path, DWORD access, DWORD sharing)
        : handle_(CreateFileW(path.c_str(), access, sharing, nullptr, OPEN_EXISTING, 0, nullptr))
    {
        EXPECT_NE(handle_, INVALID_HANDLE_VALUE) << "the other program could not open the file";
    }
    ~OtherProgram() { CloseHandle(handle_); }

private:
    HANDLE handle_;
};

// Each test gets its own folder holding game.zs1 with the 10 bytes "0123456789". Members
// initialize in declaration order, so file is built after folder, and the constructor body writes
// it after both exist.
class WindowsFileSystem : public ::testing::Test {
protected:
    WindowsFileSystem() { writeFile(file, "0123456789"); }

    // Opens, reads `count` bytes at 0 and closes; the bytes, or the error.
    std::string readThrough(const fs::path &path, std::size_t count)
    {
        // A nonzero error from open or read comes back as "error N", so a test can compare it with
        // the expected system code in one string.
        FileSystem::Handle handle{};
        if (const int error = system.open(path, FileAccess::Read, handle))
            return "error " + std::to_string(error);
        std::string bytes(count, '\0');
        std::size_t done = 0;
        // Reads into a buffer of count bytes at offset 0, and done reports how many arrived. With
        // count 32 on "0123456789", done is 10 and the resize trims the string to those 10.
        const int error = system.read(handle, 0, std::as_writable_bytes(std::span(bytes)), done);
        system.close(handle);
        if (error != 0)
            return "error " + std::to_string(error);
        bytes.resize(done);
        return bytes;
    }

    // The real file system for this platform, not the recording one used elsewhere.
    FileSystem &system = systemFileSystem();
    TemporaryFolder folder;
    fs::path file = folder.path() / L"game.zs1";
};

struct NotAFile {
    const char *name;
    std::wstring path; // in the temporary folder unless it starts with two slashes
    FileType type;
};

// Lets gtest print a failing row by its name instead of its raw fields.
void PrintTo(const NotAFile &row, std::ostream *out) { *out << row.name; }

class NamesThatAreNoFile : public WindowsFileSystem,
                           public ::testing::WithParamInterface<NotAFile> {};

// Each is seen for what it is, and none of them is opened.
TEST_P(NamesThatAreNoFile, AreRefusedForWhatTheyAre)
{
    const std::wstring &name = GetParam().path;
    // Device and UNC names such as \\.\NUL or //./PhysicalDrive0 are used as they stand. A plain
    // name like nul.zs1 is joined to the folder, showing it is still a device inside an ordinary
    // directory.
    const fs::path path = name.starts_with(L"\\\\") || name.starts_with(L"//")
                              ? fs::path(name)
                              : folder.path() / name;
    FileStatus status{};
    // look must succeed and classify the name. The ReadWrite open must then fail with
    // ERROR_ACCESS_DENIED instead of opening the device, pipe or share.
    EXPECT_EQ(system.look(path, status), 0);
    EXPECT_EQ(status.type, GetParam().type);
    FileSystem::Handle handle{};
    EXPECT_EQ(system.open(path, FileAccess::ReadWrite, handle), ERROR_ACCESS_DENIED);
}

// The empty prefix and the lambda make each instance's name the row's name, e.g.
// NamesThatAreNoFile/NulDevice.
INSTANTIATE_TEST_SUITE_P(
    , NamesThatAreNoFile,
    ::testing::Values(
        NotAFile{"NulDevice", L"NUL", FileType::Device},
        NotAFile{"NulWithAnExtensionInAFolder", L"nul.zs1", FileType::Device},
        NotAFile{"Console", L"CON", FileType::Device},
        NotAFile{"ConsoleInput", L"CONIN$", FileType::Device},
        NotAFile{"SerialPort", L"COM1", FileType::Device},
        NotAFile{"Printer", L"LPT1.zst", FileType::Device},
        NotAFile{"DeviceNamespace", L"\\\\.\\NUL", FileType::Device},
        NotAFile{"DeviceNamespaceWithSlashes", L"//./PhysicalDrive0", FileType::Device},
        NotAFile{"DeviceNamespaceDriveRoot", L"\\\\.\\C:", FileType::Device},
        NotAFile{"NamedPipe", L"\\\\.\\pipe\\purlex", FileType::Device},
        NotAFile{"ObjectNamespace", L"\\\\?\\GLOBALROOT\\Device\\Null", FileType::Device},
        NotAFile{"PipeOnAShare", L"\\\\server\\pipe\\purlex", FileType::Fifo}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(WindowsFileSystem, AFolderIsSeenAsOneAndNotOpened)
{
    FileStatus status{};
    EXPECT_EQ(system.look(folder.path(), status), 0);
    EXPECT_EQ(status.type, FileType::Folder);
    FileSystem::Handle handle{};
    EXPECT_EQ(system.open(folder.path(), FileAccess::Read, handle), ERROR_ACCESS_DENIED);
}

// A ReadWrite open of a missing name must not create it, as exists() confirms. A missing directory
// partway along the path gives ERROR_PATH_NOT_FOUND, not ERROR_FILE_NOT_FOUND.
TEST_F(WindowsFileSystem, AMissingFileIsNotFoundAndNotCreated)
{
    const fs::path missing = folder.path() / L"missing.zs1";
    FileStatus status{};
    EXPECT_EQ(system.look(missing, status), ERROR_FILE_NOT_FOUND);
    FileSystem::Handle handle{};
    EXPECT_EQ(system.open(missing, FileAccess::ReadWrite, handle), ERROR_FILE_NOT_FOUND);
    EXPECT_FALSE(fs::exists(missing));
    EXPECT_EQ(system.open(folder.path() / L"none" / L"game.zs1", FileAccess::Read, handle),
              ERROR_PATH_NOT_FOUND);
}

TEST_F(WindowsFileSystem, TheFileLookedAtIsTheFileOpened)
{
    const fs::path other = folder.path() / L"other.zs1";
    writeFile(other, "abc");
    FileStatus looked{}, opened{}, another{};
    ASSERT_EQ(system.look(file, looked), 0);
    ASSERT_EQ(system.look(other, another), 0);
    FileSystem::Handle handle{};
    ASSERT_EQ(system.open(file, FileAccess::Read, handle), 0);
    ASSERT_EQ(system.status(handle, opened), 0);
    system.close(handle);
    EXPECT_EQ(looked.type, FileType::Regular);
    EXPECT_EQ(looked.size, 10);
    EXPECT_EQ(another.size, 3);
    // The identity from a look by path must equal the identity from status on the opened handle,
    // and must differ for another file in the same folder.
    EXPECT_EQ(opened.file, looked.file);
    EXPECT_NE(another.file, looked.file);

    // The volume's whole serial number and the file's whole 128-bit ID, which ReFS needs to tell
    // its files apart, not the 32 and 64 bits that GetFileInformationByHandle gives.
    const HANDLE raw = CreateFileW(file.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                   OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(raw, INVALID_HANDLE_VALUE);
    FILE_ID_INFO id{};
    const bool known = GetFileInformationByHandleEx(raw, FileIdInfo, &id, sizeof id);
    CloseHandle(raw);
    ASSERT_TRUE(known);
    // Builds the expected identity from the volume serial number and all 16 bytes of the file ID,
    // for comparison with what look reported.
    FileIdentity whole{id.VolumeSerialNumber, {}};
    std::memcpy(whole.index.data(), id.FileId.Identifier, sizeof id.FileId.Identifier);
    EXPECT_EQ(looked.file, whole);
}

// Names the ANSI code page cannot hold, beside files that a lossy conversion could reach.
TEST_F(WindowsFileSystem, ANameInAnyScriptOpensThatFileAndNoOther)
{
    const struct {
        const wchar_t *name;
        const char *bytes;
    } files[] = {
        {L"\u65E5\u672C.zs1", "japanese"},
        {L"\u0394\u03B9\u03B1.zs1", "greek"},
        {L"\U0001D11E clef.zs1", "beyond 16 bits"},
        {L"Dia.zs1", "latin"},
        {L"_.zs1", "underscore"},
    };
    // Every file is written before any is read. A name that reached a neighbour would then return
    // that neighbour's bytes, such as "underscore", and fail the match. The clef lies beyond 16
    // bits, so its wchar_t name is a surrogate pair.
    for (const auto &each : files)
        writeFile(folder.path() / each.name, each.bytes);
    for (const auto &each : files) {
        SCOPED_TRACE(each.bytes);
        EXPECT_EQ(readThrough(folder.path() / each.name, 32), each.bytes);
    }
}

// The system's own full path drops a dot or blank that ends a name: "game.zs1." would open, and
// Save write into, game.zs1 beside it. Written in full, such a name reaches its own file; where
// only the system's rules could make it full, it is refused, and the file beside stays unread.
TEST_F(WindowsFileSystem, ANameEndingInADotOrBlankOpensThatFileOrNone)
{
    const struct {
        const wchar_t *name;
        const char *bytes;
    } files[] = {{L"game.zs1.", "dot"}, {L"game.zs1 ", "blank"}, {L"game.zs1. .", "both"}};
    // Written through \\?\, so each name is created exactly as given, trailing dot or blank
    // included.
    for (const auto &each : files)
        writeFile(L"\\\\?\\" + (folder.path() / each.name).wstring(), each.bytes);
    for (const auto &each : files) {
        SCOPED_TRACE(each.bytes);
        EXPECT_EQ(readThrough(folder.path() / each.name, 32), each.bytes);
        // The path has "sub." and ".." in it, so it can only be resolved by the system's
        // normalization, which would drop the trailing dot or blank. It must fail with
        // ERROR_BAD_PATHNAME instead.
        EXPECT_EQ(readThrough(folder.path() / L"sub." / L".." / each.name, 32),
                  "error " + std::to_string(ERROR_BAD_PATHNAME));
    }
    const std::wstring dotted = L"\\\\?\\" + (folder.path() / L"saves.").wstring();
    ASSERT_TRUE(CreateDirectoryW(dotted.c_str(), nullptr));
    // A directory whose own name ends in a dot, holding a file, reached through the plain full
    // path.
    writeFile(L"\\\\?\\" + (folder.path() / L"saves." / L"game.zs1").wstring(), "in a folder");
    EXPECT_EQ(readThrough(folder.path() / L"saves." / L"game.zs1", 32), "in a folder");
    // game.zs1 still holds its original bytes after all the reads above.
    EXPECT_EQ(readThrough(file, 32), "0123456789");
}

TEST_F(WindowsFileSystem, ALongPathOpens)
{
    fs::path deep = folder.path();
    // Twelve components of 30 letters, 'a' through 'l', add 12 × 31 = 372 characters. That passes
    // 260 whatever the temporary path is, which the ASSERT below confirms before the read is
    // trusted.
    for (int i = 0; i < 12; ++i)
        deep /= std::wstring(30, static_cast<wchar_t>(L'a' + i));
    fs::create_directories(L"\\\\?\\" + deep.wstring());
    const fs::path longFile = deep / L"game.zs1";
    writeFile(L"\\\\?\\" + longFile.wstring(), "far down");
    ASSERT_GT(longFile.wstring().size(), 260u);
    EXPECT_EQ(readThrough(longFile, 32), "far down");
}

TEST_F(WindowsFileSystem, AFileAnotherProgramHoldsWithoutSharingIsInUse)
{
    // Shared with nothing, so no other open may coexist with this read handle.
    const OtherProgram other(file, GENERIC_READ, 0);
    FileStatus status{};
    // look still succeeds on the held file. Only the open reports the sharing violation, which
    // errorKind sorts as InUse.
    EXPECT_EQ(system.look(file, status), 0);
    FileSystem::Handle handle{};
    const int error = system.open(file, FileAccess::Read, handle);
    EXPECT_EQ(error, ERROR_SHARING_VIOLATION);
    EXPECT_EQ(errorKind(SystemError{error}), ErrorKind::InUse);
}

TEST_F(WindowsFileSystem, AnotherProgramMayKeepTheFileOpenForReading)
{
    const OtherProgram reader(file, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE);
    FileSystem::Handle handle{};
    // The reader shares both read and write, so Purlex's ReadWrite open succeeds alongside it.
    ASSERT_EQ(system.open(file, FileAccess::ReadWrite, handle), 0);
    // While Purlex may write, others may read but not write.
    constexpr DWORD sharing = FILE_SHARE_READ | FILE_SHARE_WRITE;
    const HANDLE reading =
        CreateFileW(file.c_str(), GENERIC_READ, sharing, nullptr, OPEN_EXISTING, 0, nullptr);
    const HANDLE writing =
        CreateFileW(file.c_str(), GENERIC_WRITE, sharing, nullptr, OPEN_EXISTING, 0, nullptr);
    // Taken at once after the failed CreateFileW, before any other call can overwrite the thread's
    // last error.
    const DWORD writingError = GetLastError();
    EXPECT_NE(reading, INVALID_HANDLE_VALUE);
    EXPECT_EQ(writing, INVALID_HANDLE_VALUE);
    EXPECT_EQ(writingError, static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    CloseHandle(reading);
    CloseHandle(writing);
    system.close(handle);
}

TEST_F(WindowsFileSystem, AReadOnlyFileMayBeReadButNotWritten)
{
    FileStatus looked{};
    ASSERT_EQ(system.look(file, looked), 0);
    // No read-only attribute at first. After SetFileAttributesW, the same look must report
    // ReadOnly.
    EXPECT_EQ(looked.protection, Protection::None);
    ASSERT_TRUE(SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_READONLY));
    // Marked, as the Read-only box in its Properties shows: no right the user lacks.
    ASSERT_EQ(system.look(file, looked), 0);
    EXPECT_EQ(looked.protection, Protection::ReadOnly);
    EXPECT_EQ(system.mayAccess(file, FileRight::Read), 0);
    // The attribute alone decides these answers: mayAccess grants Read and denies Write, and a
    // ReadWrite open is refused.
    EXPECT_EQ(system.mayAccess(file, FileRight::Write), ERROR_ACCESS_DENIED);
    FileSystem::Handle handle{};
    EXPECT_EQ(system.open(file, FileAccess::ReadWrite, handle), ERROR_ACCESS_DENIED);
    SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST_F(WindowsFileSystem, ReadsAndWritesAtAnOffsetAndNeverPastTheEnd)
{
    FileSystem::Handle handle{};
    ASSERT_EQ(system.open(file, FileAccess::ReadWrite, handle), 0);
    std::size_t done = 0;
    const std::string two = "AB";
    // "AB" over bytes 4 and 5 gives "0123AB6789", which readFile confirms after close. The flush
    // comes before the reads that follow on the same handle.
    EXPECT_EQ(system.write(handle, 4, std::as_bytes(std::span(two)), done), 0);
    EXPECT_EQ(done, 2u);
    EXPECT_EQ(system.flush(handle), 0);
    std::string bytes(4, '\0');
    // Four bytes asked for at offset 8 of a 10-byte file yield only "89", so done is 2. At offset
    // 10, the end, the read succeeds with done 0 instead of failing.
    EXPECT_EQ(system.read(handle, 8, std::as_writable_bytes(std::span(bytes)), done), 0);
    EXPECT_EQ(done, 2u);
    EXPECT_EQ(system.read(handle, 10, std::as_writable_bytes(std::span(bytes)), done), 0);
    EXPECT_EQ(done, 0u);
    system.close(handle);
    EXPECT_EQ(readFile(file), "0123AB6789");
}

// One row: an error code, the kind errorKind must give, and the exact text describeError must
// give.
struct Described {
    const char *name;
    int code;
    ErrorKind kind;
    const char *words;
};

void PrintTo(const Described &row, std::ostream *out) { *out << row.name; }

// The words are wine's, which the tests run under; Windows words some of them at more length.
class ErrorsAsAUserReadsThem : public ::testing::TestWithParam<Described> {};

TEST_P(ErrorsAsAUserReadsThem, AreNamedAndSorted)
{
    EXPECT_EQ(errorKind(SystemError{GetParam().code}), GetParam().kind);
    EXPECT_EQ(describeError(SystemError{GetParam().code}), GetParam().words);
}

INSTANTIATE_TEST_SUITE_P(
    , ErrorsAsAUserReadsThem,
    ::testing::Values(
        Described{"FileNotFound", ERROR_FILE_NOT_FOUND, ErrorKind::NotFound, "File not found."},
        Described{"PathNotFound", ERROR_PATH_NOT_FOUND, ErrorKind::NotFound, "Path not found."},
        Described{"AccessDenied", ERROR_ACCESS_DENIED, ErrorKind::AccessDenied, "Access denied."},
        Described{"WriteProtected", ERROR_WRITE_PROTECT, ErrorKind::ReadOnly, "Write protected."},
        Described{"SharingViolation", ERROR_SHARING_VIOLATION, ErrorKind::InUse,
                  "Sharing violation."},
        Described{"LockViolation", ERROR_LOCK_VIOLATION, ErrorKind::InUse, "Lock violation."},
        Described{"DiskFull", ERROR_DISK_FULL, ErrorKind::Other, "Disk full."},
        Described{"UnknownCode", 0x7FFF0001, ErrorKind::Other, "Windows error 2147418113"}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
