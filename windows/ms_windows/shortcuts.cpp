#include "windows/shortcuts.h"

#include "runtime/file_system.h"
#include "windows/ms_windows/com.h"

#include <shlobj.h>
#include <shobjidl.h>
#include <windows.h>

#include <cwctype>
#include <cwchar>
#include <string>

namespace {

bool hasShortcutName(const std::filesystem::path &path)
{
    return _wcsicmp(path.extension().c_str(), L".lnk") == 0;
}

// A path that names its file wherever the program runs: from a drive's root ("C:\"), or a
// network or device name ("\\server\", "\\?\", "\\.\"). MinGW's is_absolute() takes the
// last three for relative, and a shortcut to a network share is common.
bool isWholePath(const std::wstring &path)
{
    const auto separator = [](wchar_t c) { return c == L'\\' || c == L'/'; };
    if (path.size() >= 2 && separator(path[0]) && separator(path[1]))
        return true;
    return path.size() >= 3 && iswalpha(path[0]) && path[1] == L':' && separator(path[2]);
}

// The file system path of a shell item; empty for a place that is no file.
std::filesystem::path pathOf(PCIDLIST_ABSOLUTE list)
{
    IShellItem *item = nullptr;
    if (FAILED(SHCreateItemFromIDList(list, IID_IShellItem, reinterpret_cast<void **>(&item))))
        return {};
    const ComOwned<IShellItem> owned(item);
    wchar_t *name = nullptr;
    if (FAILED(item->GetDisplayName(SIGDN_FILESYSPATH, &name)))
        return {};
    std::filesystem::path path(name);
    CoTaskMemFree(name);
    return path;
}

struct Read {
    bool isShortcut = false;
    std::filesystem::path target; // empty: it leads to no file
};

// The shortcut at `path` read as the shell reads it, never resolved: resolving may search the
// disks for a moved target and write the shortcut anew.
Read readShortcut(const std::filesystem::path &path)
{
    IShellLinkW *link = nullptr;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                reinterpret_cast<void **>(&link))))
        return {};
    const ComOwned<IShellLinkW> ownedLink(link);
    IPersistFile *file = nullptr;
    if (FAILED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void **>(&file))))
        return {};
    const ComOwned<IPersistFile> ownedFile(file);
    if (FAILED(file->Load(path.c_str(), STGM_READ)))
        return {};

    Read read{true, {}};
    // The target as the shell keeps it (any length, any script), else as the path it stores.
    PIDLIST_ABSOLUTE list = nullptr;
    if (link->GetIDList(&list) == S_OK && list != nullptr) {
        read.target = pathOf(list);
        CoTaskMemFree(list);
    }
    if (read.target.empty()) {
        std::wstring target(32768, L'\0');
        if (link->GetPath(target.data(), static_cast<int>(target.size()), nullptr, 0) == S_OK)
            read.target = target.c_str();
    }
    // A target that is not a whole path would be taken from wherever the program runs.
    if (!isWholePath(read.target.native()))
        read.target.clear();
    return read;
}

} // namespace

purlex::Result<std::filesystem::path, NotChosen> followShortcuts(const std::filesystem::path &path)
{
    const ComForThisThread com;
    std::filesystem::path file = path;
    for (int followed = 0; hasShortcutName(file); ++followed) {
        if (followed == MostShortcutsInTurn)
            return NotChosen::ShortcutCircle;
        const Read read = readShortcut(file);
        if (!read.isShortcut)
            break; // a file named so that the shell cannot read: it is opened as it is
        if (read.target.empty())
            return NotChosen::ShortcutToNoFile;
        // The target is looked at, never taken as stored: one that is gone or a folder would be
        // chosen in the shortcut's place, and Save would go to it, not to the file chosen before.
        purlex::FileStatus target;
        const int error = purlex::systemFileSystem().look(read.target, target);
        if (error != 0 && purlex::errorKind({error}) == purlex::ErrorKind::NotFound)
            return NotChosen::ShortcutToMissingFile;
        if (error == 0 && target.type == purlex::FileType::Folder)
            return NotChosen::ShortcutToNoFile;
        file = read.target;
    }
    return file;
}
