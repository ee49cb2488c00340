#include "reports/HtmlWriter.h"

#include "reports/ReportWriterSupport.h"

// Each page is a white box of the paper's size; its objects are absolutely placed boxes in
// millimetres, written in reading order so that a screen reader reads the page as a person
// does, and stacked by kind (rectangles, pictures, texts) so that nothing covers a text. A
// text is its fitted lines (fitReportText), each a block of its own that never wraps: the
// same lines at the same size as on the printed page.

namespace {

const char* const PageStyle = R"(@page { size: letter; margin: 0; }
html, body { margin: 0; padding: 0; }
body { background: #d0d0d0; padding: 8mm; }
* { -webkit-print-color-adjust: exact; print-color-adjust: exact; }
.page { position: relative; width: %1; height: %2; margin: 0 0 8mm 0;
  background: #fff; overflow: hidden; page-break-after: always; break-after: page; }
.page:last-child { margin-bottom: 0; page-break-after: auto; break-after: auto; }
.page > * { position: absolute; box-sizing: border-box; margin: 0; }
.r { z-index: 0; }
.p { z-index: 1; }
.t { z-index: 2; font-family: Arial, "Liberation Sans", sans-serif; color: #000;
  padding: 0.25mm 0.5mm 0 0.5mm; font-kerning: normal; }
.t > div { white-space: pre; overflow: visible; }
@media print {
  body { background: none; padding: 0; }
  .page { margin: 0; }
}
)";

// Every text goes through here: a company may well be called <Smith & Sons> or "O'Neil".
QString escaped(const QString& text) {
    return text.toHtmlEscaped().replace(QLatin1Char('\''), QLatin1String("&#39;"));
}

// A length in millimetres, to a hundredth, without trailing zeros.
QString mm(double value) {
    QString text = QString::number(value, 'f', 2);
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return text + QLatin1String("mm");
}

QString cssColor(const QColor& color) {
    if (color.alpha() == 255)
        return color.name(QColor::HexRgb);
    return QStringLiteral("rgba(%1,%2,%3,%4)")
        .arg(color.red())
        .arg(color.green())
        .arg(color.blue())
        .arg(QString::number(color.alphaF(), 'f', 3));
}

QString box(const QRectF& rect) {
    return QLatin1String("left:") + mm(rect.left()) + QLatin1String(";top:") + mm(rect.top()) +
           QLatin1String(";width:") + mm(rect.width()) + QLatin1String(";height:") +
           mm(rect.height());
}

// A size in points with at most two decimals and no trailing zeros.
QString pt(double value) {
    QString text = QString::number(value, 'f', 2);
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return text + QLatin1String("pt");
}

QString textObject(const ReportObject& object) {
    const FittedText fit = fitReportText(object);
    if (fit.lines.isEmpty())
        return {};
    QString style = box(textAreaMm(object)) + QLatin1String(";font-size:") + pt(fit.pointSize) +
                    QLatin1String(";line-height:") + pt(fit.lineHeight);
    if (fit.topOffset > 0)
        style += QLatin1String(";padding-top:") + mm(TextGapTopMm + fit.topOffset * 25.4 / 72);
    if (object.align == ReportAlign::Right)
        style += QLatin1String(";text-align:right");
    else if (object.align == ReportAlign::Center)
        style += QLatin1String(";text-align:center");
    if (object.bold)
        style += QLatin1String(";font-weight:bold");
    if (object.underline)
        style += QLatin1String(";text-decoration:underline");
    QString html = QLatin1String("<div class=\"t\" style=\"") + style + QLatin1String("\">");
    // An empty line still takes its height.
    for (const QString& line : fit.lines)
        html += QLatin1String("<div>") + (line.isEmpty() ? QStringLiteral("<br>") : escaped(line)) +
                QLatin1String("</div>");
    return html + QLatin1String("</div>\n");
}

QString rectangleObject(const ReportObject& object) {
    QString style = box(object.rectMm);
    if (object.frame.isValid())
        style += QLatin1String(";border:0.5pt solid ") + cssColor(object.frame);
    if (object.fill.isValid())
        style += QLatin1String(";background:") + cssColor(object.fill);
    return QLatin1String("<div class=\"r\" style=\"") + style + QLatin1String("\"></div>\n");
}

QString pictureObject(const ReportObject& object) {
    const reportwriter::EmbeddedPicture picture = reportwriter::embeddedPicture(object);
    if (picture.png.isEmpty())
        return {};
    return QLatin1String("<img class=\"p\" alt=\"") + escaped(object.altText) +
           QLatin1String("\" style=\"") + box(object.rectMm) +
           QLatin1String("\" src=\"data:image/png;base64,") +
           QString::fromLatin1(picture.png.toBase64()) + QLatin1String("\">\n");
}

} // namespace

QByteArray reportHtml(const ReportDocument& report, const QString& title) {
    QString html =
        QLatin1String("<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n"
                      "<meta charset=\"utf-8\">\n<title>") +
        escaped(title) + QLatin1String("</title>\n<style>\n") +
        QString::fromLatin1(PageStyle).arg(mm(ReportPaperWidthMm), mm(ReportPaperHeightMm)) +
        QLatin1String("</style>\n</head>\n<body>\n");
    for (int page = 1; page <= report.pageCount; ++page) {
        html += QStringLiteral("<div class=\"page\" id=\"page%1\">\n").arg(page);
        for (const ReportObject* object : report.readingOrder(page)) {
            switch (object->kind) {
            case ReportObjectKind::Text:
                html += textObject(*object);
                break;
            case ReportObjectKind::Rectangle:
                html += rectangleObject(*object);
                break;
            case ReportObjectKind::Picture:
                html += pictureObject(*object);
                break;
            }
        }
        html += QLatin1String("</div>\n");
    }
    html += QLatin1String("</body>\n</html>\n");
    return html.toUtf8();
}
