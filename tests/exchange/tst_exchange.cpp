// Data in and out, in process: a project calculated away from the program's state against the
// program's own calculation of it, the CSV records and sheet names of the tables, the worker
// pool, and the duty cycle from logged data at its edges and messages.
#include "DesktopTestCase.h"
#include "FakeDesktop.h"
#include "HandWrittenProject.h"
#include "TestEnvironment.h"

#include "analysis/LifetimeAnalysis.h"
#include "calc/Calculation.h"
#include "calc/ControlMethods.h"
#include "calc/InputBinding.h"
#include "core/ParameterTable.h"
#include "core/SharedState.h"
#include "exchange/Csv.h"
#include "exchange/DutyImport.h"
#include "exchange/Portfolio.h"
#include "exchange/ProjectEstimate.h"
#include "exchange/TableExport.h"
#include "exchange/WorkerPool.h"
#include "exchange/XlsxWorkbook.h"
#include "files/ProjectFile.h"
#include "setup/SetupOptions.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include <atomic>
#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstring>
#include <numeric>
#include <random>

using platform::Answer;
using platform::Buttons;
using platform::Icon;

namespace {

// What the program itself makes of a project file, as enervane-cli calc makes it.
struct ProgramRun {
    // Stays Unreadable when readProjectData fails, because programRun returns before it sets any
    // other status; the reader's messages are still kept.
    EstimateStatus status = EstimateStatus::Unreadable;
    QList<FakeDesktop::Message> messages;
    CalcResults results;
    ResultsPage page;
    LifetimeResult lifetime;
};

// Calculates a project the way the program does, all on shared state. It resets the state, the
// parameter definitions and the calculation first, so each of the many calls starts alike and
// nothing of the project before leaks in. Then it installs the setup, reads the bytes into the
// live table and stops on a failed read or an application other than 1 or 2. Next it fills the
// fields, runs one incentive handler and checks the duty cycle. Last it calculates and copies the
// results, page and lifetime figures out of shared state.
ProgramRun programRun(const QByteArray& bytes, FakeDesktop& fake, const SetupOptions& setup) {
    ProgramRun run;
    InitSharedState(TempFolderUse::None);
    DefineAllParameters();
    resetCalculation();
    Setup = setup;
    // Cleared here so that run.messages holds just what the reader said about this project.
    fake.messages.clear();
    const bool read = readProjectData(bytes, ParameterTableKind::Live, ReadMode::Load);
    run.messages = fake.messages;
    if (!read)
        return run;
    // Only applications 1 and 2 go on to the calculation; anything else, an empty application
    // included, stops with NotFanOrPump and the reader's messages.
    if (Shared.FileAppType != 1 && Shared.FileAppType != 2) {
        run.status = EstimateStatus::NotFanOrPump;
        return run;
    }
    Shared.AppType = Shared.FileAppType;
    loadFieldsFromParameters();
    // Runs the handler that fits the project's incentive, so the incentive fields match the file
    // before the duty check and the calculation read them.
    if (projectHasOneTimeIncentive())
        Incentive01Click();
    else
        Incentive02Click();
    // Cleared again so that a failed duty check appends only its own messages after the reader's,
    // in that order; the estimate side builds its list in the same order.
    fake.messages.clear();
    if (!CheckDutyCycle()) {
        run.status = EstimateStatus::DutyNot100;
        run.messages += fake.messages;
        return run;
    }
    // Results, resultsPage and currentLifetime read what these two calls leave in shared state, so
    // they are collected only after both have run.
    CalculateEnergy(Shared.AppType);
    ShowSavings(Shared.AppType);
    run.status = EstimateStatus::Ok;
    run.results = Results;
    run.page = resultsPage();
    run.lifetime = currentLifetime(Shared.AppType);
    return run;
}

// Exact equality, not a tolerance: both figures must be absent, or both present and equal to the
// last bit. The text in what is reported when they differ.
void sameOptional(const std::optional<double>& a, const std::optional<double>& b,
                  const char* what) {
    QVERIFY2(a.has_value() == b.has_value(), what);
    if (a)
        QVERIFY2(*a == *b, what);
}

// A random project: application, inputs, duty cycle, incentive, lifetime lines, and now and
// then a broken line, a value out of range, a duty cycle that does not add up, a cooling
// tower or no application at all.
QByteArray randomProject(std::mt19937& random, int index) {
    // The bounds are inclusive: between(0, 3) yields 0, 1, 2 or 3, so "between(0, 3) == 0" is true
    // one time in four.
    auto between = [&](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    QStringList values;
    // Nine values, drawn as integers and scaled. For example, between(0, 10000) / 100.0 gives 0.00
    // to 100.00 with two decimals, and between(2, 50000) / 10.0 gives 0.2 to 5000.0 with one. The
    // eighth value is 0 one time in four, and the ninth is 0 one time in three.
    values << QString::number(between(1, 24)) << QString::number(between(1, 7))
           << QString::number(between(1, 52)) << QString::number(between(0, 10000) / 100.0, 'f', 2)
           << QString::number(between(2, 50000) / 10.0, 'f', 1)
           << QString::number(between(500, 1000) / 10.0, 'f', 1) << QStringLiteral("97.0")
           << QString::number(between(0, 3) == 0 ? 0 : between(0, 99990) / 10.0, 'f', 1)
           << QString::number(between(0, 2) == 0 ? 0 : between(0, 1000000));
    // Ten duty shares that add up to 100. Each of the first nine takes at most 30 and at most what
    // is left, and the tenth takes the rest. If the first nine draw 30, 30, 30, 10 and then zeros,
    // the tenth is 0. If all nine draw 0, the tenth is 100.
    int left = 100;
    QList<int> duty;
    for (int k = 0; k < 9; ++k) {
        const int share = between(0, std::min(left, 30));
        duty << share;
        left -= share;
    }
    duty << left;
    // Shuffled so that the remainder, often the largest share, does not always land on the same
    // step.
    std::shuffle(duty.begin(), duty.end(), random);
    // One project in 41 has one share moved by -3 to 3. A move of 0 leaves the sum at 100. A share
    // pushed below zero is written as 0 below, which also changes the sum.
    if (between(0, 40) == 0)
        duty[between(0, 9)] += between(-3, 3); // no longer 100 in all
    for (int share : duty)
        values << QString::number(std::max(share, 0));
    values << QString::number(between(0, 1));
    // Each of the four lifetime lines is written three times in four, so some projects rely on the
    // analysis defaults of the setup.
    QStringList lifetime;
    if (between(0, 3) > 0)
        lifetime << QStringLiteral("STATIC HEAD: %1").arg(between(0, 900) / 10.0);
    if (between(0, 3) > 0)
        lifetime << QStringLiteral("SERVICE LIFE: %1").arg(between(1, 40));
    if (between(0, 3) > 0)
        lifetime << QStringLiteral("ESCALATION: %1").arg(between(-1000, 2000) / 100.0);
    if (between(0, 3) > 0)
        lifetime << QStringLiteral("DISCOUNT RATE: %1").arg(between(0, 3000) / 100.0);
    // Fan or pump with even odds. One project in 201 becomes a cooling tower and one in 201 has no
    // application; programRun stops both before the calculation.
    const char* application = between(0, 1) ? "FAN" : "PUMP";
    const int special = between(0, 200);
    if (special == 0)
        application = "COOLING TOWER";
    else if (special == 1)
        application = "";
    QByteArray bytes =
        HandWrittenProject(QString::fromLatin1(application), values, between(0, 9) > 0, lifetime);
    // One project in 31: the P003 value gets a leading x, and the P006 value gets a leading 4.
    if (between(0, 30) == 0) // a broken line and a value out of range: skipped
        bytes.replace("P003=A1-03=", "P003=A1-03=x").replace("P006=A1-06=", "P006=A1-06=4");
    // Appends the index to the project name, so the estimates of different loop passes carry
    // different names.
    bytes.replace("Project\r\n", QStringLiteral("Project %1\r\n").arg(index).toLatin1());
    return bytes;
}

// Four setups the projects are calculated with: the defaults, both user curves on, a damper
// and a valve curve with a zero (they cannot be calculated), a drive efficiency of zero.
SetupOptions setupNumber(int n) {
    // Any n other than 1, 2 or 3 keeps every option at its default; the caller passes n % 4, so 0
    // gives the defaults.
    SetupOptions setup;
    if (n == 1) {
        setup.Custom1Enabled = true;
        setup.Custom2Enabled = true;
        setup.Custom1Name = QStringLiteral("Eddy Current");
        // Every point of the second user curve is 0.6, a flat curve.
        setup.Custom2Curve.fill(0.6);
        setup.AnalysisDefaults.ServiceLifeYears = 25;
    } else if (n == 2) {
        // One zero point in the damper curve and one in the valve curve. The portfolio test relies
        // on this to get Unavailable for the damper of a fan and the valve of a pump.
        setup.DamperCurve[4] = 0;
        setup.ValveCurve[9] = 0;
        setup.Custom1Enabled = true;
    } else if (n == 3) {
        setup.VfdCurve[0] = 0;
    }
    return setup;
}

// Runs the script with -c, followed by its arguments, and waits at most 120 s. On a timeout it
// returns a text and leaves *exitCode untouched; callers set it to -1 first, so their check for 0
// then fails. Standard output comes first and standard error after it, so callers read their lines
// with section() and any error text shows up in a failed comparison.
QString runPython(const QString& script, const QStringList& args, int* exitCode) {
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
                 QStringList{QStringLiteral("-c"), script} + args);
    if (!python.waitForFinished(120000))
        return QStringLiteral("python did not finish");
    *exitCode = python.exitCode();
    return QString::fromUtf8(python.readAllStandardOutput() + python.readAllStandardError());
}

} // namespace

// Covers import and export in process. Each slot relies on DesktopTestCase to set up fake, which
// records messages and answers them, and env, which gives the files and the folder of the test;
// init and cleanup run around every slot.
class TestExchange : public DesktopTestCase {
    Q_OBJECT

private slots:
    void init() { DesktopTestCase::init(); }
    void cleanup() { DesktopTestCase::cleanup(); }

    // Two thousand projects from a fixed seed, each calculated by the program (its reader,
    // wizard fields, duty check, energy model, results page and lifetime figures) and away from
    // the program's state from its snapshot: the same results to the last bit, the same page,
    // the same messages.
    void estimatesAreThoseOfTheProgram() {
        // Every message that asks for an answer gets Ok, so no run waits on one; fake still
        // records each message for the comparison.
        fake->answerEverything(Answer::Ok);
        // A fixed seed gives the same 2000 projects on each run, so the index in a failure message
        // finds the failing project again.
        std::mt19937 random(2026);
        const QString file = QStringLiteral("project.KSF"); // the name in the estimates
        int calculated = 0;
        for (int n = 0; n < 2000; ++n) {
            // n % 4 goes through the four setups in turn, so each setup calculates 500 projects.
            const SetupOptions setup = setupNumber(n % 4);
            const QByteArray bytes = randomProject(random, n);
            const ProgramRun program = programRun(bytes, *fake, setup);
            // The same bytes, read into a snapshot instead of the live table, with the lifetime
            // defaults of the same setup.
            const ProjectSnapshot snapshot =
                readProjectSnapshotData(bytes, setup.AnalysisDefaults, 1000);
            const NumberMarks marks{QLatin1Char(','), QStringLiteral("$")};
            const EstimateOutcome pure = estimateProject(snapshot, file, setup, marks);
            // The project's index, added to every failure message below.
            const QByteArray where = QByteArray::number(n);

            QVERIFY2(pure.status == program.status, where);
            // The expected messages are the snapshot's reader messages, then, for a failed duty
            // check only, the estimate's problem as an error with Ok, in the order programRun
            // collects them. Only text and icon are compared, not buttons.
            QList<FakeDesktop::Message> told;
            for (const ProjectMessage& m : snapshot.messages)
                told.append({m.icon, m.text, m.buttons});
            if (!pure.problem.isEmpty() && program.status == EstimateStatus::DutyNot100)
                told.append({Icon::Error, pure.problem, Buttons::Ok});
            QCOMPARE(told.size(), program.messages.size());
            for (int i = 0; i < told.size(); ++i)
                QVERIFY2(told[i].text == program.messages[i].text &&
                             told[i].icon == program.messages[i].icon,
                         where);
            // Only a calculated project has results, a page and lifetime figures to compare.
            if (pure.status != EstimateStatus::Ok)
                continue;
            ++calculated;
            const CalcResults& a = pure.estimate.results;
            const CalcResults& b = program.results;
            // The application supplies member pointers. For example, a.*application.hours picks
            // the fan's or the pump's hours field, so one comparison serves both applications.
            const ApplicationMethods& application = applicationMethods(pure.estimate.app);
            QVERIFY2(a.AnnualHours == b.AnnualHours && a.EnergyPrice == b.EnergyPrice &&
                         a.MotorHP == b.MotorHP && a.MotorEfficiency == b.MotorEfficiency &&
                         a.DriveEfficiency == b.DriveEfficiency &&
                         a.IncentivePerHP == b.IncentivePerHP && a.DriveCost == b.DriveCost &&
                         a.DutyText == b.DutyText,
                     where);
            QVERIFY2(a.*application.hours == b.*application.hours &&
                         a.*application.dutyPercent == b.*application.dutyPercent &&
                         a.*application.totalHours == b.*application.totalHours,
                     where);
            QVERIFY2(a.AcrossLineTotalCost == b.AcrossLineTotalCost &&
                         a.AcrossLineAvailable == b.AcrossLineAvailable,
                     where);
            // Every control method of the application is compared through its member pointers; its
            // key is added to the failure text to name it.
            for (const ControlMethod& method : application.methods)
                QVERIFY2(a.*method.hp == b.*method.hp &&
                             a.*method.costPerHour == b.*method.costPerHour &&
                             a.*method.annualCost == b.*method.annualCost &&
                             a.*method.totalCost == b.*method.totalCost &&
                             a.*method.available == b.*method.available,
                         where + ' ' + method.key);
            // Compares text, visibility and colour of each page control, and prints both texts on
            // a mismatch.
            for (const QString& name : ResultsPage::controlNames()) {
                const PageControl x = pure.estimate.page.value(name);
                const PageControl y = program.page.value(name);
                QVERIFY2(x.text == y.text && x.visible == y.visible && x.color == y.color,
                         where + ' ' + name.toLatin1() + ": " + x.text.toUtf8() + " / " +
                             y.text.toUtf8());
            }
            const LifetimeResult& l = pure.estimate.lifetime;
            const LifetimeResult& m = program.lifetime;
            sameOptional(l.DriveAnnualKWh, m.DriveAnnualKWh, where);
            // Sizes are checked first, so that index i is valid in both method lists.
            QCOMPARE(l.methods.size(), m.methods.size());
            for (std::size_t i = 0; i < l.methods.size(); ++i) {
                sameOptional(l.methods[i].KWhSaved, m.methods[i].KWhSaved, where);
                sameOptional(l.methods[i].CO2SavedKg, m.methods[i].CO2SavedKg, where);
                sameOptional(l.methods[i].NPV, m.methods[i].NPV, where);
                sameOptional(l.methods[i].IRRPercent, m.methods[i].IRRPercent, where);
                sameOptional(l.methods[i].DiscountedPaybackYears,
                             m.methods[i].DiscountedPaybackYears, where);
                sameOptional(l.methods[i].NetLifetimeSavings, m.methods[i].NetLifetimeSavings,
                             where);
            }
        }
        // A floor on the calculated projects, so the comparison cannot pass with almost nothing
        // compared if the reader or the duty check began to reject most projects.
        QVERIFY(calculated > 1800); // most of them reach the calculation
    }

    // The table of the open project is the table of the estimate the program calculated last.
    void currentEstimateIsTheProgramsLastRun() {
        fake->answerEverything(Answer::Ok);
        // The program's state is left as programRun set it, so currentProjectEstimate reads the
        // project just calculated, here a pump (application 2).
        const ProgramRun program =
            programRun(HandWrittenProject(QStringLiteral("PUMP"), DefaultProjectValues()), *fake,
                       SetupOptions());
        QCOMPARE(program.status, EstimateStatus::Ok);
        const ProjectEstimate current = currentProjectEstimate();
        QCOMPARE(current.app, 2);
        QCOMPARE(current.projectName, QStringLiteral("Project"));
        QCOMPARE(current.results.PumpVfdTotalCost, program.results.PumpVfdTotalCost);
        QCOMPARE(current.page.value(QStringLiteral("VALUE2")).text,
                 program.page.value(QStringLiteral("VALUE2")).text);
        const QByteArray csv = estimateCsv(current);
        // One header record plus ten rows for each of four methods, each record ending in CRLF: 1
        // + 4 * 10 = 41.
        QCOMPARE(csv.count("\r\n"), 1 + 4 * 10); // drive, valve, both user curves
        QVERIFY(csv.startsWith(
            "method,flow_percent,time_percent,hours,shaft_hp,cost_per_hour,annual_cost\r\n"
            "Vfd,100,1,87.6,150,12.14,"));
        QVERIFY(csv.contains("\r\nValve,10,0,0,"));
        QString error;
        const QString written = env->file(QStringLiteral("table.csv"));
        QVERIFY(writeEstimateTable(written, TableFormat::Csv, current, &error));
        QCOMPARE(readAll(written), csv);
        // A folder as the target fails, and the error names it as not a regular file.
        QVERIFY(!writeEstimateTable(env->path(), TableFormat::Csv, current, &error));
        QVERIFY(error.contains(QLatin1String("not a regular file")));
    }

    // The filter list starts with the workbook, then CSV. A file's extension is matched without
    // case, so ".XLSX" gives Xlsx. ".xls" and a filter with no known pattern give no format and
    // return false.
    void tableFormats() {
        TableFormat format = TableFormat::Csv;
        QCOMPARE(tableFilters(), (QStringList{QStringLiteral("Excel workbook (*.xlsx)"),
                                              QStringLiteral("CSV table (*.csv)")}));
        QVERIFY(tableFormatOfFilter(tableFilters().at(0), &format));
        QCOMPARE(format, TableFormat::Xlsx);
        QVERIFY(tableFormatOfFilter(tableFilters().at(1), &format));
        QCOMPARE(format, TableFormat::Csv);
        QVERIFY(tableFormatOfFile(QStringLiteral("a/b.XLSX"), &format));
        QCOMPARE(format, TableFormat::Xlsx);
        QVERIFY(!tableFormatOfFile(QStringLiteral("b.xls"), &format));
        QVERIFY(!tableFormatOfFilter(QStringLiteral("All files (*)"), &format));
    }

    // Each record ends in CRLF. A field is quoted when it holds a comma, a quote or a line break,
    // or begins or ends with a blank; a quote inside is doubled. Empty fields stay unquoted, and
    // text goes out as UTF-8.
    void csvRecords_data() {
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<QByteArray>("record");
        QTest::newRow("plain") << QStringList{"Vfd", "100", "8.5"} << QByteArray("Vfd,100,8.5\r\n");
        QTest::newRow("comma and quote")
            << QStringList{"Plant, \"North\"", "x"} << QByteArray("\"Plant, \"\"North\"\"\",x\r\n");
        QTest::newRow("line break") << QStringList{"a\nb"} << QByteArray("\"a\nb\"\r\n");
        QTest::newRow("blanks at the ends")
            << QStringList{" a", "b "} << QByteArray("\" a\",\"b \"\r\n");
        QTest::newRow("empty fields") << QStringList{"", "", ""} << QByteArray(",,\r\n");
        QTest::newRow("UTF-8") << QStringList{QStringLiteral("Müller €")}
                               << QStringLiteral("Müller €\r\n").toUtf8();
    }
    void csvRecords() {
        QFETCH(QStringList, fields);
        QFETCH(QByteArray, record);
        QCOMPARE(csvRecord(fields), record);
    }

    // A text from a project that a spreadsheet would run as a formula stays a text.
    void csvTexts_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("field");
        QTest::newRow("formula") << "=HYPERLINK(\"x\")"
                                 << "'=HYPERLINK(\"x\")";
        QTest::newRow("plus") << "+1"
                              << "'+1";
        QTest::newRow("minus") << "-h.KSF"
                               << "'-h.KSF";
        QTest::newRow("at") << "@SUM(A1)"
                            << "'@SUM(A1)";
        QTest::newRow("tab") << "\tx"
                             << "'\tx";
        QTest::newRow("ordinary") << "Plant A"
                                  << "Plant A";
        QTest::newRow("empty") << ""
                               << "";
    }
    void csvTexts() {
        QFETCH(QString, text);
        QFETCH(QString, field);
        QCOMPARE(csvText(text), field);
    }

    // Sheets get names a spreadsheet takes, each different from the others in any case; texts
    // with control characters still make a workbook another program reads.
    void sheetNames_data() {
        QTest::addColumn<QString>("wanted");
        QTest::addColumn<QString>("name");
        QTest::newRow("as it is") << "Outlet Damper Control"
                                  << "Outlet Damper Control";
        QTest::newRow("characters a sheet may not have") << "Eddy/Current: [A]*?\\"
                                                         << "Eddy_Current_ _A____";
        QTest::newRow("too long") << "Variable Frequency Drive Control Method"
                                  << "Variable Frequency Drive Contro";
        QTest::newRow("taken") << "summary"
                               << "summary (2)";
        QTest::newRow("taken and long") << "SUMMARY"
                                        << "SUMMARY (2)";
        QTest::newRow("kept by the spreadsheet") << "History"
                                                 << "History_";
        QTest::newRow("apostrophes at the ends") << "'Quoted'"
                                                 << "Quoted";
        QTest::newRow("nothing left") << "''"
                                      << "Sheet";
        QTest::newRow("control character") << "A\x01"
                                              "B"
                                           << "A_B";
        QTest::newRow("beyond 16 bits") << QStringLiteral("Fan \U0001F300 ") + QString(30, 'x')
                                        << QStringLiteral("Fan \U0001F300 ") + QString(25, 'x');
    }
    void sheetNames() {
        QFETCH(QString, wanted);
        QFETCH(QString, name);
        // Summary is added first, at index 0, so "summary" and "SUMMARY" clash with it and the
        // wanted name always lands at index 1.
        XlsxWorkbook book(QStringLiteral("$"));
        QVERIFY(book.isValid());
        QCOMPARE(book.addSheet(QStringLiteral("Summary")), 0);
        QCOMPARE(book.addSheet(wanted), 1);
        QCOMPARE(book.sheetName(1), name);
    }

    // A workbook with all those names and texts with control characters is read by another
    // program; its numbers are number cells with their formats.
    void awkwardWorkbookReadsBack() {
        XlsxWorkbook book(QStringLiteral("$"));
        QStringList names;
        for (const QString& wanted :
             {QStringLiteral("Summary"), QStringLiteral("Eddy/Current: [A]*?\\"),
              QStringLiteral("summary"), QStringLiteral("History"), QStringLiteral("''"),
              QStringLiteral("Fan \U0001F300 ") + QString(30, QLatin1Char('x'))}) {
            // The names the workbook gave are kept, so the names the other program reads can be
            // compared with them in order.
            const int sheet = book.addSheet(wanted);
            names << book.sheetName(sheet);
            book.text(sheet, 0, 0, QStringLiteral("bell \x07 and form feed \x0c"));
            // Row 1, column 0 counts from zero; the other program reads this cell as A2.
            book.number(sheet, 1, 0, 0.1, XlsxWorkbook::MoneyCents);
        }
        const QString file = env->file(QStringLiteral("names.xlsx"));
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(book.finish());
        out.close();
        int exitCode = -1;
        // Prints all sheet names joined by |, then value, data type and number format of A2 on the
        // sixth sheet. The sixth sheet is the one made from the long name with the symbol.
        const QString read =
            runPython(QStringLiteral("import openpyxl,sys\n"
                                     "b=openpyxl.load_workbook(sys.argv[1])\n"
                                     "print('|'.join(b.sheetnames))\n"
                                     "c=b.worksheets[5]['A2']\n"
                                     "print(c.value, c.data_type, c.number_format)\n"),
                      {file}, &exitCode);
        QCOMPARE(exitCode, 0);
        QCOMPARE(read.section(QLatin1Char('\n'), 0, 0), names.join(QLatin1Char('|')));
        // "n" is the data type of a number cell; the money format, with its escaped dollar sign,
        // must come back as written.
        QCOMPARE(read.section(QLatin1Char('\n'), 1, 1), QStringLiteral("0.1 n \\$#,##0.00"));
    }

    // The C library writes the workbook's numbers; under a locale with a decimal comma they
    // must still be written with a point.
    void numbersWithAPointUnderAnyLocale() {
        const QString compiled = env->file(QStringLiteral("locales"));
        QDir().mkpath(compiled);
        QProcess localedef;
        // Compiles a German locale into the test's folder, because the machine may not have one
        // installed; if that fails, the test is skipped.
        localedef.start(QStringLiteral("localedef"),
                        {QStringLiteral("-i"), QStringLiteral("de_DE"), QStringLiteral("-f"),
                         QStringLiteral("UTF-8"), compiled + QStringLiteral("/de_DE.UTF-8")});
        if (!localedef.waitForFinished(60000) || localedef.exitCode() != 0)
            QSKIP("no German locale can be made here (localedef)");
        const QByteArray oldPath = qgetenv("LOCPATH");
        // LOCPATH makes the C library look for locales in that folder; the old value is restored
        // below.
        qputenv("LOCPATH", QFile::encodeName(compiled));
        const char* previous = std::setlocale(LC_ALL, "de_DE.UTF-8");
        char probe[32];
        // The probe shows whether the locale really writes 0.5 as "0,5". A null return from
        // setlocale means the locale could not be set, and then comma stays false.
        std::snprintf(probe, sizeof probe, "%.1f", 0.5);
        const bool comma = previous && std::strcmp(probe, "0,5") == 0;
        XlsxWorkbook book(QStringLiteral("$"));
        const int sheet = book.addSheet(QStringLiteral("Numbers"));
        book.number(sheet, 0, 0, 1234.5678, XlsxWorkbook::Decimal);
        book.columnWidth(sheet, 0, 12.5);
        const QByteArray bytes = book.finish();
        // The locale and LOCPATH are put back before any skip or check below, so a skip or a
        // failure here does not leave later tests under the German locale.
        std::setlocale(LC_ALL, "C.UTF-8");
        if (oldPath.isEmpty())
            qunsetenv("LOCPATH");
        else
            qputenv("LOCPATH", oldPath);
        if (!comma)
            QSKIP("the German locale does not write a decimal comma here");
        const QString file = env->file(QStringLiteral("numbers.xlsx"));
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(bytes);
        out.close();
        int exitCode = -1;
        const QString read =
            runPython(QStringLiteral("import openpyxl,sys\n"
                                     "s=openpyxl.load_workbook(sys.argv[1]).active\n"
                                     "print(repr(s['A1'].value))\n"
                                     "print(s.column_dimensions['A'].width)\n"),
                      {file}, &exitCode);
        QCOMPARE(exitCode, 0);
        // The cell must come back as the number 1234.5678, written with a point, even though the
        // workbook was built while the locale wrote commas.
        QCOMPARE(read.section(QLatin1Char('\n'), 0, 0), QStringLiteral("1234.5678"));
        const double width = read.section(QLatin1Char('\n'), 1, 1).toDouble();
        // The width read back must be at least the 12.5 asked for and below 14; this also fails if
        // the width was cut at a comma.
        QVERIFY2(width >= 12.5 && width < 14, qPrintable(read));
    }

    // The portfolio's totals sum what each column holds; a column without any number has no
    // total, and a method the application does not have is empty, not zero.
    void portfolioRowsAndTotals() {
        fake->answerEverything(Answer::Ok);
        QList<PortfolioRow> rows;
        for (const char* application : {"FAN", "PUMP"}) {
            const QString file = writeDefaultProject(
                env->file(QString::fromLatin1(application) + QStringLiteral(".KSF")),
                QString::fromLatin1(application));
            const EstimateOutcome outcome =
                estimateProject(readProjectSnapshot(file, SetupOptions().AnalysisDefaults), file,
                                setupNumber(2), NumberMarks());
            QCOMPARE(outcome.status, EstimateStatus::Ok);
            rows << portfolioRow(outcome.estimate);
        }
        const QStringList columns = portfolioColumns();
        // Finds a cell by column name, so the checks hold whatever order portfolioColumns uses.
        auto cell = [&](int row, const char* column) {
            return rows[row]
                .cells[static_cast<std::size_t>(columns.indexOf(QString::fromLatin1(column)))];
        };
        QCOMPARE(cell(0, "annual_cost_valve").kind, PortfolioCell::Empty);        // a fan has none
        QCOMPARE(cell(1, "annual_cost_vane").kind, PortfolioCell::Empty);         // a pump has none
        QCOMPARE(cell(0, "annual_cost_damper").kind, PortfolioCell::Unavailable); // a zero
        QCOMPARE(cell(1, "annual_cost_valve").kind, PortfolioCell::Unavailable);
        QCOMPARE(cell(0, "payback_no_control").text, QStringLiteral("Immediate")); // cost 0
        QCOMPARE(cell(0, "savings_throttling").kind, PortfolioCell::Unavailable);
        QCOMPARE(cell(0, "project").text, QStringLiteral("Project"));
        const QList<QByteArray> csv = portfolioCsv(rows).split('\n');
        // The split on '\n' leaves an empty piece after the last CRLF; trimmed() below removes the
        // '\r' of the totals line.
        QCOMPARE(csv.size(), 5); // header, two rows, totals, and the end
        const QList<QByteArray> totals = csv[3].trimmed().split(',');
        QCOMPARE(totals[0], QByteArray("Total"));
        // The motor_hp values of the two default projects sum to 300; the totals line uses the
        // same column order as portfolioColumns, with "Total" in the first column.
        QCOMPARE(totals[columns.indexOf(QStringLiteral("motor_hp"))], QByteArray("300"));
        // Neither row has a number for the valve, one being empty and one Unavailable, and
        // payback_no_control holds a text in the fan's row; both totals are empty.
        QCOMPARE(totals[columns.indexOf(QStringLiteral("annual_cost_valve"))], QByteArray());
        QCOMPARE(totals[columns.indexOf(QStringLiteral("payback_no_control"))], QByteArray());
        QCOMPARE(totals[columns.indexOf(QStringLiteral("annual_cost_vfd"))].toDouble(),
                 cell(0, "annual_cost_vfd").number + cell(1, "annual_cost_vfd").number);
    }

    // Cases with more items than jobs and fewer, a single job, and no items at all.
    void workerPoolRunsEveryItemOnce_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("jobs");
        QTest::newRow("more items than jobs") << 1000 << 4;
        QTest::newRow("more jobs than items") << 3 << 16;
        QTest::newRow("one job") << 50 << 1;
        QTest::newRow("nothing to do") << 0 << 2;
    }
    void workerPoolRunsEveryItemOnce() {
        QFETCH(int, count);
        QFETCH(int, jobs);
        // One counter per item, atomic because the jobs raise them at the same time.
        std::vector<std::atomic<int>> runs(static_cast<std::size_t>(count));
        std::atomic<int> running{0};
        std::atomic<int> mostAtOnce{0};
        QList<int> told;
        runInParallel(
            count, jobs,
            [&](int item) {
                // Tracks the greatest number of items running at once. compare_exchange_weak
                // reloads most when it fails, so the loop ends once now is no longer above most or
                // once the store succeeds.
                const int now = ++running;
                int most = mostAtOnce.load();
                while (now > most && !mostAtOnce.compare_exchange_weak(most, now)) {
                }
                ++runs[static_cast<std::size_t>(item)];
                --running;
            },
            [&](int done) { told << done; });
        for (const std::atomic<int>& n : runs)
            QCOMPARE(n.load(), 1);
        // No more items at once than jobs or items. std::max keeps the bound at 1 when count is 0.
        QVERIFY(mostAtOnce.load() <= std::max(1, std::min(count, jobs)));
        // Progress is reported at least once even with no items; the reports never go down, and
        // the last one equals count.
        QVERIFY(!told.isEmpty());
        QCOMPARE(told.last(), count);
        QVERIFY(std::is_sorted(told.begin(), told.end()));
    }

    // -- the duty cycle from logged data ---------------------------------------------------

    void dutyCycles_data() {
        QTest::addColumn<QByteArray>("log");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("rated");
        QTest::addColumn<QString>("time");
        QTest::addColumn<QList<int>>("percent");
        // Ten steps of flow: index 0 is 100 %, each next index 10 % lower, and index 9 is 10 %. A
        // sample goes to the nearest step, and a half goes up.
        const QList<int> allFull{100, 0, 0, 0, 0, 0, 0, 0, 0, 0};
        // Without a rated value the largest value is used. 50 of 100 is index 5, and 100 of 100 is
        // index 0.
        QTest::newRow("largest value is the rated one")
            << QByteArray("flow\n50\n100\n") << ""
            << "flow"
            << ""
            << "" << QList<int>{50, 0, 0, 0, 0, 50, 0, 0, 0, 0};
        QTest::newRow("halfway goes up: 0.35 is 40 %")
            << QByteArray("flow\n35\n") << ""
            << "flow"
            << "100"
            << "" << QList<int>{0, 0, 0, 0, 0, 0, 100, 0, 0, 0};
        QTest::newRow("just below halfway goes down")
            << QByteArray("flow\n34.999\n") << ""
            << "flow"
            << "100"
            << "" << QList<int>{0, 0, 0, 0, 0, 0, 0, 100, 0, 0};
        QTest::newRow("0.95 goes up to 100 %") << QByteArray("flow\n0.95\n") << ""
                                               << "speed"
                                               << "1"
                                               << "" << allFull;
        QTest::newRow("above rated counts as 100 %") << QByteArray("flow\n250\n") << ""
                                                     << "flow"
                                                     << "100"
                                                     << "" << allFull;
        QTest::newRow("exactly 5 % is on, at 10 %")
            << QByteArray("flow\n5\n100\n") << ""
            << "flow"
            << "100"
            << "" << QList<int>{50, 0, 0, 0, 0, 0, 0, 0, 0, 50};
        // A power value is turned into flow by the cube root: 12.5 of 100 is 0.125, whose cube
        // root is 0.5, index 5. 27 of 8000 is 0.003375, that is 0.15 cubed; 15 % goes up to 20 %,
        // index 8.
        QTest::newRow("power, the cube law: 0.125 is 50 % flow")
            << QByteArray("kW\n12.5\n") << ""
            << "power"
            << "100"
            << "" << QList<int>{0, 0, 0, 0, 0, 100, 0, 0, 0, 0};
        QTest::newRow("power halfway: 0.15^3 goes up to 20 %")
            << QByteArray("kW\n27\n") << ""
            << "power"
            << "8000"
            << "" << QList<int>{0, 0, 0, 0, 0, 0, 0, 0, 100, 0};
        // 0.0124 of 100 has a cube root of about 0.0499, below 5 % flow. It is off and left out,
        // so the one sample at 100 takes all.
        QTest::newRow("power below 5 % flow is off") << QByteArray("kW\n0.0124\n100\n") << ""
                                                     << "power"
                                                     << "100"
                                                     << "" << allFull;
        // 100, 50 and 20 are a third each, 33.3 %. Rounded they sum to 99, and the extra point
        // goes to 100 % flow.
        QTest::newRow("tie: the higher flow gets the point")
            << QByteArray("flow\n100\n50\n20\n") << ""
            << "flow"
            << ""
            << "" << QList<int>{34, 0, 0, 0, 0, 33, 0, 0, 33, 0};
        QTest::newRow("semicolons, decimal comma")
            << QByteArray("zeit;durchfluss\n1;62,5\n2;100\n") << "durchfluss"
            << "flow"
            << ""
            << "" << QList<int>{50, 0, 0, 0, 50, 0, 0, 0, 0, 0};
        // The byte order mark and the CRLF are dropped. Column "2" is the second column, v, since
        // no column has that name. 0,75 of 1,0 is 75 %, which goes up to 80 %, index 2.
        QTest::newRow("tabs, decimal comma, CRLF, byte order mark")
            << QByteArray("\xEF\xBB\xBFt\tv\r\n1\t0,75\r\n2\t1,0\r\n") << "2"
            << "flow"
            << ""
            << "" << QList<int>{50, 0, 50, 0, 0, 0, 0, 0, 0, 0};
        // With a comma as delimiter, "62,5" is the fields 62 and 5, so b is 62, which goes to 60
        // %, index 4.
        QTest::newRow("a comma is no decimal mark where it delimits")
            << QByteArray("a,b,c\nx,62,5\nx,100,5\n") << "b"
            << "flow"
            << ""
            << "" << QList<int>{50, 0, 0, 0, 50, 0, 0, 0, 0, 0};
        QTest::newRow("a quoted header may hold the delimiter")
            << QByteArray("\"flow, m3/h\",other\n40,7\n80,7\n") << "flow, m3/h"
            << "flow"
            << ""
            << "" << QList<int>{50, 0, 0, 0, 0, 50, 0, 0, 0, 0};
        QTest::newRow("first column with a number")
            << QByteArray("name,flow\npump,30\npump,60\n") << ""
            << "flow"
            << ""
            << "" << QList<int>{50, 0, 0, 0, 0, 50, 0, 0, 0, 0};
        // Each sample weighs the time to the next one, and the last weighs the median interval.
        // The intervals 60, 120 and 60 have a median of 60. So 100 weighs 60 + 60 = 120 and 50
        // weighs 120 + 60 = 180, out of 300: 40 % and 60 %.
        QTest::newRow("time weights, the last sample the median")
            << QByteArray("t,f\n0,100\n60,50\n180,100\n240,50\n") << "f"
            << "flow"
            << ""
            << "t" << QList<int>{40, 0, 0, 0, 0, 60, 0, 0, 0, 0};
        // The intervals 60, 60 and 4880 have a median of 60, and 4880 is more than ten times that.
        // The expected 75 and 25 come from 180 s at 100 and 60 s at 50; the long gap counts for
        // neither.
        QTest::newRow("a gap of more than ten medians is off")
            << QByteArray("t,f\n0,100\n60,100\n120,50\n5000,100\n") << "f"
            << "flow"
            << ""
            << "t" << QList<int>{75, 0, 0, 0, 0, 25, 0, 0, 0, 0};
        // The times are 07:00, 07:01 and 07:04 in UTC, the last written with a blank instead of T.
        // The intervals are 60 and 180, and their mean, 120, is the last sample's weight. So 100
        // weighs 60 + 120 and 50 weighs 180: half each.
        QTest::newRow("ISO 8601 times with zones")
            << QByteArray("time;q\n2026-03-01T08:00:00+01:00;100\n2026-03-01T07:01:00Z;50\n"
                          "2026-03-01 08:04:00+01:00;100\n")
            << "q"
            << "flow"
            << ""
            << "time" << QList<int>{50, 0, 0, 0, 0, 50, 0, 0, 0, 0};
        // The intervals 10, 20, 30 and 40 have a median of (20 + 30) / 2 = 25. So 100 weighs 10 +
        // 20 + 40 = 70 and 50 weighs 30 + 25 = 55, out of 125: 56 % and 44 %.
        QTest::newRow("an even count of intervals: the mean of the middle two")
            << QByteArray("t,f\n0,100\n10,100\n30,50\n60,100\n100,50\n") << "f"
            << "flow"
            << ""
            << "t" << QList<int>{56, 0, 0, 0, 0, 44, 0, 0, 0, 0};
    }
    void dutyCycles() {
        QFETCH(QByteArray, log);
        QFETCH(QString, column);
        QFETCH(QString, kind);
        QFETCH(QString, rated);
        QFETCH(QString, time);
        QFETCH(QList<int>, percent);
        DutyImportOptions options;
        options.column = column;
        // An empty or unknown kind means flow.
        options.kind = kind == QLatin1String("power")   ? DutyKind::Power
                       : kind == QLatin1String("speed") ? DutyKind::Speed
                                                        : DutyKind::Flow;
        options.rated = rated;
        options.timeColumn = time;
        const DutyImportResult result = importDutyCycleData(log, options);
        QVERIFY2(result.ok, qPrintable(result.error));
        QCOMPARE(QList<int>(result.percent.begin(), result.percent.end()), percent);
        // The same from a file.
        const QString file = env->file(QStringLiteral("log.csv"));
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(log);
        out.close();
        // Reading the same bytes from a file must give the same steps as reading them from memory.
        QCOMPARE(importDutyCycle(file, options).percent, result.percent);
    }

    // Rows that cannot be read are skipped and counted by reason, with separators in the counts.
    void skippedRowsAreCounted() {
        QByteArray log("time,flow\n");
        for (int row = 0; row < 8760; ++row) {
            // Values 20 to 99. "n/a" goes on every 28th row starting at row 5, below row 8736:
            // rows 5, 33, up to 8721, that is 312 rows. Rows 100 and 200 are not among them.
            QByteArray value = QByteArray::number(20 + row % 80);
            if (row % 28 == 5 && row < 8736)
                value = "n/a"; // 312 of them
            // Row 100 has a time but no flow column, and row 200 has a time that is not a number.
            // These are the other two skipped rows, 314 in all.
            if (row == 100)
                log += "3600\n"; // no flow
            else if (row == 200)
                log += "7200x," + value + "\n";
            else
                log += QByteArray::number(row * 3600) + ',' + value + '\n';
        }
        DutyImportOptions options;
        options.column = QStringLiteral("flow");
        options.timeColumn = QStringLiteral("time");
        // The counts in the notes use this mark: 8760 is written "8.760".
        options.thousandsMark = QLatin1Char('.');
        const DutyImportResult result = importDutyCycleData(log, options);
        QVERIFY(result.ok);
        QCOMPARE(result.rows, 8760);
        QCOMPARE(result.notes.at(0), QStringLiteral("312 of 8.760 rows skipped (not a number)"));
        QCOMPARE(result.notes.at(1), QStringLiteral("1 of 8.760 rows skipped (missing column)"));
        QCOMPARE(result.notes.at(2), QStringLiteral("1 of 8.760 rows skipped (bad time)"));
        QCOMPARE(result.samples, 8760 - 314);
        QCOMPARE(std::accumulate(result.percent.begin(), result.percent.end(), 0), 100);
    }

    void logsWithoutADutyCycle_data() {
        QTest::addColumn<QByteArray>("log");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("rated");
        QTest::addColumn<QString>("error");
        // The cases: blank lines only, a header only, no number, every value below 5 % or at most
        // zero, a missing column, no number in the first row, and a rated value of 0. Each must
        // fail with its own message.
        QTest::newRow("empty") << QByteArray("\n \n") << ""
                               << ""
                               << "The log is empty: it has no header row.";
        QTest::newRow("header only") << QByteArray("flow\n") << ""
                                     << ""
                                     << "No valid row: the log has no rows below its header.";
        QTest::newRow("no valid row") << QByteArray("flow\nx\ny\n") << "flow"
                                      << ""
                                      << "No valid row: 2 of 2 rows skipped (not a number).";
        QTest::newRow("all off") << QByteArray("flow\n1\n2\n") << ""
                                 << "100"
                                 << "All 2 samples are off (below 5 % flow): there is no duty "
                                    "cycle.";
        QTest::newRow("all zero") << QByteArray("flow\n0\n-3\n") << ""
                                  << ""
                                  << "All 2 samples are off (below 5 % flow): there is no duty "
                                     "cycle.";
        QTest::newRow("no such column")
            << QByteArray("time,flow\n1,2\n") << "speed"
            << ""
            << "The log has no column \"speed\"; its columns are: time, flow.";
        QTest::newRow("no number in the first row")
            << QByteArray("a,b\nx,y\n1,2\n") << ""
            << ""
            << "No column of the log's first row holds a number; name the column.";
        QTest::newRow("rated not above 0") << QByteArray("flow\n1\n") << ""
                                           << "0"
                                           << "The rated value must be a number greater than 0, "
                                              "not \"0\".";
    }
    void logsWithoutADutyCycle() {
        QFETCH(QByteArray, log);
        QFETCH(QString, column);
        QFETCH(QString, rated);
        QFETCH(QString, error);
        DutyImportOptions options;
        options.column = column;
        options.rated = rated;
        const DutyImportResult result = importDutyCycleData(log, options);
        QVERIFY(!result.ok);
        QCOMPARE(result.error, error);
    }

    void overlongRowsAreSkipped() {
        QByteArray log("flow\n100\n");
        // One line ten bytes over the limit, between 100 and 50. It is counted as a row and
        // skipped, so 50 and 100 share the result half each.
        log += QByteArray(DutyLogMaxLine + 10, '5') + "\n50\n";
        const DutyImportResult result = importDutyCycleData(log, DutyImportOptions());
        QVERIFY(result.ok);
        QCOMPARE(result.notes.at(0), QStringLiteral("1 of 3 rows skipped (line too long)"));
        QCOMPARE(result.percent[0], 50);
        QCOMPARE(result.percent[5], 50);
        // The same across the pieces a file is read in.
        const QString file = env->file(QStringLiteral("long.csv"));
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        // A mebibyte of blank lines before the data, and a line of 3 MiB that crosses the pieces
        // the file is read in. Blank lines are not counted: the rows are 100, the long line, 50,
        // the 3 MiB line and 20, that is five, two of them too long. The last line has no line
        // break and still counts.
        out.write(QByteArray("flow\n") + QByteArray(1 << 20, '\n') + log.mid(5) +
                  QByteArray(3 << 20, '7') + "\n20");
        out.close();
        const DutyImportResult fromFile = importDutyCycle(file, DutyImportOptions());
        QVERIFY(fromFile.ok);
        QCOMPARE(fromFile.rows, 5);
        QCOMPARE(fromFile.skipped[SkipLineTooLong], 2);
        // 20, 50 and 100 of 100, a third each: the extra point goes to the highest flow.
        QCOMPARE(fromFile.percent[0], 34);
        QCOMPARE(fromFile.percent[5], 33);
        QCOMPARE(fromFile.percent[8], 33);
    }

    void logsThatCannotBeRead() {
        // A missing file and a folder give the system's error texts. A device such as /dev/zero is
        // refused by its file type.
        QCOMPARE(importDutyCycle(env->file(QStringLiteral("none.csv")), DutyImportOptions()).error,
                 ioErrorText(ENOENT));
        QCOMPARE(importDutyCycle(env->path(), DutyImportOptions()).error, ioErrorText(EISDIR));
        QCOMPARE(importDutyCycle(QStringLiteral("/dev/zero"), DutyImportOptions()).error,
                 QStringLiteral("The log is not a regular file (it is a device, a pipe or a "
                                "socket); only a file can be read as a log."));
        QString error;
        // Listing the columns of a missing file returns no columns and the same error text.
        QVERIFY(dutyLogColumns(env->file(QStringLiteral("none.csv")), &error).isEmpty());
        QCOMPARE(error, ioErrorText(ENOENT));
    }

    void columnsOfALog() {
        const QString file = env->file(QStringLiteral("columns.csv"));
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        // The byte order mark and the blank first line come before the header. The semicolon
        // delimits, except inside the quoted name.
        out.write("\xEF\xBB\xBF\r\ntime;\"flow; m3/h\";Power kW\r\n1;2;3\r\n");
        out.close();
        QCOMPARE(dutyLogColumns(file), (QStringList{"time", "flow; m3/h", "Power kW"}));
    }
};

// A main without a GUI application runs every slot; the moc output is included because the test
// class with Q_OBJECT is declared in this file.
QTEST_GUILESS_MAIN(TestExchange)
#include "tst_exchange.moc"
