// A bare Qt program to compare the program's start with: a main window with a menu bar and a
// status line, nothing read, nothing drawn but Qt's own. With ENERVANE_QUIT_AFTER_FIRST_PAINT
// set it ends right after its first paint, as the program does.
#include "widgets/FirstPaintQuit.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QStatusBar>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow window;
    QMenu* file = window.menuBar()->addMenu(QStringLiteral("&File"));
    file->addAction(QStringLiteral("&Open..."));
    file->addAction(QStringLiteral("&Save"));
    file->addSeparator();
    file->addAction(QStringLiteral("E&xit"), &window, &QWidget::close);
    window.menuBar()->addMenu(QStringLiteral("&Help"))->addAction(QStringLiteral("&About"));
    window.setCentralWidget(new QLabel(QStringLiteral("Hello"), &window));
    window.statusBar()->showMessage(QStringLiteral("Ready"));
    window.resize(1000, 700);
    FirstPaintQuit quit;
    if (qEnvironmentVariableIsSet("ENERVANE_QUIT_AFTER_FIRST_PAINT"))
        window.installEventFilter(&quit);
    window.show();
    return QApplication::exec();
}
