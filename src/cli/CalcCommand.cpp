/*
 * Runs the calc subcommand, which prints a project's results. runCalc checks every option before
 * the project is read: the output format, the --output name and the lifetime overrides. It then
 * loads and calculates the project through loadAndCalculateProject. Any overrides are written into
 * the global Analysis inputs, and the energy model and savings are calculated again. The bytes
 * come from estimateTable for csv/xlsx, or from calculationJson, which reads the global Results,
 * resultsPage() and currentLifetime(). writeCliOutput sends them to standard output or the named
 * file. On success the load's own status is returned, so a file with skipped lines still ends with
 * 4.
 */
#include "analysis/LifetimeAnalysis.h"
#include "calc/CalcResults.h"
#include "calc/Calculation.h"
#include "calc/ControlMethods.h"
#include "calc/ResultsPage.h"
#include "cli/CliCommand.h"
#include "cli/CliProject.h"
#include "core/AnalysisInputs.h"
#include "core/SharedState.h"
#include "exchange/ProjectEstimate.h"
#include "exchange/TableExport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <array>
#include <cmath>
#include <cstdio>
#include <optional>
#include <unistd.h>
#include <vector>

namespace {

// Printed to standard output by parseCliArguments for -h/--help, and to standard error by cliUsage
// after every argument problem.
const char* const CalcHelp =
    "Usage: enervane-cli calc [--format json|csv|xlsx] [--output FILE]\n"
    "                         [--static-head PERCENT] [--service-life YEARS]\n"
    "                         [--escalation PERCENT] [--discount-rate PERCENT]\n"
    "                         [--emission-factor KG] [--] FILE.KSF\n"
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
    "These options replace the project's lifetime inputs for this run (the file is not\n"
    "changed):\n"
    "  --static-head PERCENT      static lift, percent of the design head, 0 to 90\n"
    "                             (one decimal); 0 is the cube law\n"
    "  --service-life YEARS       service life of the drive, 1 to 40 (whole years)\n"
    "  --escalation PERCENT       energy price escalation per year, -10 to 20\n"
    "  --discount-rate PERCENT    discount rate per year, 0 to 30\n"
    "  --emission-factor KG       kg CO2 per kWh, 0 to 2 (four decimals)\n"
    "Values are rounded to their decimals, halves away from zero.\n"
    "\n"
    "  --format NAME  json (default, below), csv or xlsx\n"
    "  --output FILE  write the results to FILE (replaced in one step) and print its path;\n"
    "                 without it they go to standard output (an .xlsx workbook only when\n"
    "                 that is not a terminal)\n"
    "csv: one record per method and flow point, the drive first and 100 % flow first:\n"
    "  method,flow_percent,time_percent,hours,shaft_hp,cost_per_hour,annual_cost\n"
    "  (RFC 4180, UTF-8, a point as decimal mark, the numbers of the JSON, empty amounts\n"
    "  for a method that cannot be calculated)\n"
    "xlsx: a sheet Summary (inputs with units, yearly costs, savings and paybacks as the\n"
    "  results page shows them, lifetime figures) and a sheet per method with the\n"
    "  calculation overview's columns and totals; numbers are number cells\n"
    "\n"
    "json: one JSON object:\n"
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
    "  lifetime             StaticHeadPercent, ServiceLifeYears, EscalationPercent,\n"
    "                       DiscountRatePercent, EmissionFactorKgPerKWh, DriveAnnualKWh,\n"
    "                       and methods: the drive against AcrossLine (no speed control)\n"
    "                       and every other method of the application, both custom\n"
    "                       controls included: AnnualKWh, KWhSaved, CO2SavedKg,\n"
    "                       NetLifetimeSavings, NPV, IRRPercent, DiscountedPaybackYears\n"
    "                       (null where there is none: an unavailable method, no rate of\n"
    "                       return, no payback within the service life)\n"
    "Numbers read back as exactly the doubles the program computed; money texts use the\n"
    "locale's thousands separator.\n"
    "\n"
    "Exit codes: 0 calculated, 1 the file cannot be read (or holds no fan or pump\n"
    "project) or the output cannot be written, 2 the duty cycle does not add up to\n"
    "100 % or a lifetime option's value is outside its range, 4 calculated, but lines or\n"
    "values of the file were skipped, 64 wrong arguments (a lifetime option's value that\n"
    "is not a number included).\n";

// A lifetime option's value outside its range shares its exit code with a failed duty check.
constexpr int CliValueOutOfRange = 2;

// std::isfinite is false for NaN and both infinities, so 1.0/0.0 or 0.0/0.0 comes out as the JSON
// number 0, never as a string or null.
QJsonValue number(double value) {
    // Results never hold infinities or NaN; should one slip through, JSON gets 0. Qt writes
    // the shortest text that reads back as the same double.
    return std::isfinite(value) ? QJsonValue(value) : QJsonValue(0);
}

// Works for any iterable of numbers, whatever its element type: each element is cast to double and
// passed through number(), keeping the source order (for the duty arrays, 100 % flow first).
template <typename Array> QJsonArray numbers(const Array& values) {
    QJsonArray array;
    for (const auto value : values)
        array.append(number(static_cast<double>(value)));
    return array;
}

// An empty optional becomes JSON null, as the help promises for a missing IRR or payback. A
// present value still goes through number(), so a present NaN turns into 0, not null.
QJsonValue optionalNumber(const std::optional<double>& value) {
    return value ? number(*value) : QJsonValue(QJsonValue::Null);
}

// The lifetime figures of the drive against every method it is compared with.
QJsonObject lifetimeJson(const LifetimeResult& lifetime) {
    // QJsonObject keeps its keys sorted, so the printed order of these entries is alphabetical,
    // not the order in which they are inserted here.
    QJsonObject json;
    for (int i = 0; i < AnalysisInputCount; ++i) {
        // Each AnalysisInput names its JSON key and holds a pointer to its member of
        // lifetime.inputs. One loop therefore covers every lifetime input in the table.
        const AnalysisInput& input = analysisInput(i);
        json.insert(QString::fromLatin1(input.name), number(lifetime.inputs.*input.value));
    }
    json.insert(QStringLiteral("DriveAnnualKWh"), optionalNumber(lifetime.DriveAnnualKWh));
    QJsonObject methods;
    // One entry per compared method, keyed by m.key. insert replaces an existing key, so two
    // methods with the same key would leave only the later one.
    for (const MethodLifetime& m : lifetime.methods)
        methods.insert(QString::fromLatin1(m.key),
                       QJsonObject{{QStringLiteral("AnnualKWh"), optionalNumber(m.AnnualKWh)},
                                   {QStringLiteral("KWhSaved"), optionalNumber(m.KWhSaved)},
                                   {QStringLiteral("CO2SavedKg"), optionalNumber(m.CO2SavedKg)},
                                   {QStringLiteral("NetLifetimeSavings"),
                                    optionalNumber(m.NetLifetimeSavings)},
                                   {QStringLiteral("NPV"), optionalNumber(m.NPV)},
                                   {QStringLiteral("IRRPercent"), optionalNumber(m.IRRPercent)},
                                   {QStringLiteral("DiscountedPaybackYears"),
                                    optionalNumber(m.DiscountedPaybackYears)}});
    json.insert(QStringLiteral("methods"), methods);
    return json;
}

// ControlMethod holds pointers to members of CalcResults, so one function serves every method of
// both applications. For example, r.*method.hp picks that method's ten shaft powers.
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
    // A reference to the global results, not a copy. The caller must have run the calculation for
    // the same app first, or the JSON mixes in an older run.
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
    // Only the methods listed for this application are written: the fan's list or the pump's list,
    // as selected by applicationMethods(app).
    for (const ControlMethod& method : application.methods)
        methods.insert(QString::fromLatin1(method.key), methodJson(r, method));
    QJsonObject page;
    // Every control the results page names is written, with colorName turning its colour into
    // "black" or "red".
    for (const QString& name : ResultsPage::controlNames()) {
        const PageControl control = resultsPage().value(name);
        page.insert(name, QJsonObject{{QStringLiteral("text"), control.text},
                                      {QStringLiteral("visible"), control.visible},
                                      {QStringLiteral("color"), colorName(control.color)}});
    }
    // The duty percentages, hours and total hours are reached through the application's member
    // pointers, so the same code reads the fan fields or the pump fields.
    const QJsonObject root{{QStringLiteral("application"), QString::fromLatin1(application.name)},
                           {QStringLiteral("inputs"), inputs},
                           {QStringLiteral("DutyText"), dutyText},
                           {QStringLiteral("DutyPercent"), numbers(r.*application.dutyPercent)},
                           {QStringLiteral("Hours"), numbers(r.*application.hours)},
                           {QStringLiteral("TotalHours"), number(r.*application.totalHours)},
                           {QStringLiteral("AcrossLineTotalCost"), number(r.AcrossLineTotalCost)},
                           {QStringLiteral("AcrossLineAvailable"), r.AcrossLineAvailable},
                           {QStringLiteral("methods"), methods},
                           {QStringLiteral("page"), page},
                           {QStringLiteral("lifetime"), lifetimeJson(currentLifetime(app))}};
    // The whole object is built in memory and serialised once, indented.
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

} // namespace

int runCalc(const QStringList& args) {
    CliArguments arguments;
    QCommandLineParser& parser = arguments.parser;
    // One option per lifetime input, in the table's order. Index i later finds both the option and
    // analysisInput(i). The option names and their help text (unit and range) come from the table.
    std::vector<QCommandLineOption> lifetimeOptions; // [AnalysisInputId]
    for (int i = 0; i < AnalysisInputCount; ++i) {
        const AnalysisInput& input = analysisInput(i);
        lifetimeOptions.emplace_back(
            QString::fromLatin1(input.option),
            QStringLiteral("%1, %2").arg(QString::fromLatin1(input.unit), input.rangeText()),
            QStringLiteral("value"));
        // The lifetime options must be registered before parseCliArguments parses, or the parser
        // would reject them as unknown.
        parser.addOption(lifetimeOptions.back());
    }
    const QCommandLineOption formatOption = cliValueOption("format", "json, csv or xlsx", "name");
    const QCommandLineOption outputOption = cliValueOption("output", "results file", "file");
    parser.addOptions({formatOption, outputOption});
    // parseCliArguments returns 64 after a parse error or 0 after printing the help; only with
    // nothing returned does the command go on.
    if (const std::optional<int> done = parseCliArguments(arguments, "calc", CalcHelp, args))
        return *done;
    const QStringList files = parser.positionalArguments();
    // No file, or two or more, is a usage error with exit code 64.
    if (files.size() != 1)
        return cliUsage("calc", CalcHelp, QStringLiteral("expects exactly one project file"));
    // Trimmed and lower-cased, so "--format XLSX" or " csv " is accepted. Without the option the
    // value is empty and the output stays JSON.
    const QString formatName = parser.value(formatOption).trimmed().toLower();
    std::optional<TableFormat> table;
    if (formatName == QLatin1String("csv"))
        table = TableFormat::Csv;
    else if (formatName == QLatin1String("xlsx"))
        table = TableFormat::Xlsx;
    else if (parser.isSet(formatOption) && formatName != QLatin1String("json"))
        return cliUsage("calc", CalcHelp, QStringLiteral("--format needs json, csv or xlsx"));
    const QString output = parser.value(outputOption);
    // "--output ''" counts as a missing name. Without the option, output stays empty and the
    // results go to standard output.
    if (parser.isSet(outputOption) && output.isEmpty())
        return cliUsage("calc", CalcHelp, QStringLiteral("--output needs a file name"));
    if (hasControlCharacter(output))
        return cliUsage("calc", CalcHelp, controlCharacterInOutput());
    // Only the binary workbook is refused on a terminal. csv and JSON to a terminal are allowed,
    // and a redirected standard output is never a tty.
    if (table == TableFormat::Xlsx && output.isEmpty() && isatty(STDOUT_FILENO))
        return cliUsage("calc", CalcHelp,
                        QStringLiteral("an .xlsx workbook is not for a terminal: name the file "
                                       "with --output or redirect standard output"));

    // The options are checked before the project is read.
    std::array<std::optional<double>, AnalysisInputCount> overrides{};
    // Each given lifetime option is read by readAnalysisValue, which parses, rounds and
    // range-checks it. Any bad value ends the run before the project file is opened.
    for (int i = 0; i < AnalysisInputCount; ++i) {
        const QCommandLineOption& option = lifetimeOptions[static_cast<std::size_t>(i)];
        if (!parser.isSet(option))
            continue;
        const AnalysisInput& input = analysisInput(i);
        const QString text = parser.value(option);
        // The option is named back with its dashes in messages, e.g. "--service-life".
        const QString name = QStringLiteral("--") + QString::fromLatin1(input.option);
        double value = 0;
        switch (readAnalysisValue(input, text, &value)) {
        case AnalysisValueStatus::Ok:
            overrides[static_cast<std::size_t>(i)] = value;
            break;
        case AnalysisValueStatus::Malformed:
            // A value that is not a number is a usage error: exit 64, with the help.
            return cliUsage(
                "calc", CalcHelp,
                QStringLiteral("%1 needs a number with a point, not \"%2\"").arg(name, text));
        case AnalysisValueStatus::OutOfRange:
            // An out-of-range value, e.g. "--service-life 50" against 1 to 40, gets one line and
            // exit 2, without the help text.
            cliErr(QStringLiteral("enervane-cli calc: %1 must be from %2 (%3), not %4\n")
                       .arg(name, input.rangeText(), QString::fromLatin1(input.unit), text));
            return CliValueOutOfRange;
        }
    }

    // status is the load's exit code. projectCalculated tells whether results exist (0 or 4 per
    // the help). An unreadable file or a failed duty check returns its own code unchanged.
    const int status = loadAndCalculateProject(files.first());
    if (!projectCalculated(status))
        return status;
    bool overridden = false;
    // The overrides are written into the global Analysis only after the load, on top of whatever
    // the load set for the project.
    for (int i = 0; i < AnalysisInputCount; ++i) {
        if (const auto& value = overrides[static_cast<std::size_t>(i)]) {
            Analysis.*analysisInput(i).value = *value;
            overridden = true;
        }
    }
    // The static head changes the drive's power: the project is calculated again with the
    // values of this run.
    if (overridden) {
        // Recalculated only when an override was given; otherwise the results of the load stand.
        // ShowSavings comes after CalculateEnergy, as both the page and the lifetime figures read
        // the energy results.
        CalculateEnergy(Shared.AppType);
        ShowSavings(Shared.AppType);
    }
    QByteArray bytes;
    // The table is built from currentProjectEstimate(), the state just calculated, overrides
    // included.
    if (table) {
        QString problem;
        bytes = estimateTable(currentProjectEstimate(), *table, &problem);
        // estimateTable signals failure with empty bytes and a reason in problem. That ends the
        // run with exit 1.
        if (bytes.isEmpty()) {
            cliErr(QStringLiteral("enervane-cli calc: ") + problem + QLatin1Char('\n'));
            return CliProjectUnreadable;
        }
    } else {
        bytes = calculationJson(Shared.AppType);
    }
    // writeCliOutput has already printed "FILE: reason" when it fails, so only the exit code is
    // left to give.
    if (!writeCliOutput(bytes, output))
        return CliProjectUnreadable;
    // The load's status, not 0: a project whose lines were skipped still ends with 4 after a
    // successful write.
    return status;
}
