// The program keeps no settings: a run with its own empty home and XDG folders leaves them empty
// after Open, Cancel and Save through the real file dialog, and a folder stored by another Qt
// program is never where the dialog starts.

#include "money/money_field.h"
#include "save_state_file.h"
#include "stand_ins.h"
#include "test_main.h"
#include "watchdog.h"
#include "windows/dialog_prompts.h"
#include "windows/frmAbout.h"
#include "windows/frmMAin.h"

#include <QApplication>
#include <QAbstractFileIconProvider>
#include <QFileDialog>
#include <QMessageBox>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <sys/stat.h>

#include <chrono>
#include <optional>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>

using namespace purlex::testing;

namespace {

const char *const Folders[] = {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME",
                               "XDG_STATE_HOME", "XDG_RUNTIME_DIR"};

// Everything under the run's own folders, by path.
QStringList filesUnder(const std::filesystem::path &root)
{
    QStringList found;
    for (const auto &entry : std::filesystem::recursive_directory_iterator(root))
        if (!entry.is_directory())
            found << QString::fromStdString(entry.path().string());
    return found;
}

// Answers the next file dialog: `answer` gets it while it is shown.
void whenTheDialogShows(std::function<void(QFileDialog *)> answer)
{
    QTimer::singleShot(0, [answer] {
        if (auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget()))
            answer(dialog);
    });
}

// The program as it runs, with the real file dialog.
struct Program {
    DialogFilePrompt files;
    RecordingMessageSink messages;
    AboutInstance about;
    frmMAin window{files, messages, about};
};

} // namespace

class NoSettingsTest : public QObject {
    Q_OBJECT

public:
    explicit NoSettingsTest(std::filesystem::path root) : root_(std::move(root)) {}

private slots:
    void openCancelAndSaveWriteNothingOutside();
    void aFolderStoredByAnotherProgramIsNotWhereTheDialogStarts();
    void theDialogChangesNoFileAndReadsNone();

private:
    std::filesystem::path root_;
};

void NoSettingsTest::openCancelAndSaveWriteNothingOutside()
{
    TemporaryFolder saves;
    const auto path = saves.file("game.zst");
    writeFile(path, saveStateBytes(SaveStateSize, {0xE8, 0x03, 0, 0}));

    Program program;
    frmMAin &window = program.window;
    QString startedIn;
    whenTheDialogShows([&](QFileDialog *dialog) {
        startedIn = dialog->directory().absolutePath();
        dialog->selectFile(QString::fromStdString(path));
        QMetaObject::invokeMethod(dialog, "accept");
    });
    choose(window, "open");
    QCOMPARE(startedIn, QDir::homePath());
    QCOMPARE(txtGold(window)->text(), QStringLiteral("1000"));

    whenTheDialogShows([&](QFileDialog *dialog) {
        startedIn = dialog->directory().absolutePath();
        dialog->reject();
    });
    choose(window, "open");
    QCOMPARE(startedIn, QString::fromStdString(saves.path().string())); // the last file's folder

    txtGold(window)->setText(QStringLiteral("1234"));
    choose(window, "Save");
    QCOMPARE(program.messages.shown, QStringList());
    QCOMPARE(readFile(path)[purlex::MoneyFieldOffset], std::uint8_t(0xD2));

    QCOMPARE(filesUnder(root_ / "home"), QStringList());
    QCOMPARE(filesUnder(root_ / "config"), QStringList());
}

void NoSettingsTest::aFolderStoredByAnotherProgramIsNotWhereTheDialogStarts()
{
    // Listing /proc in the dialog can hang on files such as /proc/kmsg. Both the user's and
    // the system's settings (the one in XDG_CONFIG_DIRS, made by main) say to go there.
    const auto stored = root_ / "config" / "QtProject.conf";
    writeFile(stored.string(), readFile((root_ / "system" / "QtProject.conf").string()));
    const auto before = readFile(stored.string());

    Program program;
    QString startedIn;
    QList<QUrl> shortcuts;
    whenTheDialogShows([&](QFileDialog *dialog) {
        startedIn = dialog->directory().absolutePath();
        shortcuts = dialog->sidebarUrls();
        dialog->reject();
    });
    choose(program.window, "open");
    QCOMPARE(startedIn, QDir::homePath());
    QVERIFY(!shortcuts.contains(QUrl(QStringLiteral("file:///proc"))));
    QCOMPARE(readFile(stored.string()), before);
    std::filesystem::remove(stored);
    QCOMPARE(filesUnder(root_ / "config"), QStringList());
}

void NoSettingsTest::theDialogChangesNoFileAndReadsNone()
{
    TemporaryFolder folder;
    // A name that the dialog itself reports as not found, with markup that would hang it.
    const auto fifo = folder.file("pipe");
    QCOMPARE(mkfifo(fifo.c_str(), 0600), 0);
    // The box shows the last part of the name: the picture's source is relative to the folder.
    const QString missing = QString::fromStdString(folder.file("x<img src=pipe>.zs1"));
    const QString before = QDir::currentPath();
    QDir::setCurrent(QString::fromStdString(folder.path().string()));
    // A file whose name says nothing and whose start says PNG.
    const auto unnamed = folder.file("unnamed");
    writeFile(unnamed, {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'});

    std::optional<Watchdog> watchdog(std::in_place, std::chrono::seconds(10),
                                     "the file dialog hung on a name with markup");

    Program program;
    bool readOnly = false;
    QString type;
    Qt::TextFormat format = Qt::AutoText;
    QString shown;
    whenTheDialogShows([&](QFileDialog *dialog) {
        readOnly = dialog->testOption(QFileDialog::ReadOnly);
        type = dialog->iconProvider()->type(QFileInfo(QString::fromStdString(unnamed)));
        // The dialog's own "not found" box, answered as soon as it shows.
        QTimer::singleShot(0, [&] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                format = box->textFormat();
                shown = box->text();
                box->accept();
            }
        });
        dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->setText(missing);
        QMetaObject::invokeMethod(dialog, "accept");
        dialog->reject();
    });
    choose(program.window, "open");
    watchdog.reset();
    QDir::setCurrent(before);

    QVERIFY(readOnly); // no deleting, renaming or new folders from inside it
    QVERIFY2(!type.contains(QStringLiteral("PNG")), qPrintable(type)); // named by name, not read
    QCOMPARE(format, Qt::PlainText);
    QVERIFY2(shown.contains(QStringLiteral("<img")), qPrintable(shown));
}

int main(int argc, char *argv[])
{
    // Set before Qt starts, so that nothing it reads at start-up comes from the real ones.
    TemporaryFolder root;
    const char *const names[] = {"home", "config", "data", "cache", "state", "runtime"};
    for (std::size_t i = 0; i < std::size(Folders); ++i) {
        const auto folder = root.path() / names[i];
        std::filesystem::create_directory(folder);
        std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
        setenv(Folders[i], folder.c_str(), 1);
    }

    // Settings the system gives every Qt program, which must not reach this one either.
    const auto system = root.path() / "system";
    std::filesystem::create_directory(system);
    writeFile((system / "QtProject.conf").string(),
              [] {
                  const std::string text = "[FileDialog]\nlastVisited=file:///proc\n"
                                           "history=file:///proc\nshortcuts=file:///proc\n";
                  return std::vector<std::uint8_t>(text.begin(), text.end());
              }());
    setenv("XDG_CONFIG_DIRS", system.c_str(), 1);

    int status = 0;
    {
        QApplication app(argc, argv);
        installWorkarounds(workaroundsUnderTest());
        NoSettingsTest test(root.path());
        status = QTest::qExec(&test, argc, argv);
    }
    // Some writes happen only as the program ends.
    std::filesystem::remove_all(system);
    if (const QStringList left = filesUnder(root.path()); !left.isEmpty()) {
        std::fprintf(stderr, "FAIL: files written at exit: %s\n", qPrintable(left.join(u' ')));
        status = 1;
    }
    return status;
}

#include "no_settings_test.moc"
