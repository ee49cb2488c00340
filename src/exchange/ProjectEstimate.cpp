/*
 * Turns a project snapshot into a ProjectEstimate using only its arguments, and also builds one
 * for the open project from the program's shared state. estimateProject checks, in order, that the
 * snapshot was read, that the application is a fan or pump, and that the duty cycle adds up to
 * 100. Only then does it run the energy model, fill the results page and compute the lifetime
 * figures. Each early return sets a status (and, after a successful read, a problem message) and
 * leaves the estimate only partly filled.
 */
#include "exchange/ProjectEstimate.h"

#include "calc/Calculation.h"
#include "calc/ControlMethods.h"
#include "calc/EnergyModel.h"
#include "calc/InputBinding.h"
#include "core/AnalysisInputs.h"
#include "core/ApplicationKind.h"
#include "core/SharedState.h"

#include <cmath>

QString notFanOrPumpMessage() {
    return QStringLiteral("This file holds a cooling tower application; only fan and pump "
                          "projects can be calculated.");
}

EstimateOutcome estimateProject(const ProjectSnapshot& project, const QString& fileName,
                                const SetupOptions& setup, const NumberMarks& marks) {
    EstimateOutcome outcome;
    // The outcome's default status is Unreadable, so an unread snapshot returns that with no
    // problem text.
    if (!project.read)
        return outcome;
    if (!isEstimatedApplication(project.app)) {
        outcome.status = EstimateStatus::NotFanOrPump;
        outcome.problem = notFanOrPumpMessage();
        return outcome;
    }
    ProjectEstimate& estimate = outcome.estimate;
    estimate.fileName = fileName;
    estimate.projectName = project.customer[CustomerFields::PROJECTNAME];
    estimate.app = project.app;
    estimate.setup = setup;
    estimate.marks = marks;

    // As the wizard does when it is shown: the fields from the table, the incentive buttons
    // from parameter 20 (A120 "1" or "0"), then the duty check.
    std::array<QString, 20> fields = fieldTextsOf(project.parameters);
    // Parameter 20 counts only when present and non-null; its value is rounded, so 0.6 means
    // one-time and 0.4 or a missing entry means yearly.
    const bool oneTime = project.parameters.size() > 20 && project.parameters[20] &&
                         std::round(project.parameters[20]->value) > 0;
    fields[19] = oneTime ? QStringLiteral("1") : QStringLiteral("0");
    estimate.incentive = oneTime ? IncentiveKind::OneTime : IncentiveKind::Yearly;

    CalcResults& results = estimate.results;
    // Duty slot k comes from field 9 + k, so fields 9 to 18 fill slots 0 to 9, each cut to its
    // first five characters.
    for (int k = 0; k < 10; ++k)
        results.DutyText[static_cast<std::size_t>(k)] =
            fields[static_cast<std::size_t>(10 + k - 1)].left(5);
    const int total = dutyTotal(results.DutyText);
    if (total != 100) {
        outcome.status = EstimateStatus::DutyNot100;
        outcome.problem = dutyCycleMessage(total);
        return outcome;
    }
    // Order matters: the energy model fills results before the results page and the lifetime
    // figures read them.
    runEnergyModel(results, project.app, fields, setup, project.analysis.StaticHeadPercent);
    const ApplicationMethods& application = applicationMethods(project.app);
    fillResultsPage(estimate.page, application, results, setup, estimate.incentive, marks);
    estimate.lifetime = computeLifetime(application, results, project.analysis, estimate.incentive);
    outcome.status = EstimateStatus::Ok;
    return outcome;
}

ProjectEstimate currentProjectEstimate() {
    ProjectEstimate estimate;
    estimate.fileName = Shared.ProjectFileName;
    estimate.projectName = customerFields().text(CustomerFields::PROJECTNAME);
    // Any application other than a pump is exported as a fan.
    estimate.app = Shared.AppType == PumpApplication ? PumpApplication : FanApplication;
    estimate.results = Results;
    estimate.page = resultsPage();
    estimate.incentive =
        oneTimeIncentiveSelected() ? IncentiveKind::OneTime : IncentiveKind::Yearly;
    estimate.lifetime = currentLifetime(estimate.app);
    estimate.setup = Setup;
    estimate.marks = currentNumberMarks();
    return estimate;
}
