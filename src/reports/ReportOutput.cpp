#include "reports/ReportOutput.h"

#include "core/AtomicFile.h"
#include "core/SharedState.h"
#include "reports/HtmlWriter.h"
#include "reports/ReportRenderer.h"
#include "reports/RtfWriter.h"

#include <QFileInfo>

namespace {

struct FormatInfo {
    ReportExportFormat format;
    const char* selectionText;
    const char* suffix;
    const char* filter;
};

constexpr FormatInfo Formats[ReportExportFormatCount] = {
    {ReportExportFormat::Pdf, "PDF File (Adobe Acrobat Reader)", "pdf", "PDF file (*.pdf)"},
    {ReportExportFormat::Rtf, "RTF (MS-Word)", "rtf", "Rich Text file (*.rtf)"},
    {ReportExportFormat::Html, "HTML File (Web Browser)", "html", "HTML file (*.html *.htm)"},
    {ReportExportFormat::Gif, "GIF (Graphics Program)", "gif", "GIF picture (*.gif)"},
    {ReportExportFormat::Bmp, "BMP (Graphics Program)", "bmp", "BMP picture (*.bmp)"},
    {ReportExportFormat::Jpeg, "JPG (Graphics Program)", "jpg", "JPEG picture (*.jpg *.jpeg)"},
    {ReportExportFormat::Tiff, "TIF (Graphics Program)", "tif", "TIFF picture (*.tif *.tiff)"},
};

const FormatInfo& info(ReportExportFormat format) {
    return Formats[static_cast<int>(format)];
}

ReportImageFormat imageFormat(ReportExportFormat format) {
    switch (format) {
    case ReportExportFormat::Gif:
        return ReportImageFormat::Gif;
    case ReportExportFormat::Bmp:
        return ReportImageFormat::Bmp;
    case ReportExportFormat::Jpeg:
        return ReportImageFormat::Jpeg;
    default:
        break;
    }
    return ReportImageFormat::Tiff;
}

} // namespace

QStringList exportSelectionTexts() {
    QStringList texts;
    for (const FormatInfo& format : Formats)
        texts << QString::fromLatin1(format.selectionText);
    return texts;
}

ReportExportFormat exportFormatOfItem(int item) {
    if (item < 0 || item >= ReportExportFormatCount)
        return ReportExportFormat::Pdf;
    return Formats[item].format;
}

QString exportSuffix(ReportExportFormat format) {
    return QString::fromLatin1(info(format).suffix);
}

bool exportFormatByName(const QString& name, ReportExportFormat* format) {
    const QString key = name.trimmed().toLower();
    for (const FormatInfo& entry : Formats) {
        if (key == QLatin1String(entry.suffix)) {
            *format = entry.format;
            return true;
        }
    }
    if (key == QLatin1String("jpeg") || key == QLatin1String("tiff") ||
        key == QLatin1String("htm")) {
        *format = key == QLatin1String("jpeg")   ? ReportExportFormat::Jpeg
                  : key == QLatin1String("tiff") ? ReportExportFormat::Tiff
                                                 : ReportExportFormat::Html;
        return true;
    }
    return false;
}

bool hasExportSuffix(ReportExportFormat format, const QString& fileName) {
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    if (suffix.isEmpty())
        return false;
    ReportExportFormat named;
    return exportFormatByName(suffix, &named) && named == format;
}

QString exportFilter(ReportExportFormat format) {
    return QString::fromLatin1(info(format).filter);
}

bool isPictureFormat(ReportExportFormat format) {
    return format != ReportExportFormat::Pdf && format != ReportExportFormat::Rtf &&
           format != ReportExportFormat::Html;
}

QString exportBaseNameOf(const QString& projectFileName) {
    if (projectFileName.isEmpty())
        return QStringLiteral("QVN Energy Project");
    return QFileInfo(projectFileName).completeBaseName();
}

QString ExportBaseName() {
    return exportBaseNameOf(Shared.ProjectFileName);
}

QString mailAttachmentNameOf(const QString& projectFileName) {
    constexpr qsizetype MaxNameBytes = 255;
    const QString suffix = QLatin1Char('.') + exportSuffix(ReportExportFormat::Pdf);
    QString base;
    qsizetype bytes = suffix.size();
    bool named = false; // something besides dots and blanks
    for (const char32_t c : exportBaseNameOf(projectFileName).toUcs4()) {
        const bool letterOrDigit = QChar::isLetter(c) || QChar::isDigit(c);
        const bool kept = letterOrDigit || c == U' ' || c == U'-' || c == U'_' || c == U'.';
        const QString piece = kept ? QString::fromUcs4(&c, 1) : QStringLiteral("_");
        const qsizetype pieceBytes = piece.toUtf8().size();
        if (bytes + pieceBytes > MaxNameBytes)
            break;
        base += piece;
        bytes += pieceBytes;
        named = named || (c != U'.' && c != U' ');
    }
    return (named ? base : exportBaseNameOf(QString())) + suffix;
}

QString MailAttachmentName() {
    return mailAttachmentNameOf(Shared.ProjectFileName);
}

QByteArray reportFileContent(const ReportDocument& report, ReportExportFormat format,
                             const ReportImageOptions& options, QString* error) {
    QByteArray content;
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
        return reportImageFile(report, imageFormat(format), options, error);
    }
    if (content.isEmpty() && error)
        *error = QStringLiteral("the report could not be made");
    return content;
}

bool writeReportFile(const ReportDocument& report, ReportExportFormat format,
                     const ReportImageOptions& options, const QString& fileName, QString* error) {
    const QByteArray content = reportFileContent(report, format, options, error);
    if (content.isEmpty())
        return false;
    if (const int code = writeFileAtomically(fileName, content)) {
        if (error)
            *error = fileWriteErrorText(fileName, code);
        return false;
    }
    return true;
}
