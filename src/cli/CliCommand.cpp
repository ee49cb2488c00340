#include "cli/CliCommand.h"

#include <algorithm>
#include <cstdio>

namespace {

// Sorted by name.
constexpr CliCommand Commands[] = {
    {"calc", "Calculates a .KSF project and prints the results as JSON", runCalc, false},
    {"chart", "Writes an estimation graph of a .KSF project as a PNG, SVG or PDF picture", runChart,
     true},
    {"report", "Writes the energy report of a .KSF project as PDF, RTF, HTML or a picture",
     runReport, true},
};

void write(std::FILE* stream, const QString& text) {
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stream);
    std::fflush(stream);
}

} // namespace

std::span<const CliCommand> cliCommands() {
    return Commands;
}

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
    write(stderr, text);
}

int cliUsage(const char* command, const char* help, const QString& problem) {
    cliErr(QStringLiteral("enervane-cli %1: %2\n\n").arg(QLatin1String(command), problem));
    cliErr(QString::fromUtf8(help));
    return CliUsageError;
}

void parseCliArguments(CliArguments& arguments, const char* command, const char* help,
                       const QStringList& args) {
    QCommandLineParser& parser = arguments.parser;
    const QCommandLineOption helpOption({QStringLiteral("h"), QStringLiteral("help")},
                                        QStringLiteral("Shows the command's help."));
    parser.addOption(helpOption);
    arguments.ok = parser.parse(QStringList{QString::fromLatin1(command)} + args);
    if (!arguments.ok) {
        cliUsage(command, help, parser.errorText());
        return;
    }
    arguments.help = parser.isSet(helpOption);
    if (arguments.help)
        cliOut(QString::fromUtf8(help));
}
