#include "windows/dialog_prompts.h"

#include "windows/ms_windows/com.h"

#include <QDir>
#include <QWidget>

#include <shobjidl.h>
#include <windows.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

// The system's own dialog, the one every other Windows program shows, with its places, address
// bar and search. It is asked for directly rather than through
// QFileDialog, which in Qt 6.4 keeps settings of its own in the registry whichever dialog it
// shows (HKEY_CURRENT_USER\Software\QtProject: made when the dialog is made, written when it is
// destroyed). Windows keeps the dialog's own recent places, as it does for every program.

namespace {

// A shell item for a folder or file by its path; none where there is no such place.
ComOwned<IShellItem> shellItem(const std::filesystem::path &path)
{
    IShellItem *item = nullptr;
    if (FAILED(SHCreateItemFromParsingName(path.c_str(), nullptr, IID_IShellItem,
                                           reinterpret_cast<void **>(&item))))
        return nullptr;
    return ComOwned<IShellItem>(item);
}

// Qt's name filters ("Description (*.a *.b)") as the system's: the whole text, then "*.a;*.b".
std::vector<std::wstring> fileTypes(const QStringList &nameFilters)
{
    std::vector<std::wstring> texts;
    for (const QString &filter : nameFilters) {
        const qsizetype open = filter.lastIndexOf(QLatin1Char('('));
        const qsizetype close = filter.lastIndexOf(QLatin1Char(')'));
        QString patterns = open >= 0 && close > open
                               ? filter.mid(open + 1, close - open - 1).simplified()
                               : QString();
        patterns.replace(QLatin1Char(' '), QLatin1Char(';'));
        texts.push_back(filter.toStdWString());
        texts.push_back(patterns.isEmpty() ? std::wstring(L"*") : patterns.toStdWString());
    }
    return texts;
}

// The dialog could not be shown, or could not say what was chosen.
FileChoice failed(HRESULT result)
{
    return DialogFailed{purlex::SystemError{static_cast<int>(result)}};
}

} // namespace

FileChoice DialogFilePrompt::askFileToOpen(QWidget *parent, const QStringList &nameFilters,
                                           const QString &lastChosen)
{
    const ComForThisThread com;
    IFileOpenDialog *created = nullptr;
    // Every Windows since Vista has it; without it (a broken registration, no memory) there is
    // nothing to choose with, which is said, not taken for a cancel.
    if (const HRESULT made = CoCreateInstance(CLSID_FileOpenDialog, nullptr, CLSCTX_INPROC_SERVER,
                                              IID_IFileOpenDialog,
                                              reinterpret_cast<void **>(&created));
        FAILED(made))
        return failed(made);
    const ComOwned<IFileOpenDialog> dialog(created);

    // Files on disk that exist; the working folder is left as it is. A shortcut chosen comes
    // back as itself, to be followed as a dropped one is (shortcuts.h).
    FILEOPENDIALOGOPTIONS options = 0;
    dialog->GetOptions(&options);
    dialog->SetOptions(options | FOS_FORCEFILESYSTEM | FOS_FILEMUSTEXIST | FOS_PATHMUSTEXIST
                       | FOS_NOCHANGEDIR | FOS_NODEREFERENCELINKS);

    const std::vector<std::wstring> texts = fileTypes(nameFilters);
    std::vector<COMDLG_FILTERSPEC> types;
    for (std::size_t i = 0; i + 1 < texts.size(); i += 2)
        types.push_back({texts[i].c_str(), texts[i + 1].c_str()});
    if (!types.empty())
        dialog->SetFileTypes(static_cast<UINT>(types.size()), types.data());

    // The last file chosen, in its folder while that is there; before the first, the user's
    // folder, unless the system remembers where this program's dialog was last.
    const std::filesystem::path last = lastChosen.toStdWString();
    std::error_code error;
    if (!lastChosen.isEmpty() && std::filesystem::is_directory(last.parent_path(), error)) {
        if (const ComOwned<IShellItem> folder = shellItem(last.parent_path()))
            dialog->SetFolder(folder.get());
        dialog->SetFileName(last.filename().c_str());
    }
    if (const ComOwned<IShellItem> home = shellItem(QDir::toNativeSeparators(QDir::homePath())
                                                       .toStdWString()))
        dialog->SetDefaultFolder(home.get());

    const HWND owner = parent ? reinterpret_cast<HWND>(parent->window()->winId()) : nullptr;
    if (const HRESULT shown = dialog->Show(owner); shown == HRESULT_FROM_WIN32(ERROR_CANCELLED))
        return std::optional<QString>();
    else if (FAILED(shown))
        return failed(shown);
    IShellItem *result = nullptr;
    if (const HRESULT got = dialog->GetResult(&result); FAILED(got))
        return failed(got);
    const ComOwned<IShellItem> item(result);
    wchar_t *name = nullptr;
    if (const HRESULT named = item->GetDisplayName(SIGDN_FILESYSPATH, &name); FAILED(named))
        return failed(named);
    // The system's name as it is, unit for unit.
    const QString chosen = QString::fromWCharArray(name);
    CoTaskMemFree(name);
    return std::optional(chosen);
}
