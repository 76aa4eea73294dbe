// The floor for the start-up benchmark: a bare Qt window of Purlex's size with the same menus
// and controls, and nothing else (no pictures, no icon, no colours, no file code).

#include <QApplication>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QScrollBar>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Bare"));

    auto *client = new QWidget(&window);
    client->setFixedSize(251, 217);
    window.setCentralWidget(client);
    auto *text = new QLineEdit(client);
    text->setGeometry(96, 32, 57, 19);
    text->setMaxLength(4);
    auto *bar = new QScrollBar(Qt::Horizontal, client);
    bar->setGeometry(40, 80, 169, 17);
    bar->setRange(0, 9999);
    (new QLabel(QStringLiteral("Money:"), client))->setGeometry(104, 16, 41, 17);

    QMenu *file = window.menuBar()->addMenu(QStringLiteral("&File"));
    file->addAction(QStringLiteral("&Open"), QKeySequence(Qt::CTRL | Qt::Key_O), &app, [] {});
    file->addAction(QStringLiteral("&Save"), QKeySequence(Qt::CTRL | Qt::Key_S), &app, [] {});
    file->addSeparator();
    file->addAction(QStringLiteral("E&xit"), &app, &QApplication::quit);
    window.menuBar()->addAction(QStringLiteral("&About"), &app, [] {});
    window.layout()->setSizeConstraint(QLayout::SetFixedSize);

    window.show();
    return app.exec();
}
