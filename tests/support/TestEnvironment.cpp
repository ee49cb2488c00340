/*
 * Gives each test a private temporary folder that holds the settings store and serves as the
 * program's temp and program folder. XDG_CONFIG_HOME is restored when the environment ends.
 */
#include "TestEnvironment.h"

#include "core/SharedState.h"

#include <QDir>
#include <QFile>

TestEnvironment::TestEnvironment() : oldConfigHome(qgetenv("XDG_CONFIG_HOME")) {
    QDir().mkpath(configFolder());
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(configFolder()));
    resetTestState();
    Shared.TempFolder = dir.path();
    Shared.ProgramFolder = dir.path();
    applyLocaleMarks(QStringLiteral("."), QStringLiteral(","));
}

TestEnvironment::~TestEnvironment() {
    // An empty old value counts as unset, so a variable that was set to an empty string comes back
    // unset.
    if (oldConfigHome.isEmpty())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", oldConfigHome);
}

QString TestEnvironment::writeFile(const QString& name, const QByteArray& bytes) const {
    const QString path = file(name);
    QFile out(path);
    // A short write is as fatal as a failed open; qFatal ends the whole test program, not just the
    // case.
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

QByteArray readAll(const QString& fileName) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}
