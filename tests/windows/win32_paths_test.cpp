// The window on Windows: a name chosen in any script opens that file and no other, and Save
// writes only there; a shortcut chosen or dropped opens the file it leads to, and one that leads
// nowhere is told; what Windows refuses is told in its own words.

#include "money/money_field.h"
#include "save_state_file.h"
#include "stand_ins.h"
#include "test_main.h"
#include "windows/frmAbout.h"
#include "windows/frmMAin.h"

#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QTest>
#include <QUrl>

#include <objbase.h>
#include <shlobj.h>
#include <shobjidl.h>
#include <windows.h>

#include <filesystem>
#include <utility>
#include <vector>

using namespace purlex::testing;
using namespace Qt::StringLiterals;

namespace {

// Each test builds its own Harness, so the files of one row never meet those of another; every
// helper below works inside `folder`.
struct Harness : WindowWithStandIns {
    TemporaryFolder folder;

    // A save state holding `money`, named `name` in the folder; the name as Qt's dialog gives it.
    QString saveState(const std::wstring &name, std::uint8_t money)
    {
        // The name is joined as a wide path, so nothing here passes it through a code page; any
        // loss of the name can only come from the window.
        const std::filesystem::path path = folder.path() / name;
        writeFile(path, saveStateBytes(SaveStateSize, {money, 0, 0, 0}));
        // Backslashes become slashes, so C:\t\x.zs1 comes back as C:/t/x.zs1, the form the window
        // gets from its open dialog.
        return QString::fromStdWString(path.wstring()).replace(QLatin1Char('\\'), QLatin1Char('/'));
    }

    std::uint8_t moneyIn(const std::wstring &name) const
    {
        // Only the one byte at FieldOffset is read, so this checks amounts up to 255; larger
        // amounts are checked byte by byte, as with 1111 further down.
        return readFile(folder.path() / name)[FieldOffset];
    }

    // A shortcut in the folder to `target` there, saved as the shell saves one; to the Control
    // Panel, which is no file, where `target` is empty.
    void shortcut(const std::wstring &name, const std::wstring &target)
    {
        // COM is set up and torn down within each call, so shortcuts can be made one after another
        // in a loop.
        CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        IShellLinkW *link = nullptr;
        QVERIFY(SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER,
                                           IID_IShellLinkW, reinterpret_cast<void **>(&link))));
        if (target.empty()) {
            PIDLIST_ABSOLUTE panel = nullptr;
            QVERIFY(SUCCEEDED(SHGetSpecialFolderLocation(nullptr, CSIDL_CONTROLS, &panel)));
            link->SetIDList(panel);
            CoTaskMemFree(panel);
        } else {
            // The target is always made absolute under the folder, so none\gone.zs1 names a file
            // inside a subfolder that is never created.
            link->SetPath((folder.path() / target).c_str());
        }
        IPersistFile *file = nullptr;
        QVERIFY(SUCCEEDED(
            link->QueryInterface(IID_IPersistFile, reinterpret_cast<void **>(&file))));
        // The link file is written at `name` in the folder; the tests read its bytes before and
        // after opening to show that it is never rewritten.
        QVERIFY(SUCCEEDED(file->Save((folder.path() / name).c_str(), TRUE)));
        file->Release();
        link->Release();
        CoUninitialize();
    }

    // A shortcut in the folder that names `target` in its link information alone, in the
    // Shell Link format: the shell takes such a path as it stands.
    void pathShortcut(const std::wstring &name, const std::string &target)
    {
        std::vector<std::uint8_t> bytes;
        // add appends a 32-bit value, low byte first: add(0x4C) gives 4C 00 00 00.
        const auto add = [&](std::uint32_t value) {
            for (int i = 0; i < 4; ++i)
                bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
        };
        add(0x4C); // the header: its size, the class, link information in Unicode, a file
        for (const std::uint8_t byte : {0x01, 0x14, 0x02, 0, 0, 0, 0, 0, 0xC0, 0, 0, 0, 0, 0, 0, 0x46})
            bytes.push_back(byte);
        add(0x02 | 0x80);
        add(0x20);
        bytes.resize(bytes.size() + 32); // no times, size or icon
        add(1);
        bytes.resize(bytes.size() + 12);
        // The link information: a fixed disk without a label, then the path.
        const auto path = static_cast<std::uint32_t>(0x1C + 0x11);
        const auto suffix = static_cast<std::uint32_t>(path + target.size() + 1);
        for (const std::uint32_t value : {suffix + 1, 0x1Cu, 1u, 0x1Cu, path, 0u, suffix, 0x11u, 3u,
                                          0u, 0x10u})
            add(value);
        // A zero byte, then the target's bytes exactly as given, with no conversion, then two zero
        // bytes.
        bytes.push_back(0);
        bytes.insert(bytes.end(), target.begin(), target.end());
        bytes.insert(bytes.end(), {0, 0});
        add(0);
        // No COM call touches this path, so relative forms such as C:game.zs1 reach the file
        // unchanged.
        writeFile(folder.path() / name, bytes);
    }
};

using Shortcuts = std::vector<std::pair<std::wstring, std::wstring>>; // name, target

} // namespace

// Registers the list of name and target pairs with Qt's meta-type system, which
// addColumn<Shortcuts> and QFETCH need to carry it through a data row.
Q_DECLARE_METATYPE(Shortcuts)

class WindowsPathsTest : public QObject {
    Q_OBJECT

private slots:
    // QTest runs each slot once per row of the table that its _data slot fills.
    void aNameInAnyScriptOpensThatFile_data();
    void aNameInAnyScriptOpensThatFile();
    void whatWindowsRefusesIsTold_data();
    void whatWindowsRefusesIsTold();
    void aFileMarkedReadOnlyIsToldSo();
    void aShortcutOpensTheFileItLeadsTo_data();
    void aShortcutOpensTheFileItLeadsTo();
    void aDroppedShortcutOpensTheFileItLeadsTo();
    void aShortcutToAFileGoneLeavesTheFileChosenBefore();
    void aShortcutsPathCountsWhereItNamesAFileWherever_data();
    void aShortcutsPathCountsWhereItNamesAFileWherever();
};

void WindowsPathsTest::aNameInAnyScriptOpensThatFile_data()
{
    QTest::addColumn<QString>("name");
    // The rows cover two scripts outside Latin-1, a character beyond the Basic Multilingual Plane,
    // and Latin letters with diacritics.
    QTest::newRow("Japanese") << QStringLiteral(u"\u65E5\u672C.zs1");
    QTest::newRow("Greek") << QStringLiteral(u"\u0394\u03B9\u03B1.zs1");
    // U+1D11E lies above U+FFFF, so the wide name holds it as a surrogate pair of two wchar_t; a
    // conversion that splits or drops one of them names another file.
    QTest::newRow("beyond 16 bits") << QStringLiteral(u"\U0001D11E.zs1");
    QTest::newRow("Latin with marks") << QStringLiteral(u"Sp\u00EDelst\u00E4nd\u0119.zs1");
}

void WindowsPathsTest::aNameInAnyScriptOpensThatFile()
{
    QFETCH(QString, name);
    Harness h;
    // Beside the files that a code page's best guesses at these names would reach.
    for (const wchar_t *decoy : {L"Dia.zs1", L"_.zs1", L"__.zs1", L"Spielstande.zs1"})
        h.saveState(decoy, 7);
    const std::wstring wide = name.toStdWString();
    // The file holding 100 is queued as the answer to the next open, while each decoy holds 7.
    h.files.answers << h.saveState(wide, 100);

    // Opening must show no message and load 100 into the gold box; Save of 200 must then reach the
    // chosen file alone.
    choose(h.window, "open");
    QCOMPARE(h.messages.shown, QStringList());
    QCOMPARE(txtGold(h.window)->text(), QStringLiteral("100"));
    txtGold(h.window)->setText(QStringLiteral("200"));
    choose(h.window, "Save");
    QCOMPARE(h.messages.shown, QStringList());
    QCOMPARE(h.moneyIn(wide), std::uint8_t(200));
    // Each decoy still holding 7 shows that Save reached no file a lossy conversion of the name
    // could have produced.
    for (const wchar_t *decoy : {L"Dia.zs1", L"_.zs1", L"__.zs1", L"Spielstande.zs1"})
        QCOMPARE(h.moneyIn(decoy), std::uint8_t(7));
}

void WindowsPathsTest::whatWindowsRefusesIsTold_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<bool>("heldByAnother");
    QTest::addColumn<QString>("message");
    // Only this row spells out the whole text, with the path between the isolate marks U+2068 and
    // U+2069; the other rows give just the part that must appear.
    QTest::newRow("a disk by its device name")
        << QStringLiteral("\\\\.\\PhysicalDrive0") << false
        << QStringLiteral(u"\u2068\\\\.\\PhysicalDrive0\u2069 was not opened because it is not a "
                          u"regular file: it is a device.");
    QTest::newRow("NUL") << QStringLiteral("NUL") << false
                         << QStringLiteral("it is not a regular file: it is a device.");
    // The empty path here is replaced in the test by a real save state that another handle holds
    // open.
    QTest::newRow("held by another program without sharing")
        << QString() << true << QStringLiteral("Sharing violation.");
}

void WindowsPathsTest::whatWindowsRefusesIsTold()
{
    QFETCH(QString, chosen);
    QFETCH(bool, heldByAnother);
    QFETCH(QString, message);
    Harness h;
    HANDLE other = INVALID_HANDLE_VALUE;
    if (heldByAnother) {
        chosen = h.saveState(L"game.zs1", 100);
        // Share mode 0 makes every other open of the file fail while this handle lives, so the
        // window's own attempt meets a sharing violation.
        other = CreateFileW(chosen.toStdWString().c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                            0, nullptr);
        QVERIFY(other != INVALID_HANDLE_VALUE);
    }
    h.files.answers << chosen;
    choose(h.window, "open");
    // Closed right after the open attempt and before any check, so a failing check cannot leave
    // the file held.
    if (other != INVALID_HANDLE_VALUE)
        CloseHandle(other);
    // Exactly one message is required, but contains() lets the row's text sit inside a longer
    // sentence.
    QCOMPARE(h.messages.shown.size(), 1);
    QVERIFY2(h.messages.shown.front().contains(message), qPrintable(h.messages.shown.front()));
}

void WindowsPathsTest::aFileMarkedReadOnlyIsToldSo()
{
    // The fix is the Read-only box in the file's Properties, not the rights on its Security tab.
    Harness h;
    h.files.answers << h.saveState(L"game.zs1", 100);
    choose(h.window, "open");
    const std::filesystem::path path = h.folder.path() / L"game.zs1";
    // The attribute is set only after the open succeeded, so only Save meets it.
    QVERIFY(SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_READONLY));
    txtGold(h.window)->setText(QStringLiteral("200"));
    choose(h.window, "Save");
    // Cleared before any comparison, since a failing QCOMPARE returns at once and would otherwise
    // leave a read-only file in the folder.
    SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    // The path in the message has the backslashes that path.wstring() gives, not the slashes the
    // dialog answer had.
    QCOMPARE(h.messages.shown,
             QStringList{u"Nothing was saved: \u2068"_s + QString::fromStdWString(path.wstring()) +
                         u"\u2069 is marked read-only, which keeps every program from changing "
                         u"it, whatever the permissions. To save into it, clear Read-only in the "
                         u"file's Properties."_s});
    // Still 100: the refused Save left the file's bytes as they were.
    QCOMPARE(h.moneyIn(L"game.zs1"), std::uint8_t(100));
}

void WindowsPathsTest::aShortcutOpensTheFileItLeadsTo_data()
{
    QTest::addColumn<Shortcuts>("shortcuts"); // the first is the one chosen
    QTest::addColumn<QString>("message");     // FOLDER: the test's folder; none: it opens
    // The inner .zst in short.zst.lnk must not keep it from being followed as a shortcut.
    QTest::newRow("to a save state") << Shortcuts{{L"short.zst.lnk", L"game.zs1"}} << QString();
    QTest::newRow("to a shortcut to a save state")
        << Shortcuts{{L"first.lnk", L"second.lnk"}, {L"second.lnk", L"game.zs1"}} << QString();
    QTest::newRow("named in another script")
        << Shortcuts{{L"\u30B2\u30FC\u30E0.lnk", L"game.zs1"}} << QString();
    QTest::newRow("to a file that is gone")
        << Shortcuts{{L"gone.lnk", L"gone.zs1"}}
        << QStringLiteral(u"The shortcut \u2068FOLDER\\gone.lnk\u2069 was not followed: the file "
                          u"it leads to is not there.");
    // The subfolder none is never made, yet the message is the same as for a missing file in the
    // folder itself.
    QTest::newRow("to a file in a folder that is gone")
        << Shortcuts{{L"deep.lnk", L"none\\gone.zs1"}}
        << QStringLiteral(u"The shortcut \u2068FOLDER\\deep.lnk\u2069 was not followed: the file "
                          u"it leads to is not there.");
    // sub is created by the test before any shortcut, so this link leads to a folder that exists.
    QTest::newRow("to a folder")
        << Shortcuts{{L"folder.lnk", L"sub"}}
        << QStringLiteral(u"The shortcut \u2068FOLDER\\folder.lnk\u2069 was not followed: it "
                          u"leads to no file.");
    QTest::newRow("to no file")
        << Shortcuts{{L"panel.lnk", L""}}
        << QStringLiteral(u"The shortcut \u2068FOLDER\\panel.lnk\u2069 was not followed: it leads "
                          u"to no file.");
    // Two links that point at each other, and one that points at itself, must both end in this
    // message rather than loop.
    QTest::newRow("in a circle")
        << Shortcuts{{L"a.lnk", L"b.lnk"}, {L"b.lnk", L"a.lnk"}}
        << QStringLiteral(u"The shortcut \u2068FOLDER\\a.lnk\u2069 was not followed: it leads "
                          u"only to other shortcuts, in a circle or more than 8 in turn.");
    QTest::newRow("to itself")
        << Shortcuts{{L"self.lnk", L"self.lnk"}}
        << QStringLiteral(u"The shortcut \u2068FOLDER\\self.lnk\u2069 was not followed: it leads "
                          u"only to other shortcuts, in a circle or more than 8 in turn.");
}

void WindowsPathsTest::aShortcutOpensTheFileItLeadsTo()
{
    QFETCH(Shortcuts, shortcuts);
    QFETCH(QString, message);
    Harness h;
    h.saveState(L"game.zs1", 100);
    std::filesystem::create_directory(h.folder.path() / L"sub");
    // Made last to first, so that each target is there when its shortcut is made.
    for (auto shortcut = shortcuts.rbegin(); shortcut != shortcuts.rend(); ++shortcut)
        h.shortcut(shortcut->first, shortcut->second);
    const std::filesystem::path chosen = h.folder.path() / shortcuts.front().first;
    // The chosen link's bytes are kept so that each outcome can show the link file left exactly as
    // it was.
    const std::vector<std::uint8_t> link = readFile(chosen);
    h.files.answers << QString::fromStdWString(chosen.wstring());

    choose(h.window, "open");
    if (!message.isEmpty()) {
        // FOLDER becomes the folder's path with backslashes, the way the messages show paths.
        message.replace(QStringLiteral("FOLDER"),
                        QString::fromStdWString(h.folder.path().wstring()));
        QCOMPARE(h.messages.shown, QStringList{message});
        QCOMPARE(readFile(chosen), link);
        return;
    }
    QCOMPARE(h.messages.shown, QStringList());
    QCOMPARE(txtGold(h.window)->text(), QStringLiteral("100"));
    txtGold(h.window)->setText(QStringLiteral("200"));
    choose(h.window, "Save");
    QCOMPARE(h.messages.shown, QStringList());
    QCOMPARE(h.moneyIn(L"game.zs1"), std::uint8_t(200));
    QCOMPARE(readFile(chosen), link); // the shortcut itself is never written
}

void WindowsPathsTest::aDroppedShortcutOpensTheFileItLeadsTo()
{
    Harness h;
    h.saveState(L"game.zs1", 100);
    h.shortcut(L"short.zst.lnk", L"game.zs1");
    const auto named = [&](const wchar_t *name) {
        return QString::fromStdWString((h.folder.path() / name).wstring());
    };
    QMimeData data;
    // The drop carries a file URL, which needs slashes, hence fromNativeSeparators.
    data.setUrls({QUrl::fromLocalFile(QDir::fromNativeSeparators(named(L"short.zst.lnk")))});
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&h.window, &enter);
    // The drop is sent only after the enter event was accepted, the order in which a window
    // receives them.
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&h.window, &drop);
    // QTRY_COMPARE keeps processing events until the box shows 100 or its timeout passes, in case
    // loading the dropped file finishes later.
    QTRY_COMPARE(txtGold(h.window)->text(), QStringLiteral("100"));
    QCOMPARE(h.messages.shown, QStringList());
    // The file remembered is the target game.zs1 and not the dropped link, so a Save would write
    // the save state.
    QCOMPARE(h.chosenFile(), named(L"game.zs1"));
}

void WindowsPathsTest::aShortcutToAFileGoneLeavesTheFileChosenBefore()
{
    // game.zs1 is opened (100) and 4321 saved into it; then a shortcut to a file deleted since
    // is chosen. It is not followed: the box keeps what it shows, and Save goes to game.zs1.
    Harness h;
    h.files.answers << h.saveState(L"game.zs1", 100);
    choose(h.window, "open");
    txtGold(h.window)->setText(QStringLiteral("4321"));
    choose(h.window, "Save");
    // gone.zs1 exists while its shortcut is made and is deleted right after, leaving a link to
    // nothing.
    h.saveState(L"gone.zs1", 7);
    h.shortcut(L"gone.lnk", L"gone.zs1");
    std::filesystem::remove(h.folder.path() / L"gone.zs1");
    h.files.answers << QString::fromStdWString((h.folder.path() / L"gone.lnk").wstring());
    choose(h.window, "open");
    const QString folder = QString::fromStdWString(h.folder.path().wstring());
    QCOMPARE(h.messages.shown,
             QStringList{u"The shortcut \u2068"_s + folder + u"\\gone.lnk\u2069 was not followed: "
                         u"the file it leads to is not there. Save still goes to the file chosen "
                         u"before, \u2068"_s + folder + u"\\game.zs1\u2069."_s});
    // The box keeps 4321, not the 7 that gone.zs1 once held.
    QCOMPARE(txtGold(h.window)->text(), QStringLiteral("4321"));
    txtGold(h.window)->setText(QStringLiteral("1111"));
    choose(h.window, "Save");
    // Still one message: the Save of 1111 added none.
    QCOMPARE(h.messages.shown.size(), 1);
    const std::vector<std::uint8_t> bytes = readFile(h.folder.path() / L"game.zs1");
    // 1111 is 0x0457, stored low byte first as 0x57 then 0x04, which shows the second Save went to
    // game.zs1.
    QCOMPARE(bytes[FieldOffset], std::uint8_t(0x57));
    QCOMPARE(bytes[FieldOffset + 1], std::uint8_t(0x04));
    // The Save did not recreate gone.zs1 either.
    QVERIFY(!std::filesystem::exists(h.folder.path() / L"gone.zs1"));
}

void WindowsPathsTest::aShortcutsPathCountsWhereItNamesAFileWherever_data()
{
    QTest::addColumn<QString>("target");  // FOLDER: the test's folder
    QTest::addColumn<QString>("message"); // none: it opens
    // With the long-name prefix, the link must open game.zs1 as though the prefix were not there.
    QTest::newRow("with the prefix for long names")
        << QStringLiteral("\\\\?\\FOLDER\\game.zs1") << QString();
    // A device path in the link is followed and then refused in the same words as a device chosen
    // directly, with no mention of the shortcut.
    QTest::newRow("a device by its name")
        << QStringLiteral("\\\\.\\NUL")
        << QStringLiteral(u"\u2068\\\\.\\NUL\u2069 was not opened because it is not a regular file: "
                          u"it is a device.");
    // Neither relative form is resolved against a current folder or drive: although game.zs1 is in
    // the test's folder, each counts as leading to no file.
    QTest::newRow("relative to wherever the program runs")
        << QStringLiteral("game.zs1")
        << QStringLiteral(u"The shortcut \u2068FOLDER\\path.lnk\u2069 was not followed: it leads "
                          u"to no file.");
    QTest::newRow("relative to the drive's folder")
        << QStringLiteral("C:game.zs1")
        << QStringLiteral(u"The shortcut \u2068FOLDER\\path.lnk\u2069 was not followed: it leads "
                          u"to no file.");
}

void WindowsPathsTest::aShortcutsPathCountsWhereItNamesAFileWherever()
{
    QFETCH(QString, target);
    QFETCH(QString, message);
    Harness h;
    h.saveState(L"game.zs1", 100);
    const QString folder = QString::fromStdWString(h.folder.path().wstring());
    // FOLDER is replaced inside target itself, so the link stores an absolute path; toStdString
    // hands pathShortcut UTF-8 bytes.
    h.pathShortcut(L"path.lnk", target.replace(QStringLiteral("FOLDER"), folder).toStdString());
    h.files.answers << QString::fromStdWString((h.folder.path() / L"path.lnk").wstring());

    choose(h.window, "open");
    if (message.isEmpty()) {
        QCOMPARE(h.messages.shown, QStringList());
        QCOMPARE(txtGold(h.window)->text(), QStringLiteral("100"));
    } else {
        QCOMPARE(h.messages.shown, QStringList{message.replace(QStringLiteral("FOLDER"), folder)});
    }
}

PURLEX_TEST_MAIN(WindowsPathsTest)
#include "win32_paths_test.moc"
