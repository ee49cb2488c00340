#include "core/SharedState.h"
#include "shell/EnervaneApplication.h"
#include "shell/ProgramWindows.h"
#include "shell/QtDesktop.h"
#include "widgets/ArtPicture.h"

#include <QIcon>

int main(int argc, char* argv[]) {
    EnervaneApplication app(argc, argv);
    static platform::QtDesktop qtDesktop;
    platform::setDesktop(&qtDesktop);

    InitSharedState();
    // The program's title is Shared.ProductTitle: message boxes carry it as their caption.
    // It is deliberately not Qt's display name, which the desktop would append to every
    // window caption ("... - QVN DRV742 Enervane") and so change the captions the windows set.
    initProgramArt();
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/widgets/art/enervane.svg")));
    // Desktops match the windows to the desktop entry (and so its icon) by this name.
    QGuiApplication::setDesktopFileName(QStringLiteral(ENERVANE_APP_ID));

    ProgramWindows windows(QCoreApplication::arguments().mid(1));
    // For measuring the start (bench/shell/bench_startup): the program ends right after the
    // main window's first complete paint.
    if (qEnvironmentVariableIsSet("ENERVANE_QUIT_AFTER_FIRST_PAINT"))
        app.quitAfterFirstPaint(&windows.form1);
    windows.form1.show();
    return EnervaneApplication::exec();
}
