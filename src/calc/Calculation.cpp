#include "calc/Calculation.h"

#include "calc/CalcResults.h"
#include "calc/ChangeSignals.h"
#include "calc/ControlMethods.h"
#include "calc/EnergyModel.h"
#include "calc/ResultsPage.h"
#include "calc/Savings.h"
#include "calc/WizardFields.h"
#include "core/AnalysisInputs.h"
#include "core/Numbers.h"
#include "core/ParameterTable.h"
#include "core/SharedState.h"
#include "platform/Desktop.h"
#include "setup/SetupOptions.h"

#include <cmath>

namespace {

void store(CalcResults& results, const ControlMethod& method, const MethodResult& m) {
    results.*method.hp = m.HP;
    results.*method.costPerHour = m.CostPerHour;
    results.*method.annualCost = m.AnnualCost;
    results.*method.totalCost = m.TotalCost;
    results.*method.available = m.Available;
}

QString moneyOr(bool available, double value) {
    return available ? moneyText(value) : UnavailableText;
}

// The drive's yearly total, against which every other method is compared.
struct DriveTotal {
    double total = 0;
    bool available = true;
};

// One savings row and its payback row: red first, then the rule's text; only a result in
// years turns black.
void savingsRows(int row, const QString& caption, const QString& paybackCaption, bool available,
                 double total, const DriveTotal& drive) {
    ResultsPage& page = resultsPage();
    page[pageId(PageCONTROL1, row - 1)].text = caption;
    page[pageId(PageVALUE1, row - 1)].text =
        moneyOr(available && drive.available, total - drive.total);
    page[pageId(PagePAYBACK1, row - 1)].text = paybackCaption;
    PageControl& value = page[pageId(PagePAYBACKVALUE1, row - 1)];
    value.color = PageColor::Red;
    if (!available || !drive.available) {
        value.text = UnavailableText;
        return;
    }
    const double incentive = Results.MotorHP * Results.IncentivePerHP;
    const PaybackResult result =
        payback(total - drive.total, incentive, Results.DriveCost,
                oneTimeIncentiveSelected() ? IncentiveKind::OneTime : IncentiveKind::Yearly);
    value.text = result.text;
    if (!result.red)
        value.color = PageColor::Black;
}

void emptyRow(PageControlId label, PageControlId value) {
    resultsPage()[label].text.clear();
    resultsPage()[value].text.clear();
}

// A switched-off user curve: no button, no amount, empty savings and payback rows.
void clearMethodRows(const ControlMethod& method) {
    ResultsPage& page = resultsPage();
    page[pageId(PageLINE1, method.costRow - 1)].visible = false;
    page[pageId(PageVAL1, method.costRow - 1)].text.clear();
    emptyRow(pageId(PageCONTROL1, method.savingsRow - 1),
             pageId(PageVALUE1, method.savingsRow - 1));
    emptyRow(pageId(PagePAYBACK1, method.savingsRow - 1),
             pageId(PagePAYBACKVALUE1, method.savingsRow - 1));
}

void costRow(int row, const QString& caption, bool available, double total) {
    resultsPage()[pageId(PageLINE1, row - 1)].text = caption;
    resultsPage()[pageId(PageVAL1, row - 1)].text = moneyOr(available, total);
}

// Rows that only the other application has (the inlet vane's) are hidden, and their payback
// row is emptied.
void showOwnRows(const ApplicationMethods& own) {
    ResultsPage& page = resultsPage();
    for (const ApplicationMethods* any : {&fanMethods(), &pumpMethods()}) {
        for (const ControlMethod& method : any->methods) {
            if (method.userCurve || method.isDrive())
                continue;
            bool owned = false;
            for (const ControlMethod& mine : own.methods)
                owned = owned || (mine.costRow == method.costRow);
            page[pageId(PageLINE1, method.costRow - 1)].visible = owned;
            page[pageId(PageVAL1, method.costRow - 1)].visible = owned;
            owned = false;
            for (const ControlMethod& mine : own.methods)
                owned = owned || (mine.savingsRow == method.savingsRow);
            page[pageId(PageCONTROL1, method.savingsRow - 1)].visible = owned;
            page[pageId(PageVALUE1, method.savingsRow - 1)].visible = owned;
            if (!owned)
                emptyRow(pageId(PagePAYBACK1, method.savingsRow - 1),
                         pageId(PagePAYBACKVALUE1, method.savingsRow - 1));
        }
    }
}

} // namespace

int captureDutyCycle() {
    for (int k = 0; k < 10; ++k)
        Results.DutyText[k] = fieldText(10 + k).left(5);
    return dutyTotal(Results.DutyText);
}

bool CheckDutyCycle() {
    const int total = captureDutyCycle();
    if (total == 100)
        return true;
    platform::desktop().message(platform::Icon::Error,
                                QStringLiteral("Total Duty Cycle Percentages should equal 100%\r"
                                               "Percentages entered currently equal: ") +
                                    QString::number(total) + QStringLiteral("%"),
                                platform::Buttons::Ok);
    return false;
}

QString dutyTotalText(int total) {
    return QString::number(total) + (total == 100 ? QStringLiteral("%") : QStringLiteral("!"));
}

bool UpdateDutyTotal() {
    const int total = captureDutyCycle();
    const bool complete = total == 100;
    emit changeSignals().dutyTotalChanged(total, complete);
    if (complete)
        Recalculate();
    return true;
}

void CalculateEnergy(int app) {
    Results.HoursPerDay = integerValue(fieldText(1));
    Results.DaysPerWeek = integerValue(fieldText(2));
    Results.WeeksPerYear = integerValue(fieldText(3));
    Results.EnergyPrice = fieldNumber(fieldText(4));
    Results.MotorHP = fieldNumber(fieldText(5));
    Results.MotorEfficiency = fieldNumber(fieldText(6));
    Results.DriveEfficiency = Setup.VfdCurve[0];
    Results.IncentivePerHP = fieldNumber(fieldText(8));
    Results.DriveCost = fieldNumber(fieldText(9));
    if (app != 1 && app != 2) {
        emit changeSignals().resultsChanged();
        return;
    }

    Results.EnergyPrice = static_cast<double>(Results.EnergyPrice / 100.0L);
    Results.MotorEfficiency = static_cast<double>(Results.MotorEfficiency / 100.0L);

    Results.AnnualHours =
        annualHoursFor(Results.HoursPerDay, Results.DaysPerWeek, Results.WeeksPerYear);
    const OperatingProfile profile = computeProfile(Results.AnnualHours, Results.DutyText);
    const ApplicationMethods& application = applicationMethods(app);
    Results.*application.dutyPercent = profile.DutyPercent;
    Results.*application.hours = profile.Hours;
    Results.*application.totalHours = profile.TotalHours;

    EnergyInputs in;
    in.AnnualHours = Results.AnnualHours;
    in.EnergyPrice = Results.EnergyPrice;
    in.MotorHP = Results.MotorHP;
    in.MotorEfficiency = Results.MotorEfficiency;
    in.DriveEfficiency = Results.DriveEfficiency;
    in.StaticHead = static_cast<double>(Analysis.StaticHeadPercent / 100.0L);
    for (const ControlMethod& method : application.methods)
        store(Results, method,
              method.isDrive() ? computeDrive(in, profile.Hours)
                               : computeCurveMethod(in, Setup.*method.curve, profile.Hours));
    Results.AcrossLineTotalCost = computeAcrossLine(in, &Results.AcrossLineAvailable);
    emit changeSignals().resultsChanged();
}

void ShowSavings(int app) {
    if (app != 1 && app != 2)
        return;
    const ApplicationMethods& application = applicationMethods(app);
    ResultsPage& page = resultsPage();
    const ControlMethod& driveMethod = application.drive();
    const DriveTotal drive{Results.*driveMethod.totalCost, Results.*driveMethod.available};
    const QString noControl = QStringLiteral("No Speed Control");

    page[PageFLOWM].text = QString::fromLatin1(application.pageTitle);
    showOwnRows(application);
    costRow(1, noControl, Results.AcrossLineAvailable, Results.AcrossLineTotalCost);
    savingsRows(1, noControl, QStringLiteral("No Control"), Results.AcrossLineAvailable,
                Results.AcrossLineTotalCost, drive);
    for (const ControlMethod& method : application.methods) {
        if (!method.enabled(Setup)) {
            clearMethodRows(method);
            continue;
        }
        const bool available = Results.*method.available;
        const double total = Results.*method.totalCost;
        costRow(method.costRow, method.costText(Setup), available, total);
        if (method.userCurve)
            page[pageId(PageLINE1, method.costRow - 1)].visible = true;
        if (!method.isDrive())
            savingsRows(method.savingsRow, method.costText(Setup), method.paybackText(Setup),
                        available, total, drive);
    }
    emit changeSignals().resultsChanged();
}

void Recalculate() {
    const bool checked = CheckDutyCycle();
    if (checked && (Shared.AppType == 1 || Shared.AppType == 2)) {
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
