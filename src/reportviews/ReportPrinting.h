#pragma once

#include "reports/ReportDocument.h"

class QPrinter;

// Prints the report: the print dialog (through the desktop seam) on the system's default
// printer, US Letter portrait, full page (no margins added: the report has its own), the
// printer's page range and copies honoured. True when it was printed; a cancelled dialog
// returns false without a word, a printer that cannot start says "The report could not be
// printed." (warning, OK).
bool printReportDocument(const ReportDocument& report);

// Prints the pages of the printer's page range (QPrinter::fromPage/toPage; every page when it
// has none) onto the printer's full paper, US Letter portrait, each page painted with
// paintReportPage. Copies are made here when the driver does not make them itself (collated or
// page by page, as the printer says; in the printer's page order). The printer's page layout
// and full-page setting are restored afterwards. False when the printer could not start or
// the range holds no page of the report.
bool printReportPages(const ReportDocument& report, QPrinter& printer);
