#pragma once

#include <QString>
#include <QTemporaryDir>

// Points the settings store and the temporary folder of a test at a private folder, pins
// the separators to "." and ",", and resets the program state (resetTestState). One per test
// case.
class TestEnvironment {
public:
    TestEnvironment();
    ~TestEnvironment();
    QString path() const { return dir.path(); }
    QString configFolder() const { return dir.path() + QStringLiteral("/config"); }
    QString file(const QString& name) const { return dir.path() + QLatin1Char('/') + name; }
    // Writes a file of the test's folder (the test fails at once when it cannot) and returns
    // its path.
    QString writeFile(const QString& name, const QByteArray& bytes) const;

private:
    QTemporaryDir dir;
    QByteArray oldConfigHome;
};

// Resets the process-wide state of the highest library the test program links: the core's
// (CoreStateReset.cpp) or the whole program's (ProgramStateReset.cpp). Each test program links
// exactly one of the two (tests/CMakeLists.txt chooses it from the libraries the test names).
void resetTestState();

// Reads a whole file as bytes (empty when it cannot be read).
QByteArray readAll(const QString& fileName);
