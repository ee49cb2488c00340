/*
 * Installs a printer hook on the recording desktop that sends every print dialog's printer into
 * one PDF file, replacing any earlier hook.
 */
#include "PrintIntoFile.h"

#include "FakeDesktop.h"

#include <QPrinter>

void printIntoFile(FakeDesktop& desktop, const QString& pdf) {
    desktop.preparePrinter = [pdf](QPrinter* printer) {
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(pdf);
    };
}
