/*
 * Runs the `summary` command. It checks the options, reads the setup and number marks once, and
 * then reads and estimates every project on a worker pool, each worker filling only the Outcome at
 * its own index. Once all are done, the outcomes are told in the order named; calculated projects
 * give a table row, and the others are counted and left out. The rows become one CSV or XLSX table
 * written by writeCliOutput, and the exit code puts a failure before skipped lines.
 */
#include "cli/CliCommand.h"
#include "cli/CliProject.h"
#include "core/Numbers.h"
#include "core/SharedState.h"
#include "exchange/Portfolio.h"
#include "exchange/ProjectEstimate.h"
#include "exchange/TableExport.h"
#include "exchange/WorkerPool.h"
#include "files/ProjectFile.h"
#include "setup/SetupOptions.h"

#include <QList>

#include <vector>

namespace {

// The help is given to parseCliArguments and cliUsage; keep it in step with the options and exit
// codes of runSummary.
const char* const SummaryHelp =
    "Usage: enervane-cli summary [--output FILE.csv|FILE.xlsx] [--jobs N] [--] FILE.KSF...\n"
    "\n"
    "Calculates every project as `enervane-cli calc` does and writes one table of them:\n"
    "a row per project, in the order named, and a row of totals:\n"
    "  file, project, application, motor_hp,\n"
    "  annual_cost_no_control, annual_cost_vfd, annual_cost_damper, annual_cost_vane,\n"
    "  annual_cost_valve, annual_cost_custom1, annual_cost_custom2, drive_cost,\n"
    "  savings_no_control, savings_throttling, payback_no_control, payback_throttling,\n"
    "  kwh_saved_no_control, kwh_saved_throttling, co2_saved_kg_no_control,\n"
    "  co2_saved_kg_throttling, npv_no_control, npv_throttling\n"
    "(throttling: the damper of a fan, the valve of a pump; savings, kWh, CO2 and NPV are\n"
    "the drive's against that method; a payback is years, Immediate or Never; an amount a\n"
    "project does not have is empty). The totals row sums every column but the paybacks.\n"
    "  --output FILE  FILE.csv or FILE.xlsx (replaced in one step; its path is printed);\n"
    "                 without it the table goes to standard output as CSV\n"
    "  --jobs N       projects calculated at the same time (default: the processor cores)\n"
    "\n"
    "A bar on standard error shows the progress when it is a terminal. The problems of the\n"
    "files go to standard error as with `enervane-cli calc`, and so does every project that\n"
    "cannot be calculated, with the reason; it is left out of the table.\n"
    "Exit codes: 0 written, 1 a project could not be read or calculated (the others are\n"
    "written) or the table cannot be written, 4 written, but lines or values of a file were\n"
    "skipped, 64 wrong arguments.\n";

// One per named file, at the same index. A worker writes it, and the main thread reads it only
// after runInParallel returns.
struct Outcome {
    std::vector<ProjectMessage> messages;
    qint64 questionCount = 0;
    EstimateStatus status = EstimateStatus::Unreadable;
    QString problem;
    // Filled only when the estimate succeeded; otherwise it stays default and is never used.
    PortfolioRow row;
};

} // namespace

int runSummary(const QStringList& args) {
    CliArguments arguments;
    QCommandLineParser& parser = arguments.parser;
    const QCommandLineOption outputOption = cliValueOption("output", "table file", "file");
    const QCommandLineOption jobsOption = cliValueOption("jobs", "projects at the same time", "n");
    parser.addOptions({outputOption, jobsOption});
    // A value means the command already ended (help or parse error) with that exit code.
    if (const std::optional<int> done = parseCliArguments(arguments, "summary", SummaryHelp, args))
        return *done;
    const QStringList files = parser.positionalArguments();
    if (files.isEmpty())
        return cliUsage("summary", SummaryHelp, QStringLiteral("expects project files"));
    // parseJobCount refuses counts outside 1 to 1024, as the message below says.
    int jobs = defaultJobCount();
    if (parser.isSet(jobsOption) && !parseJobCount(parser.value(jobsOption), &jobs))
        return cliUsage("summary", SummaryHelp,
                        QStringLiteral("--jobs needs a whole number from 1 to 1024"));
    const QString output = parser.value(outputOption);
    TableFormat format = TableFormat::Csv;
    // Without --output the format stays CSV, and no name checks are needed.
    if (parser.isSet(outputOption)) {
        if (output.isEmpty())
            return cliUsage("summary", SummaryHelp, QStringLiteral("--output needs a file name"));
        // The extension picks the format: "plants.xlsx" gives Xlsx; any other extension is
        // refused.
        if (!tableFormatOfFile(output, &format))
            return cliUsage("summary", SummaryHelp,
                            QStringLiteral("--output must end in .csv or .xlsx"));
        if (hasControlCharacter(output))
            return cliUsage("summary", SummaryHelp, controlCharacterInOutput());
    }

    // The program's setup and marks, read once; the projects are then worked on by threads
    // that touch nothing of the program's state.
    InitSharedState(TempFolderUse::None);
    Load_OPT();
    // Value copies are taken so that the workers read only these and never the shared Setup.
    const SetupOptions setup = Setup;
    const NumberMarks marks = currentNumberMarks();

    // Sized before the threads start, so the vector never grows while workers write to their own
    // entries.
    std::vector<Outcome> outcomes(static_cast<std::size_t>(files.size()));
    {
        CliProgress progress(static_cast<int>(files.size()), QStringLiteral("projects"));
        runInParallel(
            static_cast<int>(files.size()), jobs,
            [&](int i) {
                const QString& file = files[i];
                const ProjectSnapshot project =
                    readProjectSnapshot(file, setup.AnalysisDefaults, ProblemsShown);
                // estimateProject works on the snapshot, so projects calculated at the same time
                // do not share the program's state.
                const EstimateOutcome estimate = estimateProject(project, file, setup, marks);
                Outcome& outcome = outcomes[static_cast<std::size_t>(i)];
                outcome.messages = project.messages;
                outcome.questionCount = project.questionCount;
                outcome.status = estimate.status;
                outcome.problem = estimate.problem;
                if (estimate.status == EstimateStatus::Ok)
                    outcome.row = portfolioRow(estimate.estimate);
            },
            [&](int done) { progress.show(done); });
    }

    QList<PortfolioRow> rows;
    bool failed = false;
    bool skipped = false;
    // Telling happens here, in the order the files were named, so different projects' messages
    // never mix.
    for (std::size_t i = 0; i < outcomes.size(); ++i) {
        Outcome& outcome = outcomes[i];
        const int status =
            tellProjectOutcome(files[static_cast<qsizetype>(i)], outcome.messages,
                               outcome.questionCount, outcome.status, outcome.problem);
        if (!projectCalculated(status)) {
            failed = true;
            continue;
        }
        skipped = skipped || status == CliProjectLinesSkipped;
        // The row is moved out, since each outcome is visited only once.
        rows.append(std::move(outcome.row));
    }
    // The failed count is the files without a row: 5 files and 3 rows give "2 of 5".
    if (failed)
        cliErr(QStringLiteral("enervane-cli summary: %1 of %2 projects could not be calculated "
                              "and are not in the table\n")
                   .arg(wholeNumberText(files.size() - rows.size(), marks.ThousandsMark),
                        wholeNumberText(files.size(), marks.ThousandsMark)));

    QByteArray table;
    // Building the XLSX can fail with a reason, and then nothing is written; the CSV is built
    // without a failure case.
    if (format == TableFormat::Xlsx) {
        QString problem;
        table = portfolioXlsx(rows, setup, marks, &problem);
        if (table.isEmpty()) {
            cliErr(output + QStringLiteral(": ") + problem + QLatin1Char('\n'));
            return CliProjectUnreadable;
        }
    } else {
        table = portfolioCsv(rows);
    }
    if (!writeCliOutput(table, output))
        return CliProjectUnreadable;
    // A failed project gives 1 even though the table was written, and this comes before a skipped
    // line's 4.
    return failed ? CliProjectUnreadable : skipped ? CliProjectLinesSkipped : CliProjectOk;
}
