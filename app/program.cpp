#include "app/program.h"

#include "windows/bitmap.h"
#include "windows/dialog_prompts.h"
#include "windows/frmAbout.h"
#include "windows/frmMAin.h"

#include <QApplication>
#include <QIcon>

int runPurlex(int argc, char *argv[], Workarounds workarounds)
{
    // The program reads no command line, and neither does Qt for it: given the arguments, Qt
    // would take its own options from them (-reverse mirrors the window, -stylesheet reads a
    // file, -platform, -style, -session). Only the program's name is passed on.
    char name[] = "purlex";
    char *arguments[] = {argc > 0 && argv[0] ? argv[0] : name, nullptr};
    int count = 1;
    QApplication app(count, arguments);
    QApplication::setApplicationName(QStringLiteral("purlex"));
    QApplication::setApplicationDisplayName(QStringLiteral("Purlex"));
    QApplication::setApplicationVersion(QStringLiteral(PURLEX_VERSION));
    QGuiApplication::setDesktopFileName(QStringLiteral("org.purlex.purlex"));
    installWorkarounds(workarounds);

    // Every size given here is converted and sent to the X server at start-up, which costs more
    // than the rest of the window; the desktop takes larger sizes from the installed theme.
    QIcon icon;
    for (const int size : {32, 64}) {
        const QString file = QStringLiteral(":/icons/purlex-%1.bmp").arg(size);
        icon.addPixmap(QPixmap::fromImage(loadBitmap(file)));
    }
    QApplication::setWindowIcon(icon);

    DialogFilePrompt files;
    BoxMessageSink messages;
    AboutInstance about;
    frmMAin window(files, messages, about);
    window.show();
    return app.exec();
}
