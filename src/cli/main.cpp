/*
 * Runs the command-line tool: it installs a console desktop, looks up the command named by the
 * first argument and runs it on the arguments after that. With no argument or an unknown name, it
 * prints the usage to standard error and returns CliUsageError. With --help, -h or help, it prints
 * the usage to standard output and returns 0. Painting commands get a QGuiApplication, other
 * commands a QCoreApplication, and the command's result becomes the exit code.
 */
#include "cli/CliCommand.h"
#include "cli/CliProject.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <memory>

namespace {

void usage(bool toError) {
    QString text = QStringLiteral("Usage: enervane-cli COMMAND [ARGUMENTS]\n"
                                  "       enervane-cli COMMAND --help\n\n"
                                  "Commands:\n");
    // Names are padded to 10 columns so the summaries line up; a longer name is not cut and only
    // shifts its own summary.
    for (const CliCommand& command : cliCommands())
        text += QStringLiteral("  %1  %2\n")
                    .arg(QString::fromLatin1(command.name).leftJustified(10),
                         QString::fromUtf8(command.summary));
    text += QStringLiteral("\nA project file whose name starts with \"-\" follows \"--\".\n"
                           "The settings (program setup) are read from the same store as the "
                           "program's.\n"
                           "The problems of a project file go to standard error, the first "
                           "10 of them and then\n\"information: FILE: ... and N more\"; each "
                           "skips its line or value as the\nprogram's OK does, the command does "
                           "its work and exits with 4.\n");
    if (toError)
        cliErr(text);
    else
        cliOut(text);
}

} // namespace

int main(int argc, char* argv[]) {
    // Static, so the desktop handed to setDesktop stays valid for every use during the run.
    static CliDesktop console;
    platform::setDesktop(&console);
    const QString first = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    if (first.isEmpty()) {
        usage(true);
        return CliUsageError;
    }
    if (first == QLatin1String("--help") || first == QLatin1String("-h") ||
        first == QLatin1String("help")) {
        usage(false);
        return 0;
    }
    const CliCommand* command = findCliCommand(first);
    if (!command) {
        cliErr(QStringLiteral("enervane-cli: unknown command \"%1\"\n\n").arg(first));
        usage(true);
        return CliUsageError;
    }

    std::unique_ptr<QCoreApplication> app;
    if (command->needsGui) {
        // Graph commands paint; without a display they paint offscreen.
        if (qEnvironmentVariableIsEmpty("DISPLAY") &&
            qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
            !qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        // The platform variable set just above is read when this object is built, so it must be
        // set first.
        app = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    // mid(2) drops the program and command names: for "enervane-cli COMMAND a.prj" the command
    // gets the list ["a.prj"].
    return command->run(QCoreApplication::arguments().mid(2));
}
