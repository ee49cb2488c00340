#include "shell/ProgramWindows.h"

#include "files/ProjectFile.h"
#include "widgets/ScreenFit.h"

ProgramWindows::ProgramWindows(const QStringList& arguments)
    : form1(arguments), aboutBox(&form1), wizard(&form1), overview(&wizard), welcome(&form1),
      setup(&form1, WindowContent::OnFirstShow), logo(&form1), selection(&form1),
      graphChooser(&wizard, WindowContent::OnFirstShow), guide(&form1, WindowContent::OnFirstShow),
      mail(&wizard), lifetime(&wizard, WindowContent::OnFirstShow) {
    setup.CLG = &logo;
    // Every window fits the screen it is shown on, however small or scaled.
    ScreenFit::install();
    form1.setSetupCommand([this] { setup.showOnLastPage(); });
    // The status line shows the project name as the user types it in the wizard.
    QObject::connect(&wizard, &TFANFORM::projectNameChanged, &form1, &TForm1::RefreshStatusLine);
    wizard.setSetupCommand([this](int page) { setup.showOnPage(page); });
    wizard.setOverview(&overview);
    wizard.setLifetimeWindow(&lifetime);
    form1.setLifetimeWindow(&lifetime);
    wizard.setMailDialog(&mail);
    wizard.setGraphChooser(&graphChooser);
    wizard.setSaveCommand([this] { form1.SavefilebuttonClick(); });
    form1.setEstimationWizard(&wizard);
    form1.setWelcomeScreen(&welcome);
    form1.setApplicationSelection(&selection);
    form1.setGuide(&guide);
    selection.startProject = [this](int kind) { form1.startApplication(kind); };
    form1.setProjectNameField(wizard.customer[CustomerFields::PROJECTNAME]);
}
