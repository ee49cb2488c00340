/*
 * Keeps the process-wide desktop, a console desktop until setDesktop installs another, and
 * implements the console desktop's few real actions. The console variant writes each message as
 * one "icon: text" line on standard error and answers it without asking. This lets command-line
 * runs and fakes pass through dialogs.
 */
#include "platform/Desktop.h"

#include "platform/Installable.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>

#include <cstdio>
#include <cstdlib>

namespace platform {

Desktop::~Desktop() = default;

namespace {
Installable<Desktop, ConsoleDesktop>& desktopInUse() {
    // A function-local static is built on the first call, so desktop() also works when called
    // during other static initialization.
    static Installable<Desktop, ConsoleDesktop> inUse;
    return inUse;
}
} // namespace

Desktop& desktop() {
    return desktopInUse().get();
}

void setDesktop(Desktop* d) {
    desktopInUse().install(d);
}

QString iconName(Icon icon) {
    switch (icon) {
    case Icon::Information:
        return QStringLiteral("information");
    case Icon::Warning:
        return QStringLiteral("warning");
    case Icon::Error:
        return QStringLiteral("error");
    case Icon::Question:
        return QStringLiteral("question");
    case Icon::None:
        break;
    }
    return QStringLiteral("none");
}

Answer ConsoleDesktop::message(Icon icon, const QString& text, Buttons buttons) {
    // One line a message: carriage returns inside a text become blanks.
    QString line = text;
    // "\r\n" is replaced first, so a pair becomes one blank rather than two: "a\r\nb" becomes "a
    // b".
    line.replace(QLatin1String("\r\n"), QLatin1String(" "));
    line.replace(QLatin1Char('\r'), QLatin1Char(' '));
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    std::fprintf(stderr, "%s: %s\n", qPrintable(iconName(icon)), qPrintable(line));
    std::fflush(stderr);
    // Every question gets Yes, so unattended runs take the affirmative path. OK boxes get Ok, and
    // Cancel is never answered.
    switch (buttons) {
    case Buttons::Yes:
    case Buttons::YesNo:
    case Buttons::YesNoCancel:
        return Answer::Yes;
    case Buttons::Ok:
    case Buttons::OkCancel:
        break;
    }
    return Answer::Ok;
}

bool ConsoleDesktop::startProgram(const QString& program, const QStringList& arguments) {
    return QProcess::startDetached(program, arguments);
}

void ConsoleDesktop::endProgram(int exitCode) {
    std::fflush(nullptr);
    std::exit(exitCode);
}

QString ConsoleDesktop::systemTempFolder() {
    return QDir::tempPath();
}

QString ConsoleDesktop::programFolder() {
    // Without an application object applicationDirPath has nothing to report, so the working
    // directory is used instead.
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    return QDir::currentPath();
}

} // namespace platform
