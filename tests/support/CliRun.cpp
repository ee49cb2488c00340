/*
 * Runs a program as a child process, with its settings folder, temporary folder, locale and
 * offscreen platform set through the environment, and collects its exit code and output.
 */
#include "CliRun.h"

#include <QProcess>

CliRun runCli(const QString& program, const QStringList& args, const QString& configFolder,
              const QString& tempFolder, const QString& locale) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), configFolder);
    environment.insert(QStringLiteral("TMPDIR"), tempFolder);
    environment.insert(QStringLiteral("LC_ALL"), locale);
    environment.insert(QStringLiteral("LANG"), locale);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(environment);
    process.start(program, args);
    CliRun run;
    // After 60 seconds without finishing, the child is killed and reaped, and the run comes back
    // with exit code -1 and no output.
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    // A crash reports -1, the same as a timeout, rather than an exit code.
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}
