#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// One run of enervane-cli as a child process: the settings store in `configFolder`, temporary
// files in `tempFolder`, the given locale, no display.
struct CliRun {
    int exitCode = -1; // -1 when it did not finish or crashed
    QByteArray out;
    QByteArray err;
};

CliRun runCli(const QString& program, const QStringList& args, const QString& configFolder,
              const QString& tempFolder, const QString& locale = QStringLiteral("C.UTF-8"));
