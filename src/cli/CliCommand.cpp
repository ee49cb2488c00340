/*
 * Provides what the subcommands share: the command table and its lookup, argument parsing with
 * -h/--help and usage messages, writing to standard output and standard error, the atomic result
 * writer, the terminal progress bar and the --jobs check. Every output goes through write() as
 * UTF-8 and is flushed at once. Standard error text is first stripped of control characters by
 * cliErr. The only state lives in each CliProgress.
 */
#include "cli/CliCommand.h"

#include "core/AtomicFile.h"
#include "core/Numbers.h"
#include "core/PrintableText.h"

#include <algorithm>
#include <cstdio>
#include <unistd.h>

namespace {

// Sorted by name.
constexpr CliCommand Commands[] = {
    {"calc", "Calculates a .KSF project: the results as JSON, CSV or an .xlsx workbook", runCalc,
     false},
    {"chart", "Writes an estimation graph of a .KSF project as a PNG, SVG or PDF picture", runChart,
     true},
    {"duty", "Works out a duty cycle from logged flow, speed or power data", runDuty, false},
    {"report", "Writes the energy reports of .KSF projects as PDF, RTF, HTML or pictures",
     runReport, true},
    {"summary", "Tabulates many .KSF projects: costs, savings, paybacks, NPV (CSV or .xlsx)",
     runSummary, false},
};

// Flushes after every write, so lines on standard output and standard error appear in order and a
// progress bar shows at once.
void write(std::FILE* stream, const QString& text) {
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stream);
    std::fflush(stream);
}

} // namespace

std::span<const CliCommand> cliCommands() {
    return Commands;
}

// A case-sensitive exact match: "Calc" finds nothing.
const CliCommand* findCliCommand(const QString& name) {
    for (const CliCommand& command : Commands)
        if (name == QLatin1String(command.name))
            return &command;
    return nullptr;
}

bool hasControlCharacter(const QString& text) {
    return std::any_of(text.cbegin(), text.cend(),
                       [](QChar c) { return c.category() == QChar::Other_Control; });
}

QString controlCharacterInOutput() {
    return QStringLiteral("--output must not contain control characters (a line break, a tab, "
                          "an escape)");
}

void cliOut(const QString& text) {
    write(stdout, text);
}

void cliErr(const QString& text) {
    // Messages name files and repeat arguments: their control characters are dropped, so
    // that a name holding escape sequences cannot drive the user's terminal.
    write(stderr, printableText(text, LineEnds::Keep));
}

CliProgress::CliProgress(int count, const QString& itemName)
    : total(count), items(itemName), active(isatty(STDERR_FILENO) != 0) {}

CliProgress::~CliProgress() {
    // The destructor removes a bar still on screen, even when a command returns early.
    finish();
}

void CliProgress::show(int done) {
    if (!active || total <= 0)
        return;
    constexpr int Width = 30;
    // The product is taken in 64 bits so a large done cannot overflow. For 512 of 2000:
    // 512*30/2000 = 7 marks and 23 dots.
    const int filled = static_cast<int>(static_cast<qint64>(done) * Width / total);
    const QString bar =
        QString(filled, QLatin1Char('#')) + QString(Width - filled, QLatin1Char('.'));
    // The leading carriage return puts each new bar over the last one.
    write(stderr, QStringLiteral("\r[%1] %2/%3 %4")
                      .arg(bar, wholeNumberText(done, QLatin1Char(',')),
                           wholeNumberText(total, QLatin1Char(',')), items));
    shown = true;
}

void CliProgress::finish() {
    if (!shown)
        return;
    // Back to the line start, then erase to its end.
    write(stderr, QStringLiteral("\r\x1b[K"));
    shown = false;
}

bool parseJobCount(const QString& text, int* jobs) {
    bool ok = false;
    const int value = text.toInt(&ok);
    // jobs is left untouched when the text is refused.
    if (!ok || value < 1 || value > 1024)
        return false;
    *jobs = value;
    return true;
}

bool writeCliOutput(const QByteArray& bytes, const QString& output) {
    if (output.isEmpty()) {
        std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stdout);
        std::fflush(stdout);
        return true;
    }
    if (const int error = writeFileAtomically(output, bytes)) {
        cliErr(output + QStringLiteral(": ") + fileWriteErrorText(output, error) +
               QLatin1Char('\n'));
        return false;
    }
    cliOut(output + QLatin1Char('\n'));
    return true;
}

int cliUsage(const char* command, const char* help, const QString& problem) {
    cliErr(QStringLiteral("enervane-cli %1: %2\n\n").arg(QLatin1String(command), problem));
    cliErr(QString::fromUtf8(help));
    return CliUsageError;
}

std::optional<int> parseCliArguments(CliArguments& arguments, const char* command, const char* help,
                                     const QStringList& args) {
    QCommandLineParser& parser = arguments.parser;
    const QCommandLineOption helpOption({QStringLiteral("h"), QStringLiteral("help")},
                                        QStringLiteral("Shows the command's help."));
    parser.addOption(helpOption);
    // The command name goes first because QCommandLineParser takes the first entry as the program
    // name and parses only what follows.
    arguments.ok = parser.parse(QStringList{QString::fromLatin1(command)} + args);
    if (!arguments.ok) {
        cliUsage(command, help, parser.errorText());
        return CliUsageError;
    }
    arguments.help = parser.isSet(helpOption);
    if (arguments.help) {
        cliOut(QString::fromUtf8(help));
        return 0;
    }
    return std::nullopt;
}

QCommandLineOption cliValueOption(const char* name, const char* meaning, const char* valueName) {
    return QCommandLineOption(QString::fromLatin1(name), QString::fromLatin1(meaning),
                              QString::fromLatin1(valueName));
}
