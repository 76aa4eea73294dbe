#pragma once

// Stand-ins for the user: a file prompt answered in advance and a message sink that records,
// and a main window that asks them.

#include "windows/frmAbout.h"
#include "windows/frmMAin.h"
#include "windows/money_scroll_bar.h"
#include "windows/user_prompts.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QMenu>
#include <QStringList>

#include <functional>
#include <optional>

class ScriptedFilePrompt final : public FilePrompt {
public:
    // The answers to give, in order; nothing is Cancel. With none left, it cancels.
    QList<std::optional<QString>> answers;
    int asked = 0;
    QStringList lastFilters;
    QString lastStart;
    // What the user does elsewhere while the dialog is up.
    std::function<void()> whileAsked;
    // Where set, the dialog cannot be shown, for this reason.
    std::optional<DialogFailed> fails;

    FileChoice askFileToOpen(QWidget *, const QStringList &nameFilters,
                             const QString &lastChosen) override
    {
        ++asked;
        lastFilters = nameFilters;
        lastStart = lastChosen;
        if (fails)
            return *fails;
        if (whileAsked)
            whileAsked();
        return answers.isEmpty() ? std::optional<QString>() : answers.takeFirst();
    }
};

class RecordingMessageSink final : public MessageSink {
public:
    QStringList shown;

    void showFailure(QWidget *, const QString &message) override { shown << message; }
};

// A main window whose file prompt and messages are the stand-ins above, on the real file system
// or on the one given.
struct WindowWithStandIns {
    explicit WindowWithStandIns(purlex::FileSystem &system = purlex::systemFileSystem())
        : window(files, messages, about, system)
    {
    }

    ScriptedFilePrompt files;
    RecordingMessageSink messages;
    AboutInstance about;
    frmMAin window;

    // The file chosen, which Save goes to, as the Open dialog is told to start at it; the dialog
    // is cancelled.
    QString chosenFile();
};

// The main window's controls and menu items, found by the names the design gives them, as a
// user's tools find them.
template <typename Child>
Child *named(const QWidget &window, const char *name)
{
    Child *child = window.findChild<Child *>(QLatin1String(name));
    Q_ASSERT(child);
    return child;
}
inline QLineEdit *txtGold(const QWidget &window) { return named<QLineEdit>(window, "txtGold"); }
inline MoneyScrollBar *hsGold(const QWidget &window)
{
    return named<MoneyScrollBar>(window, "hsGold");
}
inline QLabel *Label1(const QWidget &window) { return named<QLabel>(window, "Label1"); }
inline QMenu *fileMenu(const QWidget &window) { return named<QMenu>(window, "file"); }
inline QAction *menuItem(const QWidget &window, const char *name)
{
    return named<QAction>(window, name);
}

// Chooses a menu item as the user does; the command it queues runs before this returns.
inline void choose(QWidget &window, const char *name)
{
    menuItem(window, name)->trigger();
    QCoreApplication::sendPostedEvents(&window, QEvent::MetaCall);
}

// The About window, once About has made it.
inline frmAbout *aboutWindow()
{
    for (QWidget *window : QApplication::topLevelWidgets())
        if (auto *about = qobject_cast<frmAbout *>(window))
            return about;
    return nullptr;
}

inline QString WindowWithStandIns::chosenFile()
{
    files.answers << std::nullopt;
    choose(window, "open");
    return files.lastStart;
}
