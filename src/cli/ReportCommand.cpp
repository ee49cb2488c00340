/*
 * Runs the `report` command. It checks the options and then settles each project's report path on
 * the main thread, refusing names with control characters, a report that would replace its own
 * project and two projects writing one file. It reads the setup and number marks once and hands
 * copies to makeReport, which runs on a worker pool and keeps each project's messages, status and
 * write error in that project's Job. After every worker is done, the jobs are told in the order
 * named, each written path is printed, and the statuses are combined into one exit code.
 */
#include "charts/ChartPicture.h"
#include "cli/CliCommand.h"
#include "cli/CliProject.h"
#include "core/AtomicFile.h"
#include "core/Numbers.h"
#include "core/SharedState.h"
#include "exchange/ProjectEstimate.h"
#include "exchange/WorkerPool.h"
#include "files/ProjectFile.h"
#include "reports/EnergyReport.h"
#include "reports/ReportOutput.h"
#include "setup/SetupOptions.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>

#include <vector>

namespace {

// The help is given to parseCliArguments and cliUsage; keep it in step with the options and exit
// codes of runReport.
const char* const ReportHelp =
    "Usage: enervane-cli report [--format pdf|rtf|html|gif|bmp|jpeg|tiff]\n"
    "                           [--output FILE | --output-dir DIR] [--jobs N]\n"
    "                           [--] FILE.KSF...\n"
    "\n"
    "Calculates each project as `enervane-cli calc` does and writes its two-page energy\n"
    "report (three pages with the setup's \"Include a lifetime and emissions page\"), with\n"
    "the program setup from the settings store and the graphs drawn as 3-D bar charts:\n"
    "  --format NAME    pdf (default), rtf, html, gif, bmp, jpeg or tiff; the pictures hold\n"
    "                   every page at 200 dots per inch (TIFF as pages, the others one\n"
    "                   above the other)\n"
    "  --output FILE    the file to write, exactly as named (one project only); default:\n"
    "                   beside the project, its name with the format's extension\n"
    "                   (Plant A.KSF -> Plant A.pdf)\n"
    "  --output-dir DIR write every report into DIR instead, under its project's name\n"
    "  --jobs N         reports made at the same time (default: the processor cores)\n"
    "\n"
    "Prints the path of every written report, one line each, in the order the projects are\n"
    "named; a name with a control character (a line break, a tab, an escape) is refused.\n"
    "A bar on standard error shows the progress of several projects when it is a terminal.\n"
    "Messages go to standard error as with `enervane-cli calc`; a project that cannot be\n"
    "read, calculated or written is told with the reason, and the others are still written.\n"
    "Exit codes: 0 written, 1 a project cannot be read (or holds no fan or pump project) or\n"
    "its report cannot be written, 2 the duty cycle of the one project named does not add\n"
    "up to 100 % (of several: 1), 4 written, but lines or values of a file were skipped,\n"
    "64 wrong arguments.\n";

// The report pictures of the command line: the bar chart in 3-D as the graphs page first
// shows it, so that a project's report is the program's with its first view.
constexpr int ReportGraphType = 5;

// One per named project, at the same index as in files. project, output and refused are set while
// planning; a worker fills the rest for its own index only, and the main thread reads them after
// runInParallel returns.
struct Job {
    QString project;
    QString output;
    QString refused; // the line that tells why the report is not made, found before any work
    // Kept so that the file's problems are told later on the main thread, in project order, not as
    // each worker finishes.
    std::vector<ProjectMessage> messages;
    qint64 questionCount = 0;
    // Unreadable until makeReport sets it; a refused job is never read by its status.
    EstimateStatus status = EstimateStatus::Unreadable;
    QString problem;
    QString writeError; // empty when written
};

// Each argument error returns here, and its value becomes the exit code.
int usage(const QString& problem) {
    return cliUsage("report", ReportHelp, problem);
}

// Reads, calculates and writes the report of one project; touches nothing of the program's
// state.
void makeReport(Job& job, const SetupOptions& setup, const NumberMarks& marks,
                const ReportInputs& base, ReportExportFormat format) {
    const ProjectSnapshot project =
        readProjectSnapshot(job.project, setup.AnalysisDefaults, ProblemsShown);
    // Copied before the estimate, so a project that cannot be calculated still has its reading
    // problems told.
    job.messages = project.messages;
    job.questionCount = project.questionCount;
    const EstimateOutcome outcome = estimateProject(project, job.project, setup, marks);
    job.status = outcome.status;
    job.problem = outcome.problem;
    // A failed estimate leaves writeError empty; tellProjectOutcome tells the reason from status
    // and problem later.
    if (outcome.status != EstimateStatus::Ok)
        return;
    const ProjectEstimate& estimate = outcome.estimate;
    // Each job starts from its own copy of the inputs read once on the main thread; then the
    // project-specific fields are replaced and the temporary folder is emptied.
    ReportInputs inputs = base;
    inputs.AppType = estimate.app;
    inputs.results = estimate.results;
    inputs.page = estimate.page;
    inputs.customer = project.customer;
    inputs.TempFolder.clear();
    // The graphs use the bar chart type and 3-D view named by ReportGraphType.
    inputs.Graphs = reportChartPictures(ReportGraphType, ChartView3D(), false, reportPictureSize(),
                                        estimate.results, setup, estimate.app, marks);
    const ReportDocument report = buildEnergyReport(inputs);
    QString problem;
    const QByteArray bytes = reportFileContent(report, format, ReportImageOptions(), &problem);
    // Empty content counts as a failure: problem becomes the write error, and no file is created.
    if (bytes.isEmpty()) {
        job.writeError = problem;
        return;
    }
    // Sets job.writeError only on failure, so that an empty one means written.
    writeFileTellingError(job.output, bytes, &job.writeError);
}

} // namespace

int runReport(const QStringList& args) {
    CliArguments arguments;
    QCommandLineParser& parser = arguments.parser;
    const QCommandLineOption formatOption = cliValueOption("format", "file format", "name");
    const QCommandLineOption outputOption = cliValueOption("output", "report file", "file");
    const QCommandLineOption folderOption =
        cliValueOption("output-dir", "folder of the reports", "dir");
    const QCommandLineOption jobsOption = cliValueOption("jobs", "reports at the same time", "n");
    parser.addOptions({formatOption, outputOption, folderOption, jobsOption});
    // A value means the command already ended (help or parse error) with that exit code.
    if (const std::optional<int> done = parseCliArguments(arguments, "report", ReportHelp, args))
        return *done;

    ReportExportFormat format = ReportExportFormat::Pdf;
    // Without --format the report is PDF.
    if (parser.isSet(formatOption) && !exportFormatByName(parser.value(formatOption), &format))
        return usage(QStringLiteral("--format needs pdf, rtf, html, gif, bmp, jpeg or tiff"));
    const QString output = parser.value(outputOption);
    if (parser.isSet(outputOption) && output.isEmpty())
        return usage(QStringLiteral("--output needs a file name"));
    if (hasControlCharacter(output))
        return usage(controlCharacterInOutput());
    const QString folder = parser.value(folderOption);
    if (parser.isSet(folderOption) && folder.isEmpty())
        return usage(QStringLiteral("--output-dir needs a folder"));
    // Both options name where reports go, so only one may be given.
    if (parser.isSet(outputOption) && parser.isSet(folderOption))
        return usage(QStringLiteral("--output and --output-dir cannot be given together"));
    // The folder is not created; it must exist before the command runs.
    if (parser.isSet(folderOption) && !QFileInfo(folder).isDir())
        return usage(QStringLiteral("--output-dir must name a folder that exists"));
    int jobCount = defaultJobCount();
    if (parser.isSet(jobsOption) && !parseJobCount(parser.value(jobsOption), &jobCount))
        return usage(QStringLiteral("--jobs needs a whole number from 1 to 1024"));
    const QStringList files = parser.positionalArguments();
    if (files.isEmpty())
        return usage(QStringLiteral("expects a project file"));
    // Several projects under one --output would all write the same file.
    if (files.size() > 1 && parser.isSet(outputOption))
        return usage(QStringLiteral("--output names one report; for several projects use "
                                    "--output-dir"));
    // A single project differs in three ways: its exit code is its own status, a bad derived name
    // is an argument error, and no progress bar is shown.
    const bool single = files.size() == 1;

    // Where every report goes, settled before any is made: two projects never write one file,
    // and no report replaces its own project.
    std::vector<Job> jobs(static_cast<std::size_t>(files.size()));
    // Keyed by absolute path, so "out/p.pdf" and "./out/p.pdf" are found to be one file.
    QHash<QString, QString> claimed; // report file -> the project that writes it
    for (qsizetype i = 0; i < files.size(); ++i) {
        Job& job = jobs[static_cast<std::size_t>(i)];
        job.project = files[i];
        if (!output.isEmpty()) {
            // Only possible with one project, checked above.
            job.output = output;
        } else {
            // Without --output-dir the report goes beside its project: "/data/Plant A.KSF" with
            // pdf becomes "/data/Plant A.pdf".
            const QDir dir = folder.isEmpty() ? QFileInfo(job.project).absoluteDir() : QDir(folder);
            job.output = dir.filePath(exportBaseNameOf(job.project) + QLatin1Char('.') +
                                      exportSuffix(format));
            // The printed path is a line of the output and names the written file.
            if (hasControlCharacter(job.output)) {
                // With one project, the command ends as an argument error; with several, only this
                // job is refused and the others are still made.
                if (single)
                    return usage(QStringLiteral("the report's name beside the project would "
                                                "contain control characters; name the report "
                                                "with --output"));
                job.refused = job.project + QStringLiteral(": the report's name would contain "
                                                           "control characters");
                continue;
            }
        }
        // A project named like its report (plant.pdf) would be replaced by it.
        const QString projectPath = QFileInfo(job.project).canonicalFilePath();
        // canonicalFilePath is empty for a file that does not exist, so a missing project skips
        // this check, and a report not yet written never matches. Symbolic links are resolved, so
        // a link to the project is caught.
        if (!projectPath.isEmpty() && QFileInfo(job.output).canonicalFilePath() == projectPath) {
            job.refused =
                job.output + QStringLiteral(": this is the project itself; name another --output");
            continue;
        }
        const QString target = QFileInfo(job.output).absoluteFilePath();
        // The first project named keeps the file: with --output-dir out, a/plant.KSF and
        // b/plant.KSF both want out/plant.pdf, and the second is refused.
        if (claimed.contains(target)) {
            job.refused =
                job.project + QStringLiteral(": its report %1 would replace the one of %2")
                                  .arg(job.output, claimed.value(target));
            continue;
        }
        claimed.insert(target, job.project);
    }

    // The program's setup and marks, read once; the projects are then worked on by threads
    // that touch nothing of the program's state.
    InitSharedState(TempFolderUse::None);
    // The settings are read only after every argument and path check has passed.
    Load_OPT();
    // Value copies are taken so that the workers read only these and never the shared Setup.
    const SetupOptions setup = Setup;
    const NumberMarks marks = currentNumberMarks();
    const ReportInputs base = currentReportInputs();

    {
        // Lives in this block only, so the progress object is gone before any result line is
        // printed.
        CliProgress progress(static_cast<int>(files.size()), QStringLiteral("reports"));
        // Runs the jobs on up to jobCount threads; the second callback reports how many are done.
        runInParallel(
            static_cast<int>(jobs.size()), jobCount,
            [&](int i) {
                Job& job = jobs[static_cast<std::size_t>(i)];
                // Refused jobs get no work; their line is told in the loop below.
                if (job.refused.isEmpty())
                    makeReport(job, setup, marks, base, format);
            },
            [&](int done) {
                if (!single)
                    progress.show(done);
            });
    }

    // singleStatus keeps the last job's status, and it is used only when one project was named.
    int failed = 0;
    bool skipped = false;
    int singleStatus = CliProjectOk;
    for (Job& job : jobs) {
        int status = CliProjectUnreadable;
        if (!job.refused.isEmpty()) {
            cliErr(job.refused + QLatin1Char('\n'));
        } else {
            // Prints the project's messages and returns its status; a duty cycle that does not add
            // up to 100 gives 2.
            status = tellProjectOutcome(job.project, job.messages, job.questionCount, job.status,
                                        job.problem);
            // A write error is told only for a calculated project, since any other status already
            // fails.
            if (projectCalculated(status) && !job.writeError.isEmpty()) {
                cliErr(job.output + QStringLiteral(": ") + job.writeError + QLatin1Char('\n'));
                status = CliProjectUnreadable;
            }
        }
        singleStatus = status;
        // For several projects a duty failure (2) is only one more failure, so the command returns
        // 1, as the help says.
        if (!projectCalculated(status)) {
            ++failed;
            continue;
        }
        skipped = skipped || status == CliProjectLinesSkipped;
        // Only written reports are printed, in the order the projects were named.
        cliOut(job.output + QLatin1Char('\n'));
    }
    if (single)
        return singleStatus;
    if (failed > 0) {
        // For example, "2 of 5 reports could not be written", with both numbers written with the
        // setup's thousands mark.
        cliErr(QStringLiteral("enervane-cli report: %1 of %2 reports could not be written\n")
                   .arg(wholeNumberText(failed, marks.ThousandsMark),
                        wholeNumberText(files.size(), marks.ThousandsMark)));
        return CliProjectUnreadable;
    }
    return skipped ? CliProjectLinesSkipped : CliProjectOk;
}
