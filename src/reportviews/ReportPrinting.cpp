/*
 * Sends a report to a printer page by page through paintReportPage, on US Letter portrait with no
 * margins. printReportDocument sets up a high-resolution printer, runs the print dialog and
 * reports a failure. printReportPages does the painting and can be given any printer.
 * printSequence turns the printer's range, page order, copies and collation into the list of page
 * numbers to paint, so the painting loop only walks that list.
 */
#include "reportviews/ReportPrinting.h"

#include "core/SharedState.h"
#include "platform/Desktop.h"
#include "reports/ReportRenderer.h"

#include <QList>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>

#include <algorithm>
#include <utility>

namespace {

// The margins are zero points on the Letter size, because the report brings its own.
QPageLayout letterPortrait() {
    return QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                       QPageLayout::Point, QMarginsF(0, 0, 0, 0));
}

// The report's pages in the order they go to the printer, copies included.
QList<int> printSequence(const QPrinter& printer, int pageCount) {
    // A range value of 0 means none was chosen, so the whole report is used. The range is clamped
    // to 1..pageCount, and a from beyond to leaves the list empty.
    const int from = std::max(1, printer.fromPage() > 0 ? printer.fromPage() : 1);
    const int to = std::min(pageCount, printer.toPage() > 0 ? printer.toPage() : pageCount);
    QList<int> pages;
    for (int page = from; page <= to; ++page)
        pages << page;
    if (printer.pageOrder() == QPrinter::LastPageFirst)
        std::reverse(pages.begin(), pages.end());
    // Copies are repeated here only when the driver cannot make them; otherwise one pass is sent
    // and the driver makes the copies.
    const int copies = printer.supportsMultipleCopies() ? 1 : std::max(1, printer.copyCount());
    QList<int> sequence;
    // For example, pages 1–3 printed last page first in two copies give 3,2,1,3,2,1 when collated
    // and 3,3,2,2,1,1 when not.
    if (printer.collateCopies()) {
        for (int copy = 0; copy < copies; ++copy)
            sequence << pages;
    } else {
        for (int page : std::as_const(pages))
            for (int copy = 0; copy < copies; ++copy)
                sequence << page;
    }
    return sequence;
}

} // namespace

bool printReportPages(const ReportDocument& report, QPrinter& printer) {
    const QList<int> sequence = printSequence(printer, report.pageCount);
    if (sequence.isEmpty())
        return false;
    // The caller's layout and full-page setting are saved so they can be put back after printing.
    const QPageLayout previousLayout = printer.pageLayout();
    const bool previousFullPage = printer.fullPage();
    printer.setFullPage(true);
    printer.setPageLayout(letterPortrait());
    bool ok = false;
    {
        QPainter painter;
        if (painter.begin(&printer)) {
            ok = true;
            for (qsizetype i = 0; i < sequence.size() && ok; ++i) {
                // The first page needs no newPage; each later one starts a fresh sheet, and a
                // failure stops the loop.
                if (i > 0)
                    ok = printer.newPage();
                // Each page is painted across the whole paper rectangle in device pixels, since no
                // margins are added.
                if (ok)
                    paintReportPage(painter, report, sequence[i],
                                    printer.paperRect(QPrinter::DevicePixel));
            }
            // end() sits left of && so the painter is ended every time, even after a failed page.
            ok = painter.end() && ok;
        }
    }
    printer.setPageLayout(previousLayout);
    printer.setFullPage(previousFullPage);
    // The printer's state can still report an error after painting ended without one.
    return ok && printer.printerState() != QPrinter::Error;
}

bool printReportDocument(const ReportDocument& report) {
    // HighResolution uses the printer's own resolution instead of the screen's.
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(Shared.ProductTitle);
    printer.setFullPage(true);
    printer.setPageLayout(letterPortrait());
    if (!platform::desktop().printDialog(&printer))
        return false; // cancelled: nothing to say
    if (printReportPages(report, printer))
        return true;
    // A printer that cannot start would otherwise leave the user waiting for paper.
    platform::desktop().message(platform::Icon::Warning,
                                QStringLiteral("The report could not be printed."),
                                platform::Buttons::Ok);
    return false;
}
