#include "cli/CliProject.h"

#include "calc/Calculation.h"
#include "calc/InputBinding.h"
#include "calc/ProjectSession.h"
#include "calc/WizardFields.h"
#include "core/ApplicationKind.h"
#include "core/ParameterTable.h"
#include "core/PrintableText.h"
#include "core/SharedState.h"
#include "exchange/ProjectEstimate.h"
#include "files/ProjectFile.h"
#include "platform/Desktop.h"
#include "setup/SetupOptions.h"

#include <cmath>

namespace {

using platform::Answer;
using platform::Buttons;
using platform::Icon;

// The desktop for the time of one project (the previous one comes back at the end): every
// message names the file first, as compilers do ("FILE: reason"). The reader's questions
// (OK and Cancel) are its problems with a line or value, which OK skips; only the first
// ProblemsShown of them are told, and the count of the others before anything else.
class ProjectMessages : public CliDesktop {
public:
    explicit ProjectMessages(const QString& fileName)
        : prefix(fileName + QStringLiteral(": ")), previous(&platform::desktop()) {
        platform::setDesktop(this);
    }
    ~ProjectMessages() override { platform::setDesktop(previous); }
    ProjectMessages(const ProjectMessages&) = delete;
    ProjectMessages& operator=(const ProjectMessages&) = delete;

    Answer message(Icon icon, const QString& text, Buttons buttons) override {
        if (buttons == Buttons::OkCancel) {
            if (++problems > ProblemsShown)
                return Answer::Ok;
        } else {
            tellCount();
        }
        return CliDesktop::message(icon, prefix + text, buttons);
    }

    // "information: FILE: ... and N more", once, when problems were not told.
    void tellCount() {
        if (problems <= ProblemsShown || countTold)
            return;
        countTold = true;
        CliDesktop::message(
            Icon::Information,
            prefix + QStringLiteral("... and %1 more").arg(problems - ProblemsShown), Buttons::Ok);
    }
    qint64 problemCount() const { return problems; }
    // Questions that were asked but are not told one by one.
    void countQuestions(qint64 count) { problems += count; }

private:
    QString prefix;
    platform::Desktop* previous;
    qint64 problems = 0;
    bool countTold = false;
};

} // namespace

platform::Answer CliDesktop::message(platform::Icon icon, const QString& text,
                                     platform::Buttons buttons) {
    return ConsoleDesktop::message(icon, printableText(text, LineEnds::AsBlanks), buttons);
}

int loadAndCalculateProject(const QString& fileName) {
    ProjectMessages messages(fileName);
    InitSharedState(TempFolderUse::None); // the command line writes no temporary files
    DefineAllParameters();
    Load_OPT();

    // One read into the live table, as the program reads a file named on its command line:
    // the check pass of the open command would ask about every broken line a second time.
    const bool loaded = ReadProjectFile(fileName, ParameterTableKind::Live, ReadMode::Load);
    messages.tellCount();
    if (!loaded)
        return CliProjectUnreadable;
    const bool skipped = messages.problemCount() > 0;
    if (!isEstimatedApplication(Shared.FileAppType)) {
        // A cooling tower file reads, but there is no estimation for it.
        platform::desktop().message(platform::Icon::Error, notFanOrPumpMessage(),
                                    platform::Buttons::Ok);
        return CliProjectUnreadable;
    }
    projectOpened(fileName, Shared.FileAppType);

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
    return skipped ? CliProjectLinesSkipped : CliProjectOk;
}

int tellProjectOutcome(const QString& fileName, const std::vector<ProjectMessage>& messages,
                       qint64 questionCount, EstimateStatus status, const QString& problem) {
    ProjectMessages told(fileName);
    qint64 questionsKept = 0;
    for (const ProjectMessage& message : messages)
        questionsKept += message.buttons == platform::Buttons::OkCancel;
    // Every message but the questions comes at the end of a read.
    bool countedTheRest = false;
    for (const ProjectMessage& message : messages) {
        if (message.buttons != platform::Buttons::OkCancel && !countedTheRest) {
            told.countQuestions(questionCount - questionsKept);
            countedTheRest = true;
        }
        told.message(message.icon, message.text, message.buttons);
    }
    if (!countedTheRest)
        told.countQuestions(questionCount - questionsKept);
    told.tellCount();
    switch (status) {
    case EstimateStatus::Unreadable:
        return CliProjectUnreadable;
    case EstimateStatus::NotFanOrPump:
        told.message(platform::Icon::Error, problem, platform::Buttons::Ok);
        return CliProjectUnreadable;
    case EstimateStatus::DutyNot100:
        told.message(platform::Icon::Error, problem, platform::Buttons::Ok);
        return CliProjectDutyFailed;
    case EstimateStatus::Ok:
        break;
    }
    return questionCount > 0 ? CliProjectLinesSkipped : CliProjectOk;
}
