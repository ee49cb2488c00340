#include "calcviews/TCALCREP.h"
#include "chartviews/TGRSEL.h"
#include "core/SharedState.h"
#include "files/ProjectFile.h"
#include "mailviews/TEMAILREPORT.h"
#include "setupwindow/TCLG.h"
#include "setupwindow/TMULTIP.h"
#include "shell/ArtPicture.h"
#include "shell/EnervaneApplication.h"
#include "shell/QtDesktop.h"
#include "shell/TAPPSEL2.h"
#include "shell/TAboutBox.h"
#include "shell/TForm1.h"
#include "shell/TGuideIt.h"
#include "shell/TWelc.h"
#include "wizard/TFANFORM.h"

#include <QIcon>

int main(int argc, char* argv[]) {
    EnervaneApplication app(argc, argv);
    static platform::QtDesktop qtDesktop;
    platform::setDesktop(&qtDesktop);

    InitSharedState();
    // The program's title is Shared.ProductTitle: message boxes carry it as their caption.
    // It is deliberately not Qt's display name, which the desktop would append to every
    // window caption ("... - QVN DRV742 Enervane") and so change the captions the windows set.
    initShellArt();
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/shell/art/enervane.svg")));
    // Desktops match the windows to the desktop entry (and so its icon) by this name.
    QGuiApplication::setDesktopFileName(QStringLiteral(ENERVANE_APP_ID));

    // The windows, created once in their fixed order; they live until the program ends.
    // The main window comes first: it defines the parameter table the others rely on.
    TForm1 form1(QCoreApplication::arguments().mid(1));
    TAboutBox aboutBox(&form1); // installs the program-wide error handler
    TFANFORM wizard(&form1);
    TCALCREP overview(&wizard);
    TWelc welcome(&form1);
    TMULTIP setup(&form1);
    TCLG logo(&form1);
    TAPPSEL2 selection(&form1);
    TGRSEL graphChooser(&wizard);
    TGuideIt guide(&form1);
    TEMAILREPORT mail(&wizard);
    setup.CLG = &logo;
    form1.setSetupWindow(&setup);
    wizard.setMainWindow(&form1);
    wizard.setSetupWindow(&setup);
    wizard.setOverview(&overview);
    wizard.setMailDialog(&mail);
    wizard.setGraphChooser(&graphChooser);
    wizard.setSaveCommand([&form1] { form1.SavefilebuttonClick(); });
    form1.setEstimationWizard(&wizard);
    form1.setWelcomeScreen(&welcome);
    form1.setApplicationSelection(&selection);
    form1.setGuide(&guide);
    selection.startProject = [&form1](int kind) { form1.startApplication(kind); };
    form1.setProjectNameField(wizard.customer[CustomerFields::PROJECTNAME]);

    form1.show();
    return EnervaneApplication::exec();
}
