#pragma once

#include "reports/ImageEncoders.h"
#include "reports/ReportDocument.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// The report's files: the export choices, the offered file name and the bytes of each format.

// The export choices in the order of the report page's list (ExportSelection).
enum class ReportExportFormat { Pdf, Rtf, Html, Gif, Bmp, Jpeg, Tiff };
constexpr int ReportExportFormatCount = 7;

// The texts of the export list, in the order above.
QStringList exportSelectionTexts();
// The format of a list entry; Pdf for an entry outside the list.
ReportExportFormat exportFormatOfItem(int item);
// The suffix a format's files get: "pdf", "rtf", "html", "gif", "bmp", "jpg", "tif".
QString exportSuffix(ReportExportFormat format);
// The format of a command-line name ("pdf", "rtf", "html", "gif", "bmp", "jpeg" or "jpg",
// "tiff" or "tif"); false for others.
bool exportFormatByName(const QString& name, ReportExportFormat* format);
// The short name of a format: "PDF", "RTF", "HTML", "GIF", "BMP", "JPEG", "TIFF".
QString exportTitle(ReportExportFormat format);
// What the export options window says of a format's files.
QString exportDescription(ReportExportFormat format);
// The save dialog's filter of a format ("PDF file (*.pdf)", "JPEG picture (*.jpg *.jpeg)").
QString exportFilter(ReportExportFormat format);
bool isPictureFormat(ReportExportFormat format);

// Whether a file name ends in one of the format's extensions ("x.jpeg" is a JPEG name too).
bool hasExportSuffix(ReportExportFormat format, const QString& fileName);

// The export's choices of this run: the last entry of the report page's export list, and the
// options of the last export.
struct ReportExportSettings {
    int ExportSelection = 0;
    ReportImageOptions image;     // resolution and JPEG quality of the picture formats
    bool OpenAfterExport = false; // open the written file with the desktop's program for it
};

inline ReportExportSettings ReportExport;

// The name offered for an export or attachment: the open project's file name without its
// folder and its last extension ("a.b" for a.b.KSF); "QVN Energy Project" when the project has
// no file yet.
QString ExportBaseName();
QString exportBaseNameOf(const QString& projectFileName);

// The file name of the e-mail's attachment: the export base name with ".pdf", made of letters,
// digits, blanks, "-", "_" and "." only, every other character becoming "_" (a project
// a,b'c.KSF mails a_b_c.pdf). Mail programs read quotes, commas, backslashes and the like in
// an attachment's name as the start of another field (a second attachment, a hidden
// recipient). A name of nothing but dots and blanks becomes "QVN Energy Project.pdf"; a long
// one is cut to the system's 255 bytes.
QString MailAttachmentName();
QString mailAttachmentNameOf(const QString& projectFileName);

// The bytes of the report's file in a format; empty, with the reason, on failure.
QByteArray reportFileContent(const ReportDocument& report, ReportExportFormat format,
                             const ReportImageOptions& options, QString* error = nullptr);
// Writes the report's file through the atomic writer; false, with the reason, on failure.
bool writeReportFile(const ReportDocument& report, ReportExportFormat format,
                     const ReportImageOptions& options, const QString& fileName,
                     QString* error = nullptr);
