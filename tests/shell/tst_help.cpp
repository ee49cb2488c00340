/*
 * Tests how help topics turn into pages and how those pages reach the desktop, against the
 * recording desktop. GetHelp resolves a topic through helpTopicFile to
 * ProgramFolder/QVN_EE32/<topic>.htm and either hands it to the browser or shows a warning when
 * the page is missing or the browser fails. Further checks read the help pages in the source tree
 * and the copy the build places beside the program, and confirm that each link leads somewhere.
 * init points ProgramFolder into the test folder and saves PATH, cleanup restores it, so
 * calculatorIsTheFirstFound can replace PATH for its own search.
 */
#include "DesktopTestCase.h"
#include "FakeDesktop.h"
#include "TestEnvironment.h"
#include "charts/EstimationCharts.h"
#include "core/SharedState.h"
#include "help/Help.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

#include <memory>

using platform::Buttons;
using platform::Icon;

namespace {
// The source pages are found through the ENERVANE_TEST_SOURCE_DIR environment variable, so the
// test run must set it.
QString sourceHelpFolder() {
    return qEnvironmentVariable("ENERVANE_TEST_SOURCE_DIR") + QStringLiteral("/help");
}

// Copies only plain files, not subfolders, and stops at the first copy that fails; QFile::copy
// does not overwrite, so copying into a folder that already holds a page returns false.
bool copyFolder(const QString& from, const QString& to) {
    if (!QDir().mkpath(to))
        return false;
    for (const QString& name : QDir(from).entryList(QDir::Files))
        if (!QFile::copy(from + QLatin1Char('/') + name, to + QLatin1Char('/') + name))
            return false;
    return true;
}
} // namespace

class TestHelp : public DesktopTestCase {
    Q_OBJECT
private slots:
    void init() {
        DesktopTestCase::init();
        // The program folder lies inside the test's own folder, so each test starts without
        // installed help until copyFolder puts it there.
        Shared.ProgramFolder = env->path() + QStringLiteral("/program");
        QVERIFY(QDir().mkpath(Shared.ProgramFolder));
        oldPath = qgetenv("PATH");
    }
    void cleanup() {
        // PATH goes back before the base cleanup, because calculatorIsTheFirstFound leaves only
        // its own bin folder on it.
        qputenv("PATH", oldPath);
        DesktopTestCase::cleanup();
    }

    // These are the same seven topics that helpLiesBesideTheProgram expects in the built folder.
    void topicPages_data() {
        QTest::addColumn<QString>("topic");
        for (const char* topic :
             {"HLP_CONTENTS", "STEP1", "STEP2", "STEP4", "STEP5", "STEP6", "LIFETIME"})
            QTest::newRow(topic) << QString::fromLatin1(topic);
    }
    void topicPages() {
        QFETCH(QString, topic);
        // The path is worked out whether or not the page exists: STEP1 gives
        // ProgramFolder/QVN_EE32/STEP1.htm.
        QCOMPARE(helpTopicFile(topic), Shared.ProgramFolder + QStringLiteral("/QVN_EE32/") + topic +
                                           QStringLiteral(".htm"));
        // The installed help holds the page, and GetHelp hands it to the browser.
        QVERIFY(copyFolder(sourceHelpFolder(), helpFolder()));
        QVERIFY(GetHelp(topic));
        // The fake desktop records each opened target with an "OPEN " prefix, so exactly one entry
        // and no message means the browser got the page quietly.
        QCOMPARE(fake->opened, QStringList{QStringLiteral("OPEN ") + helpTopicFile(topic)});
        QVERIFY(fake->messages.isEmpty());
    }

    void missingPageIsReported() {
        // No help has been copied here, so the page is missing; the message separates its lines
        // with \r.
        fake->expect(Icon::Warning,
                     QStringLiteral("The help page for this topic could not be found:\r%1\r\r"
                                    "Reinstall QVN DRV742 Enervane to restore its help pages.")
                         .arg(Shared.ProgramFolder + QStringLiteral("/QVN_EE32/STEP5.htm")),
                     Buttons::Ok);
        QVERIFY(!GetHelp(QStringLiteral("STEP5")));
        QVERIFY(fake->opened.isEmpty());
    }

    void browserThatFailsIsReported() {
        QVERIFY(copyFolder(sourceHelpFolder(), helpFolder()));
        // The fake now reports that the browser could not open the page, so GetHelp returns false
        // after the warning although the page exists.
        fake->shellOpenResult = false;
        fake->expect(Icon::Warning,
                     QStringLiteral("The help page could not be opened in your web browser:\r") +
                         helpTopicFile(QStringLiteral("STEP1")),
                     Buttons::Ok);
        QVERIFY(!GetHelp(QStringLiteral("STEP1")));
    }

    // Every page is real HTML whose links and style sheet lead somewhere.
    void pagesAreComplete() {
        const QDir folder(sourceHelpFolder());
        const QStringList pages = folder.entryList({QStringLiteral("*.htm")}, QDir::Files);
        QVERIFY(pages.size() >= 6);
        // Captures each href or src value up to its closing quote and skips values with '#' or
        // ':', so scheme links and in-page anchors are not checked; "STEP2.htm#top" is checked as
        // "STEP2.htm".
        const QRegularExpression reference(QStringLiteral("(?:href|src)=\"([^\"#:]+)"));
        for (const QString& page : pages) {
            QFile file(folder.filePath(page));
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QString html = QString::fromUtf8(file.readAll());
            QVERIFY2(html.contains(QLatin1String("<title>")), qPrintable(page));
            QVERIFY2(html.count(QLatin1String("<p")) >= 3, qPrintable(page));
            auto it = reference.globalMatch(html);
            while (it.hasNext()) {
                const QString target = it.next().captured(1);
                QVERIFY2(folder.exists(target), qPrintable(page + QLatin1String(" -> ") + target));
            }
        }
    }

    // The page of the graphs names the graph list's entries as the list shows them.
    void graphPageNamesTheListEntries() {
        QFile file(sourceHelpFolder() + QStringLiteral("/STEP5.htm"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        // simplified() collapses runs of whitespace, so a list entry that wraps across lines in
        // the HTML still matches its single-spaced text.
        const QString html = QString::fromUtf8(file.readAll()).simplified();
        for (const QString& entry : graphSelectionTexts())
            QVERIFY2(html.contains(entry), qPrintable(entry));
    }

    // The build copies the pages beside the program, under the help's base name.
    void helpLiesBesideTheProgram() {
        // ENERVANE_BUILT_HELP is fixed at build time and names the folder the build fills.
        const QDir built(QStringLiteral(ENERVANE_BUILT_HELP));
        QCOMPARE(built.dirName(), QStringLiteral("QVN_EE32"));
        for (const char* topic :
             {"HLP_CONTENTS", "STEP1", "STEP2", "STEP4", "STEP5", "STEP6", "LIFETIME"})
            QVERIFY2(built.exists(QString::fromLatin1(topic) + QStringLiteral(".htm")), topic);
        QVERIFY(built.exists(QStringLiteral("help.css")));
    }

    void calculatorIsTheFirstFound() {
        const QString bin = env->path() + QStringLiteral("/bin");
        QVERIFY(QDir().mkpath(bin));
        // PATH now holds only the empty bin folder, so calculators on the machine cannot be found
        // and the first search returns nothing.
        qputenv("PATH", QFile::encodeName(bin));
        QCOMPARE(findCalculator(), QString());
        // xcalc is last in the list; gnome-calculator wins once it is there.
        for (const QString& name : {QStringLiteral("xcalc"), QStringLiteral("gnome-calculator")}) {
            QFile program(bin + QLatin1Char('/') + name);
            QVERIFY(program.open(QIODevice::WriteOnly));
            program.write("#!/bin/sh\n");
            program.close();
            // The owner's execute bit is what makes the script count as a program to run.
            QVERIFY(program.setPermissions(QFile::ReadOwner | QFile::ExeOwner));
            QCOMPARE(findCalculator(), program.fileName());
        }
        // CALC.EXE is started as a program, the calculator found above, and is not opened as a
        // document.
        QVERIFY(openLinkTarget(QStringLiteral("CALC.EXE")));
        QCOMPARE(fake->programs.size(), 1);
        QCOMPARE(fake->programs[0].first, bin + QStringLiteral("/gnome-calculator"));
        QVERIFY(fake->opened.isEmpty());
    }

private:
    // The PATH saved in init and put back in cleanup.
    QByteArray oldPath;
};

// No application windows are created in these tests, so a GUI-less test application is enough.
QTEST_GUILESS_MAIN(TestHelp)
#include "tst_help.moc"
