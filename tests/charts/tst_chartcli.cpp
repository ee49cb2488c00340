/*
 * Runs the command-line program's chart command as a separate process and checks what it writes
 * and how it exits. Before each test, init writes a fan and a pump project into the test folder.
 * chart() prefixes the command and passes the environment's config folder and path; write() puts
 * bytes under the test folder. Pictures are checked by counting pixels of exact colours, vector
 * outputs by the titles they keep, and failures by exit code, message and the absence of any
 * output file.
 */
#include "CliRun.h"
#include "DesktopTestCase.h"
#include "FakeDesktop.h"
#include "HandWrittenProject.h"
#include "TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include <sys/stat.h>

#include <memory>

namespace {

using Run = CliRun;

// A fan or pump project as the program writes it, with the given duty cycle.
QByteArray projectText(const QString& application, const QStringList& duty) {
    // The default values are copied, and positions 9 to 18 are replaced by the ten duty
    // percentages, top flow first.
    QStringList values = DefaultProjectValues();
    for (int k = 0; k < 10; ++k)
        values[9 + k] = duty.at(k);
    return HandWrittenProject(application, values);
}

// Sums to 100; raising one entry by one, as projectProblems does, makes 101.
const QStringList GoodDuty{"1", "2", "9", "17", "24", "17", "13", "11", "6", "0"};

int countColor(const QImage& image, const QColor& color) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += image.pixelColor(x, y) == color;
    return count;
}

bool hasColor(const QImage& image, const QColor& color) {
    // More than 50 pixels are required, so a colour that turns up in only a few stray pixels does
    // not count as drawn.
    return countColor(image, color) > 50;
}

} // namespace

class TestChartCli : public DesktopTestCase {
    Q_OBJECT
private slots:
    void init() {
        DesktopTestCase::init();
        // Both projects share the same duty cycle and differ only in application.
        fan = write(QStringLiteral("fan.KSF"), projectText(QStringLiteral("FAN"), GoodDuty));
        pump = write(QStringLiteral("pump.KSF"), projectText(QStringLiteral("PUMP"), GoodDuty));
    }
    void cleanup() { DesktopTestCase::cleanup(); }

    void defaultBarChartPng() {
        const QString out = env->file(QStringLiteral("cost.png"));
        const Run run = chart({fan, "--graph", "cost", "--output", out});
        QCOMPARE(run.exitCode, 0);
        const QImage image(out);
        // The default picture is 800 × 500, and each of the three pure colours below must appear
        // in bulk.
        QCOMPARE(image.size(), QSize(800, 500));
        QVERIFY(hasColor(image, QColor(0, 255, 0)));
        QVERIFY(hasColor(image, QColor(255, 0, 0)));
        QVERIFY(hasColor(image, QColor(0, 0, 255)));
        QVERIFY(countColor(image, QColor(192, 192, 192)) > 2000); // the 3-D left wall
    }

    void optionsChangeThePicture() {
        const QString flat = env->file(QStringLiteral("flat.png"));
        QCOMPARE(chart({fan, "--graph", "cost", "--type", "3", "--flat", "--size", "640x400",
                        "--output", flat})
                     .exitCode,
                 0);
        const QImage image(flat);
        QCOMPARE(image.size(), QSize(640, 400));
        const QString deep = env->file(QStringLiteral("deep.png"));
        QCOMPARE(
            chart({fan, "--graph", "cost", "--type", "3", "--size", "640x400", "--output", deep})
                .exitCode,
            0);
        // the silver left wall is there in 3-D only
        const int flatSilver = countColor(image, QColor(192, 192, 192));
        const int deepSilver = countColor(QImage(deep), QColor(192, 192, 192));
        // The 3-D picture must have clearly more silver than the flat one: over 1000 pixels plus
        // five times the flat count.
        QVERIFY2(deepSilver > 1000 + 5 * flatSilver,
                 qPrintable(QStringLiteral("%1 %2").arg(flatSilver).arg(deepSilver)));
        const QString hatched = env->file(QStringLiteral("hatched.png"));
        QCOMPARE(chart({fan, "--graph", "cost", "--type", "3", "--flat", "--size", "640x400",
                        "--pattern", "--output", hatched})
                     .exitCode,
                 0);
        // Hatching must change at least one pixel compared with the same flat picture.
        QVERIFY(QImage(hatched) != image);
        const QString turned = env->file(QStringLiteral("turned.png"));
        QCOMPARE(chart({fan, "--graph", "cost", "--rotation", "300", "--depth", "60", "--output",
                        turned})
                     .exitCode,
                 0);
        // The rotated picture is compared against the flat one from earlier in this test.
        QVERIFY(QImage(turned) != QImage(env->file(QStringLiteral("flat.png"))));
    }

    void svgAndPdfKeepTheTexts() {
        const QString svg = env->file(QStringLiteral("hours.svg"));
        QCOMPARE(chart({fan, "--graph", "hours", "--output", svg}).exitCode, 0);
        QVERIFY(
            readAll(svg).contains("Annual Hours of operation per percentage Flow Graph for Fans"));
        const QString pdf = env->file(QStringLiteral("time.pdf"));
        QCOMPARE(chart({pump, "--graph", "time", "--type", "2", "--output", pdf}).exitCode, 0);
        QVERIFY(readAll(pdf).startsWith("%PDF"));
        const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
        // The PDF's text can only be read with pdftotext. Without it the rest is skipped, the %PDF
        // header having been checked already.
        if (pdftotext.isEmpty())
            QSKIP("pdftotext is not installed");
        QProcess p;
        p.start(pdftotext, {pdf, QStringLiteral("-")});
        QVERIFY(p.waitForFinished(30000));
        const QByteArray text = p.readAllStandardOutput();
        QVERIFY2(text.contains("Percentage Time per percentage Flow Graph for Pumps"), text);
    }

    void badArguments_data() {
        QTest::addColumn<QStringList>("args");
        const QString f = QStringLiteral("FILE");
        QTest::newRow("no graph") << QStringList{f, "--output", "o.png"};
        QTest::newRow("unknown graph") << QStringList{f, "--graph", "money", "--output", "o.png"};
        QTest::newRow("no output") << QStringList{f, "--graph", "cost"};
        QTest::newRow("bmp") << QStringList{f, "--graph", "cost", "--output", "o.bmp"};
        QTest::newRow("type 7") << QStringList{f,   "--graph",  "cost", "--type",
                                               "7", "--output", "o.png"};
        QTest::newRow("type text")
            << QStringList{f, "--graph", "cost", "--type", "bar", "--output", "o.png"};
        QTest::newRow("rotation") << QStringList{f,     "--graph",  "cost", "--rotation",
                                                 "200", "--output", "o.png"};
        QTest::newRow("depth 0") << QStringList{f,   "--graph",  "cost", "--depth",
                                                "0", "--output", "o.png"};
        QTest::newRow("tiny") << QStringList{f,       "--graph",  "cost", "--size",
                                             "10x10", "--output", "o.png"};
        QTest::newRow("huge") << QStringList{f,           "--graph",  "cost", "--size",
                                             "99999x500", "--output", "o.png"};
        QTest::newRow("size text")
            << QStringList{f, "--graph", "cost", "--size", "big", "--output", "o.png"};
        QTest::newRow("unknown option")
            << QStringList{f, "--graph", "cost", "--color", "--output", "o.png"};
        QTest::newRow("two files") << QStringList{f, f, "--graph", "cost", "--output", "o.png"};
        QTest::newRow("no file") << QStringList{"--graph", "cost", "--output", "o.png"};
        QTest::newRow("value missing") << QStringList{f, "--graph", "cost", "--output"};
        // An output path holding a line break or a control character is refused as an argument,
        // like the other rows.
        QTest::newRow("line break in the output")
            << QStringList{f, "--graph", "cost", "--output", "o.\n.png"};
        QTest::newRow("escape in the output")
            << QStringList{f, "--graph", "cost", "--output", "o.\x1b[2J.png"};
    }
    void badArguments() {
        QFETCH(QStringList, args);
        for (QString& a : args) {
            // FILE stands for the fan project, and names starting with o. are moved into the test
            // folder so the checks below can look there for leftovers.
            if (a == QLatin1String("FILE"))
                a = fan;
            else if (a.startsWith(QLatin1String("o.")))
                a = env->file(a);
        }
        const Run run = chart(args);
        // Every bad row exits with 64 and prints the usage line, and no o.* file is left, whatever
        // its extension.
        QCOMPARE(run.exitCode, 64);
        QVERIFY(run.err.contains("Usage: enervane-cli chart"));
        QVERIFY(!QFile::exists(env->file(QStringLiteral("o.png"))));
        QCOMPARE(QDir(env->path()).entryList({QStringLiteral("o.*")}, QDir::Files), QStringList());
    }

    void projectProblems() {
        const QString out = env->file(QStringLiteral("o.png"));
        QCOMPARE(
            chart({env->file(QStringLiteral("missing.KSF")), "--graph", "cost", "--output", out})
                .exitCode,
            1);
        QStringList wrong = GoodDuty;
        // With 2 instead of 1 in the top row, the duty sum is 101: exit code 2 and no picture.
        wrong[0] = QStringLiteral("2"); // 101 %
        const QString bad = write(QStringLiteral("duty.KSF"), projectText("FAN", wrong));
        QCOMPARE(chart({bad, "--graph", "cost", "--output", out}).exitCode, 2);
        QVERIFY(!QFile::exists(out));
        // A folder that does not exist gives exit code 3 and a cannot write message.
        const Run run = chart({fan, "--graph", "cost", "--output",
                               env->file(QStringLiteral("no/such/folder/o.png"))});
        QCOMPARE(run.exitCode, 3);
        QVERIFY(run.err.contains("cannot write"));
        // A named pipe behind a link stays a pipe.
        const QString pipe = env->file(QStringLiteral("pipe.png"));
        // The pipe is created for the owner only, and a link points to it. The program must refuse
        // the link, and the pipe must still be a pipe afterwards.
        QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
        QVERIFY(QFile::link(pipe, env->file(QStringLiteral("link.png"))));
        const Run piped =
            chart({fan, "--graph", "cost", "--output", env->file(QStringLiteral("link.png"))});
        QCOMPARE(piped.exitCode, 3);
        QVERIFY(piped.err.contains("is not a regular file"));
        QVERIFY(!QFileInfo(pipe).isFile());
        // A broken line is skipped and told; the picture is written, the exit code says so.
        QByteArray skipping = projectText("FAN", GoodDuty);
        skipping.replace("P005=A1-05=150.0;", "P005=A1-05=150.0 ");
        const QString skip = write(QStringLiteral("skip.KSF"), skipping);
        const Run skipped = chart({skip, "--graph", "cost", "--output", out});
        // Only stderr lines containing the project's path are compared, so extra notes from the
        // toolkit do not matter.
        QCOMPARE(skipped.exitCode, 4);
        // Every line about the project (a graphical run may add the toolkit's own notes).
        QCOMPARE(QString::fromUtf8(skipped.err).split(QLatin1Char('\n')).filter(skip),
                 QStringList{"question: " + skip + ": Error in line : 18 !"});
        QVERIFY(!QImage(out).isNull());
    }

    void help() {
        const Run run = chart({"--help"});
        QCOMPARE(run.exitCode, 0);
    }

private:
    QString write(const QString& name, const QByteArray& bytes) {
        QFile f(env->file(name));
        // If the file cannot be opened, nothing is written but the path is still returned, so the
        // problem shows up in the run that uses it.
        if (f.open(QIODevice::WriteOnly))
            f.write(bytes);
        return f.fileName();
    }

    Run chart(const QStringList& args) {
        // The program path comes from ENERVANE_CLI, and the config and working folders come from
        // the test environment.
        return runCli(QStringLiteral(ENERVANE_CLI), QStringList{QStringLiteral("chart")} + args,
                      env->configFolder(), env->path());
    }

    QString fan;
    QString pump;
};

QTEST_MAIN(TestChartCli)
#include "tst_chartcli.moc"
