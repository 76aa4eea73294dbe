// Every call along Open and Save fails in turn, each in the ways it can fail: the window tells
// the user once or not at all, shows the amount last read, leaves the file as it was or written
// in full, and goes on working. What each failure is, is checked in the core's own fault table.

#include "file_calls.h"
#include "money/money_field.h"
#include "save_state_file.h"
#include "stand_ins.h"
#include "system_errors.h"
#include "test_main.h"
#include "unusual_files.h"
#include "windows/frmAbout.h"
#include "windows/frmMAin.h"
#include "windows/money_scroll_bar.h"

#include <QDir>
#include <QLineEdit>
#include <QTest>

using namespace purlex::testing;
using namespace Qt::StringLiterals;

namespace {

// Made before the window that uses it.
struct FaultySystem {
    FaultyFileSystem system;
};

struct Harness : FaultySystem, WindowWithStandIns {
    TemporaryFolder folder;
    std::string path = folder.file("game.zst");
    std::vector<std::uint8_t> original = saveStateBytes(SaveStateSize, {0xF4, 0x01, 0x00, 0x00});

    Harness() : WindowWithStandIns(system)
    {
        writeFile(path, original);
        open();
        system.disarm();
    }

    void open()
    {
        files.answers << QString::fromStdString(path);
        choose(window, "open");
    }

    void save(const QString &text)
    {
        txtGold(window)->setText(text);
        choose(window, "Save");
    }

    std::vector<std::uint8_t> withMoney(int value) const
    {
        auto bytes = original;
        bytes[FieldOffset] = static_cast<std::uint8_t>(value & 0xFF);
        bytes[FieldOffset + 1] = static_cast<std::uint8_t>(value >> 8);
        return bytes;
    }
};

// Whether the fault ends the command in a failure: all but the ones tried again or read on, and
// for Save a garbled read-back (the garbled old bytes are never needed) and a failed look at the
// name after the write went through (it shows no other file there).
bool fails(const FileFault &row, bool save)
{
    if (row.fault == purlex::testing::errors::Interrupted || row.fault == FaultyFileSystem::ShortTransfer)
        return false;
    if (row.fault == FaultyFileSystem::Garbled)
        return save && row.call == 9;
    return !(save && row.call == 10);
}

// A file's name as a message shows it.
QString quotedName(const std::string &path)
{
    return u"\u2068"_s + QDir::toNativeSeparators(QString::fromStdString(path)) + u"\u2069"_s;
}

void addRows(const char *command, const std::vector<std::string> &calls)
{
    QTest::addColumn<FileFault>("row");
    for (const auto &row : faultsOf(command, calls))
        QTest::newRow(row.name.c_str()) << row;
}

} // namespace

Q_DECLARE_METATYPE(FileFault)

class FaultInjectionTest : public QObject {
    Q_OBJECT

private slots:
    void open_data() { addRows("Open", OpenCalls); }
    void open();
    void save_data() { addRows("Save", SaveCalls); }
    void save();
    void saveGoesToAFileThatCouldNotBeRead();
    void saveIntoAFileTakenFromItsName_data();
    void saveIntoAFileTakenFromItsName();
};

void FaultInjectionTest::open()
{
    QFETCH(FileFault, row);
    Harness h;
    hsGold(h.window)->setValue(800);

    h.system.arm(row.call, row.fault);
    h.open();
    QVERIFY(h.system.triggered());
    QCOMPARE(h.system.log()[row.call - 1], row.callName);
    h.system.disarm();

    QCOMPARE(h.messages.shown.size(), fails(row, false) ? 1 : 0);
    // The file stays chosen, and Save would try it: said wherever the user may read the file.
    if (fails(row, false)) {
        const bool refused = row.fault == errors::AccessDenied && row.call <= 2;
        QCOMPARE(h.messages.shown.front().endsWith(
                     u" Save still tries to write the amount in the box into the file at this "
                     u"name."_s),
                 !refused);
        QVERIFY2(h.messages.shown.front().contains(
                     u"The amount shown went back to 500, the amount last read."_s),
                 qPrintable(h.messages.shown.front()));
    }
    // Read or not, the bar shows the amount last read.
    QCOMPARE(hsGold(h.window)->value(), 500);
    QCOMPARE(txtGold(h.window)->text(), QStringLiteral("500"));
    QCOMPARE(readFile(h.path), h.original);

    // The program goes on: nothing was left open, and the next Open works.
    h.messages.shown.clear();
    hsGold(h.window)->setValue(800);
    h.open();
    QCOMPARE(h.messages.shown, QStringList());
    QCOMPARE(hsGold(h.window)->value(), 500);
}

void FaultInjectionTest::save()
{
    QFETCH(FileFault, row);
    Harness h;

    h.system.arm(row.call, row.fault);
    h.save(QStringLiteral("1234"));
    QVERIFY(h.system.triggered());
    QCOMPARE(h.system.log()[row.call - 1], row.callName);
    h.system.disarm();

    const bool failed = fails(row, true);
    QCOMPARE(h.messages.shown.size(), failed ? 1 : 0);
    QCOMPARE(readFile(h.path), failed ? h.original : h.withMoney(1234));

    h.messages.shown.clear();
    h.save(QStringLiteral("4321"));
    QCOMPARE(h.messages.shown, QStringList());
    QCOMPARE(readFile(h.path), h.withMoney(4321));
}

void FaultInjectionTest::saveGoesToAFileThatCouldNotBeRead()
{
    // A holds 1111, B 2222. Open A, type 3333, open B, whose read fails (a flaky disk): the bar
    // goes back to 1111, and Save writes that into B, as the message about B says it would.
    Harness h;
    const std::string a = h.folder.file("a.zst");
    const std::string b = h.folder.file("b.zst");
    writeFile(a, saveStateBytes(SaveStateSize, {0x57, 0x04, 0, 0}));
    writeFile(b, saveStateBytes(SaveStateSize, {0xAE, 0x08, 0, 0}));
    h.files.answers << QString::fromStdString(a);
    choose(h.window, "open");
    QCOMPARE(txtGold(h.window)->text(), u"1111"_s);
    txtGold(h.window)->setText(u"3333"_s);

    h.system.arm(4, errors::IoError); // Open's read
    h.files.answers << QString::fromStdString(b);
    choose(h.window, "open");
    QCOMPARE(h.system.log()[3], "read");
    QCOMPARE(h.messages.shown,
             QStringList{u"The save state "_s + quotedName(b) + u" could not be read: "_s +
                         QString::fromUtf16(errors::IoErrorWords) +
                         u". The amount shown went back to 1111, the amount last read. Save still "
                         u"tries to write the amount in the box into the file at this name."_s});
    QCOMPARE(txtGold(h.window)->text(), u"1111"_s);

    h.system.disarm();
    h.messages.shown.clear();
    choose(h.window, "Save");
    QCOMPARE(h.messages.shown, QStringList());
    QCOMPARE(readFile(b), saveStateBytes(SaveStateSize, {0x57, 0x04, 0, 0}));
    QCOMPARE(readFile(a), saveStateBytes(SaveStateSize, {0x57, 0x04, 0, 0}));
}

void FaultInjectionTest::saveIntoAFileTakenFromItsName_data()
{
    // What another program does between Save's open and its write (call 6), and what is said.
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("message"); // NAME for the file's name
    QTest::newRow("renamed")
        << "rename"
        << "Another program renamed or moved NAME while it was being saved. The amount was written "
           "into the file that was open, which is no longer at that name.";
    QTest::newRow("deleted")
        << "delete"
        << "Another program deleted NAME while it was being saved. The amount was written into the "
           "file that was open, which is gone now.";
    QTest::newRow("replaced")
        << "replace"
        << "Another program replaced NAME with another file while it was being saved. The amount "
           "was written into the file that was open, which is gone now; the file now at that name "
           "was not changed.";
}

void FaultInjectionTest::saveIntoAFileTakenFromItsName()
{
    QFETCH(QString, change);
    QFETCH(QString, message);
    Harness h;
    const std::string aside = h.folder.file("aside.zst");
    const auto other = saveStateBytes(SaveStateSize, {0x11, 0x11, 0, 0});
    std::error_code refused;
    h.system.before(6, [&] {
        if (change == "rename") {
            std::filesystem::rename(h.path, aside, refused);
        } else if (change == "delete") {
            std::filesystem::remove(h.path, refused);
        } else {
            writeFile(aside, other);
            std::filesystem::rename(aside, h.path, refused);
        }
    });
    h.save(u"1234"_s);
    h.system.disarm();

    if (!OthersMayChangeAFileBeingSaved) {
        // Where Save shares the file for reading only, it can be neither renamed nor deleted.
        QVERIFY(refused);
        QCOMPARE(h.messages.shown, QStringList());
        QCOMPARE(readFile(h.path), h.withMoney(1234));
        return;
    }
    QVERIFY(!refused);
    QCOMPARE(h.messages.shown, QStringList{message.replace(u"NAME"_s, quotedName(h.path))});
    if (change == "rename")
        QCOMPARE(readFile(aside), h.withMoney(1234));
    if (change == "replace")
        QCOMPARE(readFile(h.path), other);
    else
        QVERIFY(!std::filesystem::exists(h.path));
}

PURLEX_TEST_MAIN(FaultInjectionTest)
#include "fault_injection_test.moc"
