/*
 * Runs the `duty` command. It checks every option before any file is read, then passes the log and
 * a DutyImportOptions to importDutyCycle, prints the notes and then the ten percentages, and stops
 * there unless a project copy is asked for. For a copy, it reads the project into a snapshot away
 * from the program's state and tells its problems through tellProjectOutcome, as `calc` does. It
 * then overwrites the snapshot's duty records with the new percentages and writes the result. The
 * exit code is a CliProjectStatus value, or the value cliUsage returns for wrong arguments.
 */
#include "cli/CliCommand.h"
#include "cli/CliProject.h"
#include "core/ApplicationKind.h"
#include "core/Numbers.h"
#include "core/SharedState.h"
#include "exchange/DutyImport.h"
#include "exchange/ProjectEstimate.h"
#include "files/ProjectFile.h"
#include "platform/Desktop.h"
#include "setup/SetupOptions.h"

namespace {

// The help is passed both to parseCliArguments and to cliUsage, so keep its options and exit codes
// in step with what runDuty adds and returns.
const char* const DutyHelp =
    "Usage: enervane-cli duty [--column NAME|NUMBER] [--kind flow|speed|power]\n"
    "                         [--rated VALUE] [--time-column NAME|NUMBER]\n"
    "                         [--project FILE.KSF --output FILE.KSF] [--] LOG\n"
    "\n"
    "Works out a duty cycle from logged data and prints its ten percentages on one line,\n"
    "100 % flow first, whole numbers that add up to 100.\n"
    "LOG is a CSV or tab-separated text with a header row; the delimiter (comma,\n"
    "semicolon or tab) is found from it, and a comma is a decimal mark where it is not the\n"
    "delimiter. One sample a row:\n"
    "  --column NAME|NUMBER       the column of the values, by its name or number from 1;\n"
    "                             default: the first column whose first value is a number\n"
    "  --kind flow|speed|power    what the values are (default flow): the flow is\n"
    "                             value / rated, for a speed the same (flow follows speed),\n"
    "                             for a power (value / rated)^(1/3) (the cube law)\n"
    "  --rated VALUE              the rated flow, speed or power (default: the largest value)\n"
    "  --time-column NAME|NUMBER  times (ISO 8601, or seconds): each sample then weighs the\n"
    "                             time to the next one, the last the median interval; a gap\n"
    "                             longer than ten median intervals counts as off (its sample\n"
    "                             weighs the median interval). Without it every sample\n"
    "                             weighs the same.\n"
    "A flow below 5 % is off and left out, one above 100 % counts as 100 %; the others go to\n"
    "the nearest tenth from 10 % to 100 % (exactly halfway goes up). The percentages are\n"
    "rounded by the largest remainder (a tie goes to the higher flow). Rows that are not a\n"
    "number, miss the column or have a bad time are skipped and counted on standard error.\n"
    "  --project FILE.KSF --output FILE.KSF\n"
    "                             also write a copy of the project with this duty cycle and\n"
    "                             print its path (the project's problems are told as with\n"
    "                             `enervane-cli calc`)\n"
    "Exit codes: 0 done, 1 no duty cycle in the log (no valid row, every sample off) or the\n"
    "project cannot be read or written, 4 written, but lines or values of the project were\n"
    "skipped, 64 wrong arguments.\n";

// Each argument error returns here, and runDuty passes on cliUsage's value as its exit code.
int usage(const QString& problem) {
    return cliUsage("duty", DutyHelp, problem);
}

} // namespace

int runDuty(const QStringList& args) {
    CliArguments arguments;
    QCommandLineParser& parser = arguments.parser;
    const QCommandLineOption columnOption = cliValueOption("column", "value column", "column");
    const QCommandLineOption kindOption = cliValueOption("kind", "flow, speed or power", "kind");
    const QCommandLineOption ratedOption = cliValueOption("rated", "rated value", "value");
    const QCommandLineOption timeOption = cliValueOption("time-column", "time column", "column");
    const QCommandLineOption projectOption = cliValueOption("project", "project to copy", "file");
    const QCommandLineOption outputOption = cliValueOption("output", "project to write", "file");
    parser.addOptions(
        {columnOption, kindOption, ratedOption, timeOption, projectOption, outputOption});
    // A value means parsing already finished the command (help shown or bad arguments), and that
    // value is the exit code; an empty optional goes on.
    if (const std::optional<int> done = parseCliArguments(arguments, "duty", DutyHelp, args))
        return *done;
    const QStringList logs = parser.positionalArguments();
    // Both no log and two logs are refused, since only one duty cycle is printed.
    if (logs.size() != 1)
        return usage(QStringLiteral("expects exactly one log file"));
    const QString& log = logs.first();

    // Must come before the next line, which reads the thousands mark from the shared state it sets
    // up.
    InitSharedState(TempFolderUse::None);
    DutyImportOptions options;
    options.thousandsMark = Shared.ThousandsMark;
    options.column = parser.value(columnOption);
    options.timeColumn = parser.value(timeOption);
    // An unset --column leaves the text empty, which is the default case; a --column given as
    // blanks is refused so that it is not taken silently for that default.
    if (parser.isSet(columnOption) && options.column.trimmed().isEmpty())
        return usage(QStringLiteral("--column needs a name or a number"));
    if (parser.isSet(timeOption) && options.timeColumn.trimmed().isEmpty())
        return usage(QStringLiteral("--time-column needs a name or a number"));
    // Trimmed and lowercased, so " Power" is accepted; without --kind, options.kind keeps its
    // default.
    if (parser.isSet(kindOption)) {
        const QString kind = parser.value(kindOption).trimmed().toLower();
        if (kind == QLatin1String("flow"))
            options.kind = DutyKind::Flow;
        else if (kind == QLatin1String("speed"))
            options.kind = DutyKind::Speed;
        else if (kind == QLatin1String("power"))
            options.kind = DutyKind::Power;
        else
            return usage(QStringLiteral("--kind needs flow, speed or power"));
    }
    if (parser.isSet(ratedOption)) {
        double rated = 0;
        // The negated comparison also refuses NaN, because every comparison with NaN is false; "0"
        // and "-3" are refused too. Only the text is kept, in the next line; the parsed number
        // just checks it.
        if (!parseWellFormedNumber(parser.value(ratedOption), &rated) || !(rated > 0))
            return usage(QStringLiteral("--rated needs a number greater than 0, with a point"));
        options.rated = parser.value(ratedOption);
    }
    const QString project = parser.value(projectOption);
    const QString output = parser.value(outputOption);
    // Exactly one of the pair is refused; both or neither pass.
    if (parser.isSet(projectOption) != parser.isSet(outputOption))
        return usage(QStringLiteral("--project and --output go together"));
    if (parser.isSet(projectOption) && (project.isEmpty() || output.isEmpty()))
        return usage(QStringLiteral("--project and --output need file names"));
    // Refused before the log is read, so a bad output name costs no work.
    if (hasControlCharacter(output))
        return usage(controlCharacterInOutput());

    // Notes are told even when the import fails, and before its error line.
    const DutyImportResult duty = importDutyCycle(log, options);
    for (const QString& note : duty.notes)
        cliErr(QStringLiteral("information: %1: %2\n").arg(log, note));
    if (!duty.ok) {
        cliErr(QStringLiteral("error: %1: %2\n").arg(log, duty.error));
        return CliProjectUnreadable;
    }
    // Ten shares, 100 % flow first, for example "0 0 10 20 30 20 10 10 0 0", which adds up to 100.
    QStringList percent;
    for (int share : duty.percent)
        percent << QString::number(share);
    cliOut(percent.join(QLatin1Char(' ')) + QLatin1Char('\n'));
    if (project.isEmpty())
        return CliProjectOk;

    // A copy of the project with the duty cycle, written as the program writes a project.
    Load_OPT();
    ProjectSnapshot copy = readProjectSnapshot(project, Setup.AnalysisDefaults, ProblemsShown);
    // No duty check is made here: the project's own duty cycle is about to be replaced, so
    // DutyNot100 is never passed.
    const EstimateStatus status = !copy.read                         ? EstimateStatus::Unreadable
                                  : isEstimatedApplication(copy.app) ? EstimateStatus::Ok
                                                                     : EstimateStatus::NotFanOrPump;
    const int read = tellProjectOutcome(project, copy.messages, copy.questionCount, status,
                                        notFanOrPumpMessage());
    // Only a status of 0 or 4 goes on to write; 1 is returned with nothing written.
    if (!projectCalculated(read))
        return read;
    // Records are checked for null. A1 tags 10 to 19 map to duty.percent[0] to [9]; tag 10 takes
    // the 100 % flow share, tag 19 the last. A share whose record is missing from the snapshot is
    // not added.
    for (auto& record : copy.parameters) {
        if (record && record->listText() == QLatin1String("A1") && record->tagNumber >= 10 &&
            record->tagNumber <= 19)
            record->value = static_cast<float>(duty.percent[record->tagNumber - 10u]);
    }
    if (!writeCliOutput(projectFileContent(copy, currentProjectFileStamp()), output))
        return CliProjectUnreadable;
    // A written copy still returns 4 when lines of the project were skipped.
    return read;
}
