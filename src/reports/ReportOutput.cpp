/*
 * Holds every export format's fixed texts and suffixes in one table indexed by the enum, and
 * builds from it the export list, dialog filters, command-line name lookup and suffix checks. It
 * also derives the offered base name and a filtered mail attachment name from the shared project
 * file name. Finally it turns a filled report into file bytes: PDF, RTF and HTML through their
 * writers, the picture formats through reportImageFile. writeReportFile hands those bytes to the
 * atomic writer.
 */
#include "reports/ReportOutput.h"

#include "core/AtomicFile.h"
#include "core/SharedState.h"
#include "reports/HtmlWriter.h"
#include "reports/ReportRenderer.h"
#include "reports/RtfWriter.h"

#include <QFileInfo>

namespace {

// Everything the program knows of an export format; no other place spells it out.
struct FormatInfo {
    ReportExportFormat format;
    const char* title;         // "PDF": the options window's "PDF Export"
    const char* selectionText; // the entry of the report page's export list
    const char* suffixes[2];   // the files' suffixes, the one given first; a second one read
    const char* filterName;    // the save dialog's name of the files
    bool picture;              // a picture of the pages: resolution and, for JPEG, quality
    ReportImageFormat image;   // the picture format of a picture
    const char* description;   // what the options window says of the files
};

// One description shared by the GIF, BMP and JPEG rows.
constexpr char OnePicture[] = "One picture holding both pages of the report, one above the other.";

// Rows are looked up by the enum's integer value (info, exportFormatOfItem), so they must stay in
// the enum's order and count. The `image` field is only read for rows whose format reaches
// reportFileContent's default branch.
constexpr FormatInfo Formats[ReportExportFormatCount] = {
    {ReportExportFormat::Pdf,
     "PDF",
     "PDF File (Adobe Acrobat Reader)",
     {"pdf", nullptr},
     "PDF file",
     false,
     ReportImageFormat::Tiff,
     "Both pages on US Letter paper. The texts stay text (they can be searched and copied), the "
     "fonts are embedded and the graphs stay sharp at any zoom."},
    {ReportExportFormat::Rtf,
     "RTF",
     "RTF (MS-Word)",
     {"rtf", nullptr},
     "Rich Text file",
     false,
     ReportImageFormat::Tiff,
     "Both pages for a word processor: every text in a frame at its place on the page, the "
     "graphs as pictures."},
    {ReportExportFormat::Html,
     "HTML",
     "HTML File (Web Browser)",
     {"html", "htm"},
     "HTML file",
     false,
     ReportImageFormat::Tiff,
     "One web page file holding both pages as they print, with the graphs inside the file."},
    {ReportExportFormat::Gif,
     "GIF",
     "GIF (Graphics Program)",
     {"gif", nullptr},
     "GIF picture",
     true,
     ReportImageFormat::Gif,
     OnePicture},
    {ReportExportFormat::Bmp,
     "BMP",
     "BMP (Graphics Program)",
     {"bmp", nullptr},
     "BMP picture",
     true,
     ReportImageFormat::Bmp,
     OnePicture},
    {ReportExportFormat::Jpeg,
     "JPEG",
     "JPG (Graphics Program)",
     {"jpg", "jpeg"},
     "JPEG picture",
     true,
     ReportImageFormat::Jpeg,
     OnePicture},
    {ReportExportFormat::Tiff,
     "TIFF",
     "TIF (Graphics Program)",
     {"tif", "tiff"},
     "TIFF picture",
     true,
     ReportImageFormat::Tiff,
     "One picture file with two pages, one for each page of the report."},
};

// Expects one of the enum's seven values; its integer value is the row index.
const FormatInfo& info(ReportExportFormat format) {
    return Formats[static_cast<int>(format)];
}

} // namespace

QStringList exportSelectionTexts() {
    QStringList texts;
    for (const FormatInfo& format : Formats)
        texts << QString::fromLatin1(format.selectionText);
    return texts;
}

ReportExportFormat exportFormatOfItem(int item) {
    // An item of -1 or 7 gives Pdf, as does any other value outside 0..6.
    if (item < 0 || item >= ReportExportFormatCount)
        return ReportExportFormat::Pdf;
    return Formats[item].format;
}

QString exportSuffix(ReportExportFormat format) {
    return QString::fromLatin1(info(format).suffixes[0]);
}

QString exportTitle(ReportExportFormat format) {
    return QString::fromLatin1(info(format).title);
}

QString exportDescription(ReportExportFormat format) {
    return QString::fromLatin1(info(format).description);
}

bool exportFormatByName(const QString& name, ReportExportFormat* format) {
    // Trimmed and lower-cased first, so " JPEG " matches the "jpeg" suffix. Both suffix slots
    // count; an empty second slot is skipped.
    const QString key = name.trimmed().toLower();
    for (const FormatInfo& entry : Formats) {
        for (const char* suffix : entry.suffixes) {
            if (suffix && key == QLatin1String(suffix)) {
                *format = entry.format;
                return true;
            }
        }
    }
    return false;
}

bool hasExportSuffix(ReportExportFormat format, const QString& fileName) {
    // QFileInfo::suffix is the text after the last dot, so "a.b.JPEG" gives "jpeg". A name without
    // a dot gives an empty suffix and false.
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    if (suffix.isEmpty())
        return false;
    ReportExportFormat named;
    return exportFormatByName(suffix, &named) && named == format;
}

QString exportFilter(ReportExportFormat format) {
    const FormatInfo& entry = info(format);
    QStringList patterns;
    for (const char* suffix : entry.suffixes) {
        if (suffix)
            patterns << QStringLiteral("*.") + QLatin1String(suffix);
    }
    // For the JPEG row this gives "JPEG picture (*.jpg *.jpeg)".
    return QStringLiteral("%1 (%2)").arg(QLatin1String(entry.filterName),
                                         patterns.join(QLatin1Char(' ')));
}

bool isPictureFormat(ReportExportFormat format) {
    return info(format).picture;
}

QString exportBaseNameOf(const QString& projectFileName) {
    if (projectFileName.isEmpty())
        return QStringLiteral("QVN Energy Project");
    return QFileInfo(projectFileName).completeBaseName();
}

QString ExportBaseName() {
    // Reads the shared project file name at call time, so the result follows the project currently
    // open.
    return exportBaseNameOf(Shared.ProjectFileName);
}

QString mailAttachmentNameOf(const QString& projectFileName) {
    // The 255-byte limit covers the whole name: the count starts at the 4 bytes of ".pdf".
    constexpr qsizetype MaxNameBytes = 255;
    const QString suffix = QLatin1Char('.') + exportSuffix(ReportExportFormat::Pdf);
    QString base;
    qsizetype bytes = suffix.size();
    bool named = false; // something besides dots and blanks
    // Walks code points, so a character outside the basic plane is kept or replaced as one piece.
    // Each kept character costs its UTF-8 length, e.g. "é" costs 2 bytes.
    for (const char32_t c : exportBaseNameOf(projectFileName).toUcs4()) {
        const bool letterOrDigit = QChar::isLetter(c) || QChar::isDigit(c);
        const bool kept = letterOrDigit || c == U' ' || c == U'-' || c == U'_' || c == U'.';
        const QString piece = kept ? QString::fromUcs4(&c, 1) : QStringLiteral("_");
        const qsizetype pieceBytes = piece.toUtf8().size();
        // Stops at the first piece that would pass the limit, so a character is never cut in half.
        // For example, 300 ASCII letters keep 251 of them, making 255 bytes with ".pdf".
        if (bytes + pieceBytes > MaxNameBytes)
            break;
        base += piece;
        bytes += pieceBytes;
        // Tested on the original character, so a comma that became "_" still counts as a name.
        // Only "." and " " leave the flag unset.
        named = named || (c != U'.' && c != U' ');
    }
    // The default base name is taken as it is, without going through the filter.
    return (named ? base : exportBaseNameOf(QString())) + suffix;
}

QString MailAttachmentName() {
    return mailAttachmentNameOf(Shared.ProjectFileName);
}

QByteArray reportFileContent(const ReportDocument& report, ReportExportFormat format,
                             const ReportImageOptions& options, QString* error) {
    QByteArray content;
    // The picture formats return straight from reportImageFile, which sets its own reason. The
    // general message below therefore never replaces it.
    switch (format) {
    case ReportExportFormat::Pdf:
        content = reportPdf(report);
        break;
    case ReportExportFormat::Rtf:
        content = reportRtf(report);
        break;
    case ReportExportFormat::Html:
        content = reportHtml(report, report.title);
        break;
    default:
        return reportImageFile(report, info(format).image, options, error);
    }
    // These three writers return bytes only, so an empty result gets a general reason.
    if (content.isEmpty() && error)
        *error = QStringLiteral("the report could not be made");
    return content;
}

bool writeReportFile(const ReportDocument& report, ReportExportFormat format,
                     const ReportImageOptions& options, const QString& fileName, QString* error) {
    const QByteArray content = reportFileContent(report, format, options, error);
    // The writer is only called with content: a failed report leaves any existing file untouched,
    // with the reason from reportFileContent.
    return !content.isEmpty() && writeFileTellingError(fileName, content, error);
}
