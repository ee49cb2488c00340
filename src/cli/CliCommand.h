#pragma once

#include <QCommandLineParser>
#include <QString>
#include <QStringList>

#include <optional>
#include <span>

// The subcommands of enervane-cli. `run` gets the arguments after the command's name and
// returns the exit code. A command with `needsGui` runs under a QGuiApplication (offscreen
// when there is no display), any other under a QCoreApplication.
struct CliCommand {
    const char* name;
    const char* summary;
    int (*run)(const QStringList& args);
    bool needsGui;
};

int runCalc(const QStringList& args);
int runChart(const QStringList& args);
int runDuty(const QStringList& args);
int runReport(const QStringList& args);
int runSummary(const QStringList& args);

// Every command, sorted by name.
std::span<const CliCommand> cliCommands();
// The command with that name, or nullptr.
const CliCommand* findCliCommand(const QString& name);

// Exit code for a command line that cannot be understood (unknown command, missing file).
constexpr int CliUsageError = 64;

// True when a text holds a control character (C0, DEL or C1: a line break, a tab, an escape):
// a file name with one cannot be printed as the one line that names the file.
bool hasControlCharacter(const QString& text);
// The refusal of an --output name with a control character.
QString controlCharacterInOutput();

// Writes text to standard output / standard error as UTF-8; standard error gets no control
// characters but its line ends.
void cliOut(const QString& text);
void cliErr(const QString& text);

// A command's result: to standard output when `output` is empty, otherwise to that file
// through the atomic writer, and then its path as a line of standard output. False, after
// "FILE: reason" on standard error, when the file cannot be written.
bool writeCliOutput(const QByteArray& bytes, const QString& output);

// A bar on standard error that shows how many of `total` items are done, when standard error
// is a terminal (otherwise nothing): "[#####.....]  512/2,000 projects". It is gone again
// when the work ends.
class CliProgress {
public:
    CliProgress(int count, const QString& itemName);
    ~CliProgress();
    CliProgress(const CliProgress&) = delete;
    CliProgress& operator=(const CliProgress&) = delete;
    void show(int done);
    // Removes the bar from the terminal.
    void finish();

private:
    int total;
    QString items;
    bool active;
    bool shown = false;
};

// --jobs: a whole number from 1 to 1024; false when the text is not one.
bool parseJobCount(const QString& text, int* jobs);

// Parses a command's arguments; "--" ends the options, so a file may be named "-h". Every
// command knows -h/--help. On a parse error the message and the command's help go to
// standard error.
struct CliArguments {
    QCommandLineParser parser;
    bool ok = false;   // parsed without error
    bool help = false; // -h or --help given
};
// The exit code when the command ends here: CliUsageError after a parse error, 0 after the
// help; nothing when the command goes on.
std::optional<int> parseCliArguments(CliArguments& arguments, const char* command, const char* help,
                                     const QStringList& args);
// An option with a value: its name, what it means and the value's name in the help.
QCommandLineOption cliValueOption(const char* name, const char* meaning, const char* valueName);
// "enervane-cli COMMAND: problem", a blank line and the command's help on standard error;
// returns CliUsageError.
int cliUsage(const char* command, const char* help, const QString& problem);
