/*
 * Runs the chart subcommand, which turns one estimation graph of a project into a picture file.
 * runChart checks all arguments before the project is read: graph, type, 3-D view, size, the
 * single project file and the output name with its suffix. It then loads and calculates the
 * project as calc does and builds a ChartModel from the global Results, Setup and Shared.AppType.
 * exportChart writes that model at the requested size. A non-empty message from exportChart means
 * failure and exit 3; otherwise the load's status is returned.
 */
#include "calc/CalcResults.h"
#include "charts/ChartBuilder.h"
#include "charts/ChartPicture.h"
#include "cli/CliCommand.h"
#include "cli/CliProject.h"
#include "core/SharedState.h"
#include "setup/SetupOptions.h"

#include <QRegularExpression>
#include <QSize>

namespace {

const char* const ChartHelp =
    "Usage: enervane-cli chart --graph cost|hours|time --output FILE.png|.svg|.pdf\n"
    "                          [--type 1-6] [--flat] [--rotation 270-360] [--depth 1-100]\n"
    "                          [--pattern] [--size WxH] [--] FILE.KSF\n"
    "\n"
    "Calculates the project as `enervane-cli calc` does and writes one of its estimation\n"
    "graphs as a picture, the way the program draws it:\n"
    "  --graph cost|hours|time  the annual operating cost per control method, the annual\n"
    "                           hours or the percentage of time per flow point\n"
    "  --type N                 1 area, 2 line, 3 horizontal bar, 4 point, 5 bar (default),\n"
    "                           6 fast line\n"
    "  --flat                   2-D instead of 3-D\n"
    "  --rotation DEGREES       turn the 3-D box (270 side-on .. 360 face-on) and show it\n"
    "                           in perspective; without it the 3-D view is orthogonal\n"
    "  --depth PERCENT          3-D depth, percent of the plot width (default 15)\n"
    "  --pattern                hatch fills for black-and-white printing\n"
    "  --size WxH               picture size in pixels (PDF: points), default 800x500\n"
    "  --output FILE            .png, .svg or .pdf\n"
    "\n"
    "Messages go to standard error as with `enervane-cli calc`.\n"
    "Exit codes: 0 written, 1 the file cannot be read (or holds no fan or pump project),\n"
    "2 the duty cycle does not add up to 100 %, 3 the picture cannot be written,\n"
    "4 written, but lines or values of the file were skipped, 64 wrong arguments (also\n"
    "a control character in the --output name).\n";

// Sits between the duty-check failure (2) and the skipped-lines code (4) in the exit codes the
// help lists.
constexpr int CliPictureFailed = 3;

// Every argument problem of this command goes through here and returns 64.
int usage(const QString& problem) {
    return cliUsage("chart", ChartHelp, problem);
}

// toInt rejects fractions and words, so "5.0" or "five" fails. value is written before the range
// check, but callers return at once on false.
bool wholeNumberIn(const QString& text, int low, int high, int& value) {
    bool ok = false;
    value = text.toInt(&ok);
    return ok && value >= low && value <= high;
}

} // namespace

int runChart(const QStringList& args) {
    CliArguments arguments;
    QCommandLineParser& parser = arguments.parser;
    const QCommandLineOption graphOption = cliValueOption("graph", "cost, hours or time", "graph");
    const QCommandLineOption outputOption = cliValueOption("output", "picture file", "file");
    const QCommandLineOption typeOption = cliValueOption("type", "graph type 1-6", "n");
    const QCommandLineOption depthOption = cliValueOption("depth", "3-D depth 1-100", "percent");
    const QCommandLineOption rotationOption =
        cliValueOption("rotation", "3-D rotation 270-360", "degrees");
    const QCommandLineOption sizeOption = cliValueOption("size", "picture size WxH", "size");
    const QCommandLineOption flatOption(QStringLiteral("flat"), QStringLiteral("2-D"));
    const QCommandLineOption patternOption(QStringLiteral("pattern"), QStringLiteral("hatches"));
    parser.addOptions({graphOption, outputOption, typeOption, depthOption, rotationOption,
                       sizeOption, flatOption, patternOption});
    if (const std::optional<int> done = parseCliArguments(arguments, "chart", ChartHelp, args))
        return *done;

    // Bar chart unless --type says otherwise.
    int type = 5;
    if (parser.isSet(typeOption) && !wholeNumberIn(parser.value(typeOption), 1, 6, type))
        return usage(QStringLiteral("--type needs a number from 1 to 6"));
    ChartView3D view;
    // --flat only turns the 3-D view off; a given --depth is still checked.
    view.enabled = !parser.isSet(flatOption);
    if (parser.isSet(depthOption) && !wholeNumberIn(parser.value(depthOption), 1, 100, view.depth))
        return usage(QStringLiteral("--depth needs a number from 1 to 100"));
    // Without --rotation the 3-D view is orthogonal. With it, e.g. "--rotation 300", the value is
    // range-checked and the view drawn in perspective.
    view.orthogonal = !parser.isSet(rotationOption);
    if (!view.orthogonal && !wholeNumberIn(parser.value(rotationOption), 270, 360, view.rotation))
        return usage(QStringLiteral("--rotation needs a number from 270 to 360"));
    QSize size(800, 500);
    if (parser.isSet(sizeOption)) {
        // One to five digits on each side of an x or X. The five-digit limit keeps toInt within
        // range, and the 100 to 10000 check below does the rest.
        static const QRegularExpression form(QStringLiteral("^(\\d{1,5})[xX](\\d{1,5})$"));
        const QRegularExpressionMatch m = form.match(parser.value(sizeOption));
        // A text that does not match gives 0 x 0, which fails the range check. So "800 x 500" and
        // "50x50" both end in the same message.
        const int w = m.hasMatch() ? m.captured(1).toInt() : 0;
        const int h = m.hasMatch() ? m.captured(2).toInt() : 0;
        if (w < 100 || h < 100 || w > 10000 || h > 10000)
            return usage(QStringLiteral("--size needs WxH, each from 100 to 10000"));
        size = QSize(w, h);
    }
    // Zero files and several files get different messages, both with exit 64.
    const QStringList files = parser.positionalArguments();
    if (files.isEmpty())
        return usage(QStringLiteral("expects a project file"));
    if (files.size() > 1)
        return usage(QStringLiteral("expects one project file"));
    // A negative index means the --graph value is not one of cost, hours or time.
    const int entry = graphSelectionIndex(parser.value(graphOption));
    if (entry < 0)
        return usage(QStringLiteral("--graph needs cost, hours or time"));
    // --output is required here, since a picture is never written to standard output.
    const QString output = parser.value(outputOption);
    if (output.isEmpty())
        return usage(QStringLiteral("--output needs a file name"));
    if (hasControlCharacter(output))
        return usage(controlCharacterInOutput());
    // section(-1) is the text after the last dot. The indexOf check is needed because a name
    // without any dot, such as "png", would otherwise pass as its own suffix. "Chart.PNG" passes
    // as "png".
    const QString suffix = output.section(QLatin1Char('.'), -1).toLower();
    if (output.indexOf(QLatin1Char('.')) < 0 ||
        !QStringList{QStringLiteral("png"), QStringLiteral("svg"), QStringLiteral("pdf")}.contains(
            suffix))
        return usage(QStringLiteral("--output must end in .png, .svg or .pdf"));

    // The file is read only after every argument has been accepted.
    const int status = loadAndCalculateProject(files.first());
    if (!projectCalculated(status))
        return status;

    // entry indexes the graph the same way EstimationGraph does. The pattern flag chooses hatch
    // fills.
    const ChartModel model =
        buildGraphChart(static_cast<EstimationGraph>(entry), type, view,
                        parser.isSet(patternOption), Results, Setup, Shared.AppType);
    const QString problem = exportChart(model, output, size);
    if (!problem.isEmpty()) {
        cliErr(QStringLiteral("enervane-cli chart: ") + problem + QLatin1Char('\n'));
        return CliPictureFailed;
    }
    // 0 or 4, as returned by the load.
    return status;
}
