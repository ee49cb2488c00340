#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The values of parameters 1 to 20 of a new project, as the program writes them.
QStringList DefaultProjectValues();

// A .KSF file written by hand, line by line with CR LF, independent of the program's writer:
// the given application line, one parameter line per value and the ten customer lines;
// `fileInfoLines` follow the DATE line.
QByteArray HandWrittenProject(const QString& application, const QStringList& values,
                              bool incentiveSection = true, const QStringList& fileInfoLines = {});

// Writes a new project of the application with the default values to `fileName` (the file's
// bytes as HandWrittenProject gives them); returns the file name.
QString writeDefaultProject(const QString& fileName, const QString& application);
