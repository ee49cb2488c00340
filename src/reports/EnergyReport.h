#pragma once

#include "calc/CalcResults.h"
#include "calc/ResultsPage.h"
#include "files/ProjectFile.h"
#include "reports/ReportDocument.h"

#include <QChar>
#include <QImage>
#include <QList>
#include <QPicture>
#include <QString>

#include <array>

// The energy report: the two-page template `EnergyReport` and its filling.

// The template: every object of both pages in place, with its template text.
ReportDocument energyReportTemplate();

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
};

// The inputs as the program holds them now (shared state, results, results page, customer
// fields, setup).
ReportInputs currentReportInputs();

// Fills one object of the template by its name; objects it does not name stay as they are.
void EnergyReportBeforePrint(ReportObject& object, const ReportInputs& inputs);

// The template with every object filled: what preview, print, export and mail show.
ReportDocument buildEnergyReport(const ReportInputs& inputs);

// The customer block of the report (every line ended by a line break; empty when the
// customer information is switched off).
QString customerBlock(const ReportInputs& inputs);
