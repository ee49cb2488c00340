/*
 * Runs the estimation wizard's calculation chain: it reads the duty texts and fields, checks the
 * duty total, runs the energy model into the shared Results, and fills the results page.
 * Recalculate fixes the order: the duty check first, then CalculateEnergy, and then ShowSavings,
 * which reads what the energy run wrote. The changeSignals calls tell the windows when totals,
 * results or recalculations change.
 */
#include "calc/Calculation.h"

#include "calc/CalcResults.h"
#include "calc/ChangeSignals.h"
#include "calc/ControlMethods.h"
#include "calc/EnergyModel.h"
#include "calc/ResultsPage.h"
#include "calc/Savings.h"
#include "calc/WizardFields.h"
#include "core/AnalysisInputs.h"
#include "core/ApplicationKind.h"
#include "core/Numbers.h"
#include "core/ParameterTable.h"
#include "core/SharedState.h"
#include "platform/Desktop.h"
#include "setup/SetupOptions.h"

#include <cmath>

int captureDutyCycle() {
    for (int k = 0; k < 10; ++k)
        Results.DutyText[k] = fieldText(10 + k).left(5);
    return dutyTotal(Results.DutyText);
}

QString dutyCycleMessage(int total) {
    return QStringLiteral("Total Duty Cycle Percentages should equal 100%\r"
                          "Percentages entered currently equal: ") +
           QString::number(total) + QStringLiteral("%");
}

bool CheckDutyCycle() {
    const int total = captureDutyCycle();
    if (total == 100)
        return true;
    // The message uses "\r" as its line break.
    platform::desktop().message(platform::Icon::Error, dutyCycleMessage(total),
                                platform::Buttons::Ok);
    return false;
}

QString dutyTotalText(int total) {
    // A total of 95 reads "95!"; 100 reads "100%".
    return QString::number(total) + (total == 100 ? QStringLiteral("%") : QStringLiteral("!"));
}

bool UpdateDutyTotal() {
    const int total = captureDutyCycle();
    const bool complete = total == 100;
    // The label is told before any recalculation, so an incomplete total is still shown.
    emit changeSignals().dutyTotalChanged(total, complete);
    if (complete)
        Recalculate();
    return true;
}

void CalculateEnergy(int app) {
    runEnergyModel(Results, app, WizardFields.texts, Setup, Analysis.StaticHeadPercent);
    emit changeSignals().resultsChanged();
}

void ShowSavings(int app) {
    if (!isEstimatedApplication(app))
        return;
    fillResultsPage(resultsPage(), applicationMethods(app), Results, Setup,
                    oneTimeIncentiveSelected() ? IncentiveKind::OneTime : IncentiveKind::Yearly,
                    currentNumberMarks());
    emit changeSignals().resultsChanged();
}

void Recalculate() {
    const bool checked = CheckDutyCycle();
    if (checked && isEstimatedApplication(Shared.AppType)) {
        CalculateEnergy(Shared.AppType);
        ShowSavings(Shared.AppType);
    }
    // The charts follow: the chosen graph when the check passed, the duty chart always.
    emit changeSignals().recalculated(checked);
}

bool methodButtonClick(const QString& buttonName) {
    if (buttonName == QLatin1String("LINE1")) {
        platform::desktop().message(
            platform::Icon::Information,
            QStringLiteral("No Speed Control: Energy Cost when the motor is running across the "
                           "line."),
            platform::Buttons::Ok);
        return false;
    }
    // The inlet vane exists for fans only: a pump's button for it still shows a fan run.
    const ApplicationMethods* application = &applicationMethods(Shared.AppType);
    const ControlMethod* method = application->withButton(buttonName);
    // A button the current application lacks, such as the inlet vane for a pump, is looked up
    // among the fan's methods, and the fan is then the application that runs.
    if (!method) {
        application = &fanMethods();
        method = application->withButton(buttonName);
    }
    if (!method || !CheckDutyCycle())
        return false;
    CalculateEnergy(application->app);
    Shared.OverviewAppType = application->app;
    Shared.OverviewMethod = method->overviewMethod;
    return true;
}

void Incentive01Click() {
    setFieldText(20, QStringLiteral("1"));
}

void Incentive02Click() {
    setFieldText(20, QStringLiteral("0"));
}

bool projectHasOneTimeIncentive() {
    // Checking the count before reading parameter 20 avoids reading past a shorter table.
    // std::round turns 0.4 into 0 (yearly) and 0.5 into 1 (one-time).
    return ParameterCount() >= 20 && std::round(Parameter(20).value) > 0;
}

bool oneTimeIncentiveSelected() {
    return std::round(fieldNumber(fieldText(20))) > 0;
}

void resetCalculation() {
    Results = CalcResults{};
    resultsPage().reset();
    emit changeSignals().resultsChanged();
}
