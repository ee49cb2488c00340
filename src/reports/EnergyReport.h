#pragma once

#include "analysis/LifetimeTable.h"
#include "calc/CalcResults.h"
#include "calc/ResultsPage.h"
#include "charts/ChartModel.h"
#include "core/AnalysisInputs.h"
#include "files/ProjectFile.h"
#include "reports/ReportDocument.h"

#include <QChar>
#include <QImage>
#include <QList>
#include <QPicture>
#include <QString>

#include <array>

// The energy report: the two-page template `EnergyReport` and its filling; with the setup's
// "Include a lifetime and emissions page", a third page of the lifetime figures.

// The template: every object of its pages in place, with its template text; the page numbers
// read "n of 2", or "n of 3" with the lifetime page.
ReportDocument energyReportTemplate(bool lifetimePage = false);

// The frame of the lifetime chart on the third page, in millimetres.
constexpr double LifetimeChartWidthMm = 190;
constexpr double LifetimeChartHeightMm = 122;

// The custom logo's frame on page 1, in millimetres.
constexpr double CompanyLogoWidthMm = 65.9;
constexpr double CompanyLogoHeightMm = 21.3;
// The finest the logo goes into any output: 300 dots per inch of its frame.
constexpr int CompanyLogoDotsPerInch = 300;

// The custom logo as every output prints it and the logo dialog shows it: the file read by
// the logo reader (reports/CompanyLogo.h), scaled down to fit its frame at
// CompanyLogoDotsPerInch. Null when the file is missing or no picture the reader accepts.
QImage companyLogoImage(const QString& fileName);

// Everything the filling reads, taken afresh from the program at every build.
struct ReportInputs {
    int AppType = 0; // 1 fan, 2 pump
    QString CurrencySymbol = QStringLiteral("$");
    QString ProductTitle;
    QString TempFolder; // where the chart pictures lie; empty: there are none
    // The three graphs (cost, hours, time) drawn in memory; without them the graphs are read
    // from TempFolder.
    QList<QPicture> Graphs;
    QChar ThousandsMark = QLatin1Char(','); // of the numbers the report writes
    CalcResults results;
    ResultsPage page;
    std::array<QString, CustomerFields::Count> customer{}; // by CustomerFields::Field
    bool ShowCustomerInfo = true;
    bool ShowTitle = true;
    bool UseCustomLogo = false;
    bool LetterheadPaper = false;
    QString CustomLogoFile;
    QString CompanyInfo; // the setup window's company text (lines end in CR LF)
    QString PRBY;        // the setup window's prepared-by text
    // The third page (PROGRAM L9): the project's lifetime inputs, the figures of each method
    // and the chart of their cumulative discounted cash flows.
    bool LifetimePage = false;
    AnalysisInputs analysis;
    QList<LifetimeRow> lifetimeRows;
    ChartModel lifetimeChart;
};

// The inputs as the program holds them now (shared state, results, results page, customer
// fields, setup, and with the lifetime page the project's lifetime figures).
ReportInputs currentReportInputs();

// Fills one object of the template by its name; objects it does not name stay as they are.
void EnergyReportBeforePrint(ReportObject& object, const ReportInputs& inputs);

// The template with every object filled: what preview, print, export and mail show.
ReportDocument buildEnergyReport(const ReportInputs& inputs);

// The customer block of the report (every line ended by a line break; empty when the
// customer information is switched off).
QString customerBlock(const ReportInputs& inputs);
