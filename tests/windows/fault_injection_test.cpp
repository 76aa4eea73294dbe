// Every call along Open and Save fails in turn; whatever fails, the command says so, the
// program goes on, and the save state holds either its old bytes or exactly the new two.

#include "faulty_system_calls.h"
#include "money/money_field.h"
#include "save_state_file.h"
#include "stand_ins.h"
#include "windows/frmAbout.h"
#include "windows/frmMAin.h"
#include "windows/money_scroll_bar.h"

#include <QLineEdit>
#include <QTest>

#include <cerrno>
#include <filesystem>

using namespace purlex::testing;

namespace {

constexpr std::size_t FieldOffset = purlex::MoneyFieldPosition - 1;
const int Faults[] = {EIO, ENOSPC, EACCES, EINTR, FaultySystemCalls::ShortTransfer};

bool retried(int fault) { return fault == EINTR || fault == FaultySystemCalls::ShortTransfer; }

struct Harness {
    TemporaryFolder folder;
    ScriptedFilePrompt files;
    RecordingMessageSink messages;
    AboutInstance about;
    FaultySystemCalls calls;
    frmMAin window{files, messages, about, calls};
    std::string path = folder.file("game.zst");
    std::vector<std::uint8_t> original = saveStateBytes(SaveStateSize, {0xF4, 0x01, 0x00, 0x00});

    Harness() { writeFile(path, original); }

    void open()
    {
        files.answers << QString::fromStdString(path);
        window.open_Click();
    }

    std::vector<std::uint8_t> withMoney(int value) const
    {
        auto bytes = original;
        bytes[FieldOffset] = static_cast<std::uint8_t>(value & 0xFF);
        bytes[FieldOffset + 1] = static_cast<std::uint8_t>(value >> 8);
        return bytes;
    }
};

} // namespace

class FaultInjectionTest : public QObject {
    Q_OBJECT

private slots:
    void open_data();
    void open();
    void save_data();
    void save();
};

namespace {

void addRows()
{
    QTest::addColumn<int>("fault");
    QTest::addColumn<int>("call");
    // More calls than either path makes, so the last rows show the fault-free path too.
    for (const int fault : Faults)
        for (int call = 1; call <= 12; ++call)
            QTest::addRow("%s at call %d", faultName(fault).c_str(), call) << fault << call;
}

} // namespace

void FaultInjectionTest::open_data() { addRows(); }

void FaultInjectionTest::open()
{
    QFETCH(int, fault);
    QFETCH(int, call);
    Harness h;
    h.calls.arm(call, fault);
    h.open();
    const bool triggered = h.calls.triggered();
    QVERIFY2(call < 12 || !triggered, "Open makes more calls than the rows cover");
    h.calls.disarm();

    QCOMPARE(h.messages.shown.size(), triggered && !retried(fault) ? 1 : 0);
    if (!triggered || retried(fault))
        QCOMPARE(h.window.hsGold->value(), 500);
    QCOMPARE(readFile(h.path), h.original);

    // The program goes on: nothing was left open, and the next Open works.
    h.messages.shown.clear();
    h.open();
    QCOMPARE(h.messages.shown, QStringList());
    QCOMPARE(h.window.hsGold->value(), 500);
}

void FaultInjectionTest::save_data() { addRows(); }

void FaultInjectionTest::save()
{
    QFETCH(int, fault);
    QFETCH(int, call);
    Harness h;
    h.open();
    h.window.txtGold->setText(QStringLiteral("1234"));

    h.calls.arm(call, fault);
    h.window.Save_Click();
    const bool triggered = h.calls.triggered();
    QVERIFY2(call < 12 || !triggered, "Save makes more calls than the rows cover");
    h.calls.disarm();

    const auto bytes = readFile(h.path);
    QVERIFY2(bytes == h.original || bytes == h.withMoney(1234), "the save state was damaged");
    if (triggered && !retried(fault)) {
        QCOMPARE(h.messages.shown.size(), 1);
    } else {
        QCOMPARE(h.messages.shown, QStringList());
        QCOMPARE(bytes, h.withMoney(1234));
    }

    h.messages.shown.clear();
    h.window.txtGold->setText(QStringLiteral("4321"));
    h.window.Save_Click();
    QCOMPARE(h.messages.shown, QStringList());
    QCOMPARE(readFile(h.path), h.withMoney(4321));
}

QTEST_MAIN(FaultInjectionTest)
#include "fault_injection_test.moc"
