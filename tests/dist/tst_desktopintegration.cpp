/*
 * Checks the desktop packaging against the built program and the system's own tools: the version
 * text, the MIME type definition, the desktop entry, the AppStream metadata, the manual pages and
 * the bash completion. Each check runs an external program through run, which captures the exit
 * code and both output streams in a separate environment. Tests that need a system tool fail with
 * a message naming the missing tool. The options, commands, exit codes and formats the manual
 * pages and completion must cover are read from enervane-cli's own help text, so the two checks
 * follow the command line as it changes. main also serves as a helper process that reports a
 * file's MIME type.
 */
#include "CliRun.h"
#include "TestEnvironment.h"
#include "core/SharedState.h"

#include <QDir>
#include <QFile>
#include <QMimeDatabase>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

namespace {

const QString AppId = QStringLiteral(ENERVANE_APP_ID);
const QString ProjectType = QStringLiteral("application/x-enervane-project");

// Joins a name onto the source folder given by the environment; if the variable is unset, the
// result begins with "/".
QString sourceFile(const QString& name) {
    return qEnvironmentVariable("ENERVANE_TEST_SOURCE_DIR") + QLatin1Char('/') + name;
}

// exitCode stays -1 when the process times out or does not exit normally.
struct Run {
    int exitCode = -1;
    QString out;
    QString err;
};

Run run(const QString& program, const QStringList& args,
        const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment()) {
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, args);
    Run result;
    // A process still running after sixty seconds gives the default Run, with exit code -1 and no
    // output.
    if (!process.waitForFinished(60000))
        return result;
    // A crash is reported as -1 rather than whatever exit code Qt holds for it.
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.out = QString::fromUtf8(process.readAllStandardOutput());
    result.err = QString::fromUtf8(process.readAllStandardError());
    return result;
}

QString tool(const char* name) {
    // Returns an empty string when the tool is not on the search path, which the tests check for.
    return QStandardPaths::findExecutable(QString::fromLatin1(name));
}

// The "Key=" line of a desktop entry.
QString desktopKey(const QString& entry, const QString& key) {
    // The key is inserted into the pattern unescaped, and MultilineOption anchors it at each line.
    // A key that is not present gives an empty string, and if the key is repeated, the first line
    // wins.
    const QRegularExpression line(QStringLiteral("^%1=(.*)$").arg(key),
                                  QRegularExpression::MultilineOption);
    return line.match(entry).captured(1);
}

// The "--name" options a command's help names.
QSet<QString> helpOptions(const QString& help) {
    QSet<QString> options;
    // The lookbehind skips a dash run inside a word or a longer run of dashes, and a name must
    // start with a lowercase letter. So "[--format pdf|csv]" yields "--format", while a bare "--"
    // is not taken.
    static const QRegularExpression option(QStringLiteral("(?<![\\w-])--[a-z][a-z-]*"));
    for (auto it = option.globalMatch(help); it.hasNext();)
        options.insert(it.next().captured());
    return options;
}

} // namespace

class TestDesktopIntegration : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(QFileInfo::exists(QStringLiteral(ENERVANE_CLI))); }

    // The package, its changelog and the program (about box, project files, update check)
    // carry one version: 1.5.10 is the program's 1.005.10.
    void oneVersion() {
        // Parts are compared as numbers, so the program's "005" matches the package's "5".
        const QStringList package = QStringLiteral(ENERVANE_VERSION).split(QLatin1Char('.'));
        // A default-constructed SharedState gives the version the program carries, without
        // InitSharedState.
        const QStringList program = SharedState{}.VersionText.split(QLatin1Char('.'));
        QCOMPARE(program.size(), package.size());
        for (qsizetype part = 0; part < package.size(); ++part)
            QCOMPARE(program[part].toInt(), package[part].toInt());
        const QString changelog =
            QString::fromUtf8(readAll(sourceFile(QStringLiteral("dist/debian/changelog"))));
        // On failure, only the changelog's first line is shown.
        QVERIFY2(changelog.startsWith(QStringLiteral("enervane (%1) ").arg(ENERVANE_VERSION)),
                 qPrintable(changelog.section(QLatin1Char('\n'), 0, 0)));
    }

    // A project opens by double-click: the desktop knows its type by the name's extension, in
    // either case, and by its first line when the name has none.
    void projectFilesAreRecognised_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("project");
        const QByteArray project = readAll(sourceFile(QStringLiteral("examples/Fan.KSF")));
        QTest::newRow("upper-case extension") << "Plant.KSF" << project << true;
        QTest::newRow("lower-case extension") << "plant.ksf" << project << true;
        QTest::newRow("no extension, project text") << "Plant" << project << true;
        QTest::newRow("no extension, other text")
            << "Notes" << QByteArray("[OTHER]\r\nFILE TYPE  : notes\r\n") << false;
        // A header that is not on the first line is not enough for the file to count as a project.
        QTest::newRow("the header further down")
            << "Later" << QByteArray("notes\r\n[FILE INFO]\r\n") << false;
    }
    void projectFilesAreRecognised() {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QFETCH(bool, project);
        QVERIFY(!content.isEmpty());
        QTemporaryDir data;
        QVERIFY(data.isValid());
        // A private MIME tree holding only this program's package is built in a temporary folder.
        QVERIFY(QDir().mkpath(data.filePath(QStringLiteral("mime/packages"))));
        QVERIFY(QFile::copy(
            sourceFile(QStringLiteral("dist/") + AppId + QStringLiteral(".xml")),
            data.filePath(QStringLiteral("mime/packages/") + AppId + QStringLiteral(".xml"))));
        // Another process asks, as a file manager would, with only this package and the
        // system's types.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The system's types stay visible through /usr/share, while the user's own data folder is
        // pointed at a path that does not exist, so neither the user's types nor the installed
        // package affect the answer.
        environment.insert(QStringLiteral("XDG_DATA_DIRS"),
                           data.path() + QStringLiteral(":/usr/share"));
        environment.insert(QStringLiteral("XDG_DATA_HOME"), data.filePath(QStringLiteral("home")));
        const QString update = tool("update-mime-database");
        QVERIFY2(!update.isEmpty(), "update-mime-database (shared-mime-info) is not installed");
        const Run built = run(update, {data.filePath(QStringLiteral("mime"))}, environment);
        // Warnings from building the database count as failure even when it exits with zero.
        QVERIFY2(built.exitCode == 0 && built.err.isEmpty(), qPrintable(built.err));
        QFile file(data.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(content), content.size());
        file.close();
        // This test program is started again with the helper option, so the type is looked up in a
        // new process that sees the changed environment.
        const Run query = run(QCoreApplication::applicationFilePath(),
                              {QStringLiteral("--mime-type-of"), file.fileName()}, environment);
        QCOMPARE(query.exitCode, 0);
        QCOMPARE(query.out.trimmed() == ProjectType, project);
    }

    // One id for the desktop entry, the icon, the MIME package and the metadata.
    void desktopEntryIsValid() {
        const QString path =
            sourceFile(QStringLiteral("dist/") + AppId + QStringLiteral(".desktop"));
        const QString validate = tool("desktop-file-validate");
        QVERIFY2(!validate.isEmpty(), "desktop-file-validate is not installed");
        const Run checked = run(validate, {path});
        // The validator must exit with zero and print nothing, so hints and warnings fail the test
        // too.
        QVERIFY2(checked.exitCode == 0 && checked.out.isEmpty(), qPrintable(checked.out));
        const QString entry = QString::fromUtf8(readAll(path));
        // "%f" passes a single file to the program, as the desktop entry format defines it.
        QCOMPARE(desktopKey(entry, QStringLiteral("Exec")), QStringLiteral("enervane %f"));
        QCOMPARE(desktopKey(entry, QStringLiteral("Icon")), AppId);
        // A list value in a desktop entry ends with a semicolon, so the single type carries one.
        QCOMPARE(desktopKey(entry, QStringLiteral("MimeType")), ProjectType + QLatin1Char(';'));
        QCOMPARE(desktopKey(entry, QStringLiteral("Categories")),
                 QStringLiteral("Office;Engineering;Qt;"));
        QVERIFY(!desktopKey(entry, QStringLiteral("Keywords")).isEmpty());
    }

    void metainfoIsValid() {
        // The metadata is read from the build folder rather than the source folder.
        const QString path =
            QStringLiteral(ENERVANE_DIST_BUILD_DIR "/") + AppId + QStringLiteral(".metainfo.xml");
        const QString appstream = tool("appstreamcli");
        QVERIFY2(!appstream.isEmpty(), "appstreamcli (appstream) is not installed");
        // --no-net keeps the validation from making network checks.
        const Run checked = run(appstream, {QStringLiteral("validate"), QStringLiteral("--no-net"),
                                            QStringLiteral("--no-color"), path});
        QVERIFY2(checked.exitCode == 0, qPrintable(checked.out + checked.err));
        const QString metainfo = QString::fromUtf8(readAll(path));
        QVERIFY(metainfo.contains(QStringLiteral("<id>") + AppId + QStringLiteral("</id>")));
        QVERIFY(metainfo.contains(QStringLiteral("<launchable type=\"desktop-id\">") + AppId +
                                  QStringLiteral(".desktop</launchable>")));
        QVERIFY(metainfo.contains(QStringLiteral("<mediatype>") + ProjectType +
                                  QStringLiteral("</mediatype>")));
    }

    // The manual pages render without a warning and name every command, option and exit code
    // that enervane-cli's own help names.
    void manualPagesAreCleanAndComplete_data() {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("command");
        // The enervane page only has to render. The three enervane-cli rows each check one
        // command's section against that command's help.
        QTest::newRow("enervane(1)") << "enervane.1"
                                     << "";
        QTest::newRow("enervane-cli(1): calc") << "enervane-cli.1"
                                               << "calc";
        QTest::newRow("enervane-cli(1): chart") << "enervane-cli.1"
                                                << "chart";
        QTest::newRow("enervane-cli(1): report") << "enervane-cli.1"
                                                 << "report";
    }
    void manualPagesAreCleanAndComplete() {
        QFETCH(QString, page);
        QFETCH(QString, command);
        const QString man = tool("man");
        QVERIFY2(!man.isEmpty(), "man (man-db) is not installed");
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("MANWIDTH"), QStringLiteral("80"));
        // The variable is set to an empty value rather than left unset.
        environment.insert(QStringLiteral("MAN_KEEP_FORMATTING"), QString());
        const QString source = QStringLiteral(ENERVANE_DIST_BUILD_DIR "/man/") + page;
        const Run rendered =
            run(man, {QStringLiteral("--warnings"), QStringLiteral("-l"), source}, environment);
        QCOMPARE(rendered.exitCode, 0);
        QVERIFY2(rendered.err.isEmpty(), qPrintable(rendered.err));
        if (command.isEmpty())
            return;
        const QString text = QString::fromUtf8(readAll(source));
        // Each command has its own subsection, headed by the bare command name.
        QVERIFY(text.contains(QStringLiteral(".SS ") + command + QLatin1Char('\n')));
        const QString help = commandHelp(command);
        for (const QString& option : helpOptions(help))
            QVERIFY2(
                text.contains(QString(option).replace(QLatin1Char('-'), QStringLiteral("\\-"))),
                qPrintable(page + QStringLiteral(" lacks ") + option));
        // Exit codes are read only from the "Exit codes:" part of the help onward.
        const qsizetype codes = help.indexOf(QStringLiteral("Exit codes:"));
        QVERIFY(codes >= 0);
        // A code is a number after ": ", ", " or a line break and followed by a lowercase word;
        // "Exit codes: 0 success, 2 usage" yields 0 and 2.
        static const QRegularExpression code(QStringLiteral("(?:: |, |\\n)(\\d+) [a-z]"));
        // Only the text after the first EXIT STATUS heading is searched, so codes named elsewhere
        // in the page do not count.
        const QString exitStatus = text.section(QStringLiteral(".SH EXIT STATUS"), 1, 1);
        for (auto it = code.globalMatch(help.mid(codes)); it.hasNext();) {
            const QString number = it.next().captured(1);
            QVERIFY2(exitStatus.contains(QStringLiteral(".B ") + number + QLatin1Char('\n')),
                     qPrintable(page + QStringLiteral(" lacks exit code ") + number));
        }
    }

    // The completion offers exactly the commands, options and formats enervane-cli knows.
    void completionFollowsTheCommandLine_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QStringList>("expected");
        // The expected commands come from the top-level help, together with "help" and "--help".
        QTest::newRow("commands") << "enervane-cli " << commandNames();
        for (const QString& command :
             {QStringLiteral("calc"), QStringLiteral("chart"), QStringLiteral("report")}) {
            QStringList options = helpOptions(commandHelp(command)).values();
            // The help text's options are extended with --help and --, and duplicates are dropped.
            options << QStringLiteral("--help") << QStringLiteral("--");
            options.removeDuplicates();
            QTest::newRow(qPrintable(command + QStringLiteral(" options")))
                << QStringLiteral("enervane-cli %1 -").arg(command) << options;
        }
        // The formats are read from the "--format a|b]" usage form and split at each bar.
        static const QRegularExpression formats(QStringLiteral("--format ([a-z|]+)\\]"));
        QTest::newRow("report formats") << "enervane-cli report --format "
                                        << formats.match(commandHelp(QStringLiteral("report")))
                                               .captured(1)
                                               .split(QLatin1Char('|'));
        // Completing a calc argument offers the project files in the examples folder, where the
        // script changes directory.
        QTest::newRow("project files")
            << "enervane-cli calc "
            << QStringList{QStringLiteral("Fan.KSF"), QStringLiteral("Pump.KSF")};
    }
    void completionFollowsTheCommandLine() {
        QFETCH(QString, line);
        QFETCH(QStringList, expected);
        // Every expected list must hold at least two entries; an empty list, or the single empty
        // entry a failed format match splits into, fails here instead of comparing trivially.
        QVERIFY(expected.size() > 1);
        const QString framework = QStringLiteral("/usr/share/bash-completion/bash_completion");
        QVERIFY2(QFileInfo::exists(framework), "bash-completion is not installed");
        // bash completes the line in the examples folder, as a user typing it would.
        const QString script =
            QStringLiteral(
                "source %1; source %2; cd %3 || exit 1; read -r -a COMP_WORDS <<< \"$LINE\";"
                " [[ $LINE == *' ' ]] && COMP_WORDS+=(''); COMP_CWORD=$((${#COMP_WORDS[@]} - 1));"
                " COMP_LINE=$LINE; COMP_POINT=${#LINE};"
                " _enervane_cli enervane-cli \"${COMP_WORDS[-1]}\" \"${COMP_WORDS[-2]}\";"
                " printf '%s\\n' \"${COMPREPLY[@]}\"")
                .arg(framework, sourceFile(QStringLiteral("dist/completion/enervane-cli")),
                     sourceFile(QStringLiteral("examples")));
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The line reaches bash through the environment, not inside the script text.
        environment.insert(QStringLiteral("LINE"), line);
        const Run completed =
            run(QStringLiteral("bash"), {QStringLiteral("-c"), script}, environment);
        QCOMPARE(completed.exitCode, 0);
        QStringList offered = completed.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // Both lists are sorted because the order the completion offers them in does not matter.
        offered.sort();
        expected.sort();
        QCOMPARE(offered, expected);
    }

private:
    // Returns an empty text when enervane-cli exits with a nonzero code, so the callers' checks
    // then fail on missing content.
    QString commandHelp(const QString& command) {
        const CliRun help =
            runCli(QStringLiteral(ENERVANE_CLI), {command, QStringLiteral("--help")}, config.path(),
                   config.path());
        return help.exitCode == 0 ? QString::fromUtf8(help.out) : QString();
    }
    QStringList commandNames() {
        const CliRun usage = runCli(QStringLiteral(ENERVANE_CLI), {QStringLiteral("--help")},
                                    config.path(), config.path());
        // The two help forms are expected on top of every command the usage lists.
        QStringList names{QStringLiteral("help"), QStringLiteral("--help")};
        // A command is a lowercase word on a usage line indented by two spaces and followed by two
        // spaces.
        static const QRegularExpression command(QStringLiteral("^  ([a-z]+)  "),
                                                QRegularExpression::MultilineOption);
        for (auto it = command.globalMatch(QString::fromUtf8(usage.out)); it.hasNext();)
            names << it.next().captured(1);
        return names;
    }

    // The temporary folder is passed to every enervane-cli help run, and it is removed when the
    // test object is destroyed.
    QTemporaryDir config;
};

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    // The other process of projectFilesAreRecognised: the type the desktop's database gives.
    if (argc == 3 && qstrcmp(argv[1], "--mime-type-of") == 0) {
        std::printf(
            "%s\n",
            qPrintable(QMimeDatabase().mimeTypeForFile(QString::fromLocal8Bit(argv[2])).name()));
        return 0;
    }
    TestDesktopIntegration test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_desktopintegration.moc"
