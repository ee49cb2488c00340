// `enervane-cli report`, run as a child process on projects written by hand.
#include "CliRun.h"
#include "DesktopTestCase.h"
#include "HandWrittenProject.h"
#include "TestEnvironment.h"
#include "core/Settings.h"
#include "core/TReg.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QtTest>

#include <sys/stat.h>

namespace {

// What one child run left behind: its exit code and both output streams, decoded as UTF-8;
// exitCode starts at -1, so a Run that was never filled in never reads as success.
struct Run {
    int exitCode = -1;
    QString out;
    QString err;
};

} // namespace

// Each test writes projects into the test folder, runs the report subcommand as a child process,
// and then checks the exit code, the last line of stdout (the path written), the messages on
// stderr and the written file itself.
class TestReportCli : public DesktopTestCase {
    Q_OBJECT

    Run report(const QStringList& args) {
        // Puts "report" before the given arguments and hands the test's config folder and folder
        // to runCli, so setup written through TReg in a test applies to the run.
        const CliRun run =
            runCli(QStringLiteral(ENERVANE_CLI), QStringList{QStringLiteral("report")} + args,
                   env->configFolder(), env->path());
        return {run.exitCode, QString::fromUtf8(run.out), QString::fromUtf8(run.err)};
    }

    // Writes a default project of the given application into the test folder and returns what
    // writeDefaultProject gives back, which the tests pass on as the project's path.
    QString project(const QString& name, const QString& application = QStringLiteral("FAN")) {
        return writeDefaultProject(env->file(name), application);
    }

    // trimmed drops the final newline, so section -1 yields the last printed line:
    // "note\n/t/r.pdf\n" gives "/t/r.pdf".
    static QString lastLine(const QString& out) {
        return out.trimmed().section(QLatin1Char('\n'), -1);
    }

private slots:
    // With no options, the report is a PDF with the project's base name in the project's folder,
    // even when the name holds a space.
    void defaultPdfBesideTheProject() {
        const QString file = project(QStringLiteral("Plant A.KSF"));
        const Run run = report({file});
        QCOMPARE(run.exitCode, 0);
        const QString pdf = env->file(QStringLiteral("Plant A.pdf"));
        QCOMPARE(lastLine(run.out), pdf);
        QProcess text;
        // The "-" argument makes pdftotext write the text to stdout; the test waits up to 60 s for
        // it.
        text.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
        QVERIFY(text.waitForFinished(60000));
        const QByteArray words = text.readAllStandardOutput();
        QVERIFY(words.contains("Fan Application"));
        QVERIFY(words.contains("Annual Operating Cost / Fan Application")); // the graphs
    }

    // The "HTML" row shows that the format name is accepted in capitals; the jpeg row shows that
    // an output suffix unlike the format changes neither the name nor the format.
    void formatAndOutput_data() {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("output");
        QTest::newRow("tiff") << "tiff"
                              << "r.tif";
        QTest::newRow("jpeg, other suffix kept") << "jpeg"
                                                 << "report.picture";
        QTest::newRow("rtf") << "rtf"
                             << "r.rtf";
        QTest::newRow("html") << "HTML"
                              << "r.htm";
    }
    void formatAndOutput() {
        QFETCH(QString, format);
        QFETCH(QString, output);
        const QString file = project(QStringLiteral("pump.KSF"), QStringLiteral("PUMP"));
        const QString target = env->file(output);
        const Run run =
            report({QStringLiteral("--format"), format, QStringLiteral("--output"), target, file});
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(lastLine(run.out), target); // written exactly where asked
        const QByteArray bytes = readAll(target);
        // Text formats are checked by the application's name in their bytes; picture formats are
        // checked by the format Qt's reader detects, which must equal the --format value.
        if (format == QLatin1String("rtf") || format == QLatin1String("HTML"))
            QVERIFY(bytes.contains("Pump Application"));
        else
            QCOMPARE(QImageReader(target).format(), format.toLatin1());
    }

    // Rows expect 1 where the file system refuses and 64 for bad usage; says only has to be a
    // substring of stderr, since the paths in it become absolute.
    void failures_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("says");
        QTest::newRow("missing project")
            << QStringList{"nowhere.KSF"} << 1 << "nowhere.KSF: No such file or directory";
        QTest::newRow("unknown format") << QStringList{"--format", "doc", "x.KSF"} << 64
                                        << "--format needs pdf, rtf, html, gif, bmp, jpeg or tiff";
        QTest::newRow("no project") << QStringList{} << 64 << "expects a project file";
        QTest::newRow("output in a missing folder")
            << QStringList{"--output", "no/such/folder/r.pdf", "p.KSF"} << 1
            << "no/such/folder/r.pdf: No such file or directory";
        QTest::newRow("output is a folder")
            << QStringList{"--output", ".", "p.KSF"} << 1 << "is not a regular file";
        QTest::newRow("output is the project")
            << QStringList{"--output", "p.KSF", "p.KSF"} << 1 << "this is the project itself";
        // The written file's path is printed as the last line: it must be one line.
        const QString control = QStringLiteral("--output must not contain control characters");
        QTest::newRow("line break in the output")
            << QStringList{"--output", "./r\n.pdf", "p.KSF"} << 64 << control;
        QTest::newRow("escape in the output")
            << QStringList{"--output", "./r\x1b[2J.pdf", "p.KSF"} << 64 << control;
        // U+0085 is a C1 control; QStringList turns it into a QString, so it reaches the child
        // UTF-8 encoded.
        QTest::newRow("C1 control in the output")
            << QStringList{"--output", QStringLiteral("./r\u0085.pdf"), "p.KSF"} << 64 << control;
        // The default output name is built from the project's name, so a control character there
        // is refused as well, also with 64.
        QTest::newRow("line break in the project's name")
            << QStringList{"a\nb.KSF"} << 64
            << "the report's name beside the project would contain control characters";
    }
    void failures() {
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        QFETCH(QString, says);
        // p.KSF always exists, so rows that name it fail only for the reason under test.
        project(QStringLiteral("p.KSF"));
        QStringList absolute;
        // Arguments that look like paths (ending in .KSF, holding '/', or ".") are made absolute
        // in the test folder, while option names and values pass unchanged: "./r\n.pdf" holds '/'
        // and so becomes absolute too.
        for (const QString& a : args)
            absolute << (a.endsWith(QLatin1String(".KSF")) || a.contains(QLatin1Char('/')) ||
                                 a == QLatin1String(".")
                             ? env->file(a)
                             : a);
        const Run run = report(absolute);
        QCOMPARE(run.exitCode, exitCode);
        QVERIFY2(run.err.contains(says), qPrintable(run.err));
        // A failed run prints no path at all.
        QVERIFY(run.out.isEmpty());
        // Hidden files are listed too, so a failed run may leave no partial or temporary file
        // beside the project.
        QCOMPARE(QDir(env->path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("p.KSF")});
    }

    // Lines of the project that are skipped are told, the report is written all the same,
    // and the exit code says that something was skipped.
    void skippedLines() {
        // Replacing the ';' with a space spoils one line of an otherwise valid project; exit code
        // 4 marks lines skipped while the report is still written.
        QByteArray text = HandWrittenProject("FAN", DefaultProjectValues());
        text.replace("P005=A1-05=150.0;", "P005=A1-05=150.0 ");
        QFile file(env->file(QStringLiteral("skip.KSF")));
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(text) == text.size());
        file.close();
        const Run run = report({file.fileName()});
        QCOMPARE(run.exitCode, 4);
        // Every line about the project (a graphical run may add the toolkit's own notes).
        QCOMPARE(
            run.err.split(QLatin1Char('\n')).filter(file.fileName()),
            QStringList{QStringLiteral("question: %1: Error in line : 18 !").arg(file.fileName())});
        const QString pdf = env->file(QStringLiteral("skip.pdf"));
        QCOMPARE(lastLine(run.out), pdf);
        QVERIFY(readAll(pdf).startsWith("%PDF"));
    }

    // An SVG logo in the setup that names itself, or a named pipe, as its picture: the
    // report is written at once with the logo's own drawing, that picture left out.
    void hostileSvgLogo_data() {
        // The address becomes the href of the SVG's image element; "{dir}" is replaced by the test
        // folder's path.
        QTest::addColumn<QString>("address");
        QTest::newRow("names itself") << "logo.svg";
        QTest::newRow("names a named pipe") << "{dir}/pipe";
    }
    void hostileSvgLogo() {
        QFETCH(QString, address);
        // The pipe is made in both rows. Opening a FIFO for reading blocks until a writer appears,
        // so an exit code of 0 shows that it was not read.
        QCOMPARE(::mkfifo(QFile::encodeName(env->file(QStringLiteral("pipe"))).constData(), 0600),
                 0);
        address.replace(QLatin1String("{dir}"), env->path());
        // 250 x 100: blue on the left, the named picture on the right.
        const QString svg = env->file(QStringLiteral("logo.svg"));
        QFile logo(svg);
        QVERIFY(logo.open(QIODevice::WriteOnly));
        logo.write("<svg xmlns=\"http://www.w3.org/2000/svg\" "
                   "xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\"250\" height=\"100\">"
                   "<rect width=\"125\" height=\"100\" fill=\"#0000ff\"/>"
                   "<image x=\"125\" width=\"125\" height=\"100\" xlink:href=\"" +
                   address.toUtf8() + "\"/></svg>");
        logo.close();
        // Setup is written to the store under SetupKeyPath; the child run is expected to pick up
        // the logo flag and the logo's file name from it.
        TReg store;
        store.Path = SetupKeyPath;
        store.WriteBool(QStringLiteral("PROGRAM"), QStringLiteral("L3"), true); // use the logo
        store.WriteString(QStringLiteral("CUSTOMREP"), QStringLiteral("LOGOFN"), svg);

        const QString pdf = env->file(QStringLiteral("r.pdf"));
        const Run run = report({QStringLiteral("--output"), pdf, project(QStringLiteral("p.KSF"))});
        QCOMPARE(run.exitCode, 0);
        QProcess render;
        // Renders page 1 only, at 50 dpi, to page-1.png in the test folder.
        render.start(QStringLiteral("pdftoppm"),
                     {QStringLiteral("-r"), QStringLiteral("50"), QStringLiteral("-f"),
                      QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"),
                      QStringLiteral("-png"), pdf, env->file(QStringLiteral("page"))});
        QVERIFY(render.waitForFinished(60000) && render.exitCode() == 0);
        const QImage page(env->file(QStringLiteral("page-1.png")));
        QVERIFY(!page.isNull());
        // The logo's frame starts 13 mm from the left and 11 mm from the top of the paper; the
        // logo fills its height and is centred across it.
        auto at = [&](double xMm, double yMm) {
            // Millimetres to pixels at 50 dpi: 30 mm gives qRound(59.06) = 59.
            return page.pixelColor(qRound(xMm / 25.4 * 50), qRound(yMm / 25.4 * 50));
        };
        // 30 mm across lies in the logo's blue left half, so blue must dominate, allowing for
        // anti-aliasing.
        const QColor left = at(30, 20);
        QVERIFY2(left.blue() > 240 && left.red() < 16 && left.green() < 16,
                 qPrintable(left.name()));
        // 58 mm across lies where the named picture would be, and it must stay paper white.
        QCOMPARE(at(58, 20), QColor(Qt::white));
    }

    // Several projects in one run: each report written as that project's report alone (its
    // amounts are those of calc on it), listed in the order named; a project in the middle that
    // cannot be read is told, and the others are still written.
    void severalProjects() {
        QStringList values = DefaultProjectValues();
        // A changed drive cost makes the fan's amounts differ from those of a default project, so
        // swapped reports would be caught.
        values[8] = QStringLiteral("25000"); // drive cost
        const QString fan = env->file(QStringLiteral("Fan One.KSF"));
        QFile out(fan);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(HandWrittenProject(QStringLiteral("FAN"), values));
        out.close();
        const QString broken = env->file(QStringLiteral("broken.KSF"));
        QFile bad(broken);
        QVERIFY(bad.open(QIODevice::WriteOnly));
        // A project with no application line, which the run must report and then carry on past.
        bad.write("[INFO]\r\nno application\r\n");
        bad.close();
        const QString pump = project(QStringLiteral("Pump Two.KSF"), QStringLiteral("PUMP"));
        const QString folder = env->file(QStringLiteral("reports"));
        QVERIFY(QDir().mkpath(folder));

        // Even with two jobs, stdout lists the reports in the order the projects were named.
        const Run run = report({QStringLiteral("--output-dir"), folder, QStringLiteral("--jobs"),
                                QStringLiteral("2"), fan, broken, pump});
        // One failed project makes the whole run exit with 1, even though the others were written.
        QCOMPARE(run.exitCode, 1);
        const QStringList written{folder + QStringLiteral("/Fan One.pdf"),
                                  folder + QStringLiteral("/Pump Two.pdf")};
        QCOMPARE(run.out.trimmed().split(QLatin1Char('\n')), written);
        QCOMPARE(run.err.split(QLatin1Char('\n')).filter(broken),
                 QStringList{QStringLiteral("error: %1: Application Information is Missing! "
                                            "Unable to load this file.")
                                 .arg(broken)});
        QVERIFY(run.err.contains(QLatin1String("1 of 3 reports could not be written")));
        // No file is left for the broken project.
        QCOMPARE(QDir(folder).entryList(QDir::Files), (QStringList{"Fan One.pdf", "Pump Two.pdf"}));

        const QStringList projects{fan, pump};
        for (int i = 0; i < 2; ++i) {
            // calc's JSON has a "page" object keyed by control name, each entry holding a "text".
            // Each shown value must appear in that project's own PDF.
            const CliRun calc =
                runCli(QStringLiteral(ENERVANE_CLI), {QStringLiteral("calc"), projects[i]},
                       env->configFolder(), env->path());
            const QJsonObject page = QJsonDocument::fromJson(calc.out).object()["page"].toObject();
            QProcess text;
            text.start(QStringLiteral("pdftotext"), {written[i], QStringLiteral("-")});
            QVERIFY(text.waitForFinished(60000));
            const QString words = QString::fromUtf8(text.readAllStandardOutput());
            for (const char* control : {"VAL1", "VAL2", "VALUE1", "PAYBACKVALUE1"}) {
                const QString shown = page[QLatin1String(control)].toObject()["text"].toString();
                QVERIFY2(!shown.isEmpty() && words.contains(shown.trimmed()),
                         qPrintable(QStringLiteral("%1 %2").arg(control, shown)));
            }
        }
    }

    // All rows except the last are usage errors (64). In the last row both projects would become
    // out/p.pdf, so the second is refused with 1 after the first is written.
    void severalProjectsRefused_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("says");
        QTest::newRow("one --output for several")
            << QStringList{"--output", "r.pdf", "a/p.KSF", "b/p.KSF"} << 64
            << "--output names one report; for several projects use --output-dir";
        QTest::newRow("no such folder") << QStringList{"--output-dir", "nowhere", "a/p.KSF"} << 64
                                        << "--output-dir must name a folder that exists";
        QTest::newRow("both") << QStringList{"--output", "r.pdf", "--output-dir", "a", "a/p.KSF"}
                              << 64 << "--output and --output-dir cannot be given together";
        QTest::newRow("no jobs") << QStringList{"--jobs", "0", "a/p.KSF"} << 64
                                 << "--jobs needs a whole number from 1 to 1024";
        QTest::newRow("two projects, one report")
            << QStringList{"--output-dir", "out", "a/p.KSF", "b/p.KSF"} << 1
            << "b/p.KSF: its report";
    }
    void severalProjectsRefused() {
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        QFETCH(QString, says);
        for (const char* folder : {"a", "b", "out"})
            QVERIFY(QDir().mkpath(env->file(QString::fromLatin1(folder))));
        project(QStringLiteral("a/p.KSF"));
        project(QStringLiteral("b/p.KSF"));
        QStringList absolute;
        // Paths with '/', the folders "out" and "a", and "nowhere" become absolute; "r.pdf" and
        // option values stay as given.
        for (const QString& a : args)
            absolute << (a.contains(QLatin1Char('/')) || a == QLatin1String("out") ||
                                 a == QLatin1String("a") || a == QLatin1String("nowhere")
                             ? env->file(a)
                             : a);
        const Run run = report(absolute);
        QCOMPARE(run.exitCode, exitCode);
        QVERIFY2(run.err.contains(says), qPrintable(run.err));
        // Only the first project's path may be printed, and its PDF must be complete.
        if (exitCode == 1) { // the first of the two is still written
            QCOMPARE(run.out.trimmed(), env->file(QStringLiteral("out/p.pdf")));
            QVERIFY(readAll(env->file(QStringLiteral("out/p.pdf"))).startsWith("%PDF"));
        }
    }

    // The report has the lifetime page exactly when the setup says so.
    void lifetimePageFollowsTheSetup_data() {
        QTest::addColumn<bool>("lifetimePage");
        QTest::newRow("clear") << false;
        QTest::newRow("set") << true;
    }
    void lifetimePageFollowsTheSetup() {
        QFETCH(bool, lifetimePage);
        TReg store;
        store.Path = SetupKeyPath;
        // PROGRAM/L9 in the setup decides whether the lifetime page is added.
        store.WriteBool(QStringLiteral("PROGRAM"), QStringLiteral("L9"), lifetimePage);
        const QString pdf = env->file(QStringLiteral("r.pdf"));
        const Run run = report({QStringLiteral("--output"), pdf, project(QStringLiteral("p.KSF"))});
        QCOMPARE(run.exitCode, 0);
        QProcess text;
        text.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
        QVERIFY(text.waitForFinished(60000));
        const QByteArray words = text.readAllStandardOutput();
        const int pages = lifetimePage ? 3 : 2;
        // pdftotext ends each page with a form feed, so the count of '\f' equals the page count: 3
        // with the lifetime page, 2 without.
        QCOMPARE(words.count('\f'), pages);
        // The footer's "of N" must match the page count as well.
        QVERIFY(words.contains(QStringLiteral("Page: %1 of %1").arg(pages).toUtf8()));
        QCOMPARE(words.contains("Lifetime Value and Emissions"), lifetimePage);
    }

    void nameStartingWithADash() {
        const QString file = project(QStringLiteral("-h.KSF"));
        // "--" ends the options, so "-h.KSF" is read as a project rather than as an option.
        const Run run = report({QStringLiteral("--output"), env->file(QStringLiteral("d.pdf")),
                                QStringLiteral("--"), file});
        QCOMPARE(run.exitCode, 0);
        // More than 1000 bytes only shows that a real report was written, not an empty file.
        QVERIFY(QFileInfo(env->file(QStringLiteral("d.pdf"))).size() > 1000);
    }
};

QTEST_MAIN(TestReportCli)
#include "tst_reportcli.moc"
