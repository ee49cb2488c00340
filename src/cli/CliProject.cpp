#include "cli/CliProject.h"

#include "calc/Calculation.h"
#include "calc/ControlMethods.h"
#include "calc/InputBinding.h"
#include "calc/WizardFields.h"
#include "core/ParameterTable.h"
#include "core/SharedState.h"
#include "files/ProjectFile.h"
#include "platform/Desktop.h"
#include "setup/SetupOptions.h"

#include <cmath>

namespace {

// Every message about the project names it first, as compilers do: "FILE: reason".
class ProjectDesktop : public platform::ConsoleDesktop {
public:
    explicit ProjectDesktop(const QString& fileName) : prefix(fileName + QStringLiteral(": ")) {}
    platform::Answer message(platform::Icon icon, const QString& text,
                             platform::Buttons buttons) override {
        return ConsoleDesktop::message(icon, prefix + text, buttons);
    }

private:
    QString prefix;
};

// Installs the desktop for the time of one project and puts the previous one back.
class ProjectMessages {
public:
    explicit ProjectMessages(const QString& fileName)
        : desktop(fileName), previous(&platform::desktop()) {
        platform::setDesktop(&desktop);
    }
    ~ProjectMessages() { platform::setDesktop(previous); }
    ProjectMessages(const ProjectMessages&) = delete;
    ProjectMessages& operator=(const ProjectMessages&) = delete;

private:
    ProjectDesktop desktop;
    platform::Desktop* previous;
};

} // namespace

int loadAndCalculateProject(const QString& fileName) {
    const ProjectMessages messages(fileName);
    InitSharedState(TempFolderUse::None); // the command line writes no temporary files
    DefineAllParameters();
    Load_OPT();

    if (!ReadProjectFile(fileName, ParameterTableKind::Shadow, ReadMode::CheckOnly))
        return CliProjectUnreadable;
    if (!ReadProjectFile(fileName, ParameterTableKind::Live, ReadMode::Load))
        return CliProjectUnreadable;
    if (Shared.FileAppType != 1 && Shared.FileAppType != 2) {
        // A cooling tower file reads, but there is no estimation for it.
        platform::desktop().message(
            platform::Icon::Error,
            QStringLiteral("This file holds a cooling tower application; only fan and pump "
                           "projects can be calculated."),
            platform::Buttons::Ok);
        return CliProjectUnreadable;
    }
    Shared.AppType = Shared.FileAppType;
    Shared.AppTypeText = QString::fromLatin1(applicationMethods(Shared.AppType).name);
    Shared.ProjectFileName = fileName;
    Shared.ProjectActive = true;

    // As the wizard does when it is shown: fields from the table, then the incentive buttons.
    loadFieldsFromParameters();
    if (projectHasOneTimeIncentive())
        Incentive01Click();
    else
        Incentive02Click();

    if (!CheckDutyCycle())
        return CliProjectDutyFailed;
    CalculateEnergy(Shared.AppType);
    ShowSavings(Shared.AppType);
    return CliProjectOk;
}
