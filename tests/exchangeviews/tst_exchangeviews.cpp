// The window's ways in and out of the calculation, driven offscreen by the controls' names:
// "Export Table..." on the results page and in the calculation overview (the tables read back
// by Python and held against enervane-cli calc), and "Import..." beside the duty cycle with its
// dialog (the duty fields, the total, the modified project, what is told, the refusals).
#include "CliRun.h"
#include "DesktopTestCase.h"
#include "FakeDesktop.h"
#include "HandWrittenProject.h"
#include "WhenShown.h"

#include "calc/ProjectSession.h"
#include "calc/ResultsPage.h"
#include "calc/WizardFields.h"
#include "calcviews/TCALCREP.h"
#include "core/ParameterTable.h"
#include "core/SharedState.h"
#include "exchangeviews/TDutyImport.h"
#include "files/ProjectFile.h"
#include "wizard/TFANFORM.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <sys/stat.h>

#include <memory>

// The choices of the duty import's dialog, by the texts its lists show.
struct DutyChoices {
    QString column;     // empty: the first column with numbers
    int kind = 0;       // 0 flow, 1 speed, 2 power
    QString rated;      // empty: the largest value
    QString timeColumn; // empty: none
};

namespace {

// Must match the export dialog's filters exactly. The workbook comes first, and it is the filter
// used when a row of exportTable_data names none.
const QString Filters = QStringLiteral("Excel workbook (*.xlsx);;CSV table (*.csv)");

// Reads the wizard's ten duty fields, 10 to 19, in order. The result is compared with a row's
// expected duty, or with the fields as they were before a refused import.
QStringList dutyFields() {
    QStringList texts;
    for (int n = 10; n <= 19; ++n)
        texts << fieldText(n);
    return texts;
}

// An empty text keeps the list's current choice. A text the list lacks fails the test, but
// QVERIFY2 here only returns from this helper, so the caller goes on.
void choose(QComboBox* list, const QString& text) {
    if (text.isEmpty())
        return;
    const int index = list->findText(text);
    QVERIFY2(index >= 0, qPrintable(text));
    list->setCurrentIndex(index);
}

} // namespace

// Needed so DutyChoices can be a column of QTest data.
Q_DECLARE_METATYPE(DutyChoices)

class TestExchangeViews : public DesktopTestCase {
    Q_OBJECT

    std::unique_ptr<TFANFORM> wizard;
    // init builds it on the wizard and hands it over with setOverview, so cleanup releases it
    // before the wizard.
    std::unique_ptr<TCALCREP> overview;

    // A pump project of 75.5 HP at 12.5 cents with a static head, opened as the main window
    // opens a file, and the wizard shown on it.
    QString openProject() {
        QStringList values = DefaultProjectValues();
        values[3] = QStringLiteral("12.50");
        values[4] = QStringLiteral("75.5");
        values[8] = QStringLiteral("9500");
        const QString file = env->writeFile(
            QStringLiteral("plant.KSF"), HandWrittenProject(QStringLiteral("PUMP"), values, true,
                                                            {QStringLiteral("STATIC HEAD: 20")}));
        // A project that cannot be read stops the whole run, since every case here needs it.
        if (!ReadProjectFile(file, ParameterTableKind::Live, ReadMode::Load))
            qFatal("cannot read the project");
        // Tells the window code a file was opened, with the application type the read left in
        // Shared.
        projectOpened(file, Shared.FileAppType);
        wizard->show();
        // The wizard is made the active window for the offscreen clicks and the dialogs opened
        // from it.
        QApplication::setActiveWindow(wizard.get());
        return file;
    }

    // Uses qFatal rather than QVERIFY, because QVERIFY can only return from a void function. A
    // missing control ends the run at once.
    template <typename T> T* control(QWidget* window, const QString& name) {
        T* found = window->findChild<T*>(name);
        if (!found)
            qFatal("no control %s", qPrintable(name));
        return found;
    }

    CliRun cli(const QStringList& args) {
        return runCli(QStringLiteral(ENERVANE_CLI), args, env->configFolder(), env->path());
    }

    // Python's reading of a table against calc's JSON of the project.
    void checkAgainstCalc(const QString& project, const QString& table) {
        // The project's JSON from the command line is the reference the script checks the table
        // against.
        const CliRun calc = cli({QStringLiteral("calc"), project});
        QCOMPARE(calc.exitCode, 0);
        const QString json = env->writeFile(QStringLiteral("calc.json"), calc.out);
        QProcess python;
        // Merged channels let whatever the script prints become the failure message.
        python.setProcessChannelMode(QProcess::MergedChannels);
        python.start(QStringLiteral("/usr/bin/python3"),
                     {QStringLiteral(WINDOW_TABLE_SCRIPT), json, table});
        // Waits up to 60 seconds. A script still running after that fails the check.
        QVERIFY(python.waitForFinished(60000));
        const QByteArray said = python.readAll();
        QVERIFY2(python.exitStatus() == QProcess::NormalExit && python.exitCode() == 0,
                 said.constData());
    }

private slots:
    // DefineAllParameters runs before the wizard is built. The overview is built on the wizard and
    // then given to it.
    void init() {
        DesktopTestCase::init();
        DefineAllParameters();
        wizard = std::make_unique<TFANFORM>();
        overview = std::make_unique<TCALCREP>(wizard.get());
        wizard->setOverview(overview.get());
    }
    void cleanup() {
        // Released in the reverse order of init.
        overview.reset();
        wizard.reset();
        DesktopTestCase::cleanup();
    }

    // The save dialog offers both tables; the filter chosen decides what a bare name becomes,
    // a name with a table's suffix says what it wants, any other suffix gets the filter's.
    void exportTable_data() {
        // window picks the route, "results" or "overview". answer is the name typed in the save
        // dialog, filter is the one chosen, and written is the file that must appear.
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("filter"); // empty: the dialog's first
        QTest::addColumn<QString>("written");
        QTest::newRow("results, workbook") << "results"
                                           << "plant.xlsx"
                                           << ""
                                           << "plant.xlsx";
        QTest::newRow("results, CSV filter, bare name") << "results"
                                                        << "plant"
                                                        << "CSV table (*.csv)"
                                                        << "plant.csv";
        // .CSV in capitals still counts as a CSV name, so the workbook filter does not change it.
        QTest::newRow("overview, CSV by its name") << "overview"
                                                   << "table.CSV"
                                                   << "Excel workbook (*.xlsx)"
                                                   << "table.CSV";
        // The name has neither table's suffix, so the workbook filter's suffix is appended:
        // table.v2 becomes table.v2.xlsx.
        QTest::newRow("overview, workbook filter, other suffix") << "overview"
                                                                 << "table.v2"
                                                                 << "Excel workbook (*.xlsx)"
                                                                 << "table.v2.xlsx";
    }
    void exportTable() {
        QFETCH(QString, window);
        QFETCH(QString, answer);
        QFETCH(QString, filter);
        QFETCH(QString, written);
        const QString project = openProject();
        // The fake desktop answers the save dialog with this path and, when a row gives one, this
        // filter.
        fake->fileAnswers << env->file(answer);
        if (!filter.isEmpty())
            fake->filterAnswers << filter;
        // Page 2 is made current for both routes. The results route clicks the export button on
        // the wizard itself.
        wizard->PageControl1->setCurrentIndex(2);
        if (window == QLatin1String("results")) {
            control<QPushButton>(wizard.get(), QStringLiteral("ExportTable"))->click();
        } else {
            bool shown = false;
            // The callback runs when the overview dialog is shown. It exports from there and then
            // closes the dialog with accept.
            whenShown<TCALCREP>([&](TCALCREP* dialog) {
                shown = true;
                control<QPushButton>(dialog, QStringLiteral("ExportTable"))->click();
                dialog->accept();
            });
            control<QPushButton>(wizard.get(), QStringLiteral("LINE2"))->click();
            QVERIFY(shown);
        }
        // There is exactly one save dialog, with the same title and filters whichever route opened
        // it.
        QCOMPARE(fake->fileDialogTitles, QStringList{QStringLiteral("Export Table")});
        QCOMPARE(fake->fileDialogFilters, QStringList{Filters});
        const QString file = env->file(written);
        QVERIFY2(QFileInfo(file).isFile(), qPrintable(file));
        checkAgainstCalc(project, file);
        // The suffix is compared without case, so table.CSV also gets the byte comparison with
        // calc --format csv.
        if (QFileInfo(file).suffix().compare(QLatin1String("csv"), Qt::CaseInsensitive) == 0) {
            // To the byte what the command line writes.
            const CliRun csv = cli({QStringLiteral("calc"), QStringLiteral("--format"),
                                    QStringLiteral("csv"), project});
            QCOMPARE(readAll(file), csv.out);
        } else {
            QVERIFY(readAll(file).startsWith("PK\x03\x04"));
        }
    }

    // A table that cannot be written is said, with the reason; the target stays as it was.
    // Cancelling the dialog writes nothing and says nothing.
    void exportRefused_data() {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("reason");
        // exportRefused creates folder.xlsx as a directory for every row. %1 in the reason is
        // replaced with the full target path.
        QTest::newRow("a folder")
            << "folder.xlsx"
            << "\"%1\" is not a regular file (it is a folder, a device, a pipe or a socket); "
               "nothing was written to it.";
        QTest::newRow("no such folder") << "none/t.csv"
                                        << "No such file or directory";
        // An empty answer is a cancelled dialog, so no message is expected.
        QTest::newRow("cancelled") << ""
                                   << "";
    }
    void exportRefused() {
        QFETCH(QString, answer);
        QFETCH(QString, reason);
        // Created in every row, so the first row's target exists as a folder and the other rows
        // can show it is left alone.
        QVERIFY(QDir(env->path()).mkdir(QStringLiteral("folder.xlsx")));
        openProject();
        // The listing is taken after the project is written, so only what the export adds or
        // removes would show up.
        const QStringList before = QDir(env->path()).entryList(QDir::AllEntries | QDir::System);
        const QString target = answer.isEmpty() ? QString() : env->file(answer);
        fake->fileAnswers << target;
        // The warning repeats the target and the reason. Without a reason no message is expected,
        // and allShown must still hold.
        if (!reason.isEmpty())
            fake->expect(platform::Icon::Warning,
                         QStringLiteral("The table could not be written to %1:\n%2")
                             .arg(target, reason.contains(QLatin1String("%1")) ? reason.arg(target)
                                                                               : reason),
                         platform::Buttons::Ok);
        wizard->PageControl1->setCurrentIndex(2);
        control<QPushButton>(wizard.get(), QStringLiteral("ExportTable"))->click();
        QVERIFY(fake->allShown());
        // The same entries as before, so no file was created, not even a partial one.
        QCOMPARE(QDir(env->path()).entryList(QDir::AllEntries | QDir::System), before);
        QVERIFY(QFileInfo(env->file(QStringLiteral("folder.xlsx"))).isDir());
    }

    // A log fills the ten duty fields as typing would: the total reads 100 %, the estimation
    // follows, the project counts as modified, and what was passed over in the log is told.
    void importDuty_data() {
        // Field k holds the share of time near 100 − 10k % of rated. In the power row, 97 %, 77 %
        // and 49 % land in fields 0, 2 and 5, a third each: 34, 33 and 33. The 0.001 kW sample
        // comes to under 3 %, so it counts as off.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("log");
        QTest::addColumn<DutyChoices>("choices");
        QTest::addColumn<QStringList>("duty");
        QTest::addColumn<QString>("told"); // empty: nothing
        QTest::newRow("flow with times, a bad row")
            << "log.csv"
            << QByteArray("time;flow m3/h;note\n"
                          "2026-03-01T00:00:00;120,0;a\n"
                          "2026-03-01T00:15:00;60,0;b\n"
                          "2026-03-01T00:30:00;n/a;c\n"
                          "2026-03-01T00:45:00;90,0;d\n"
                          "2026-03-01T01:00:00;60,0;e\n")
            << DutyChoices{"flow m3/h", 0, "", "time"}
            << QString("20 0 20 0 0 60 0 0 0 0").split(' ') << "1 of 5 rows skipped (not a number)";
        // (37/40)^(1/3) is 97 %, (18.5/40)^(1/3) 77 %, (4.625/40)^(1/3) 49 %; the last is off.
        QTest::newRow("power, rated, decimal comma, a sample off")
            << "kw.txt" << QByteArray("stamp\tkW\n1\t37\n2\t18,5\n3\t4,625\n4\t0,001\n")
            << DutyChoices{"kW", 2, "40", ""} << QString("34 0 33 0 0 33 0 0 0 0").split(' ')
            << "1 of 4 samples off (below 5 % flow)";
        // 312 unreadable rows come first. The remaining 8,448 rows alternate 50 and 100, so each
        // value gets half the time. The message writes the row count with a thousands separator.
        QByteArray year("flow\n");
        for (int row = 0; row < 8760; ++row)
            year += row < 312 ? "x\n" : row % 2 ? "100\n" : "50\n";
        QTest::newRow("a year of hours") << "year.csv" << year << DutyChoices{"flow", 0, "", ""}
                                         << QString("50 0 0 0 0 50 0 0 0 0").split(' ')
                                         << "312 of 8,760 rows skipped (not a number)";
        // An empty column picks rpm, the first column with numbers. With 1450 rated, 725 is 50 %
        // and 1015 is 70 %, so fields 0, 5 and 3 each get a third. Nothing is skipped, so no
        // message is expected.
        QTest::newRow("nothing to tell")
            << "speed.csv" << QByteArray("rpm\n1450\n725\n1015\n") << DutyChoices{"", 1, "1450", ""}
            << QString("34 0 0 33 0 33 0 0 0 0").split(' ') << "";
    }
    void importDuty() {
        QFETCH(QString, name);
        QFETCH(QByteArray, log);
        QFETCH(DutyChoices, choices);
        QFETCH(QStringList, duty);
        QFETCH(QString, told);
        openProject();
        // The duty import runs with page 1 current. VAL2's text is kept so the test can see it
        // change.
        wizard->PageControl1->setCurrentIndex(1);
        const QString costBefore = control<QLabel>(wizard.get(), QStringLiteral("VAL2"))->text();
        // Cleared so that the check after the import proves the import set it.
        Shared.ProjectModified = false;
        fake->fileAnswers << env->writeFile(name, log);
        // The message names the bare file name, not the full path the file dialog returned.
        if (!told.isEmpty())
            fake->expect(platform::Icon::Information,
                         QStringLiteral("Duty cycle imported from %1:\n%2").arg(name, told),
                         platform::Buttons::Ok);
        bool shown = false;
        // Each choice is made in the dialog's own controls. An empty rated types nothing, which
        // leaves the largest value as rated.
        whenShown<TDutyImport>([&](TDutyImport* dialog) {
            shown = true;
            choose(control<QComboBox>(dialog, QStringLiteral("DutyColumn")), choices.column);
            control<QComboBox>(dialog, QStringLiteral("DutyKind"))->setCurrentIndex(choices.kind);
            QTest::keyClicks(control<QLineEdit>(dialog, QStringLiteral("DutyRated")),
                             choices.rated);
            choose(control<QComboBox>(dialog, QStringLiteral("DutyTimeColumn")),
                   choices.timeColumn);
            control<QPushButton>(dialog, QStringLiteral("DutyImportOk"))->click();
            // A refused log keeps the dialog open; the test goes on without it.
            if (dialog->isVisible())
                dialog->reject();
        });
        control<QPushButton>(wizard.get(), QStringLiteral("ImportDuty"))->click();
        QVERIFY(shown);
        QCOMPARE(fake->fileDialogTitles, QStringList{QStringLiteral("Import Duty Cycle")});
        // The fields show the row's whole numbers as text.
        QCOMPARE(dutyFields(), duty);
        for (int k = 0; k < 10; ++k)
            QCOMPARE(wizard->field(10 + k)->text(), duty.at(k));
        QCOMPARE(control<QLabel>(wizard.get(), QStringLiteral("Label50"))->text(),
                 QStringLiteral("100%"));
        QVERIFY(Shared.ProjectModified);
        // The estimation follows the new duty cycle.
        const QString costAfter = control<QLabel>(wizard.get(), QStringLiteral("VAL2"))->text();
        // The wizard's cost must equal what resultsPage() computes for VAL2 now, and must differ
        // from the cost before the import.
        QCOMPARE(costAfter, resultsPage().value(QStringLiteral("VAL2")).text);
        QVERIFY(costAfter != costBefore);
        // Leaving the wizard keeps it in the project.
        wizard->hide();
        // Once the wizard is hidden, parameters 10 to 19 hold the field values as numbers.
        for (int k = 0; k < 10; ++k)
            QCOMPARE(Parameter(10 + k).value, duty.at(k).toFloat());
    }

    // A log without a duty cycle leaves the duty cycle as it was, says why, and keeps the dialog
    // open for other choices; a file that is no log is said before the dialog.
    void importRefused_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("log"); // "fifo": a named pipe; "": no file
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("rated");
        // dialog says whether the import dialog opens at all. Faults of the file itself are told
        // before it.
        QTest::addColumn<bool>("dialog");
        QTest::addColumn<QString>("reason"); // empty: cancelled
        QTest::newRow("no valid row")
            << "bad.csv" << QByteArray("flow\nx\n\n") << "flow"
            << "" << true << "No valid row: 1 of 1 rows skipped (not a number).";
        // No column is named, and x is not a number, so no column can be picked automatically.
        QTest::newRow("no number in the first row")
            << "first.csv" << QByteArray("flow\nx\n") << ""
            << "" << true << "No column of the log's first row holds a number; name the column.";
        QTest::newRow("every sample off")
            << "low.csv" << QByteArray("flow\n100\n50\n") << ""
            << "10000" << true << "All 2 samples are off (below 5 % flow): there is no duty cycle.";
        QTest::newRow("cancelled") << "good.csv" << QByteArray("flow\n100\n50\n") << ""
                                   << "" << true << "";
        // QByteArray("") still writes an empty file. The next row's QByteArray() is null and
        // writes none.
        QTest::newRow("empty file") << "empty.csv" << QByteArray("") << ""
                                    << "" << false << "The log has no header row.";
        QTest::newRow("no such file") << "gone.csv" << QByteArray() << ""
                                      << "" << false << "No such file or directory";
        QTest::newRow("a named pipe")
            << "pipe.csv" << QByteArray("fifo") << ""
            << "" << false
            << "The log is not a regular file (it is a device, a pipe or a socket); only a file "
               "can be read as a log.";
    }
    void importRefused() {
        QFETCH(QString, name);
        QFETCH(QByteArray, log);
        QFETCH(QString, column);
        QFETCH(QString, rated);
        QFETCH(bool, dialog);
        QFETCH(QString, reason);
        const QString file = env->file(name);
        // "fifo" makes a named pipe, readable and writable by the owner only, instead of a file. A
        // null log leaves the name absent.
        if (log == "fifo")
            QCOMPARE(::mkfifo(QFile::encodeName(file).constData(), 0600), 0);
        else if (!log.isNull())
            env->writeFile(name, log);
        openProject();
        wizard->PageControl1->setCurrentIndex(1);
        const QStringList before = dutyFields();
        Shared.ProjectModified = false;
        fake->fileAnswers << file;
        if (!reason.isEmpty())
            fake->expect(platform::Icon::Error,
                         QStringLiteral("No duty cycle was imported from %1:\n%2\nThe duty cycle "
                                        "stays as it was.")
                             .arg(name, reason),
                         platform::Buttons::Ok);
        bool shown = false;
        // Starts true so that rows which never click OK pass: the cancel row and the rows without
        // a dialog.
        bool stayedOpen = true;
        whenShown<TDutyImport>([&](TDutyImport* window) {
            shown = true;
            choose(control<QComboBox>(window, QStringLiteral("DutyColumn")), column);
            QTest::keyClicks(control<QLineEdit>(window, QStringLiteral("DutyRated")), rated);
            // OK is clicked only when a refusal is expected, and afterwards the dialog must still
            // be visible.
            if (!reason.isEmpty()) {
                control<QPushButton>(window, QStringLiteral("DutyImportOk"))->click();
                stayedOpen = window->isVisible();
            }
            // Closes the dialog with its own cancel button, so the click on ImportDuty can finish.
            if (window->isVisible())
                control<QPushButton>(window, QStringLiteral("DutyImportCancel"))->click();
        });
        control<QPushButton>(wizard.get(), QStringLiteral("ImportDuty"))->click();
        // File faults (an empty file, a missing one, a pipe) are told before the dialog, so it
        // never shows for them.
        QCOMPARE(shown, dialog);
        // After a refusal the dialog stays open for other choices.
        QVERIFY(stayedOpen);
        // Unchanged fields, the 100% total and the unmodified flag show that nothing was applied.
        QCOMPARE(dutyFields(), before);
        QCOMPARE(control<QLabel>(wizard.get(), QStringLiteral("Label50"))->text(),
                 QStringLiteral("100%"));
        QVERIFY(!Shared.ProjectModified);
    }

    // The dialog lists the log's columns, a nameless or repeated one by its number, and reads
    // the column chosen even where a name repeats.
    void dialogNamesEveryColumn() {
        const QString log = env->writeFile(QStringLiteral("twice.csv"),
                                           "flow,Flow,,t\n10,100,1,0\n10,50,1,60\n10,100,1,120\n");
        // The dialog is built directly on the file, with columns from dutyLogColumns, and without
        // the wizard.
        TDutyImport dialog(log, dutyLogColumns(log));
        auto* column = control<QComboBox>(&dialog, QStringLiteral("DutyColumn"));
        QStringList texts;
        for (int i = 0; i < column->count(); ++i)
            texts << column->itemText(i);
        // The first entry is the automatic choice. The empty third name is shown by its one-based
        // number.
        QCOMPARE(texts,
                 (QStringList{"The first column with numbers", "flow", "Flow", "(column 3)", "t"}));
        QCOMPARE(column->accessibleName(), QStringLiteral("Values column"));
        // Index 2 is Flow, and options() passes it on as column number 2, so a repeated name
        // cannot select the wrong column.
        column->setCurrentIndex(2);
        QCOMPARE(dialog.options().column, QStringLiteral("2"));
        dialog.accept();
        // Reading Flow, 100 is the largest value, so two of three samples are 100 % (67) and one
        // is 50 % (33). The flow column, all 10s, would have put everything in the first field.
        QVERIFY(dialog.imported().ok);
        QCOMPARE(dialog.imported().percent[0], 67);
        QCOMPARE(dialog.imported().percent[5], 33);
    }
};

QTEST_MAIN(TestExchangeViews)
#include "tst_exchangeviews.moc"
