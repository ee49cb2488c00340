// The report actions of the program (picture stage, export through its dialogs, print,
// preview) and every export format read back by a real reader.
#include "CalcFixture.h"
#include "CliRun.h"
#include "DesktopTestCase.h"
#include "FakeDesktop.h"
#include "PrintIntoFile.h"
#include "WhenShown.h"

#include "calc/Calculation.h"
#include "charts/ChartPicture.h"
#include "charts/EstimationCharts.h"
#include "core/Settings.h"
#include "core/SharedState.h"
#include "files/ProjectFile.h"
#include "reports/EnergyReport.h"
#include "reports/ReportOutput.h"
#include "reports/ReportRenderer.h"
#include "reportviews/ReportActions.h"
#include "reportviews/TExportOptions.h"
#include "reportviews/TReportPreview.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QImageReader>
#include <QProcess>
#include <QRegularExpression>
#include <QTimer>
#include <QtTest>

#include <functional>

namespace {

// A poppler tool's standard output for a file.
QString poppler(const QString& tool, const QStringList& args) {
    // Waits up to 60 seconds for the tool; a timeout or a non-zero exit gives text starting with
    // "failed: " and the tool's error output, so the callers' contains() checks fail and QVERIFY2
    // prints why.
    QProcess p;
    p.start(tool, args);
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return QStringLiteral("failed: ") + QString::fromLocal8Bit(p.readAllStandardError());
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Arranges for the next export options dialog to be accepted as it stands; it must be called
// before the export it answers, as every test here does.
void acceptOptions() {
    whenShown<TExportOptions>([](TExportOptions* d) { d->accept(); });
}

// Each search starts one byte past the last hit, so overlapping hits count too: "ab" in "abab ab"
// gives 3, and "aa" in "aaaa" gives 3.
int countOf(const QByteArray& data, const QByteArray& what) {
    int n = 0;
    for (qsizetype at = data.indexOf(what); at >= 0; at = data.indexOf(what, at + 1))
        ++n;
    return n;
}

} // namespace

// Each slot drives a report action (export, print, preview) through the fake desktop: the expected
// message boxes and the dialog answers are queued on fake before the call, and the written files
// are then read back by an independent reader.
class TestReportOutput : public DesktopTestCase {
    Q_OBJECT

    // The default fan project, calculated, with a customer.
    void fanProject() {
        // The steps run in order, each on the state the one before left: an estimation is started,
        // its duty cycle checked, energy and savings calculated, and only then the customer texts
        // set that the exported reports are searched for.
        startEstimation(1);
        QVERIFY(CheckDutyCycle());
        CalculateEnergy(1);
        ShowSavings(1);
        customerFields().setText(CustomerFields::Companyfor, QStringLiteral("Northfield Ltd."));
        customerFields().setText(CustomerFields::PROJECTNAME, QStringLiteral("AHU-3"));
        Shared.GraphType = 5;
    }

private slots:
    // The base name drops only the last suffix ("a.b.KSF" gives "a.b"), keeps a name without one
    // whole, and falls back to a fixed name when the project was never saved.
    void exportBaseName_data() {
        QTest::addColumn<QString>("project");
        QTest::addColumn<QString>("base");
        QTest::newRow("never saved") << ""
                                     << "QVN Energy Project";
        QTest::newRow("plain") << "/data/Plant A.KSF"
                               << "Plant A";
        QTest::newRow("several dots") << "/data/a.b.KSF"
                                      << "a.b";
        QTest::newRow("no extension") << "/data/plan"
                                      << "plan";
    }
    void exportBaseName() {
        QFETCH(QString, project);
        QFETCH(QString, base);
        // The project file name is the only input set here, so each row checks ExportBaseName on
        // that name alone.
        Shared.ProjectFileName = project;
        QCOMPARE(ExportBaseName(), base);
    }

    // The list's order is the item index that ExportReport takes: the other tests export item 0 to
    // PDF, item 2 to HTML and item 5 to JPG.
    void exportListTexts() {
        QCOMPARE(exportSelectionTexts(),
                 (QStringList{"PDF File (Adobe Acrobat Reader)", "RTF (MS-Word)",
                              "HTML File (Web Browser)", "GIF (Graphics Program)",
                              "BMP (Graphics Program)", "JPG (Graphics Program)",
                              "TIF (Graphics Program)"}));
    }

    void pictureStageFailureBuildsNoReport() {
        fanProject();
        // This folder is never created, so the picture stage has nowhere to write and fails before
        // any dialog opens.
        Shared.TempFolder = env->file(QStringLiteral("gone"));
        const QString message =
            QStringLiteral("An error occurred building the graph estimation report !");
        // One expected error box is queued before each of the three actions, since each of them
        // shows the same message on its own.
        fake->expect(platform::Icon::Error, message, platform::Buttons::Ok);
        QVERIFY(!ExportReport(0));
        fake->expect(platform::Icon::Error, message, platform::Buttons::Ok);
        QVERIFY(!PrintReport());
        fake->expect(platform::Icon::Error, message, platform::Buttons::Ok);
        PreviewReport();
        // No options, save or print dialog was reached.
        QVERIFY(fake->fileDialogTitles.isEmpty());
        QCOMPARE(fake->printDialogs, 0);
    }

    // The mail use words its message differently, with no space before "!", only when the blocked
    // picture is the third; a blocked first picture gives the same text as the report's actions.
    void mailWordsItsLastPictureApart_data() {
        QTest::addColumn<int>("blocked");
        QTest::addColumn<QString>("message");
        QTest::newRow("first") << 1 << "An error occurred building the graph estimation report !";
        QTest::newRow("third") << 3 << "An error occurred building the graph estimation report!";
    }
    void mailWordsItsLastPictureApart() {
        QFETCH(int, blocked);
        QFETCH(QString, message);
        fanProject();
        // A folder made at the picture's file path makes writing that one picture fail while the
        // others can still be written.
        QVERIFY(QDir().mkpath(reportPictureFile(Shared.TempFolder, blocked)));
        fake->expect(platform::Icon::Error, message, platform::Buttons::Ok);
        QVERIFY(!WriteReportPictures(ReportPictureUse::Mail));
        // The report's own actions keep the blank.
        fake->expect(platform::Icon::Error,
                     QStringLiteral("An error occurred building the graph estimation report !"),
                     platform::Buttons::Ok);
        // With no use given, the third blocked picture still gives the message with the space
        // before "!".
        QVERIFY(!WriteReportPictures());
    }

    // The export dialog starts in the folder a file dialog was last used in, and the folder it
    // writes into is the next dialog's.
    void exportStartsInTheFolderUsedLast() {
        fanProject();
        Shared.ProjectFileName = env->file(QStringLiteral("Plant A.KSF"));
        FillHoursGraph();
        QVERIFY(QDir().mkpath(env->file(QStringLiteral("exports"))));
        QVERIFY(QDir().mkpath(env->file(QStringLiteral("sent"))));
        // The dialog's start path must begin with "exports/": the trailing slash shows the path
        // goes on past the folder.
        writeSetting(setting(SettingLastFolder), env->file(QStringLiteral("exports")));
        acceptOptions();
        // The answer has no extension; after the export the stored last folder is the answer's
        // folder, "sent".
        fake->fileAnswers << env->file(QStringLiteral("sent/plant"));
        QVERIFY(ExportReport(0));
        QVERIFY2(fake->fileDialogFolders.last().startsWith(env->file(QStringLiteral("exports/"))),
                 qPrintable(fake->fileDialogFolders.last()));
        QCOMPARE(readSetting(setting(SettingLastFolder)), env->file(QStringLiteral("sent")));
        acceptOptions();
        // An empty answer is a cancelled save dialog: the export returns false, yet the next
        // dialog still starts in the folder of the last export that was written.
        fake->fileAnswers << QString(); // cancelled
        QVERIFY(!ExportReport(0));
        QVERIFY2(fake->fileDialogFolders.last().startsWith(env->file(QStringLiteral("sent/"))),
                 qPrintable(fake->fileDialogFolders.last()));
    }

    // Every format holds the report's pages: two, or three with the lifetime page.
    void everyFormatReadsBack_data() {
        // Each export item gives two rows, named after its suffix, one without and one with the
        // lifetime page.
        QTest::addColumn<int>("item");
        QTest::addColumn<bool>("lifetimePage");
        for (int item = 0; item < ReportExportFormatCount; ++item) {
            const QString suffix = exportSuffix(exportFormatOfItem(item));
            QTest::newRow(qPrintable(suffix)) << item << false;
            QTest::newRow(qPrintable(suffix + QStringLiteral(", lifetime page"))) << item << true;
        }
    }
    void everyFormatReadsBack() {
        QFETCH(int, item);
        QFETCH(bool, lifetimePage);
        // The lifetime page adds one page and one picture: 2 pages with 4 pictures, or 3 pages
        // with 5.
        const int pages = lifetimePage ? 3 : 2;
        const int pictures = lifetimePage ? 5 : 4; // the banner and the graphs
        fanProject();
        Setup.LifetimePage = lifetimePage;
        Shared.ProjectFileName = env->file(QStringLiteral("Plant A.KSF"));
        // The graphs page is set to another selection before the export, so the title check after
        // it shows that the action puts the cost graph back.
        Charts.SelectionGraphType = 1;
        FillHoursGraph();
        const ReportExportFormat format = exportFormatOfItem(item);
        acceptOptions();
        // The user types a name without the extension: the format's is added.
        fake->fileAnswers << env->file(QStringLiteral("export"));
        QVERIFY(ExportReport(item));
        QCOMPARE(fake->fileDialogTitles, QStringList{QStringLiteral("Export Energy Report")});
        // The format's suffix is added to the typed name: item 0 writes "export.pdf".
        const QString file = env->file(QStringLiteral("export.") + exportSuffix(format));
        QVERIFY2(QFileInfo(file).isFile(), qPrintable(file));
        // After the action the graphs page shows the cost graph again.
        QVERIFY(Charts.Graph[0].title.startsWith(QStringLiteral("Annual Operating Cost")));

        const QByteArray bytes = readAll(file);
        switch (format) {
        case ReportExportFormat::Pdf: {
            // 612 x 792 points is 8.5 x 11 inches at 72 points an inch, US Letter.
            const QString info = poppler(QStringLiteral("pdfinfo"), {file});
            QVERIFY2(
                info.contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\n").arg(pages))),
                qPrintable(info));
            QVERIFY2(info.contains(QStringLiteral("612 x 792 pts")), qPrintable(info));
            const QString text = poppler(QStringLiteral("pdftotext"),
                                         {QStringLiteral("-layout"), file, QStringLiteral("-")});
            for (const char* expected : {"Fan Application", "8,736 Hours", "Northfield Ltd.",
                                         "AHU-3", "Annual Operating Cost / Fan Application"})
                QVERIFY2(text.contains(QLatin1String(expected)), expected);
            // Each page says its number, on its own page.
            const QStringList onPages = text.split(QLatin1Char('\f'), Qt::SkipEmptyParts);
            for (int page = 1; page <= pages; ++page)
                QVERIFY2(onPages.value(page - 1).contains(
                             QStringLiteral("Page: %1 of %2").arg(page).arg(pages)),
                         qPrintable(QString::number(page)));
            QCOMPARE(text.contains(QStringLiteral("Lifetime Figures per Control Method")),
                     lifetimePage);
            const QString fonts = poppler(QStringLiteral("pdffonts"), {file});
            QVERIFY2(fonts.contains(QStringLiteral("LiberationSans")), qPrintable(fonts));
            // Every font is embedded: the "emb" column never says no.
            for (const QString& line : fonts.split(QLatin1Char('\n')).mid(2))
                if (!line.trimmed().isEmpty())
                    QVERIFY2(line.contains(QStringLiteral(" yes ")), qPrintable(line));
            break;
        }
        case ReportExportFormat::Rtf:
            // RTF separates pages with a page break, so there is one fewer than pages, and embeds
            // each picture as one PNG blip.
            QVERIFY(bytes.startsWith("{\\rtf1"));
            QVERIFY(bytes.contains("Fan Application"));
            QVERIFY(bytes.contains("Northfield Ltd."));
            QCOMPARE(countOf(bytes, "\\page\\par"), pages - 1);
            QCOMPARE(countOf(bytes, "\\pngblip"), pictures);
            break;
        case ReportExportFormat::Html:
            QVERIFY(bytes.contains("Fan Application"));
            QVERIFY(bytes.contains("8,736 Hours"));
            // HTML embeds each picture as a base64 PNG data URI and wraps each page in its own
            // page div.
            QCOMPARE(countOf(bytes, "data:image/png;base64,"), pictures);
            QCOMPARE(countOf(bytes, "<div class=\"page\""), pages);
            break;
        default: {
            // Every remaining format is a picture format, and the reader reports which one it
            // found in the file.
            QImageReader reader(file);
            const QByteArray expected = format == ReportExportFormat::Tiff  ? "tiff"
                                        : format == ReportExportFormat::Gif ? "gif"
                                        : format == ReportExportFormat::Bmp ? "bmp"
                                                                            : "jpeg";
            QCOMPARE(reader.format(), expected);
            const QImage image = reader.read();
            // The height is 11 inches at 200 dots per inch, 2200 pixels.
            QCOMPARE(image.width(), 1700); // 200 dots per inch
            if (format == ReportExportFormat::Tiff) {
                QCOMPARE(image.height(), 2200);
                // Only TIFF holds several images, one per page; the other formats stack the pages
                // into one image, so 3 pages give 3 x 2200 + 2 x 2 = 6604 pixels.
                QCOMPARE(QImageReader(file).imageCount(), pages); // one page each
            } else {
                // The pages one above the other, two pixels of rule between two of them.
                QCOMPARE(image.height(), pages * 2200 + (pages - 1) * 2);
            }
        }
        }
    }

    // The graphs of the window's report are drawn at the shape of their frames, not at the size
    // the graphs page happens to have (640 x 400 before it was ever shown): the window and
    // enervane-cli give the same page 2 for the same project and the same view.
    void windowAndCommandLineGiveTheSamePageTwo_data() {
        // 640 x 400 is the graphs page's size before it is first shown; the tall, narrow size
        // checks that page 2 does not follow the frame's size either.
        QTest::addColumn<QSize>("graphsPageSize");
        QTest::newRow("graphs page never shown") << QSize(640, 400);
        QTest::newRow("graphs page tall and narrow") << QSize(300, 900);
    }
    void windowAndCommandLineGiveTheSamePageTwo() {
        QFETCH(QSize, graphsPageSize);
        fanProject();
        const QString project = env->file(QStringLiteral("Plant A.KSF"));
        storeFieldsToParameters();
        fake->expect(platform::Icon::Information, QStringLiteral("Estimation Saved!"),
                     platform::Buttons::Ok);
        QVERIFY(WriteProjectFile(project));
        // Every chart gets the row's size, so a report whose pictures followed the graphs page
        // would differ from the command line's.
        for (ChartModel& chart : Charts.Graph)
            chart.size = graphsPageSize;
        QVERIFY(WriteReportPictures());
        const ReportDocument report = buildEnergyReport(currentReportInputs());
        const int dpi = 200; // enervane-cli's pictures
        // The window's page 2 is drawn at the same 200 dpi as the command line's TIFF, so the two
        // can be compared pixel by pixel.
        const QImage window = renderReportPage(report, 2, dpi);

        const QString tiff = env->file(QStringLiteral("cli.tif"));
        const CliRun run =
            runCli(QStringLiteral(ENERVANE_CLI),
                   {QStringLiteral("report"), QStringLiteral("--format"), QStringLiteral("tiff"),
                    QStringLiteral("--output"), tiff, project},
                   env->configFolder(), env->path());
        QVERIFY2(run.exitCode == 0, run.err.constData());
        QImageReader reader(tiff);
        // The TIFF's images count from 0, so image 1 is page 2.
        QVERIFY(reader.jumpToImage(1));
        // Both images are compared as 32-bit RGB pixel values, so any single pixel that differs
        // counts.
        const QImage cli = reader.read().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(cli.size(), window.size());
        int different = 0;
        for (int y = 0; y < cli.height(); ++y)
            for (int x = 0; x < cli.width(); ++x)
                different += cli.pixel(x, y) != window.pixel(x, y);
        QCOMPARE(different, 0);
        // The graphs fill their frames' width (190 of 196 mm): the first graph's ink reaches
        // from near the left edge of its frame to near the right one.
        const ReportObject* first = report.find(QStringLiteral("ENERGY_PICTURE1"));
        QVERIFY(first && first->visible);
        const QRectF frame = first->rectMm;
        int leftmost = window.width(), rightmost = -1;
        // Frame millimetres become pixel rows as mm / 25.4 x dpi: a frame top at 50 mm is row 394
        // at 200 dpi.
        for (int y = qRound(frame.top() / 25.4 * dpi); y < qRound(frame.bottom() / 25.4 * dpi); ++y)
            for (int x = 0; x < window.width(); ++x)
                if (qGray(window.pixel(x, y)) < 200) {
                    leftmost = std::min(leftmost, x);
                    rightmost = std::max(rightmost, x);
                }
        // The ink's span in millimetres must exceed 90 % of the frame's width: a 196 mm frame
        // needs more than 176.4 mm, about 1390 pixels.
        QVERIFY2((rightmost - leftmost) / double(dpi) * 25.4 > 0.9 * frame.width(),
                 qPrintable(QStringLiteral("%1 .. %2").arg(leftmost).arg(rightmost)));
    }

    void printGoesThroughThePrintDialog() {
        fanProject();
        const QString pdf = env->file(QStringLiteral("printed.pdf"));
        // The checks below read the printed pages from this PDF once the queued print dialog
        // answer is true.
        printIntoFile(*fake, pdf);
        fake->printAnswers << true;
        QVERIFY(PrintReport());
        QCOMPARE(fake->printDialogs, 1);
        const QString info = poppler(QStringLiteral("pdfinfo"), {pdf});
        QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+2\\n"))),
                 qPrintable(info));
        QVERIFY(poppler(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")})
                    .contains(QStringLiteral("Northfield Ltd.")));
        // A cancelled print dialog prints nothing and says nothing.
        QVERIFY(QFile::remove(pdf));
        fake->printAnswers << false;
        QVERIFY(!PrintReport());
        QVERIFY(!QFileInfo::exists(pdf));
    }

    void previewShowsTheBuiltReport() {
        fanProject();
        QString company;
        int page = 0;
        // The preview's report and page are read while it is shown; reject() closes it so that
        // PreviewReport returns.
        whenShown<TReportPreview>([&](TReportPreview* preview) {
            company = preview->report().find(QStringLiteral("CUSTOMER_INFO_FIELD"))->text;
            page = preview->currentPage();
            preview->reject();
        });
        PreviewReport();
        // The customer field's text ends in a line break.
        QCOMPARE(company, QStringLiteral("Northfield Ltd.\n"));
        QCOMPARE(page, 1);
        QVERIFY(Charts.Graph[0].title.startsWith(QStringLiteral("Annual Operating Cost")));
    }

    void optionsAndDialogsCanBeCancelled() {
        fanProject();
        // Rejecting the options stops the export before the save dialog, so no file dialog title
        // is recorded.
        whenShown<TExportOptions>([](TExportOptions* d) { d->reject(); });
        QVERIFY(!ExportReport(0));
        QVERIFY(fake->fileDialogTitles.isEmpty());
        // The save dialog cancelled: nothing written, nothing said.
        acceptOptions();
        // No file answer is queued, and the existing comment calls that a cancelled save: one
        // dialog was shown, yet no PDF appears in the folder.
        QVERIFY(!ExportReport(0));
        QCOMPARE(fake->fileDialogTitles.size(), 1);
        QCOMPARE(QDir(env->path()).entryList({QStringLiteral("*.pdf")}), QStringList());
    }

    void optionsAreKeptAndUsed() {
        fanProject();
        whenShown<TExportOptions>([](TExportOptions* d) {
            auto* resolution = d->findChild<QComboBox*>(QStringLiteral("ExportResolution"));
            // 96 dpi makes a JPG page 8.5 x 96 = 816 pixels wide, as checked below.
            resolution->setCurrentIndex(resolution->findData(96));
            d->accept();
        });
        fake->fileAnswers << env->file(QStringLiteral("r.jpg"));
        QVERIFY(ExportReport(5));
        QCOMPARE(QImageReader(env->file(QStringLiteral("r.jpg"))).size().width(), 816);
        QCOMPARE(ReportExport.image.dpi, 96);
        // The next options dialog opens with the choice of the last one.
        int shown = 0;
        whenShown<TExportOptions>([&shown](TExportOptions* d) {
            shown =
                d->findChild<QComboBox*>(QStringLiteral("ExportResolution"))->currentData().toInt();
            d->reject();
        });
        // A GIF export opens the options dialog with the resolution kept from the JPG export;
        // rejecting it returns false.
        QVERIFY(!ExportReport(3));
        QCOMPARE(shown, 96);
    }

    void existingFileIsReplacedAndOpened() {
        fanProject();
        const QString file = env->file(QStringLiteral("report.html"));
        // The old file's content must be gone after the export, replaced by the report.
        QFile old(file);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old report");
        old.close();
        whenShown<TExportOptions>([](TExportOptions* d) {
            d->findChild<QCheckBox*>(QStringLiteral("ExportOpenAfter"))->setChecked(true);
            d->accept();
        });
        fake->fileAnswers << file;
        QVERIFY(ExportReport(2));
        QVERIFY(readAll(file).contains("Fan Application"));
        // Opening after export is recorded by the fake desktop as "OPEN " followed by the file's
        // path.
        QCOMPARE(fake->opened, QStringList{QStringLiteral("OPEN ") + file});
    }

    void customerTextsAreEscapedInHtml() {
        fanProject();
        // The company text holds markup, which must reach the HTML as entities and not as tags.
        customerFields().setText(CustomerFields::Companyfor,
                                 QStringLiteral("<script>alert(1)</script>"));
        acceptOptions();
        fake->fileAnswers << env->file(QStringLiteral("x.html"));
        QVERIFY(ExportReport(2));
        const QByteArray html = readAll(env->file(QStringLiteral("x.html")));
        QVERIFY(!html.contains("<script"));
        QVERIFY(html.contains("&lt;script&gt;alert(1)&lt;/script&gt;"));
    }

    void failedExportLeavesTheOldFile() {
        fanProject();
        // A read-only report of last week: the export is refused and the file stays as it was.
        const QString file = env->file(QStringLiteral("keep.pdf"));
        QFile old(file);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("the report of last week");
        old.close();
        // Owner and group may only read the file, so the export cannot write over it.
        QVERIFY(old.setPermissions(QFileDevice::ReadOwner | QFileDevice::ReadGroup));
        acceptOptions();
        fake->fileAnswers << file;
        fake->expect(platform::Icon::Error,
                     QStringLiteral("An error occurred during export of the report !"),
                     platform::Buttons::Ok);
        QVERIFY(!ExportReport(0));
        QCOMPARE(readAll(file), QByteArray("the report of last week"));
        // No temporary file is left beside it.
        QCOMPARE(QDir(env->path()).entryList({QStringLiteral("keep*")}, QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("keep.pdf")});
    }
};

QTEST_MAIN(TestReportOutput)
#include "tst_reportoutput.moc"
