// Starts Purlex: the main window, with the real file dialog and message box.

#include "windows/frmAbout.h"
#include "windows/frmMAin.h"
#include "windows/user_prompts.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("purlex"));
    QApplication::setApplicationDisplayName(QStringLiteral("Purlex"));
    QApplication::setApplicationVersion(QStringLiteral(PURLEX_VERSION));
    QGuiApplication::setDesktopFileName(QStringLiteral("org.purlex.purlex"));

    QIcon icon;
    for (const int size : {32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/icons/purlex-%1.png").arg(size), QSize(size, size));
    QApplication::setWindowIcon(icon);

    DialogFilePrompt files;
    BoxMessageSink messages;
    AboutInstance about;
    frmMAin window(files, messages, about);
    window.show();
    return app.exec();
}
