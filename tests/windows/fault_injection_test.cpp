// Every call along Open and Save fails in turn, each in the ways it can fail: the window tells
// the user once or not at all, shows the amount last read, leaves the file as it was or written
// in full, and goes on working. What each failure is, is checked in the core's own fault table.

#include "file_calls.h"
#include "money/money_field.h"
#include "save_state_file.h"
#include "stand_ins.h"
#include "windows/frmAbout.h"
#include "windows/frmMAin.h"
#include "windows/money_scroll_bar.h"

#include <QLineEdit>
#include <QTest>

using namespace purlex::testing;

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
        window.open_Click();
    }

    void save(const QString &text)
    {
        window.txtGold->setText(text);
        window.Save_Click();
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
// for Save a garbled read-back (the garbled old bytes are never needed).
bool fails(const FileFault &row, bool save)
{
    if (row.fault == purlex::testing::errors::Interrupted || row.fault == FaultyFileSystem::ShortTransfer)
        return false;
    if (row.fault == FaultyFileSystem::Garbled)
        return save && row.call == 9;
    return true;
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
};

void FaultInjectionTest::open()
{
    QFETCH(FileFault, row);
    Harness h;
    h.window.hsGold->setValue(800);

    h.system.arm(row.call, row.fault);
    h.open();
    QVERIFY(h.system.triggered());
    QCOMPARE(h.system.log()[row.call - 1], row.callName);
    h.system.disarm();

    QCOMPARE(h.messages.shown.size(), fails(row, false) ? 1 : 0);
    // Read or not, the bar shows the amount last read.
    QCOMPARE(h.window.hsGold->value(), 500);
    QCOMPARE(h.window.txtGold->text(), QStringLiteral("500"));
    QCOMPARE(readFile(h.path), h.original);

    // The program goes on: nothing was left open, and the next Open works.
    h.messages.shown.clear();
    h.window.hsGold->setValue(800);
    h.open();
    QCOMPARE(h.messages.shown, QStringList());
    QCOMPARE(h.window.hsGold->value(), 500);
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

QTEST_MAIN(FaultInjectionTest)
#include "fault_injection_test.moc"
