#include "calc/CalcResults.h"
#include "charts/ChartPicture.h"
#include "cli/CliCommand.h"
#include "cli/CliProject.h"
#include "core/SharedState.h"
#include "reports/EnergyReport.h"
#include "reports/ReportOutput.h"
#include "setup/SetupOptions.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

const char* const ReportHelp =
    "Usage: enervane-cli report [--format pdf|rtf|html|gif|bmp|jpeg|tiff] [--output FILE]\n"
    "                           [--] FILE.KSF\n"
    "\n"
    "Calculates the project as `enervane-cli calc` does and writes its two-page energy\n"
    "report (three pages with the setup's \"Include a lifetime and emissions page\"), with\n"
    "the program setup from the settings store and the graphs drawn as 3-D bar charts:\n"
    "  --format NAME  pdf (default), rtf, html, gif, bmp, jpeg or tiff; the pictures hold\n"
    "                 every page at 200 dots per inch (TIFF as pages, the others one\n"
    "                 above the other)\n"
    "  --output FILE  the file to write, exactly as named; default: beside the project,\n"
    "                 its name with the format's extension (Plant A.KSF -> Plant A.pdf)\n"
    "\n"
    "Prints the written file's path as the last line; a name with a control character\n"
    "(a line break, a tab, an escape) is refused. Messages go to standard error as with\n"
    "`enervane-cli calc`.\n"
    "Exit codes: 0 written, 1 the project cannot be read (or holds no fan or pump project)\n"
    "or the report cannot be written, 2 the duty cycle does not add up to 100 %,\n"
    "4 written, but lines or values of the file were skipped, 64 wrong arguments.\n";

// The report pictures of the command line: the bar chart in 3-D as the graphs page first
// shows it, so that a project's report is the program's with its first view.
constexpr int ReportGraphType = 5;

} // namespace

int runReport(const QStringList& args) {
    CliArguments arguments;
    QCommandLineParser& parser = arguments.parser;
    const QCommandLineOption formatOption(QStringLiteral("format"), QStringLiteral("file format"),
                                          QStringLiteral("name"));
    const QCommandLineOption outputOption(QStringLiteral("output"), QStringLiteral("report file"),
                                          QStringLiteral("file"));
    parser.addOptions({formatOption, outputOption});
    parseCliArguments(arguments, "report", ReportHelp, args);
    if (!arguments.ok)
        return CliUsageError;
    if (arguments.help)
        return 0;

    ReportExportFormat format = ReportExportFormat::Pdf;
    if (parser.isSet(formatOption) && !exportFormatByName(parser.value(formatOption), &format))
        return cliUsage("report", ReportHelp,
                        QStringLiteral("--format needs pdf, rtf, html, gif, bmp, jpeg or tiff"));
    QString output = parser.value(outputOption);
    if (parser.isSet(outputOption) && output.isEmpty())
        return cliUsage("report", ReportHelp, QStringLiteral("--output needs a file name"));
    if (hasControlCharacter(output))
        return cliUsage("report", ReportHelp, controlCharacterInOutput());
    const QStringList files = parser.positionalArguments();
    if (files.size() != 1)
        return cliUsage("report", ReportHelp,
                        files.isEmpty() ? QStringLiteral("expects a project file")
                                        : QStringLiteral("expects one project file"));
    const QString project = files.first();
    if (output.isEmpty()) {
        output = QFileInfo(project).absoluteDir().filePath(exportBaseNameOf(project) +
                                                           QLatin1Char('.') + exportSuffix(format));
        // The printed path is the last line of the output and names the written file.
        if (hasControlCharacter(output))
            return cliUsage("report", ReportHelp,
                            QStringLiteral("the report's name beside the project would contain "
                                           "control characters; name the report with --output"));
    }

    const int status = loadAndCalculateProject(project);
    if (!projectCalculated(status))
        return status;

    // A project named like its report (plant.pdf) would be replaced by it.
    const QString projectPath = QFileInfo(project).canonicalFilePath();
    if (QFileInfo(output).canonicalFilePath() == projectPath) {
        cliErr(output + QStringLiteral(": this is the project itself; name another --output\n"));
        return CliProjectUnreadable;
    }

    // The report reads its graphs from picture files, as in the program; here they live in a
    // private folder of their own that goes again when the report is written.
    QTemporaryDir pictures;
    if (!pictures.isValid()) {
        cliErr(QStringLiteral("enervane-cli report: no folder for the report's graphs: ") +
               pictures.errorString() + QLatin1Char('\n'));
        return CliProjectUnreadable;
    }
    ChartView3D view; // 3-D, depth 15, orthogonal
    if (const int failed = writeReportPictureFiles(pictures.path(), ReportGraphType, view, false,
                                                   Results, Setup, Shared.AppType)) {
        cliErr(QStringLiteral("enervane-cli report: graph %1 could not be drawn\n").arg(failed));
        return CliProjectUnreadable;
    }
    ReportInputs inputs = currentReportInputs();
    inputs.TempFolder = pictures.path();
    const ReportDocument report = buildEnergyReport(inputs);

    QString problem;
    if (!writeReportFile(report, format, ReportImageOptions(), output, &problem)) {
        cliErr(output + QStringLiteral(": ") + problem + QLatin1Char('\n'));
        return CliProjectUnreadable;
    }
    cliOut(output + QLatin1Char('\n'));
    return status;
}
