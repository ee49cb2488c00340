// enervane-cli calc --format, duty and summary, run as child processes on projects and logs
// written by hand.
#include "CliRun.h"
#include "DesktopTestCase.h"
#include "HandWrittenProject.h"
#include "TestEnvironment.h"

#include "files/ProjectFile.h"
#include "setup/SetupOptions.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

namespace {

// Outcome of one command-line run. Standard output stays raw bytes so tables and workbooks can be
// compared to the byte. Standard error becomes text for the message checks. exitCode holds -1
// until a run sets it.
struct Run {
    int exitCode = -1;
    QByteArray out;
    QString err;
};

} // namespace

class TestExchangeCli : public DesktopTestCase {
    Q_OBJECT

    Run cli(const QStringList& args) {
        // Runs the program named by ENERVANE_CLI with the environment's configuration folder and
        // its folder. Only standard error is decoded, from UTF-8.
        const CliRun run =
            runCli(QStringLiteral(ENERVANE_CLI), args, env->configFolder(), env->path());
        return {run.exitCode, run.out, QString::fromUtf8(run.err)};
    }

    // Writes the default hand-written project for the given application into the environment's
    // folder and returns its path. The application is FAN unless another is named.
    QString project(const QString& name, const QString& application = QStringLiteral("FAN")) {
        return writeDefaultProject(env->file(name), application);
    }

    // The lines of standard error that name the file (a graphical run may add others).
    static QStringList linesAbout(const QString& err, const QString& file) {
        // Keeps every line that contains the path anywhere. Comparing the result to one full line
        // pins both the prefix (information, warning, error, question) and the wording.
        return err.split(QLatin1Char('\n')).filter(file);
    }

private slots:
    void init() { DesktopTestCase::init(); }
    void cleanup() { DesktopTestCase::cleanup(); }

    // --format json is the JSON without it, to the byte, on standard output or in a file.
    void calcJsonUnchanged() {
        const QString file = project(QStringLiteral("fan.KSF"));
        // The run without --format is the reference. It must parse as a JSON object for the byte
        // comparisons below to mean anything.
        const Run plain = cli({QStringLiteral("calc"), file});
        QCOMPARE(plain.exitCode, 0);
        QVERIFY(QJsonDocument::fromJson(plain.out).isObject());
        // The format is named in capitals, so the option's value is taken without regard to case.
        const Run json =
            cli({QStringLiteral("calc"), QStringLiteral("--format"), QStringLiteral("JSON"), file});
        QCOMPARE(json.out, plain.out);
        const QString output = env->file(QStringLiteral("fan.json"));
        // With --output and no --format, the file gets the JSON, and standard output carries only
        // the written path and a newline.
        const Run written = cli({QStringLiteral("calc"), QStringLiteral("--output"), output, file});
        QCOMPARE(written.exitCode, 0);
        QCOMPARE(written.out, (output + QLatin1Char('\n')).toUtf8());
        QCOMPARE(readAll(output), plain.out);
    }

    void calcTablesToStandardOutput() {
        // A pump project, whose CSV begins with the Vfd method.
        const QString file = project(QStringLiteral("pump.KSF"), QStringLiteral("PUMP"));
        const Run csv =
            cli({QStringLiteral("calc"), QStringLiteral("--format"), QStringLiteral("csv"), file});
        QCOMPARE(csv.exitCode, 0);
        // The hours column follows from time_percent: 1 % of 8,760 is 87.6.
        QVERIFY(csv.out.startsWith("method,flow_percent,time_percent,hours,shaft_hp,"
                                   "cost_per_hour,annual_cost\r\nVfd,100,1,87.6,150,"));
        // Line ends are CRLF. Counting them fixes the number of lines in the table, header
        // included.
        QCOMPARE(csv.out.count("\r\n"), 41);
        // A workbook goes to standard output only when that is not a terminal, as here.
        const Run xlsx =
            cli({QStringLiteral("calc"), QStringLiteral("--format"), QStringLiteral("xlsx"), file});
        QCOMPARE(xlsx.exitCode, 0);
        // Only the workbook's leading bytes are checked, not its sheets.
        QVERIFY(xlsx.out.startsWith("PK\x03\x04"));
    }

    // A refused argument exits with 64, and a target that cannot be written exits with 1. In every
    // row standard output must stay empty.
    void calcRefusals_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("says");
        QTest::newRow("unknown format")
            << QStringList{"--format", "xls"} << 64 << "--format needs json, csv or xlsx";
        QTest::newRow("empty output")
            << QStringList{"--output", ""} << 64 << "--output needs a file name";
        QTest::newRow("line break in the output") << QStringList{"--output", "a\nb.csv"} << 64
                                                  << "--output must not contain control characters";
        // calcRefusals makes this relative path absolute inside the environment's folder, so the
        // folder is missing there. The message is matched on its relative tail.
        QTest::newRow("missing folder")
            << QStringList{"--format", "csv", "--output", "no/such/t.csv"} << 1
            << "no/such/t.csv: No such file or directory";
        // "." becomes the environment's folder itself, which exists but is a directory.
        QTest::newRow("output is a folder")
            << QStringList{"--format", "xlsx", "--output", "."} << 1 << "is not a regular file";
    }
    void calcRefusals() {
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        QFETCH(QString, says);
        const QString file = project(QStringLiteral("p.KSF"));
        QStringList absolute;
        // Only "." and arguments with a slash are treated as paths. An empty name or a name with a
        // line break stays as written, so the argument check refuses it rather than the file
        // system.
        for (const QString& a : args)
            absolute << (a == QLatin1String(".") || a.contains(QLatin1Char('/')) ? env->file(a)
                                                                                 : a);
        // The project file always comes last, after the options.
        const Run run = cli(QStringList{QStringLiteral("calc")} + absolute + QStringList{file});
        QCOMPARE(run.exitCode, exitCode);
        QVERIFY2(run.err.contains(says), qPrintable(run.err));
        // A refusal must not leave partial output on standard output.
        QVERIFY(run.out.isEmpty());
    }

    // The duty cycle of a log, and a copy of a project with it that the program reads back with
    // everything else as it was.
    void dutyIntoACopyOfTheProject() {
        // Default values with one changed, so the check below can see that a value other than the
        // duty cycle survives the copy.
        QStringList values = DefaultProjectValues();
        values[4] = QStringLiteral("75.5"); // motor HP
        // The extra STATIC HEAD line is read back at the end as StaticHeadPercent.
        const QString original = env->writeFile(
            QStringLiteral("plant.KSF"), HandWrittenProject(QStringLiteral("PUMP"), values, true,
                                                            {QStringLiteral("STATIC HEAD: 20")}));
        // The original's bytes are kept to show that duty writes only to --output.
        const QByteArray before = readAll(original);
        // Fields are separated by semicolons and commas are decimal marks. The n/a row is the one
        // skipped, so the 60 of the row before it holds until the 90.
        const QString log =
            env->writeFile(QStringLiteral("log.csv"), "time;flow m3/h;note\n"
                                                      "2026-03-01T00:00:00;120,0;a\n"
                                                      "2026-03-01T00:15:00;60,0;b\n"
                                                      "2026-03-01T00:30:00;n/a;c\n"
                                                      "2026-03-01T00:45:00;90,0;d\n"
                                                      "2026-03-01T01:00:00;60,0;e\n");
        const QString copy = env->file(QStringLiteral("plant-logged.KSF"));
        const Run run =
            cli({QStringLiteral("duty"), QStringLiteral("--column"), QStringLiteral("flow m3/h"),
                 QStringLiteral("--time-column"), QStringLiteral("time"),
                 QStringLiteral("--project"), original, QStringLiteral("--output"), copy, log});
        QCOMPARE(run.exitCode, 0);
        // 120 (100 %) for 15 minutes, 60 (50 %) for 30, 90 (80 %, halfway goes up) for 15, and
        // the last 60 for the median interval, 15 minutes.
        QCOMPARE(run.out,
                 (QStringLiteral("20 0 20 0 0 60 0 0 0 0\n") + copy + QLatin1Char('\n')).toUtf8());
        // Only the log's line is compared. The skipped row is counted against all five data rows.
        QCOMPARE(
            linesAbout(run.err, log),
            QStringList{
                QStringLiteral("information: %1: 1 of 5 rows skipped (not a number)").arg(log)});
        // The original stays byte for byte as it was.
        QCOMPARE(readAll(original), before);

        // Both snapshots use a fresh SetupOptions' analysis defaults, so any difference comes from
        // the files alone.
        const ProjectSnapshot was =
            readProjectSnapshotData(before, SetupOptions().AnalysisDefaults);
        const ProjectSnapshot now =
            readProjectSnapshotData(readAll(copy), SetupOptions().AnalysisDefaults);
        // The copy must read back with no message at all.
        QVERIFY(now.read && now.messages.empty());
        QCOMPARE(now.app, 2);
        const int duty[10] = {20, 0, 20, 0, 0, 60, 0, 0, 0, 0};
        // Parameters 10 to 19 must hold the duty cycle in order as duty[n - 10]. Every other one
        // from 1 to 20, the changed motor HP included, must equal the original's.
        for (int n = 1; n <= 20; ++n) {
            const float expected =
                n >= 10 && n <= 19 ? float(duty[n - 10]) : was.parameters[std::size_t(n)]->value;
            QCOMPARE(now.parameters[std::size_t(n)]->value, expected);
        }
        // The customer data and the static head survive the rewrite as well.
        QCOMPARE(now.customer, was.customer);
        QCOMPARE(now.analysis.StaticHeadPercent, 20.0);
    }

    // dutyRefusals creates p.KSF and tower.KSF for every row. Exit 64 marks a refused option; exit
    // 1 marks a log or project that yields no duty cycle.
    void dutyRefusals_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QByteArray>("log");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("says");
        const QByteArray good("flow\n100\n50\n");
        QTest::newRow("project without output") << QStringList{"--project", "p.KSF"} << good << 64
                                                << "--project and --output go together";
        QTest::newRow("unknown kind")
            << QStringList{"--kind", "torque"} << good << 64 << "--kind needs flow, speed or power";
        QTest::newRow("rated below 0") << QStringList{"--rated", "-5"} << good << 64
                                       << "--rated needs a number greater than 0";
        // A decimal comma is refused on the command line, even though log values may use one.
        QTest::newRow("rated with a comma") << QStringList{"--rated", "1,5"} << good << 64
                                            << "--rated needs a number greater than 0";
        QTest::newRow("no valid row")
            << QStringList{"--column", "flow", "--project", "p.KSF", "--output", "out.KSF"}
            << QByteArray("flow\nx\n") << 1
            << "log.csv: No valid row: 1 of 1 rows skipped (not a number).";
        // With 10000 as rated, 100 and 50 are only 1 % and 0.5 %, so both samples count as off.
        QTest::newRow("every sample off")
            << QStringList{"--rated", "10000"} << good << 1 << "All 2 samples are off";
        QTest::newRow("no such column") << QStringList{"--column", "speed"} << good << 1
                                        << "The log has no column \"speed\"; its columns are: "
                                           "flow.";
        // A project holding a cooling tower is refused as the target of a duty cycle.
        QTest::newRow("cooling tower")
            << QStringList{"--project", "tower.KSF", "--output", "out.KSF"} << good << 1
            << "tower.KSF: This file holds a cooling tower";
        QTest::newRow("missing project")
            << QStringList{"--project", "none.KSF", "--output", "out.KSF"} << good << 1
            << "none.KSF: No such file or directory";
    }
    void dutyRefusals() {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, log);
        QFETCH(int, exitCode);
        QFETCH(QString, says);
        // Created for every row, whether or not the row names it.
        project(QStringLiteral("p.KSF"));
        writeDefaultProject(env->file(QStringLiteral("tower.KSF")),
                            QStringLiteral("COOLING TOWER"));
        QStringList absolute;
        for (const QString& a : args)
            absolute << (a.endsWith(QLatin1String(".KSF")) ? env->file(a) : a);
        const Run run = cli(QStringList{QStringLiteral("duty")} + absolute +
                            QStringList{env->writeFile(QStringLiteral("log.csv"), log)});
        QCOMPARE(run.exitCode, exitCode);
        QVERIFY2(run.err.contains(says), qPrintable(run.err));
        // No refusal may leave a copy behind.
        QVERIFY(!QFile::exists(env->file(QStringLiteral("out.KSF"))));
    }

    // A copy of a project whose lines were skipped is written, and the skipping is told.
    void dutyCopyOfAProjectWithSkippedLines() {
        QByteArray text = HandWrittenProject(QStringLiteral("FAN"), DefaultProjectValues());
        // Replacing the semicolon that ends the P005 line makes that line unreadable. The reader
        // skips it and reports its line, 18.
        text.replace("P005=A1-05=150.0;", "P005=A1-05=150.0 ");
        const QString original = env->writeFile(QStringLiteral("skip.KSF"), text);
        const QString copy = env->file(QStringLiteral("copy.KSF"));
        const Run run = cli({QStringLiteral("duty"), QStringLiteral("--project"), original,
                             QStringLiteral("--output"), copy,
                             env->writeFile(QStringLiteral("log.csv"), "flow\n100\n")});
        // Exit 4 means the copy was written but lines of the project were skipped. The message is
        // a question, not an error.
        QCOMPARE(run.exitCode, 4);
        QCOMPARE(linesAbout(run.err, original),
                 QStringList{QStringLiteral("question: %1: Error in line : 18 !").arg(original)});
        // The single log value, 100, is also the largest, so all of the time lands in the 100 %
        // field, parameter 10.
        QVERIFY(readAll(copy).contains("P010=A1-10=100;"));
    }

    // Several projects in one table, in the order named; the ones that cannot be calculated
    // are told with their reason and left out, and the others are still written.
    void summaryOfSeveralProjects() {
        const QString fan = project(QStringLiteral("fan.KSF"));
        const QString pump = project(QStringLiteral("pump.KSF"), QStringLiteral("PUMP"));
        QStringList values = DefaultProjectValues();
        // One duty field changed, so the ten fields no longer add up to 100 and this project fails
        // with the message checked below.
        values[10] = QStringLiteral("7"); // 105 % in all
        const QString duty = env->writeFile(QStringLiteral("duty.KSF"),
                                            HandWrittenProject(QStringLiteral("FAN"), values));
        const QString missing = env->file(QStringLiteral("missing.KSF"));
        // pump is named twice and missing.KSF does not exist. With three jobs running side by
        // side, the rows must still come in the order named.
        const Run run = cli({QStringLiteral("summary"), QStringLiteral("--jobs"),
                             QStringLiteral("3"), pump, missing, duty, fan, pump});
        // Exit 1 when any project failed, even though the table is still written.
        QCOMPARE(run.exitCode, 1);
        const QList<QByteArray> lines = run.out.split('\n');
        // The trailing newline leaves an empty last element after the totals.
        QCOMPARE(lines.size(), 6); // header, three rows, totals, the end
        QVERIFY(lines[0].startsWith("file,project,application,motor_hp,"));
        QVERIFY(lines[1].startsWith(pump.toUtf8() + ",Project,PUMP,150,"));
        QVERIFY(lines[2].startsWith(fan.toUtf8() + ",Project,FAN,150,"));
        QVERIFY(lines[3].startsWith(pump.toUtf8() + ",Project,PUMP,150,"));
        // The totals add motor HP over the rows: 3 × 150 = 450. The failed projects add nothing.
        QVERIFY(lines[4].startsWith("Total,,,450,"));
        QCOMPARE(
            linesAbout(run.err, missing),
            QStringList{QStringLiteral("warning: %1: No such file or directory").arg(missing)});
        QCOMPARE(linesAbout(run.err, duty),
                 QStringList{QStringLiteral("error: %1: Total Duty Cycle Percentages should equal "
                                            "100% Percentages entered currently equal: 105%")
                                 .arg(duty)});
        // Both failures are counted out of the five names given, with the repeated pump counted
        // twice.
        QVERIFY(run.err.contains(QLatin1String(
            "enervane-cli summary: 2 of 5 projects could not be calculated and are not in the "
            "table")));
        QVERIFY(!run.err.contains(QLatin1Char('\r'))); // no progress bar off a terminal

        const QString table = env->file(QStringLiteral("table.xlsx"));
        // The .xlsx suffix alone selects a workbook, and standard output carries only the path
        // written.
        const Run xlsx = cli({QStringLiteral("summary"), QStringLiteral("--output"), table, fan});
        QCOMPARE(xlsx.exitCode, 0);
        QCOMPARE(xlsx.out, (table + QLatin1Char('\n')).toUtf8());
        QVERIFY(readAll(table).startsWith("PK\x03\x04"));
    }

    void summaryRefusals_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("says");
        // Every row exits with 64. summaryRefusals writes no project, so none of these rows needs
        // p.KSF to exist.
        QTest::newRow("no projects") << QStringList{} << "expects project files";
        QTest::newRow("no jobs") << QStringList{"--jobs", "0", "p.KSF"}
                                 << "--jobs needs a whole number from 1 to 1024";
        QTest::newRow("jobs not a number") << QStringList{"--jobs", "two", "p.KSF"}
                                           << "--jobs needs a whole number from 1 to 1024";
        QTest::newRow("other table")
            << QStringList{"--output", "t.txt", "p.KSF"} << "--output must end in .csv or .xlsx";
    }
    void summaryRefusals() {
        QFETCH(QStringList, args);
        QFETCH(QString, says);
        // The arguments are passed exactly as given, with no path made absolute.
        const Run run = cli(QStringList{QStringLiteral("summary")} + args);
        QCOMPARE(run.exitCode, 64);
        QVERIFY2(run.err.contains(says), qPrintable(run.err));
    }
};

QTEST_GUILESS_MAIN(TestExchangeCli)
#include "tst_exchangecli.moc"
