// The window on Windows: a name chosen in any script opens that file and no other, and Save
// writes only there; what Windows refuses is told in its own words.

#include "money/money_field.h"
#include "save_state_file.h"
#include "stand_ins.h"
#include "windows/frmAbout.h"
#include "windows/frmMAin.h"

#include <QLineEdit>
#include <QTest>

#include <windows.h>

#include <filesystem>

using namespace purlex::testing;

namespace {

struct Harness : WindowWithStandIns {
    TemporaryFolder folder;

    // A save state holding `money`, named `name` in the folder; the name as Qt's dialog gives it.
    QString saveState(const std::wstring &name, std::uint8_t money)
    {
        const std::filesystem::path path = folder.path() / name;
        writeFile(path, saveStateBytes(SaveStateSize, {money, 0, 0, 0}));
        return QString::fromStdWString(path.wstring()).replace(QLatin1Char('\\'), QLatin1Char('/'));
    }

    std::uint8_t moneyIn(const std::wstring &name) const
    {
        return readFile(folder.path() / name)[FieldOffset];
    }
};

} // namespace

class WindowsPathsTest : public QObject {
    Q_OBJECT

private slots:
    void aNameInAnyScriptOpensThatFile_data();
    void aNameInAnyScriptOpensThatFile();
    void whatWindowsRefusesIsTold_data();
    void whatWindowsRefusesIsTold();
};

void WindowsPathsTest::aNameInAnyScriptOpensThatFile_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("Japanese") << QStringLiteral(u"\u65E5\u672C.zs1");
    QTest::newRow("Greek") << QStringLiteral(u"\u0394\u03B9\u03B1.zs1");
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
    h.files.answers << h.saveState(wide, 100);

    h.window.open_Click();
    QCOMPARE(h.messages.shown, QStringList());
    QCOMPARE(h.window.txtGold->text(), QStringLiteral("100"));
    h.window.txtGold->setText(QStringLiteral("200"));
    h.window.Save_Click();
    QCOMPARE(h.messages.shown, QStringList());
    QCOMPARE(h.moneyIn(wide), std::uint8_t(200));
    for (const wchar_t *decoy : {L"Dia.zs1", L"_.zs1", L"__.zs1", L"Spielstande.zs1"})
        QCOMPARE(h.moneyIn(decoy), std::uint8_t(7));
}

void WindowsPathsTest::whatWindowsRefusesIsTold_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<bool>("heldByAnother");
    QTest::addColumn<QString>("message");
    QTest::newRow("a disk by its device name")
        << QStringLiteral("\\\\.\\PhysicalDrive0") << false
        << QStringLiteral(u"\u2068\\\\.\\PhysicalDrive0\u2069 was not opened because it is not a "
                          u"regular file: it is a device.");
    QTest::newRow("NUL") << QStringLiteral("NUL") << false
                         << QStringLiteral("it is not a regular file: it is a device.");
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
        other = CreateFileW(chosen.toStdWString().c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                            0, nullptr);
        QVERIFY(other != INVALID_HANDLE_VALUE);
    }
    h.files.answers << chosen;
    h.window.open_Click();
    if (other != INVALID_HANDLE_VALUE)
        CloseHandle(other);
    QCOMPARE(h.messages.shown.size(), 1);
    QVERIFY2(h.messages.shown.front().contains(message), qPrintable(h.messages.shown.front()));
}

QTEST_MAIN(WindowsPathsTest)
#include "win32_paths_test.moc"
