/*
 * Builds help page paths from the program folder and opens them, or other link targets, through
 * the installed desktop. The calculator is a special link target. GetHelp checks that the page
 * file exists before handing it to the shell, so a missing installation is reported apart from a
 * browser that fails to open it. startCalculator walks calculatorPrograms in order on the search
 * path and starts the first one found, with no arguments.
 */
#include "help/Help.h"

#include "core/SharedState.h"
#include "platform/Desktop.h"

#include <QFileInfo>
#include <QStandardPaths>

QString helpFolder() {
    return Shared.ProgramFolder + QLatin1Char('/') + HelpBaseName;
}

QString helpTopicFile(const QString& topic) {
    return helpFolder() + QLatin1Char('/') + topic + QStringLiteral(".htm");
}

bool GetHelp(const QString& topic) {
    using platform::Buttons;
    using platform::Icon;
    const QString page = helpTopicFile(topic);
    // A missing file is caught here so that the message can name the full path and point to
    // reinstalling, rather than leaving a shell failure unexplained.
    if (!QFileInfo(page).isFile()) {
        platform::desktop().message(
            Icon::Warning,
            QStringLiteral("The help page for this topic could not be found:\r%1\r\r"
                           "Reinstall %2 to restore its help pages.")
                .arg(page, Shared.ProductTitle),
            Buttons::Ok);
        return false;
    }
    if (!platform::desktop().shellOpen(page, QStringLiteral("OPEN"))) {
        platform::desktop().message(Icon::Warning,
                                    QStringLiteral("The help page could not be opened in "
                                                   "your web browser:\r%1")
                                        .arg(page),
                                    Buttons::Ok);
        return false;
    }
    return true;
}

bool openLinkTarget(const QString& target) {
    // The comparison ignores case, so "CALC.EXE" also starts the calculator. Anything else, a web
    // address included, goes unchanged to the shell, and its failure is only returned.
    if (target.compare(QLatin1String("calc.exe"), Qt::CaseInsensitive) == 0)
        return startCalculator();
    return platform::desktop().shellOpen(target, QStringLiteral("OPEN"));
}

QStringList calculatorPrograms() {
    return {QStringLiteral("gnome-calculator"), QStringLiteral("kcalc"),
            QStringLiteral("qalculate-qt"),     QStringLiteral("qalculate-gtk"),
            QStringLiteral("mate-calc"),        QStringLiteral("galculator"),
            QStringLiteral("speedcrunch"),      QStringLiteral("xcalc")};
}

QString findCalculator() {
    // The list order decides which calculator wins when several are installed: with both kcalc and
    // xcalc on the path, kcalc is returned.
    for (const QString& name : calculatorPrograms()) {
        QString found = QStandardPaths::findExecutable(name);
        if (!found.isEmpty())
            return found;
    }
    return {};
}

bool startCalculator() {
    const QString program = findCalculator();
    if (program.isEmpty()) {
        // Without a calculator the click would do nothing at all; say why.
        platform::desktop().message(platform::Icon::Information,
                                    QStringLiteral("No calculator program was found on this "
                                                   "computer. Install one, for example "
                                                   "gnome-calculator or kcalc."),
                                    platform::Buttons::Ok);
        return false;
    }
    return platform::desktop().startProgram(program, {});
}
