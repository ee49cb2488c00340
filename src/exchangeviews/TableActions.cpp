/*
 * Carries out two window commands: exporting the current estimate as a table and importing a duty
 * cycle from a log. Export checks the duty cycle, recalculates, asks for a name, and takes the
 * format from the name or else the filter before writing. Import reads the log's header, runs
 * TDutyImport, and stores the imported percentages.
 */
#include "exchangeviews/TableActions.h"

#include "calc/Calculation.h"
#include "calc/InputBinding.h"
#include "calc/ProjectSession.h"
#include "exchange/DutyImport.h"
#include "exchange/ProjectEstimate.h"
#include "exchange/TableExport.h"
#include "exchangeviews/TDutyImport.h"
#include "files/ProjectFile.h"
#include "platform/Desktop.h"
#include "reports/ReportOutput.h"

#include <QDir>
#include <QFileInfo>

bool ExportEstimateTable() {
    // Nothing is calculated, and so nothing exported, until the duty cycle adds up to 100.
    if (!CheckDutyCycle())
        return false;
    // Recalculated first, so the estimate written below comes from the present inputs.
    Recalculate();

    const QString offered =
        QDir(projectFolder())
            .filePath(ExportBaseName() + QLatin1Char('.') + tableSuffix(TableFormat::Xlsx));
    QString filter;
    // The save dialog proposes the export base name with .xlsx in the project folder, and the
    // chosen filter comes back in filter.
    QString fileName = platform::desktop().saveFileName(QStringLiteral("Export Table"), offered,
                                                        tableFilters().join(QStringLiteral(";;")),
                                                        tableSuffix(TableFormat::Xlsx), &filter);
    if (fileName.isEmpty())
        return false;
    // A name typed with .xlsx or .csv says what it wants; any other gets the filter's suffix.
    TableFormat format = TableFormat::Xlsx;
    // "report.CSV" is written as CSV whatever the filter. "report" with the CSV filter becomes
    // "report.csv", and "report.txt" with the workbook filter becomes "report.txt.xlsx".
    if (!tableFormatOfFile(fileName, &format)) {
        if (!tableFormatOfFilter(filter, &format))
            format = TableFormat::Xlsx;
        fileName += QLatin1Char('.') + tableSuffix(format);
    }

    QString error;
    if (!writeEstimateTable(fileName, format, currentProjectEstimate(), &error)) {
        platform::desktop().message(platform::Icon::Warning,
                                    QStringLiteral("The table could not be written to %1:\n%2")
                                        .arg(QDir::toNativeSeparators(fileName), error),
                                    platform::Buttons::Ok);
        return false;
    }
    return true;
}

bool ImportDutyLog(QWidget* parent) {
    const QString fileName = platform::desktop().openFileName(
        QStringLiteral("Import Duty Cycle"), projectFolder(),
        QStringLiteral("Logged data (*.csv *.txt *.tsv);;All files (*)"));
    if (fileName.isEmpty())
        return false;
    QString error;
    const QStringList columns = dutyLogColumns(fileName, &error);
    // An empty header list ends the import with the reader's reason before the dialog opens.
    if (columns.isEmpty()) {
        platform::desktop().message(platform::Icon::Error, dutyImportFailedText(fileName, error),
                                    platform::Buttons::Ok);
        return false;
    }

    TDutyImport dialog(fileName, columns, parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // The dialog only returns Accepted after its accept() imported successfully, so duty holds a
    // usable result here.
    const DutyImportResult& duty = dialog.imported();
    // The total reads 100 % and the estimation follows.
    setDutyCycle(duty.percent);
    markProjectModified();
    if (!duty.notes.isEmpty())
        platform::desktop().message(
            platform::Icon::Information,
            QStringLiteral("Duty cycle imported from %1:\n%2")
                .arg(QFileInfo(fileName).fileName(), duty.notes.join(QLatin1Char('\n'))),
            platform::Buttons::Ok);
    return true;
}
