// Every call along Open and Save fails in turn, each in the ways it can fail. The calls come
// from a dry run of each command, and each row checks its exact outcome: the message the user
// reads and the bytes on disk.

#include "faulty_system_calls.h"
#include "money/money_field.h"
#include "runtime/failure.h"
#include "save_state_file.h"
#include "stand_ins.h"
#include "windows/failure_messages.h"
#include "windows/frmAbout.h"
#include "windows/frmMAin.h"
#include "windows/money_scroll_bar.h"

#include <QLineEdit>
#include <QTest>

#include <cerrno>
#include <optional>

using namespace purlex::testing;
using purlex::FailureNumber;
using purlex::RuntimeFailure;

namespace {

constexpr auto FieldOffset = static_cast<std::size_t>(purlex::MoneyFieldOffset);
const int Faults[] = {EIO, ENOSPC, EACCES, EINTR, FaultySystemCalls::ShortTransfer};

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

    QString message(Command command, FailureNumber number, int error) const
    {
        return FailureMessages::forFailure(command, RuntimeFailure(number, path, error),
                                           QString::fromStdString(path), QStringLiteral("1234"));
    }
};

bool retried(int fault) { return fault == EINTR || fault == FaultySystemCalls::ShortTransfer; }

// What the user must be told when `call` fails with `fault`: nothing when it is retried or
// when it changes nothing (a close), else the failure that explains it.
std::optional<std::pair<FailureNumber, int>> expectedFailure(const std::string &call, int fault)
{
    if (retried(fault) || call == "close")
        return std::nullopt;
    if (call == "stat" || call == "open")
        return std::pair(fault == EACCES ? FailureNumber::PermissionDenied : FailureNumber::CannotOpen,
                         fault);
    return std::pair(FailureNumber::IoError, fault);
}

// One row for each call the command makes and each way that call can fail.
void addRows(void (*command)(Harness &))
{
    QTest::addColumn<int>("fault");
    QTest::addColumn<int>("call");
    QTest::addColumn<QString>("name");

    Harness dry;
    dry.open();
    dry.calls.disarm();
    command(dry);
    const auto log = dry.calls.log();
    QVERIFY(!log.empty());
    for (std::size_t at = 0; at < log.size(); ++at)
        for (const int fault : Faults)
            if (fault != FaultySystemCalls::ShortTransfer || log[at] == "pread" || log[at] == "pwrite")
                QTest::addRow("%s on call %zu (%s)", faultName(fault).c_str(), at + 1, log[at].c_str())
                    << fault << int(at + 1) << QString::fromStdString(log[at]);
}

void openAgain(Harness &h) { h.open(); }

void save1234(Harness &h)
{
    h.window.txtGold->setText(QStringLiteral("1234"));
    h.window.Save_Click();
}

} // namespace

class FaultInjectionTest : public QObject {
    Q_OBJECT

private slots:
    void open_data() { addRows(openAgain); }
    void open();
    void save_data() { addRows(save1234); }
    void save();
    void aFailedUndoIsToldPlainly();
};

void FaultInjectionTest::open()
{
    QFETCH(int, fault);
    QFETCH(int, call);
    QFETCH(QString, name);
    Harness h;
    h.open();
    h.window.hsGold->setValue(800);

    h.calls.arm(call, fault);
    h.open();
    QVERIFY(h.calls.triggered());
    QCOMPARE(QString::fromStdString(h.calls.log()[call - 1]), name);
    h.calls.disarm();

    const auto failure = expectedFailure(name.toStdString(), fault);
    if (failure)
        QCOMPARE(h.messages.shown, QStringList{h.message(Command::Open, failure->first, failure->second)});
    else
        QCOMPARE(h.messages.shown, QStringList());
    // Read or not, the bar shows the amount last read; a failing close undoes nothing.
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
    QFETCH(int, fault);
    QFETCH(int, call);
    QFETCH(QString, name);
    Harness h;
    h.open();

    h.calls.arm(call, fault);
    save1234(h);
    QVERIFY(h.calls.triggered());
    QCOMPARE(QString::fromStdString(h.calls.log()[call - 1]), name);
    h.calls.disarm();

    if (const auto failure = expectedFailure(name.toStdString(), fault)) {
        QCOMPARE(h.messages.shown, QStringList{h.message(Command::Save, failure->first, failure->second)});
        QCOMPARE(readFile(h.path), h.original);
    } else {
        // Written, flushed and read back: a failing close does not make it a failure.
        QCOMPARE(h.messages.shown, QStringList());
        QCOMPARE(readFile(h.path), h.withMoney(1234));
    }

    h.messages.shown.clear();
    h.window.txtGold->setText(QStringLiteral("4321"));
    h.window.Save_Click();
    QCOMPARE(h.messages.shown, QStringList());
    QCOMPARE(readFile(h.path), h.withMoney(4321));
}

void FaultInjectionTest::aFailedUndoIsToldPlainly()
{
    Harness h;
    h.open();
    h.calls.disarm();
    save1234(h);
    const auto log = h.calls.log();
    const auto flush = std::find(log.begin(), log.end(), "fsync") - log.begin() + 1;
    QVERIFY(flush <= qsizetype(log.size()));

    // The flush fails, and so does writing the old bytes back (the call after it).
    writeFile(h.path, h.original);
    h.messages.shown.clear();
    h.calls.arm(int(flush), EIO);
    h.calls.also(int(flush) + 1, ENOSPC);
    save1234(h);
    h.calls.disarm();
    QCOMPARE(h.messages.shown, QStringList{h.message(Command::Save, FailureNumber::WriteNotUndone, EIO)});
    QVERIFY(h.messages.shown.front().contains(QStringLiteral("may now hold the new amount")));
    const auto bytes = readFile(h.path);
    QVERIFY(bytes == h.original || bytes == h.withMoney(1234));
}

QTEST_MAIN(FaultInjectionTest)
#include "fault_injection_test.moc"
