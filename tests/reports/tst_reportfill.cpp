// The energy report's template and filling: texts, customer block, shown and hidden objects,
// copied results and pictures, checked on the filled objects by name.
#include "CalcFixture.h"
#include "DesktopTestCase.h"

#include "calc/Calculation.h"
#include "calc/ResultsPage.h"
#include "charts/ChartBuilder.h"
#include "charts/ChartPicture.h"
#include "core/SharedState.h"
#include "reports/EnergyReport.h"
#include "reports/ReportRenderer.h"
#include "setup/SetupOptions.h"

#include <QImage>
#include <QtTest>

namespace {

// The default project of an application, calculated as the wizard does on its first show.
ReportInputs calculatedProject(int app) {
    // Each step reads and updates the program's current calculation state, so the steps must run
    // in this order; currentReportInputs() then collects the report's inputs from that state.
    startEstimation(app);
    // When the duty cycle check fails, a default ReportInputs is returned, and every later
    // comparison in the calling test runs against that empty input.
    if (!CheckDutyCycle())
        return {};
    CalculateEnergy(app);
    ShowSavings(app);
    return currentReportInputs();
}

// Looks up a filled object by name and never yields null, so a test can chain member access
// straight onto the result.
const ReportObject& object(const ReportDocument& report, const QString& name) {
    // A function-local static holds the default-constructed ReportObject that is returned for any
    // unknown name. A misspelt name therefore shows up as a failed comparison against its default
    // fields, not as a crash.
    static const ReportObject missing;
    const ReportObject* found = report.find(name);
    return found ? *found : missing;
}

} // namespace

class TestReportFill : public DesktopTestCase {
    Q_OBJECT

private slots:
    // One row for each template variant, so that every geometry check below runs with and without
    // the third page.
    void templateObjectsLieOnThePaper_data() {
        QTest::addColumn<bool>("lifetimePage");
        QTest::newRow("two pages") << false;
        QTest::newRow("with the lifetime page") << true;
    }
    void templateObjectsLieOnThePaper() {
        QFETCH(bool, lifetimePage);
        const ReportDocument report = energyReportTemplate(lifetimePage);
        // The lifetime page adds exactly one page to the two-page template.
        const int pages = lifetimePage ? 3 : 2;
        QCOMPARE(report.pageCount, pages);
        QSet<QString> names;
        QList<int> numbered; // the pages that say their number
        for (const ReportObject& o : report.objects) {
            // Names must be unique because object() and find() return a single match; a duplicate
            // would hide its twin from every name-based check.
            QVERIFY2(!names.contains(o.name), qPrintable(o.name));
            names.insert(o.name);
            QVERIFY2(o.page >= 1 && o.page <= pages, qPrintable(o.name));
            // A page number object reads "page of pages", so on page 2 of 3 the text is "2 of 3"
            // and 2 is appended.
            if (o.text == QStringLiteral("%1 of %2").arg(o.page).arg(pages))
                numbered << o.page;
            // Everything within the margins of a US Letter page (the white backgrounds are
            // 196 mm wide on a printable width of 195.9 mm).
            QVERIFY2(o.rectMm.left() >= ReportMarginMm - 0.01, qPrintable(o.name));
            // The extra 0.11 mm of slack on the right edge covers the 196 mm backgrounds on the
            // 195.9 mm printable width.
            QVERIFY2(o.rectMm.right() <= ReportPaperWidthMm - ReportMarginMm + 0.11,
                     qPrintable(o.name));
            QVERIFY2(o.rectMm.bottom() <= ReportPaperHeightMm - ReportMarginMm + 0.01,
                     qPrintable(o.name));
        }
        // The band starts 5 mm below the top margin; the header pictures sit on the margin.
        QCOMPARE(object(report, "Memo3").rectMm.topLeft(), QPointF(12, 111));
        QCOMPARE(object(report, "COMPANY_LOGO_FIELD2").rectMm, QRectF(90, 12, 114.3, 25.1));
        QCOMPARE(object(report, "ENERGY_PICTURE3").rectMm, QRectF(13, 163, 190, 69));
        QCOMPARE(object(report, "Memo29").text, QStringLiteral("1 of %1").arg(pages));
        QCOMPARE(object(report, "Memo32").text, QStringLiteral("2 of %1").arg(pages));
        // The list follows the order of report.objects. It must come out as exactly one number
        // object per page, listed in page order.
        QCOMPARE(numbered, lifetimePage ? (QList<int>{1, 2, 3}) : (QList<int>{1, 2}));
        // This uses find() directly because object() never returns null, so only find() can tell
        // that LIFE_PICTURE is absent from the two-page template.
        QCOMPARE(report.find(QStringLiteral("LIFE_PICTURE")) != nullptr, lifetimePage);
        QCOMPARE(object(report, "APPLICATION_TYPE").pointSize, 12);
        QCOMPARE(object(report, "Memo27").pointSize, 8);
        QVERIFY(object(report, "COMPANY_LOGO_FIELD2").hasPicture());
    }

    // Each row names one filled object and the exact text that the default fan project gives it.
    void defaultFanProjectTexts_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::newRow("application") << "APPLICATION_TYPE"
                                     << "Fan Application";
        QTest::newRow("hours without the 8760 rule") << "HOURS_OF_OPERATION"
                                                     << "8,736 Hours";
        QTest::newRow("price in cents") << "KWHR_FIELD"
                                        << "10.00 ct.";
        QTest::newRow("motor") << "MTRHP_FIELD"
                               << "150.0 HP";
        QTest::newRow("motor efficiency") << "MTREFF_FIELD"
                                          << "95.0 %";
        QTest::newRow("drive efficiency") << "VFDEFF_FIELD"
                                          << "97.0 %";
        QTest::newRow("incentive") << "INCENTIVE_FIELD"
                                   << "0.0 $/HP";
        QTest::newRow("60 % hours") << "TIMEH_60"
                                    << "2,096.6 Hrs";
        QTest::newRow("60 % share") << "TIMEP_60"
                                    << "24 %";
        QTest::newRow("title page 1") << "PRINT_TITLE_FIELD"
                                      << "QVN DRV742 Enervane";
        QTest::newRow("title page 2") << "PRINT_TITLE_FIELD2"
                                      << "QVN DRV742 Enervane";
        QTest::newRow("static name") << "Memo15"
                                     << "QVN DRV742 Drive:";
    }
    void defaultFanProjectTexts() {
        QFETCH(QString, name);
        QFETCH(QString, text);
        // Application 1 is recalculated for every row, so the rows do not depend on each other.
        const ReportDocument report = buildEnergyReport(calculatedProject(1));
        QCOMPARE(object(report, name).text, text);
        // The check also requires the object to be visible, because text alone would pass even on
        // a hidden object.
        QVERIFY(object(report, name).visible);
    }

    void dutyHoursAddUpToTheProfile() {
        ReportInputs inputs = calculatedProject(1);
        const ReportDocument report = buildEnergyReport(inputs);
        double hours = 0;
        int percent = 0;
        // This covers the ten duty-cycle rows from 100 % flow down to 10 % in steps of 10.
        for (int flow = 100; flow >= 10; flow -= 10) {
            QString h = object(report, QStringLiteral("TIMEH_%1").arg(flow)).text;
            QVERIFY(h.endsWith(QStringLiteral(" Hrs")));
            // For example, "2,096.6 Hrs" loses " Hrs" through chopped(4) and its comma through
            // remove(), which leaves 2096.6.
            hours += h.chopped(4).remove(QLatin1Char(',')).toDouble();
            // A share such as "24 %" loses " %" through chopped(2), and "24" then parses as an
            // integer.
            percent += object(report, QStringLiteral("TIMEP_%1").arg(flow)).text.chopped(2).toInt();
        }
        QCOMPARE(percent, 100);
        // The per-row hours are rounded to one decimal, so their sum only needs to come within
        // half an hour of the total.
        QVERIFY(qAbs(hours - 8736) < 0.5);
        // Another application type has no duty cycle: the template texts stay.
        inputs.AppType = 3;
        QCOMPARE(object(buildEnergyReport(inputs), "TIMEH_60").text, QStringLiteral("0 Hrs"));
    }

    void copiedResultsFollowTheResultsPage() {
        const ReportInputs inputs = calculatedProject(1);
        const ReportDocument report = buildEnergyReport(inputs);
        // Each pair maps a report object name to the label of the results page control whose text
        // and visibility it copies.
        const QList<QPair<QString, QString>> copies = {
            {"COMPARE_SYSTEM_01", "CONTROL1"},      {"COMPARE_SYSTEM_02S", "CONTROL2"},
            {"COMPARE_SYSTEM_01C", "VAL1"},         {"VFD_ENERGY_COST", "VAL2"},
            {"COMPARE_SYSTEM_02C", "VAL3"},         {"COMPARE_SYSTEM_03C", "VAL4"},
            {"COMPARE_SYSTEM_04C", "VALCUSTOM1"},   {"COMPARE_SYSTEM_05C", "VALCUSTOM2"},
            {"COMPARE_SYSTEM_03CS", "VALUE3"},      {"PAYBACK_SYSTEM_02", "PAYBACK2"},
            {"SYSTEM_01_PAYBACK", "PAYBACKVALUE1"}, {"SYSTEM_03_PAYBACK", "PAYBACKVALUE3"}};
        for (const auto& [reportName, label] : copies) {
            const PageControl control = inputs.page.value(label);
            QCOMPARE(object(report, reportName).text, control.text);
            // Visibility is copied along with the text, so a control hidden on the results page is
            // hidden in the report too.
            QCOMPARE(object(report, reportName).visible, control.visible);
        }
        // The method names print the captions as they are, without the template's colon.
        QCOMPARE(object(report, "COMPARE_SYSTEM_01").text, QStringLiteral("No Speed Control"));
        QVERIFY(object(report, "VFD_ENERGY_COST").text.startsWith(QLatin1Char('$')));
        // A payback that is not a number of years prints as "Immediate".
        QVERIFY(object(report, "SYSTEM_02_PAYBACK").text.endsWith(QStringLiteral(" Years")) ||
                object(report, "SYSTEM_02_PAYBACK").text == QStringLiteral("Immediate"));
    }

    void pumpProjectHidesTheInletVane() {
        // Application 2 is the pump, and it has no inlet vane method.
        const ReportDocument report = buildEnergyReport(calculatedProject(2));
        QCOMPARE(object(report, "APPLICATION_TYPE").text, QStringLiteral("Pump Application"));
        // All four inlet vane objects, the caption and value pairs in both forms, have to be
        // hidden.
        for (const char* name : {"COMPARE_SYSTEM_03", "COMPARE_SYSTEM_03C", "COMPARE_SYSTEM_03S",
                                 "COMPARE_SYSTEM_03CS"})
            QVERIFY2(!object(report, name).visible, name);
        // Besides being hidden, the inlet vane payback texts are left empty.
        QCOMPARE(object(report, "PAYBACK_SYSTEM_03").text, QString());
        QCOMPARE(object(report, "SYSTEM_03_PAYBACK").text, QString());
        QCOMPARE(object(report, "COMPARE_SYSTEM_02").text,
                 QStringLiteral("Throttling Valve Control"));
    }

    void customerBlock_data() {
        QTest::addColumn<QStringList>(
            "fields"); // company, title, name, address, zip, country, tel, fax, mail
        QTest::addColumn<QString>("block");
        QTest::newRow("everything")
            << QStringList{"Acme", "Mr.",   "Smith", "1 Main St", "Springfield, IL 62701",
                           "USA",  "555-1", "555-2", "a@b.c"}
            << "Acme\nMr. Smith\n1 Main St\nSpringfield, IL 62701\nUSA\nTel: 555-1 / Fax: 555-2\n";
        QTest::newRow("name without title")
            << QStringList{"", "", "Smith", "", "", "", "", "", ""} << "Smith\n";
        // A title without a name is dropped entirely rather than printed alone.
        QTest::newRow("title without name")
            << QStringList{"Acme", "Dr.", "", "", "", "", "", "", ""} << "Acme\n";
        QTest::newRow("fax only") << QStringList{"", "", "", "", "", "", "", "555-2", ""}
                                  << "Fax: 555-2\n";
        QTest::newRow("telephone only")
            << QStringList{"", "", "", "", "", "", "555-1", "", ""} << "Tel: 555-1\n";
        // With every field empty the block is the empty string, not a lone newline.
        QTest::newRow("nothing") << QStringList{"", "", "", "", "", "", "", "", ""} << "";
    }
    void customerBlock() {
        QFETCH(QStringList, fields);
        QFETCH(QString, block);
        ReportInputs inputs = calculatedProject(1);
        // Index i of the data row is written to the customer field order[i].
        const CustomerFields::Field order[] = {
            CustomerFields::Companyfor, CustomerFields::Titlefor, CustomerFields::PREPFOR,
            CustomerFields::AddressFor, CustomerFields::ZipFor,   CustomerFields::CountryFor,
            CustomerFields::Telfor,     CustomerFields::Faxfor,   CustomerFields::EmailFor};
        for (int i = 0; i < 9; ++i)
            inputs.customer[order[i]] = fields[i];
        // The block is built from the customer fields only while ShowCustomerInfo is still at its
        // calculated value.
        QCOMPARE(object(buildEnergyReport(inputs), "CUSTOMER_INFO_FIELD").text, block);
        // Switched off, the box stays empty and the fields are left as they are.
        inputs.ShowCustomerInfo = false;
        QCOMPARE(object(buildEnergyReport(inputs), "CUSTOMER_INFO_FIELD").text, QString());
        // Switching the box off must not wipe the stored customer data.
        QCOMPARE(inputs.customer[CustomerFields::Companyfor], fields[0]);
    }

    void shownAndHidden_data() {
        QTest::addColumn<bool>("customerInfo");
        QTest::addColumn<bool>("letterhead");
        QTest::addColumn<bool>("showTitle");
        QTest::addColumn<bool>("useLogo");
        QTest::addColumn<bool>("logoIsPicture");
        // The text is a space-separated list of the five checked objects that should be visible;
        // every other one must be hidden.
        QTest::addColumn<QString>("shown"); // the objects shown, of those below
        QTest::newRow("defaults") << true << false << true << false << true
                                  << "TO_Field SHAPE2 COMPANY_INFO_FIELD COMPANY_LOGO_FIELD2";
        QTest::newRow("no customer information")
            << false << false << true << false << true << "COMPANY_INFO_FIELD COMPANY_LOGO_FIELD2";
        // Letterhead paper hides the company information and both logos, even when a custom logo
        // is chosen and loadable.
        QTest::newRow("letterhead paper wins")
            << true << true << true << true << true << "TO_Field SHAPE2";
        QTest::newRow("no title") << true << false << false << false << true
                                  << "TO_Field SHAPE2 COMPANY_INFO_FIELD";
        QTest::newRow("custom logo")
            << true << false << true << true << true
            << "TO_Field SHAPE2 COMPANY_INFO_FIELD COMPANY_LOGO_FIELD2 COMPANY_LOGO_FIELD";
        // An unreadable custom logo is not shown, and the default logo field stays visible
        // instead.
        QTest::newRow("logo not a picture")
            << true << false << true << true << false
            << "TO_Field SHAPE2 COMPANY_INFO_FIELD COMPANY_LOGO_FIELD2";
    }
    void shownAndHidden() {
        QFETCH(bool, customerInfo);
        QFETCH(bool, letterhead);
        QFETCH(bool, showTitle);
        QFETCH(bool, useLogo);
        QFETCH(bool, logoIsPicture);
        QFETCH(QString, shown);
        // The logo is written into the test environment's folder, so each row gets a fresh file at
        // the same path.
        const QString logo = env->file(QStringLiteral("logo.png"));
        if (logoIsPicture) {
            QImage image(250, 100, QImage::Format_RGB32);
            image.fill(Qt::darkGreen);
            // QImage::save chooses PNG from the file suffix when no format is given.
            QVERIFY(image.save(logo));
        } else {
            QFile file(logo);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // Plain text under a .png name fails to load as an image.
            file.write("not a picture at all");
        }
        ReportInputs inputs = calculatedProject(1);
        inputs.ShowCustomerInfo = customerInfo;
        inputs.LetterheadPaper = letterhead;
        inputs.ShowTitle = showTitle;
        inputs.UseCustomLogo = useLogo;
        inputs.CustomLogoFile = logo;
        const ReportDocument report = buildEnergyReport(inputs);
        const QStringList expected = shown.split(QLatin1Char(' '));
        // For each of the five objects, visibility must match whether its name is in the expected
        // list.
        for (const char* name : {"TO_Field", "SHAPE2", "COMPANY_INFO_FIELD", "COMPANY_LOGO_FIELD2",
                                 "COMPANY_LOGO_FIELD"})
            QVERIFY2(object(report, name).visible == expected.contains(QLatin1String(name)), name);
        // Prepared-by always prints.
        QVERIFY(object(report, "PREPARED_BY_FIELD").visible);
        QVERIFY(object(report, "PREPARED_BY_SHAPE").visible);
        QVERIFY(object(report, "PREPBY_INFO_FIELD").visible);
        // Checking a pixel of the filled image proves the custom logo file was actually loaded,
        // not merely marked visible.
        if (expected.contains(QStringLiteral("COMPANY_LOGO_FIELD")))
            QCOMPARE(object(report, "COMPANY_LOGO_FIELD").image.pixelColor(10, 10),
                     QColor(Qt::darkGreen));
        // The next build without the logo prints none.
        inputs.UseCustomLogo = false;
        // The logo must not carry over from the previous build.
        QVERIFY(!object(buildEnergyReport(inputs), "COMPANY_LOGO_FIELD").visible);
    }

    void setupTextsKeepTheirLines() {
        ReportInputs inputs = calculatedProject(1);
        // The CRLF line breaks, including one empty line, must come out as LF breaks with the
        // blank line kept.
        inputs.CompanyInfo = QStringLiteral("Acme Drives\r\n12 Mill Road\r\n\r\nSpringfield");
        inputs.PRBY = QStringLiteral("J. Doe\r\nSales");
        const ReportDocument report = buildEnergyReport(inputs);
        QCOMPARE(object(report, "COMPANY_INFO_FIELD").text,
                 QStringLiteral("Acme Drives\n12 Mill Road\n\nSpringfield"));
        QCOMPARE(object(report, "PREPBY_INFO_FIELD").text, QStringLiteral("J. Doe\nSales"));
        inputs.CompanyInfo.clear();
        // An empty company text stays empty instead of falling back to some other text.
        QCOMPARE(object(buildEnergyReport(inputs), "COMPANY_INFO_FIELD").text, QString());
    }

    void chartPicturesShowWhenTheyLoad() {
        ReportInputs inputs = calculatedProject(1);
        inputs.TempFolder = env->path();
        // This writes the chart pictures into the temporary folder; the test expects a return of
        // 0.
        QCOMPARE(writeReportPictureFiles(inputs.TempFolder, 5, ChartView3D(), false, inputs.results,
                                         Setup, 1, currentNumberMarks()),
                 0);
        // Picture 2 goes missing, picture 3 is damaged: both areas stay blank, nothing is said.
        QVERIFY(QFile::remove(reportPictureFile(inputs.TempFolder, 2)));
        QFile damaged(reportPictureFile(inputs.TempFolder, 3));
        QVERIFY(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
        damaged.write("garbage");
        damaged.close();
        // QTest fails the test if this exact warning is not emitted, so the damaged picture really
        // must be read and rejected.
        QTest::ignoreMessage(QtWarningMsg, "QPicturePaintEngine::checkFormat: Incorrect header");
        const ReportDocument report = buildEnergyReport(inputs);
        QVERIFY(object(report, "ENERGY_PICTURE1").visible);
        // Drawn at the shape of its frame, whatever size the graphs page has.
        QCOMPARE(object(report, "ENERGY_PICTURE1").vector.boundingRect().size(), QSize(539, 196));
        QVERIFY(!object(report, "ENERGY_PICTURE2").visible);
        QVERIFY(!object(report, "ENERGY_PICTURE3").visible);
        // Without a temporary folder there are no pictures at all.
        inputs.TempFolder.clear();
        // Clearing TempFolder alone hides the pictures, even though the files are still on disk.
        QVERIFY(!object(buildEnergyReport(inputs), "ENERGY_PICTURE1").visible);
    }

    // The graphs drawn in memory paint the report exactly as the ones written to files and read
    // back, so a report made away from the program's files is the report.
    void graphsInMemoryPaintAsTheFilesDo() {
        ReportInputs fromFiles = calculatedProject(2);
        fromFiles.TempFolder = env->path();
        QCOMPARE(writeReportPictureFiles(fromFiles.TempFolder, 5, ChartView3D(), false,
                                         fromFiles.results, Setup, 2, currentNumberMarks()),
                 0);
        // The copy keeps every input except the folder, so the in-memory Graphs are its only
        // picture source.
        ReportInputs inMemory = fromFiles;
        inMemory.TempFolder.clear();
        inMemory.Graphs = reportChartPictures(5, ChartView3D(), false, reportPictureSize(),
                                              inMemory.results, Setup, 2, currentNumberMarks());
        // There are three pictures, one for each ENERGY_PICTURE object.
        QCOMPARE(inMemory.Graphs.size(), 3);
        const ReportDocument files = buildEnergyReport(fromFiles);
        const ReportDocument memory = buildEnergyReport(inMemory);
        for (int n = 1; n <= 3; ++n)
            QVERIFY(object(memory, QStringLiteral("ENERGY_PICTURE%1").arg(n)).visible);
        // The two renders of page 2 at 40 dpi must be identical images, pixel for pixel.
        QCOMPARE(renderReportPage(memory, 2, 40), renderReportPage(files, 2, 40));
    }

    // The report writes its numbers with the marks it is given, not with the program's.
    void marksAndTitleAreInputs() {
        ReportInputs inputs = calculatedProject(1);
        // The decimal point is also '.', which is why "2.096.6 Hrs" below uses a point for both
        // marks.
        inputs.ThousandsMark = QLatin1Char('.');
        inputs.ProductTitle = QStringLiteral("Batch Title");
        const ReportDocument report = buildEnergyReport(inputs);
        // The program-wide mark stays ',', which shows the report did not write its input back
        // into shared state.
        QCOMPARE(Shared.ThousandsMark, QLatin1Char(','));
        QCOMPARE(object(report, "HOURS_OF_OPERATION").text, QStringLiteral("8.736 Hours"));
        QCOMPARE(object(report, "TIMEH_60").text,
                 QStringLiteral("2.096.6 Hrs")); // a point for both
        // The product title sets both the document title and the printed title field.
        QCOMPARE(report.title, QStringLiteral("Batch Title"));
        QCOMPARE(object(report, "PRINT_TITLE_FIELD").text, QStringLiteral("Batch Title"));
    }

    // The lifetime page shows the project's inputs and a row for each method the results page
    // shows, then its chart; the rows no method takes stay empty.
    void lifetimePageFigures_data() {
        QTest::addColumn<int>("app");
        QTest::addColumn<bool>("custom1");
        QTest::addColumn<QStringList>("methods");
        QTest::newRow("fan, first user curve")
            << 1 << true
            << QStringList{"No Speed Control", "Variable Frequency Drive", "Outlet Damper Control",
                           "Inlet Vane Control", "Custom Control 1"};
        QTest::newRow("pump") << 2 << false
                              << QStringList{"No Speed Control", "Variable Frequency Drive",
                                             "Throttling Valve Control"};
    }
    void lifetimePageFigures() {
        QFETCH(int, app);
        QFETCH(bool, custom1);
        QFETCH(QStringList, methods);
        // These global settings must be set before calculatedProject, because currentReportInputs
        // reads them when it collects the inputs.
        Setup.LifetimePage = true;
        Setup.Custom1Enabled = custom1;
        Analysis.StaticHeadPercent = 30;
        Analysis.ServiceLifeYears = 20;
        Analysis.EmissionFactorKgPerKWh = 0.4;
        const ReportInputs inputs = calculatedProject(app);
        // There is one lifetime row for each method listed in the data row.
        QCOMPARE(inputs.lifetimeRows.size(), methods.size());
        const ReportDocument report = buildEnergyReport(inputs);
        QCOMPARE(report.pageCount, 3);
        QCOMPARE(object(report, "LIFE_INPUT1").text, QStringLiteral("30 % of design head"));
        QCOMPARE(object(report, "LIFE_INPUT2").text, QStringLiteral("20 Years"));
        QCOMPARE(object(report, "LIFE_INPUT5").text, QStringLiteral("0.4 kg CO2 per kWh"));
        const QStringList columns{"METHOD", "KWH", "KWHSAVED", "CO2",
                                  "NET",    "NPV", "IRR",      "PAYBACK"};
        // Rows 1 to 6 are all checked, so any rows beyond the project's methods must exist but
        // stay hidden. Cell names join column and row, as in "LIFE_KWH2".
        for (int row = 1; row <= 6; ++row) {
            for (int column = 0; column < columns.size(); ++column) {
                const ReportObject& cell =
                    object(report, QStringLiteral("LIFE_%1%2").arg(columns[column]).arg(row));
                QCOMPARE(cell.page, 3);
                QCOMPARE(cell.visible, row <= methods.size());
                if (row > methods.size())
                    continue;
                const LifetimeRow& figures = inputs.lifetimeRows.at(row - 1);
                // Column 0 prints the method name. The other seven columns come from figures.cells
                // shifted by one, so each row needs at least seven cells.
                QCOMPARE(cell.text, column == 0 ? methods.at(row - 1) : figures.cells[column - 1]);
            }
        }
        // The drive's row holds its yearly energy only.
        QVERIFY(!object(report, "LIFE_KWH2").text.isEmpty());
        // The drive's own row has no net present value, while the first row's value prints in
        // dollars.
        QCOMPARE(object(report, "LIFE_NPV2").text, QString());
        QVERIFY(object(report, "LIFE_NPV1").text.startsWith(QLatin1Char('$')));
        // The chart is drawn at the shape of its frame, one unit to a point.
        const ReportObject& chart = object(report, "LIFE_PICTURE");
        QVERIFY(chart.visible && chart.hasPicture());
        // The chart has a fixed bounding size regardless of the data plotted.
        QCOMPARE(chart.vector.boundingRect().size(), QSize(539, 346));
        QCOMPARE(chart.altText, QStringLiteral("Cumulative Discounted Cash Flow of the Drive"));
        QCOMPARE(object(report, "PRINT_TITLE_FIELD3").text, inputs.ProductTitle);
        QCOMPARE(object(report, "Memo37").text, QStringLiteral("3 of 3"));
    }

    // Without the setup's option there is no third page, whatever the lifetime inputs.
    void lifetimePageOnlyWhenChosen() {
        // A lifetime input is set but Setup.LifetimePage is not, to show that the inputs alone do
        // not add the page.
        Analysis.StaticHeadPercent = 50;
        const ReportInputs inputs = calculatedProject(1);
        QVERIFY(!inputs.LifetimePage);
        QVERIFY(inputs.lifetimeRows.isEmpty());
        const ReportDocument report = buildEnergyReport(inputs);
        QCOMPARE(report.pageCount, 2);
        // No object may sit on page 3 or beyond.
        for (const ReportObject& o : report.objects)
            QVERIFY2(o.page <= 2, qPrintable(o.name));
    }

    // The lifetime page adds a page and changes nothing on the first two but their page
    // numbers: the same objects, and the same pixels outside the numbers.
    void lifetimePageLeavesPagesOneAndTwo() {
        ReportInputs inputs = calculatedProject(1);
        inputs.TempFolder = env->path();
        QCOMPARE(writeReportPictureFiles(inputs.TempFolder, 5, ChartView3D(), false, inputs.results,
                                         Setup, 1, currentNumberMarks()),
                 0);
        const ReportDocument two = buildEnergyReport(inputs);
        Setup.LifetimePage = true;
        // Only the setup option changes. The inputs are collected again from the already
        // calculated state, and the same picture folder is reused so the graphs match.
        ReportInputs withLifetime = currentReportInputs();
        withLifetime.TempFolder = inputs.TempFolder;
        const ReportDocument three = buildEnergyReport(withLifetime);
        QCOMPARE(three.pageCount, 3);
        const QStringList numbers{"Memo29", "Memo32"};
        for (int page = 1; page <= 2; ++page) {
            // Objects are compared in reading order, index by index, so any added, removed or
            // reordered object on pages 1 and 2 fails.
            const QList<const ReportObject*> before = two.readingOrder(page);
            const QList<const ReportObject*> after = three.readingOrder(page);
            QCOMPARE(after.size(), before.size());
            for (qsizetype i = 0; i < before.size(); ++i) {
                QCOMPARE(after[i]->name, before[i]->name);
                QCOMPARE(after[i]->rectMm, before[i]->rectMm);
                if (numbers.contains(before[i]->name))
                    QCOMPARE(after[i]->text, before[i]->text.chopped(1) + QLatin1Char('3'));
                else
                    QCOMPARE(after[i]->text, before[i]->text);
            }
            const int dpi = 100;
            const QImage a = renderReportPage(two, page, dpi);
            const QImage b = renderReportPage(three, page, dpi);
            QCOMPARE(a.size(), b.size());
            // Memo29 is the number on page 1 and Memo32 the number on page 2, each taken from the
            // two-page build.
            const QRectF number = textAreaMm(*two.find(numbers[page - 1]));
            int changed = 0, outside = 0;
            for (int y = 0; y < a.height(); ++y)
                for (int x = 0; x < a.width(); ++x) {
                    if (a.pixel(x, y) == b.pixel(x, y))
                        continue;
                    ++changed;
                    // Each pixel's centre is converted to millimetres; at 100 dpi, pixel x = 100
                    // maps to 100.5 × 25.4 / 100 = 25.527 mm.
                    outside += !number.contains(QPointF(x + 0.5, y + 0.5) * 25.4 / dpi);
                }
            // At least one pixel must differ, which proves the changed page number was actually
            // drawn.
            QVERIFY(changed > 0);
            QCOMPARE(outside, 0);
        }
    }
};

// QTEST_MAIN supplies main(). The moc include is needed because the Q_OBJECT class is declared in
// this .cpp file.
QTEST_MAIN(TestReportFill)
#include "tst_reportfill.moc"
