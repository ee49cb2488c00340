/*
 * Carries out the wizard's report actions. Each one first writes the graph pictures, then builds a
 * fresh report document from currentReportInputs and hands it to the preview, the printer or a
 * file writer. Export runs in a fixed order: the options dialog, then the save dialog, then the
 * write under a progress dialog, so a cancel at either dialog leaves nothing written. The chosen
 * options go into ReportExport before the save dialog, so they are kept even when the save is then
 * cancelled.
 */
#include "reportviews/ReportActions.h"

#include "charts/ChartPicture.h"
#include "core/SharedState.h"
#include "files/ProjectFile.h"
#include "platform/Desktop.h"
#include "reports/EnergyReport.h"
#include "reports/ReportOutput.h"
#include "reportviews/ReportPrinting.h"
#include "reportviews/TExportOptions.h"
#include "reportviews/TReportPreview.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QProgressDialog>

#include <exception>

namespace {

QWidget* dialogParent() {
    return QApplication::activeWindow();
}

void exportFailed() {
    platform::desktop().message(platform::Icon::Error,
                                QStringLiteral("An error occurred during export of the report !"),
                                platform::Buttons::Ok);
}

} // namespace

void PreviewReport() {
    if (!WriteReportPictures())
        return;
    // A preview that cannot be built or shown is passed over without a word.
    try {
        showReportPreview(buildEnergyReport(currentReportInputs()), dialogParent());
    } catch (const std::exception&) {
    }
}

bool PrintReport() {
    if (!WriteReportPictures())
        return false;
    return printReportDocument(buildEnergyReport(currentReportInputs()));
}

bool ExportReport(int item) {
    if (!WriteReportPictures())
        return false;
    const QString baseName = ExportBaseName();
    const ReportExportFormat format = exportFormatOfItem(item);
    const QString suffix = exportSuffix(format);
    // The report is built before the options dialog, from the state as it is when the action
    // starts.
    const ReportDocument report = buildEnergyReport(currentReportInputs());

    TExportOptions options(dialogParent());
    // The options are asked on a copy and stored back only on OK, so a cancelled dialog leaves
    // ReportExport as it was.
    ReportExportSettings settings = ReportExport;
    if (!options.ask(format, settings))
        return false;
    // Stored before the save dialog, so the chosen options are kept for the next export even when
    // the save is cancelled.
    ReportExport = settings;

    QString fileName = platform::desktop().saveFileName(
        QStringLiteral("Export Energy Report"),
        QDir(projectFolder()).filePath(baseName + QLatin1Char('.') + suffix), exportFilter(format),
        suffix);
    if (fileName.isEmpty())
        return false;
    rememberDialogFolder(fileName);
    // The extension is appended when the name lacks it: a typed "report" becomes "report" plus a
    // dot and the format's suffix.
    if (!hasExportSuffix(format, fileName))
        fileName += QLatin1Char('.') + suffix;

    // Pictures at a fine resolution take a moment; the user sees that something happens.
    QProgressDialog progress(QStringLiteral("Exporting the energy report..."), QString(), 0, 2,
                             dialogParent());
    progress.setObjectName(QStringLiteral("ExportProgress"));
    progress.setWindowTitle(QStringLiteral("Export"));
    progress.setWindowModality(Qt::WindowModal);
    // Pictures show the dialog at once; other formats show it only when writing takes more than a
    // second.
    progress.setMinimumDuration(isPictureFormat(format) ? 0 : 1000);
    // The empty cancel text leaves the dialog without a cancel button, so it only reports
    // progress; setting 0 starts its timing.
    progress.setValue(0);
    QString problem;
    const bool written = writeReportFile(report, format, settings.image, fileName, &problem);
    // Reaching the maximum of 2 closes the dialog before any message appears or the file is
    // opened.
    progress.setValue(2);
    if (!written) {
        exportFailed();
        return false;
    }
    // The written file is handed to the desktop seam with the OPEN verb.
    if (settings.OpenAfterExport)
        platform::desktop().shellOpen(fileName, QStringLiteral("OPEN"));
    return true;
}
