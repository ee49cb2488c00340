/*
 * Runs the command-line calculator as a child process on hand-written project files and checks its
 * exit code, its standard error text and the JSON it prints. Each test builds a project with
 * HandWrittenProject and may edit its text or write a SETUP.ini into the test's config folder. It
 * then calls calc or exec, which start the program through runCli with that config folder, the
 * test folder and a locale. Standard output is parsed into Run.json only when it begins with '{'.
 * Data-driven tests pair a _data slot that adds rows with a test that fetches them, and
 * DesktopTestCase supplies env.
 */
#include "CliRun.h"
#include "DesktopTestCase.h"
#include "FakeDesktop.h"
#include "HandWrittenProject.h"
#include "TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QProcess>
#include <QTest>

#include <cmath>
#include <sys/stat.h>

namespace {

// One finished child run; exitCode starts at -1 so an unset value never looks like success, and
// json stays empty whenever the output was not a JSON object.
struct Run {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
    QJsonObject json;
};

} // namespace

// Every private slot is a test function run by QTest, except init and cleanup, which QTest calls
// around each of them.
class TestCli : public DesktopTestCase {
    Q_OBJECT
private slots:
    // Defers to DesktopTestCase so each test starts from the environment the base class prepares.
    void init() { DesktopTestCase::init(); }
    void cleanup() { DesktopTestCase::cleanup(); }

    // Default project with an incentive of 10 per HP and a drive cost of 20000; checks inputs,
    // per-step costs, method set and the formatted results page in one run.
    void fanDefaultsWithPayback() {
        QStringList values = DefaultProjectValues();
        values[7] = "10.0";  // incentive per HP
        values[8] = "20000"; // drive cost
        const Run run = calc(writeFile("fan.KSF", HandWrittenProject("FAN", values)));
        QCOMPARE(run.exitCode, 0);
        QVERIFY2(run.err.isEmpty(), run.err.constData());
        const QJsonObject& j = run.json;
        // The application name comes back in upper case as the canonical key.
        QCOMPARE(j["application"].toString(), QStringLiteral("FAN"));
        const QJsonObject inputs = j["inputs"].toObject();
        QCOMPARE(inputs["AnnualHours"].toInt(), 8760);
        QCOMPARE(inputs["EnergyPrice"].toDouble(), 0.1);
        QCOMPARE(inputs["MotorEfficiency"].toDouble(), 0.95);
        QCOMPARE(inputs["DriveEfficiency"].toDouble(), 0.97);
        QCOMPARE(inputs["MotorHP"].toDouble(), 150.0);
        QCOMPARE(inputs["IncentivePerHP"].toDouble(), 10.0);
        QCOMPARE(inputs["DriveCost"].toDouble(), 20000.0);
        QCOMPARE(j["DutyText"].toArray().at(4).toString(), QStringLiteral("24"));
        QCOMPARE(j["DutyPercent"].toArray().at(2).toInt(), 9);
        QCOMPARE(j["Hours"].toArray().size(), 10);
        // The ten duty steps' hours add up to a full year of 8760 only when the percentages total
        // 100.
        QVERIFY(std::fabs(j["TotalHours"].toDouble() - 8760) < 1e-6);
        // Across-the-line cost is full load all year: 8760 × 150 / 0.95 × 0.746 × 0.1 ≈
        // 103,183.58, which the page shows rounded as "$103,184".
        QVERIFY(std::fabs(j["AcrossLineTotalCost"].toDouble() - 8760 * 150 / 0.95 * 0.746 * 0.1) <
                1e-9);

        const QJsonObject methods = j["methods"].toObject();
        // QJsonObject::keys is sorted, so this list is alphabetical and must match exactly; a fan
        // has Damper and Vane besides the drive and the two custom curves.
        QCOMPARE(methods.keys(), (QStringList{"Custom1", "Custom2", "Damper", "Vane", "Vfd"}));
        const QJsonArray vfdCost = methods["Vfd"].toObject()["CostPerHour"].toArray();
        // Per-hour drive costs from 100 % flow down; the first is 150 × 0.746 / 0.95 / 0.97 × 0.1
        // ≈ 12.14, full load through motor and drive efficiency at 0.1 per kWh.
        const double expected[10] = {12.14, 8.85, 6.22, 4.17, 2.62, 1.52, 0.78, 0.33, 0.10, 0.01};
        for (int k = 0; k < 10; ++k)
            QCOMPARE(vfdCost.at(k).toDouble(), expected[k]); // 17 digits give the double back
        QCOMPARE(methods["Damper"].toObject()["CostPerHour"].toArray().at(9).toDouble(), 3.57);
        QVERIFY(methods["Vane"].toObject()["available"].toBool());

        const QJsonObject page = j["page"].toObject();
        // The page has exactly 33 entries, so adding or dropping an element on the results page
        // fails here.
        QCOMPARE(page.size(), 33);
        QCOMPARE(page["VAL1"].toObject()["text"].toString(), QStringLiteral("$103,184"));
        QCOMPARE(page["PAYBACKVALUE1"].toObject()["text"].toString(),
                 QStringLiteral("   0.230 Years"));
        QCOMPARE(page["PAYBACKVALUE2"].toObject()["text"].toString(),
                 QStringLiteral("   0.354 Years"));
        QCOMPARE(page["PAYBACKVALUE3"].toObject()["text"].toString(),
                 QStringLiteral("   0.553 Years"));
        // A reached payback is printed in black; setupFromStoreAndZeroCurve shows the red "Never"
        // case.
        QCOMPARE(page["PAYBACKVALUE3"].toObject()["color"].toString(), QStringLiteral("black"));
        // Custom curves are hidden unless the settings store switches them on.
        QCOMPARE(page["LINECUSTOM1"].toObject()["visible"].toBool(), false);
        QCOMPARE(page["FLOWM"].toObject()["text"].toString(),
                 QStringLiteral("Payback Estimation: Fan Application "));
    }

    // Both rows must give the same, longer paybacks than fanDefaultsWithPayback: one sets the 20th
    // value to 0 inside an incentive section, the other leaves the section out while the value
    // reads 1.
    void yearlyIncentive_data() {
        QTest::addColumn<bool>("incentiveSection");
        QTest::addColumn<QString>("kind");
        QTest::newRow("parameter 20 is 0") << true << "0";
        QTest::newRow("file without incentive section") << false << "1";
    }
    void yearlyIncentive() {
        QFETCH(bool, incentiveSection);
        QFETCH(QString, kind);
        QStringList values = DefaultProjectValues();
        values[7] = "10.0";
        values[8] = "20000";
        // Index 19 is the 20th value, the one the row names call parameter 20.
        values[19] = kind;
        const Run run =
            calc(writeFile("yearly.KSF", HandWrittenProject("FAN", values, incentiveSection)));
        QCOMPARE(run.exitCode, 0);
        const QJsonObject page = run.json["page"].toObject();
        QCOMPARE(page["PAYBACKVALUE1"].toObject()["text"].toString(),
                 QStringLiteral("   0.244 Years"));
        QCOMPARE(page["PAYBACKVALUE2"].toObject()["text"].toString(),
                 QStringLiteral("   0.372 Years"));
        QCOMPARE(page["PAYBACKVALUE3"].toObject()["text"].toString(),
                 QStringLiteral("   0.572 Years"));
    }

    // The same values as a pump must cost the same as the fan: the drive matches the drive, and
    // the throttling valve matches the damper.
    void pumpEqualsFan() {
        const Run fan =
            calc(writeFile("fan.KSF", HandWrittenProject("FAN", DefaultProjectValues())));
        const Run pump =
            calc(writeFile("pump.KSF", HandWrittenProject(" Pump ", DefaultProjectValues())));
        QCOMPARE(pump.exitCode, 0);
        QCOMPARE(pump.json["application"].toString(), QStringLiteral("PUMP"));
        const QJsonObject methods = pump.json["methods"].toObject();
        QCOMPARE(methods.keys(), (QStringList{"Custom1", "Custom2", "Valve", "Vfd"}));
        const QJsonObject fanMethods = fan.json["methods"].toObject();
        QCOMPARE(methods["Vfd"].toObject()["TotalCost"].toDouble(),
                 fanMethods["Vfd"].toObject()["TotalCost"].toDouble());
        QCOMPARE(methods["Valve"].toObject()["TotalCost"].toDouble(),
                 fanMethods["Damper"].toObject()["TotalCost"].toDouble());
        const QJsonObject page = pump.json["page"].toObject();
        // A pump lists one throttling method fewer than a fan, so the fourth line is hidden and
        // its payback text is empty.
        QCOMPARE(page["LINE4"].toObject()["visible"].toBool(), false);
        QCOMPARE(page["PAYBACKVALUE3"].toObject()["text"].toString(), QString());
        QCOMPARE(page["LINE3"].toObject()["text"].toString(),
                 QStringLiteral("Throttling Valve Control"));
    }

    void setupFromStoreAndZeroCurve() {
        // Stored settings switch on both custom curves, give the first a title, put a zero at the
        // second's 50 % point and leave a malformed value at the first's 100 % point.
        writeSetup("[EFF]\nCUSTOM1=1\nCUSTOM1TITLE=Old Dampers\nCUSTOM2=1\nC2E50=0\n"
                   "C1E100=abc\n");
        QStringList values = DefaultProjectValues();
        values[8] = "20000";
        const Run run = calc(writeFile("fan.KSF", HandWrittenProject("FAN", values)));
        QCOMPARE(run.exitCode, 0);
        const QJsonObject page = run.json["page"].toObject();
        QCOMPARE(page["LINECUSTOM1"].toObject()["text"].toString(), QStringLiteral("Old Dampers"));
        QCOMPARE(page["LINECUSTOM1"].toObject()["visible"].toBool(), true);
        // The first custom curve costs more than the drive here, so the saving is negative and the
        // payback is "Never", shown in red.
        QCOMPARE(page["VALUE4"].toObject()["text"].toString(), QStringLiteral("$-712"));
        QCOMPARE(page["PAYBACKVALUE4"].toObject()["text"].toString(), QStringLiteral("Never"));
        QCOMPARE(page["PAYBACKVALUE4"].toObject()["color"].toString(), QStringLiteral("red"));
        // A zero curve entry: the method is unavailable, never infinite.
        const QJsonObject custom2 = run.json["methods"].toObject()["Custom2"].toObject();
        QCOMPARE(custom2["available"].toBool(), false);
        QCOMPARE(custom2["TotalCost"].toDouble(), 0.0);
        QCOMPARE(page["VALCUSTOM2"].toObject()["text"].toString(), QStringLiteral("Unavailable"));
        QCOMPARE(page["PAYBACKVALUE5"].toObject()["text"].toString(),
                 QStringLiteral("Unavailable"));
        // Any infinite or undefined number would show up as this text in the output.
        QVERIFY(!run.out.contains("inf") && !run.out.contains("nan"));
        // The malformed stored text was replaced by its default.
        QVERIFY(readAll(setupFile()).contains("C1E100=1.000"));
    }

    // The command line writes no temporary files, so it makes no temporary folder.
    void noTemporaryFolder() {
        const Run run =
            calc(writeFile("fan.KSF", HandWrittenProject("FAN", DefaultProjectValues())));
        QCOMPARE(run.exitCode, 0);
        // The glob matches the prefix of the program's temporary folders in the test folder; an
        // empty list means none was made.
        QCOMPARE(QDir(env->path()).entryList({QStringLiteral("enervane-*")}), QStringList());
    }

    // A named pipe where the settings store belongs is no store: the defaults are used and
    // nothing waits for a writer.
    void storeThatIsAPipe() {
        // The folder must exist for mkfifo to put the pipe where the program looks for SETUP.ini.
        QDir().mkpath(env->configFolder() + QStringLiteral("/QVN/NVX"));
        // 0600 gives owner read and write only; mkfifo returns 0 on success.
        QCOMPARE(::mkfifo(QFile::encodeName(setupFile()).constData(), 0600), 0);
        const Run run =
            calc(writeFile("fan.KSF", HandWrittenProject("FAN", DefaultProjectValues())));
        // A run that blocked opening the pipe would never reach an exit code.
        QCOMPARE(run.exitCode, 0);
        // 0.97 is the default drive efficiency, so nothing was read from the pipe.
        QCOMPARE(run.json["inputs"].toObject()["DriveEfficiency"].toDouble(), 0.97);
        // The pipe is still not a regular file, so the program did not write a settings file over
        // it.
        QVERIFY(QFileInfo(setupFile()).isFile() == false);
    }

    // "--" ends the options, so project names that look like options can be given.
    void projectNamesLikeOptions_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("-h") << "-h";
        QTest::newRow("--x.KSF") << "--x.KSF";
    }
    // Each row's name would be taken as an option without "--", such as -h for help.
    void projectNamesLikeOptions() {
        QFETCH(QString, name);
        const QString before = QDir::currentPath();
        // A relative name is passed so the child sees it exactly as typed, not as a path that no
        // longer looks like an option.
        QDir::setCurrent(env->path()); // the child starts here and gets the name as typed
        writeFile(name.toLatin1().constData(), HandWrittenProject("PUMP", DefaultProjectValues()));
        const Run run = exec({"calc", "--", name});
        // Restored before the checks, because a failing QCOMPARE returns at once and would leave
        // the working folder changed for later tests.
        QDir::setCurrent(before);
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.json["application"].toString(), QStringLiteral("PUMP"));
    }

    // A drive efficiency of zero at full speed would divide by zero; instead the drive is marked
    // unavailable and the page says so.
    void driveEfficiencyZero() {
        writeSetup("[EFF]\nVFDE100=0\n");
        const Run run =
            calc(writeFile("fan.KSF", HandWrittenProject("FAN", DefaultProjectValues())));
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.json["methods"].toObject()["Vfd"].toObject()["available"].toBool(), false);
        QCOMPARE(run.json["page"].toObject()["VALUE1"].toObject()["text"].toString(),
                 QStringLiteral("Unavailable"));
        QVERIFY(!run.out.contains("inf") && !run.out.contains("nan"));
    }

    // A duty cycle that does not total 100 % is exit code 2 with nothing on standard output.
    void dutyFailure() {
        QStringList values = DefaultProjectValues();
        // Index 10 is one duty percentage; setting it to 1 brings the total to 99.
        values[10] = "1"; // total 99
        const QString file = writeFile("duty.KSF", HandWrittenProject("FAN", values));
        const Run run = calc(file);
        QCOMPARE(run.exitCode, 2);
        QVERIFY(run.out.isEmpty());
        QCOMPARE(run.err, "error: " + file.toUtf8() +
                              ": Total Duty Cycle Percentages should equal 100% "
                              "Percentages entered currently equal: 99%\n");
    }

    // Exit code 1 covers a missing file, a file with no application and an application the program
    // does not know.
    void unreadableFiles() {
        // Every message names the file it is about.
        Run run = calc(env->file("missing.KSF"));
        QCOMPARE(run.exitCode, 1);
        QVERIFY(run.out.isEmpty());
        // A missing file is a warning, while a file that was read but cannot be used is an error.
        QCOMPARE(run.err,
                 "warning: " + env->file("missing.KSF").toUtf8() + ": No such file or directory\n");

        const QString noApp =
            writeFile("noapp.KSF", HandWrittenProject("", DefaultProjectValues()));
        run = calc(noApp);
        QCOMPARE(run.exitCode, 1);
        // Told once, as the file is read once.
        QCOMPARE(run.err, "error: " + noApp.toUtf8() +
                              ": Application Information is Missing! Unable to load this file.\n");

        // A cooling tower is neither fan nor pump, so the file is refused with an error and no
        // output.
        run = calc(
            writeFile("tower.KSF", HandWrittenProject("COOLING TOWER", DefaultProjectValues())));
        QCOMPARE(run.exitCode, 1);
        QVERIFY(run.err.startsWith("error: "));
        QVERIFY(run.out.isEmpty());
    }

    // A file name is data: its control characters never reach the terminal.
    void escapeSequencesInFileNames() {
        // The name holds ESC and BEL control characters among printable ones.
        const QString name = env->file(QStringLiteral("a\x1b]0;owned\x07\x1b[2Jb.KSF"));
        const Run run = calc(name);
        QCOMPARE(run.exitCode, 1);
        QVERIFY(!run.err.contains('\x1b') && !run.err.contains('\x07'));
        // Only the control bytes are removed; the printable characters around them stay in the
        // message.
        QCOMPARE(run.err, "warning: " + env->file("a]0;owned[2Jb.KSF").toUtf8() +
                              ": No such file or directory\n");

        // An unknown command is a usage error, exit 64, and its echoed name loses the ESC byte the
        // same way.
        const CliRun unknown = runCli(QStringLiteral(ENERVANE_CLI), {QStringLiteral("x\x1b[2J")},
                                      env->configFolder(), env->path());
        QCOMPARE(unknown.exitCode, 64);
        QVERIFY(unknown.err.startsWith("enervane-cli: unknown command \"x[2J\"\n"));
    }

    // The reader's questions are answered OK, which skips the line or value; each problem is
    // told once, and the exit code says that something was skipped.
    void readerQuestionsAnsweredOk() {
        QByteArray text = HandWrittenProject("FAN", DefaultProjectValues());
        // Dropping the ";" after the HP value makes that line a syntax error, told as a question.
        text.replace("P005=A1-05=150.0;", "P005=A1-05=150.0 ");
        // 200.0 is outside the range of parameter A1-04, told as an error.
        text.replace("P004=A1-04=10.00;", "P004=A1-04=200.0;");
        const QByteArray file = writeFile("bad.KSF", text).toUtf8();
        const Run run = calc(QString::fromUtf8(file));
        // Exit code 4 says lines or values were skipped, though the run still produced JSON.
        QCOMPARE(run.exitCode, 4);
        QCOMPARE(run.err, "error: " + file + ": Parameter A1-04 out of range !\n" +
                              "question: " + file + ": Error in line : 18 !\n");
        // The skipped lines leave MotorHP and EnergyPrice at the values the rest of the run uses.
        QCOMPARE(run.json["inputs"].toObject()["MotorHP"].toDouble(), 150.0);
        QCOMPARE(run.json["inputs"].toObject()["EnergyPrice"].toDouble(), 0.1);
    }

    // Of many broken lines the first ten are told and the others counted; the work is done
    // as with the good lines alone.
    void manyBrokenLines_data() {
        QTest::addColumn<int>("broken");
        QTest::newRow("1") << 1;
        QTest::newRow("10") << 10;
        QTest::newRow("11") << 11;
        QTest::newRow("2500") << 2500;
    }
    void manyBrokenLines() {
        QFETCH(int, broken);
        const QByteArray good = HandWrittenProject("FAN", DefaultProjectValues());
        QByteArray text = good;
        // No ";" after the value: a syntax error, in the lines before "[INFO]" (line 35 on).
        text.replace("[INFO]", QByteArray("P001=A1-01=24\r\n").repeated(broken) + "[INFO]");
        const QByteArray file = writeFile("broken.KSF", text).toUtf8();
        const Run run = calc(QString::fromUtf8(file));
        QCOMPARE(run.exitCode, 4);
        QByteArray expected;
        for (int k = 0; k < std::min(broken, 10); ++k)
            expected +=
                "question: " + file + ": Error in line : " + QByteArray::number(35 + k) + " !\n";
        // The rest are counted in one line; with 2500 broken lines that reads "... and 2490 more".
        if (broken > 10)
            expected +=
                "information: " + file + ": ... and " + QByteArray::number(broken - 10) + " more\n";
        QCOMPARE(run.err, expected);
        const Run clean = calc(writeFile("good.KSF", good));
        QCOMPARE(clean.exitCode, 0);
        // The broken lines change nothing: the JSON equals the one from the untouched file.
        QCOMPARE(run.json, clean.json);
    }

    void thousandsSeparatorFromLocale() {
        const Run run =
            calc(writeFile("fan.KSF", HandWrittenProject("FAN", DefaultProjectValues())),
                 QStringLiteral("de_DE.UTF-8"));
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.json["page"].toObject()["VAL1"].toObject()["text"].toString(),
                 QStringLiteral("$103.184"));
        // Numbers in the JSON keep their point and read back as exactly the same doubles.
        QVERIFY(run.out.contains("\"EnergyPrice\": 0.1,"));
        QVERIFY(run.out.contains("\"MotorEfficiency\": 0.95,"));
        const QJsonObject inputs = run.json["inputs"].toObject();
        // 10 / 100 is worked out in long double and then rounded, giving the nearest double to
        // 0.1; an exact match means the printed text reads back to the same bits.
        QVERIFY(inputs["EnergyPrice"].toDouble() == static_cast<double>(10 / 100.0L));
        QVERIFY(inputs["MotorEfficiency"].toDouble() == static_cast<double>(95 / 100.0L));
    }

    // Help exits 0 on standard output; every usage error exits 64.
    void helpAndUsage() {
        Run run = exec({"--help"});
        QCOMPARE(run.exitCode, 0);
        QVERIFY(run.out.contains("calc"));
        run = exec({"calc", "--help"});
        QCOMPARE(run.exitCode, 0);
        QVERIFY(run.out.contains("Exit codes"));
        // No arguments, an unknown command, calc without a file and calc with two files are all
        // usage errors.
        run = exec({});
        QCOMPARE(run.exitCode, 64);
        run = exec({"nosuchcommand"});
        QCOMPARE(run.exitCode, 64);
        QVERIFY(run.err.contains("unknown command"));
        run = exec({"calc"});
        QCOMPARE(run.exitCode, 64);
        run = exec({"calc", "a.KSF", "b.KSF"});
        QCOMPARE(run.exitCode, 64);
    }

    // The lifetime object: the project's inputs, the drive's energy and, against no speed
    // control and every other method, the seven figures, null where there is none.
    void lifetimeObject() {
        // The zero at the second custom curve's 50 % point makes that method unavailable for the
        // lifetime figures as well.
        writeSetup("[EFF]\nC2E50=0\n");
        const Run run =
            calc(writeFile("fan.KSF", HandWrittenProject("FAN", DefaultProjectValues())));
        QCOMPARE(run.exitCode, 0);
        const QJsonObject lifetime = run.json["lifetime"].toObject();
        // The default -1 makes a missing key fail instead of reading as 0.
        QCOMPARE(lifetime["StaticHeadPercent"].toDouble(-1), 0.0);
        QCOMPARE(lifetime["ServiceLifeYears"].toDouble(), 15.0);
        QCOMPARE(lifetime["EscalationPercent"].toDouble(), 2.5);
        QCOMPARE(lifetime["DiscountRatePercent"].toDouble(), 5.0);
        QCOMPARE(lifetime["EmissionFactorKgPerKWh"].toDouble(), 0.373);
        QVERIFY(lifetime["DriveAnnualKWh"].toDouble() > 0);
        const QJsonObject methods = lifetime["methods"].toObject();
        // Vfd is missing because each method is compared against the drive; AcrossLine stands for
        // running with no speed control.
        QCOMPARE(methods.keys(),
                 (QStringList{"AcrossLine", "Custom1", "Custom2", "Damper", "Vane"}));
        const QStringList figures{"AnnualKWh", "CO2SavedKg", "DiscountedPaybackYears", "IRRPercent",
                                  "KWhSaved",  "NPV",        "NetLifetimeSavings"};
        // Every method carries the same seven figures, in sorted order, even where they are null.
        for (const QString& key : methods.keys())
            QCOMPARE(methods[key].toObject().keys(), figures);
        // No drive cost and no incentive: nothing to repay, so the payback is immediate and
        // there is no rate of return.
        const QJsonObject acrossLine = methods["AcrossLine"].toObject();
        QCOMPARE(acrossLine["DiscountedPaybackYears"].toDouble(-1), 0.0);
        QVERIFY(acrossLine["IRRPercent"].isNull());
        // Full load all year without the drive's loss: 8760 × 150 × 0.746 / 0.95 ≈ 1,031,835.8
        // kWh.
        QVERIFY(std::fabs(acrossLine["AnnualKWh"].toDouble() - 8760 * 150 * 0.746 / 0.95) < 1e-6);
        // The zero curve entry: an unavailable method has none of the figures.
        for (const QString& figure : figures)
            QVERIFY(methods["Custom2"].toObject()[figure].isNull());
        // A negative saving means the first custom curve uses less energy than the drive with
        // these defaults.
        QVERIFY(methods["Custom1"].toObject()["KWhSaved"].toDouble() < 0);
        // The null is written as JSON null, not left out and not printed as a number.
        QVERIFY(run.out.contains("\"IRRPercent\": null"));
    }

    // A pump's lifetime methods swap Damper and Vane for Valve, like its per-hour methods.
    void lifetimeObjectOfAPump() {
        const Run run =
            calc(writeFile("pump.KSF", HandWrittenProject("PUMP", DefaultProjectValues())));
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.json["lifetime"].toObject()["methods"].toObject().keys(),
                 (QStringList{"AcrossLine", "Custom1", "Custom2", "Valve"}));
    }

    // The options replace the project's values for one run; out of range is exit 2 with the
    // range, a value that is not a number a usage error.
    void lifetimeOptions_data() {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("name");     // the lifetime input
        QTest::addColumn<double>("value");     // its value in the JSON
        QTest::addColumn<QByteArray>("error"); // standard error's first line
        // Rows that succeed name the lifetime input and its expected value; rows that fail leave
        // them empty and give the first line of standard error instead.
        QTest::newRow("static head") << QStringList{"--static-head", "45.5"} << 0
                                     << "StaticHeadPercent" << 45.5 << QByteArray();
        QTest::newRow("static head with =")
            << QStringList{"--static-head=90"} << 0 << "StaticHeadPercent" << 90.0 << QByteArray();
        QTest::newRow("static head above")
            << QStringList{"--static-head", "90.1"} << 2 << QString() << 0.0
            << QByteArray("enervane-cli calc: --static-head must be from 0 to 90 (percent of the "
                          "design head), not 90.1");
        QTest::newRow("service life") << QStringList{"--service-life", "40"} << 0
                                      << "ServiceLifeYears" << 40.0 << QByteArray();
        // Service life is rounded to whole years: 1.5 becomes 2.
        QTest::newRow("service life rounded") << QStringList{"--service-life", "1.5"} << 0
                                              << "ServiceLifeYears" << 2.0 << QByteArray();
        // 0 is below the lowest service life of 1, so the run stops with exit 2 and names the
        // range.
        QTest::newRow("service life 0")
            << QStringList{"--service-life", "0"} << 2 << QString() << 0.0
            << QByteArray("enervane-cli calc: --service-life must be from 1 to 40 (years), not 0");
        QTest::newRow("escalation negative") << QStringList{"--escalation", "-10"} << 0
                                             << "EscalationPercent" << -10.0 << QByteArray();
        QTest::newRow("escalation below")
            << QStringList{"--escalation=-10.5"} << 2 << QString() << 0.0
            << QByteArray("enervane-cli calc: --escalation must be from -10 to 20 (percent per "
                          "year), not -10.5");
        // 29.996 rounds to 30, which is still inside the 0 to 30 range, while 30.01 is outside it.
        QTest::newRow("discount rate rounded") << QStringList{"--discount-rate", "29.996"} << 0
                                               << "DiscountRatePercent" << 30.0 << QByteArray();
        QTest::newRow("discount rate above")
            << QStringList{"--discount-rate", "30.01"} << 2 << QString() << 0.0
            << QByteArray("enervane-cli calc: --discount-rate must be from 0 to 30 (percent per "
                          "year), not 30.01");
        QTest::newRow("emission factor") << QStringList{"--emission-factor", "0.85"} << 0
                                         << "EmissionFactorKgPerKWh" << 0.85 << QByteArray();
        QTest::newRow("emission factor above")
            << QStringList{"--emission-factor", "2.5"} << 2 << QString() << 0.0
            << QByteArray("enervane-cli calc: --emission-factor must be from 0 to 2 (kg CO2 per "
                          "kWh), not 2.5");
        // A value that is not a number is a usage error, exit 64, not a range error.
        QTest::newRow("not a number")
            << QStringList{"--service-life", "ten"} << 64 << QString() << 0.0
            << QByteArray(
                   "enervane-cli calc: --service-life needs a number with a point, not \"ten\"");
        // A decimal comma is refused even though the option parser is locale-free, so "2,5" is not
        // read as 2.5.
        QTest::newRow("decimal comma")
            << QStringList{"--escalation", "2,5"} << 64 << QString() << 0.0
            << QByteArray(
                   "enervane-cli calc: --escalation needs a number with a point, not \"2,5\"");
    }
    void lifetimeOptions() {
        QFETCH(QStringList, options);
        QFETCH(int, exitCode);
        QFETCH(QString, name);
        QFETCH(double, value);
        QFETCH(QByteArray, error);
        // The file sets every lifetime input to a value unlike the defaults, so each option's
        // effect shows against it.
        const QString file = writeFile(
            "fan.KSF", HandWrittenProject("FAN", DefaultProjectValues(), true,
                                          {"STATIC HEAD: 20", "SERVICE LIFE: 10", "ESCALATION: 1",
                                           "DISCOUNT RATE: 8", "EMISSION FACTOR: 0.4"}));
        const QByteArray before = readAll(file);
        const Run run = exec(QStringList{"calc"} + options + QStringList{file});
        QCOMPARE(run.exitCode, exitCode);
        QCOMPARE(readAll(file), before); // one run only: the file stays as it was
        if (exitCode != 0) {
            QVERIFY(run.out.isEmpty());
            // Only the first line is compared, as further lines may follow the range message.
            QCOMPARE(run.err.split('\n').first(), error);
            return;
        }
        QVERIFY2(run.err.isEmpty(), run.err.constData());
        const QJsonObject lifetime = run.json["lifetime"].toObject();
        const QJsonObject fromFile{{"StaticHeadPercent", 20.0},
                                   {"ServiceLifeYears", 10.0},
                                   {"EscalationPercent", 1.0},
                                   {"DiscountRatePercent", 8.0},
                                   {"EmissionFactorKgPerKWh", 0.4}};
        // The overridden input takes the option's value and every other one keeps the file's.
        for (const QString& key : fromFile.keys())
            QCOMPARE(lifetime[key].toDouble(), key == name ? value : fromFile[key].toDouble());
    }

    // The static head of the run is the one the drive's power follows: the file's, or the
    // option's in its place.
    void staticHeadReachesTheDrive_data() {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<double>("staticHead");
        QTest::newRow("from the file") << QStringList{} << 30.0;
        QTest::newRow("from the option") << QStringList{"--static-head", "90"} << 90.0;
        QTest::newRow("cube law by option") << QStringList{"--static-head", "0"} << 0.0;
    }
    // The drive's power at each step follows 150 × q × (h + (1 − h) × q²) with q the flow
    // fraction; with h = 0.3 at q = 0.5 that is 150 × 0.5 × 0.475 = 35.625 HP, and with h = 0 it
    // is the cube law.
    void staticHeadReachesTheDrive() {
        QFETCH(QStringList, options);
        QFETCH(double, staticHead);
        const QString file = writeFile("fan.KSF", HandWrittenProject("FAN", DefaultProjectValues(),
                                                                     true, {"STATIC HEAD: 30"}));
        const Run run = exec(QStringList{"calc"} + options + QStringList{file});
        QCOMPARE(run.exitCode, 0);
        const QJsonArray hp = run.json["methods"].toObject()["Vfd"].toObject()["HP"].toArray();
        const double h = staticHead / 100;
        for (int k = 0; k < 10; ++k) {
            // Step k runs from full flow at k = 0 down to 10 % at k = 9.
            const double q = (10 - k) / 10.0;
            QVERIFY(std::fabs(hp.at(k).toDouble() - 150 * q * (h + (1 - h) * q * q)) < 1e-12);
        }
        // The results page follows: the drive's yearly cost is the one of the run.
        const double total =
            run.json["methods"].toObject()["Vfd"].toObject()["TotalCost"].toDouble();
        // VAL2 shows the drive's total cost rounded to whole dollars with English grouping, so it
        // must come from the same static head as the HP values.
        QCOMPARE(run.json["page"].toObject()["VAL2"].toObject()["text"].toString(),
                 QStringLiteral("$") + QLocale(QLocale::English).toString(std::llround(total)));
    }

    // The options are checked before the project is read.
    void optionOutOfRangeBeforeTheFile() {
        // The file is missing, which alone would be exit 1; exit 2 shows the option was refused
        // first.
        const Run run = exec({"calc", "--service-life", "99", env->file("missing.KSF")});
        QCOMPARE(run.exitCode, 2);
        QCOMPARE(run.err, QByteArray("enervane-cli calc: --service-life must be from 1 to 40 "
                                     "(years), not 99\n"));
    }

    void helpNamesTheLifetimeOptions() {
        const Run run = exec({"calc", "--help"});
        QCOMPARE(run.exitCode, 0);
        for (const char* option : {"--static-head PERCENT", "--service-life YEARS",
                                   "--escalation PERCENT", "--discount-rate PERCENT",
                                   "--emission-factor KG", "lifetime", "DiscountedPaybackYears"})
            QVERIFY2(run.out.contains(option), option);
        // The help text breaks its line between "to" and "100 %", so the check includes the
        // newline.
        QVERIFY(run.out.contains("2 the duty cycle does not add up to\n100 % or a lifetime "
                                 "option's value is outside its range"));
    }

private:
    // Writes into the test's folder and returns the full path, which calc passes on and error
    // messages quote.
    QString writeFile(const char* name, const QByteArray& data) {
        return env->writeFile(QString::fromLatin1(name), data);
    }
    // The settings file the program reads, under the config folder that exec passes to the child.
    QString setupFile() const { return env->configFolder() + QStringLiteral("/QVN/NVX/SETUP.ini"); }
    void writeSetup(const QByteArray& ini) {
        QDir().mkpath(env->configFolder() + QStringLiteral("/QVN/NVX"));
        QFile file(setupFile());
        // QVERIFY returns from this helper on failure and does not stop the calling test, so a
        // failed write shows up in that test's later checks.
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The file is closed when it goes out of scope at the end of this helper, before any run
        // starts.
        file.write(ini);
    }

    // C.UTF-8 is the default locale, so the page text uses "," grouping unless a test asks for
    // another locale.
    Run exec(const QStringList& args, const QString& locale = QStringLiteral("C.UTF-8")) {
        const CliRun process =
            runCli(QStringLiteral(ENERVANE_CLI), args, env->configFolder(), env->path(), locale);
        Run run;
        run.exitCode = process.exitCode;
        run.out = process.out;
        run.err = process.err;
        // Only output starting with '{' is parsed; error runs keep an empty json and are checked
        // through err.
        if (run.out.startsWith('{')) {
            QJsonParseError error{};
            run.json = QJsonDocument::fromJson(run.out, &error).object();
            // A parse error only warns; the test then fails on its own checks against the partial
            // or empty object.
            if (error.error != QJsonParseError::NoError)
                qWarning("JSON error: %s", qPrintable(error.errorString()));
        }
        return run;
    }
    // The plain "calc FILE" form that most tests use.
    Run calc(const QString& file, const QString& locale = QStringLiteral("C.UTF-8")) {
        return exec({QStringLiteral("calc"), file}, locale);
    }
};

// Runs the tests with a QCoreApplication and no GUI; the moc file is needed because the Q_OBJECT
// class is defined in this .cpp.
QTEST_GUILESS_MAIN(TestCli)
#include "tst_cli.moc"
