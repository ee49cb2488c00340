#include "platform/Desktop.h"

#include "core/PrintableText.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>

#include <cstdio>
#include <cstdlib>

namespace platform {

Desktop::~Desktop() = default;

namespace {
ConsoleDesktop& consoleDesktop() {
    static ConsoleDesktop console;
    return console;
}
Desktop* installed = nullptr;
} // namespace

Desktop& desktop() {
    return installed ? *installed : consoleDesktop();
}

void setDesktop(Desktop* d) {
    installed = d;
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
    // One line a message: line ends inside a text become blanks, and the other control
    // characters are dropped, so that a file name holding escape sequences cannot move the
    // cursor, recolour or retitle the user's terminal.
    const QString line = printableText(text, LineEnds::AsBlanks);
    std::fprintf(stderr, "%s: %s\n", qPrintable(iconName(icon)), qPrintable(line));
    std::fflush(stderr);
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
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    return QDir::currentPath();
}

} // namespace platform
