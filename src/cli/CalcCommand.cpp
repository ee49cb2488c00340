#include "calc/CalcResults.h"
#include "calc/ControlMethods.h"
#include "calc/ResultsPage.h"
#include "cli/CliCommand.h"
#include "cli/CliProject.h"
#include "core/SharedState.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>
#include <cstdio>

namespace {

const char* const CalcHelp =
    "Usage: enervane-cli calc [--] FILE.KSF\n"
    "\n"
    "Calculates the estimation of a project file as the program does when it opens it:\n"
    "the program setup (efficiency curves, custom control methods) comes from the\n"
    "settings store, the file is loaded, the duty cycle must add up to 100 %, and the\n"
    "energy model and the results page are computed for the file's application.\n"
    "Messages go to standard error, one line each. The reader's questions about a\n"
    "broken line or a value it cannot take are answered OK, which skips the line or\n"
    "value as in the program; of these the first 10 are told, then\n"
    "\"information: FILE: ... and N more\".\n"
    "\n"
    "Prints one JSON object on standard output:\n"
    "  application          \"FAN\" or \"PUMP\"\n"
    "  inputs               HoursPerDay, DaysPerWeek, WeeksPerYear, AnnualHours,\n"
    "                       EnergyPrice (currency per kWh), MotorHP, MotorEfficiency\n"
    "                       (fraction), DriveEfficiency, IncentivePerHP, DriveCost\n"
    "  DutyText, DutyPercent, Hours   ten entries each, 100 % flow first\n"
    "  TotalHours, AcrossLineTotalCost, AcrossLineAvailable\n"
    "  methods              Vfd, Damper, Vane, Custom1, Custom2 (fan) or Vfd, Valve,\n"
    "                       Custom1, Custom2 (pump): HP, CostPerHour, AnnualCost (ten\n"
    "                       each), TotalCost and available (false when a curve entry or\n"
    "                       the drive efficiency is 0, or an amount is too large to\n"
    "                       show; its numbers are then 0)\n"
    "  page                 every control of the results page by name: text, visible,\n"
    "                       color (\"black\" or \"red\")\n"
    "Numbers read back as exactly the doubles the program computed; money texts use the\n"
    "locale's thousands separator.\n"
    "\n"
    "Exit codes: 0 calculated, 1 the file cannot be read (or holds no fan or pump\n"
    "project), 2 the duty cycle does not add up to 100 %, 4 calculated, but lines or\n"
    "values of the file were skipped, 64 wrong arguments.\n";

QJsonValue number(double value) {
    // Results never hold infinities or NaN; should one slip through, JSON gets 0. Qt writes
    // the shortest text that reads back as the same double.
    return std::isfinite(value) ? QJsonValue(value) : QJsonValue(0);
}

template <typename Array> QJsonArray numbers(const Array& values) {
    QJsonArray array;
    for (const auto value : values)
        array.append(number(static_cast<double>(value)));
    return array;
}

QJsonObject methodJson(const CalcResults& r, const ControlMethod& method) {
    return QJsonObject{{QStringLiteral("HP"), numbers(r.*method.hp)},
                       {QStringLiteral("CostPerHour"), numbers(r.*method.costPerHour)},
                       {QStringLiteral("AnnualCost"), numbers(r.*method.annualCost)},
                       {QStringLiteral("TotalCost"), number(r.*method.totalCost)},
                       {QStringLiteral("available"), r.*method.available}};
}

// The results of the last CalculateEnergy + ShowSavings run for the application as one JSON
// object (UTF-8, ending in a line feed); arrays run from 100 % flow to 10 % flow.
QByteArray calculationJson(int app) {
    const CalcResults& r = Results;
    const ApplicationMethods& application = applicationMethods(app);
    QJsonObject inputs{{QStringLiteral("HoursPerDay"), r.HoursPerDay},
                       {QStringLiteral("DaysPerWeek"), r.DaysPerWeek},
                       {QStringLiteral("WeeksPerYear"), r.WeeksPerYear},
                       {QStringLiteral("AnnualHours"), r.AnnualHours},
                       {QStringLiteral("EnergyPrice"), number(r.EnergyPrice)},
                       {QStringLiteral("MotorHP"), number(r.MotorHP)},
                       {QStringLiteral("MotorEfficiency"), number(r.MotorEfficiency)},
                       {QStringLiteral("DriveEfficiency"), number(r.DriveEfficiency)},
                       {QStringLiteral("IncentivePerHP"), number(r.IncentivePerHP)},
                       {QStringLiteral("DriveCost"), number(r.DriveCost)}};
    QJsonArray dutyText;
    for (const QString& text : r.DutyText)
        dutyText.append(text);
    QJsonObject methods;
    for (const ControlMethod& method : application.methods)
        methods.insert(QString::fromLatin1(method.key), methodJson(r, method));
    QJsonObject page;
    for (const QString& name : ResultsPage::controlNames()) {
        const PageControl control = resultsPage().value(name);
        page.insert(name, QJsonObject{{QStringLiteral("text"), control.text},
                                      {QStringLiteral("visible"), control.visible},
                                      {QStringLiteral("color"), colorName(control.color)}});
    }
    const QJsonObject root{{QStringLiteral("application"), QString::fromLatin1(application.name)},
                           {QStringLiteral("inputs"), inputs},
                           {QStringLiteral("DutyText"), dutyText},
                           {QStringLiteral("DutyPercent"), numbers(r.*application.dutyPercent)},
                           {QStringLiteral("Hours"), numbers(r.*application.hours)},
                           {QStringLiteral("TotalHours"), number(r.*application.totalHours)},
                           {QStringLiteral("AcrossLineTotalCost"), number(r.AcrossLineTotalCost)},
                           {QStringLiteral("AcrossLineAvailable"), r.AcrossLineAvailable},
                           {QStringLiteral("methods"), methods},
                           {QStringLiteral("page"), page}};
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

} // namespace

int runCalc(const QStringList& args) {
    CliArguments arguments;
    parseCliArguments(arguments, "calc", CalcHelp, args);
    if (!arguments.ok)
        return CliUsageError;
    if (arguments.help)
        return 0;
    const QStringList files = arguments.parser.positionalArguments();
    if (files.size() != 1)
        return cliUsage("calc", CalcHelp, QStringLiteral("expects exactly one project file"));
    const int status = loadAndCalculateProject(files.first());
    if (!projectCalculated(status))
        return status;
    const QByteArray json = calculationJson(Shared.AppType);
    std::fwrite(json.constData(), 1, static_cast<std::size_t>(json.size()), stdout);
    std::fflush(stdout);
    return status;
}
