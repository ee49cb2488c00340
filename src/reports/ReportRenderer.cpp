#include "reports/ReportRenderer.h"

#include "core/PrintableText.h"
#include "reports/Typeface.h"

#include <QBuffer>
#include <QFont>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <cmath>

namespace {

// The painter's unit while a page is painted: a tenth of a point, so that every font size of
// the report is a whole number of units and nothing depends on the device's resolution.
constexpr double UnitsPerInch = 720.0;
constexpr double UnitsPerMm = UnitsPerInch / 25.4;
// Pictures without a size of their own in inches (images) count 96 pixels to the inch.
constexpr double ImagePixelsPerInch = 96.0;

QRectF unitsRect(const QRectF& mm) {
    return QRectF(mm.x() * UnitsPerMm, mm.y() * UnitsPerMm, mm.width() * UnitsPerMm,
                  mm.height() * UnitsPerMm);
}

QSizeF paperUnits() {
    return QSizeF(ReportPaperWidthMm * UnitsPerMm, ReportPaperHeightMm * UnitsPerMm);
}

// The place of a picture in its frame (units).
QRectF pictureTarget(const ReportObject& object, const QRectF& frame) {
    QSizeF source;
    if (!object.vector.isNull())
        source = QSizeF(object.vector.boundingRect().size()) * (UnitsPerInch / ImagePixelsPerInch);
    else
        source = QSizeF(object.image.size()) * (UnitsPerInch / ImagePixelsPerInch);
    if (source.isEmpty())
        return {};
    if (object.scaling == PictureScaling::Unscaled)
        return QRectF(frame.topLeft(), source);
    const QSizeF fitted = source.scaled(frame.size(), Qt::KeepAspectRatio);
    return QRectF(frame.x() + (frame.width() - fitted.width()) / 2,
                  frame.y() + (frame.height() - fitted.height()) / 2, fitted.width(),
                  fitted.height());
}

void paintPicture(QPainter& painter, const ReportObject& object, const QRectF& frame) {
    const QRectF target = pictureTarget(object, frame);
    if (target.isEmpty())
        return;
    painter.save();
    painter.setClipRect(frame, Qt::IntersectClip);
    if (!object.vector.isNull()) {
        const QRectF bounds = object.vector.boundingRect();
        painter.translate(target.topLeft());
        painter.scale(target.width() / bounds.width(), target.height() / bounds.height());
        painter.translate(-bounds.topLeft());
        // A picture plays itself scaled by the device's resolution over its own; the scale
        // to the frame is already set, so that one is taken back.
        if (const QPaintDevice* device = painter.device()) {
            painter.scale(double(object.vector.logicalDpiX()) / device->logicalDpiX(),
                          double(object.vector.logicalDpiY()) / device->logicalDpiY());
        }
        painter.drawPicture(QPointF(0, 0), object.vector);
    } else {
        painter.drawImage(target, object.image);
    }
    painter.restore();
}

int alignmentFlags(const ReportObject& object) {
    switch (object.align) {
    case ReportAlign::Right:
        return Qt::AlignRight;
    case ReportAlign::Center:
        return Qt::AlignHCenter;
    case ReportAlign::Left:
        break;
    }
    return Qt::AlignLeft;
}

// Each fitted line on its own, so that it is a bidirectional paragraph of its own: a
// right-to-left override in one line never turns the next one round.
void paintText(QPainter& painter, const ReportObject& object) {
    const FittedText fit = fitReportText(object);
    if (fit.lines.isEmpty())
        return;
    const QRectF area = unitsRect(textAreaMm(object))
                            .adjusted(TextGapXMm * UnitsPerMm, TextGapTopMm * UnitsPerMm,
                                      -TextGapXMm * UnitsPerMm, 0);
    painter.setFont(reportFont(object, fit.pointSize));
    painter.setPen(Qt::black);
    const double lineHeight = fit.lineHeight * 10; // points -> units
    // Centred in its line's height, as browsers and word processors place a line.
    const int flags =
        alignmentFlags(object) | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextDontClip;
    for (qsizetype i = 0; i < fit.lines.size(); ++i)
        painter.drawText(QRectF(area.left(), area.top() + fit.topOffset * 10 + i * lineHeight,
                                area.width(), lineHeight),
                         flags, fit.lines.at(i));
}

void paintRectangle(QPainter& painter, const ReportObject& object, const QRectF& frame) {
    if (object.fill.isValid())
        painter.fillRect(frame, object.fill);
    if (object.frame.isValid()) {
        painter.setPen(QPen(object.frame, 0.5 * 10)); // half a point
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(frame);
    }
}

} // namespace

QFont reportFont(const ReportObject& object, double pointSize) {
    QFont font = programFont(qRound(pointSize * 10), object.bold);
    font.setUnderline(object.underline);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(true);
    return font;
}

QRectF textAreaMm(const ReportObject& object) {
    QRectF area = object.rectMm;
    const double grow = std::max(0.0, object.growMm);
    switch (object.align) {
    case ReportAlign::Left:
        area.setRight(area.right() + grow);
        break;
    case ReportAlign::Right:
        area.setLeft(area.left() - grow);
        break;
    case ReportAlign::Center:
        area.adjust(-grow / 2, 0, grow / 2, 0);
        break;
    }
    return area;
}

FittedText fitReportText(const ReportObject& object) {
    const QString text =
        printableText(object.text, object.multiLine ? LineEnds::Keep : LineEnds::AsBlanks);
    QFont font = reportFont(object, object.pointSize);
    font.setPointSizeF(object.pointSize);
    const QRectF area = textAreaMm(object);
    constexpr double PointsPerMm = 72.0 / 25.4;
    const QSizeF room((area.width() - 2 * TextGapXMm) * PointsPerMm,
                      (area.height() - TextGapTopMm) * PointsPerMm);
    return fitText(text, font, room);
}

void paintReportPage(QPainter& painter, const ReportDocument& report, int page,
                     const QRectF& paper) {
    painter.save();
    painter.translate(paper.topLeft());
    const QSizeF units = paperUnits();
    painter.scale(paper.width() / units.width(), paper.height() / units.height());
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                           QPainter::SmoothPixmapTransform);
    // Every line starts left to right whatever its first letters, as in RTF and HTML.
    painter.setLayoutDirection(Qt::LeftToRight);
    for (const ReportObject* object : report.pageObjects(page)) {
        const QRectF frame = unitsRect(object->rectMm);
        switch (object->kind) {
        case ReportObjectKind::Rectangle:
            paintRectangle(painter, *object, frame);
            break;
        case ReportObjectKind::Text:
            paintText(painter, *object);
            break;
        case ReportObjectKind::Picture:
            paintPicture(painter, *object, frame);
            break;
        }
    }
    painter.restore();
}

QImage renderReportPage(const ReportDocument& report, int page, double dpi) {
    const QSize size(qRound(ReportPaperWidthMm / 25.4 * dpi),
                     qRound(ReportPaperHeightMm / 25.4 * dpi));
    QImage image(size, QImage::Format_RGB32);
    const int dotsPerMeter = qRound(dpi / 0.0254);
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    image.fill(Qt::white);
    QPainter painter(&image);
    paintReportPage(painter, report, page, QRectF(QPointF(0, 0), QSizeF(size)));
    painter.end();
    return image;
}

QImage renderPictureObject(const ReportObject& object, double dpi) {
    if (object.kind != ReportObjectKind::Picture || !object.hasPicture())
        return {};
    const QSize size(std::max(1, qRound(object.rectMm.width() / 25.4 * dpi)),
                     std::max(1, qRound(object.rectMm.height() / 25.4 * dpi)));
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                           QPainter::SmoothPixmapTransform);
    painter.scale(dpi / UnitsPerInch, dpi / UnitsPerInch);
    const QRectF frame(QPointF(0, 0), object.rectMm.size() * UnitsPerMm);
    paintPicture(painter, object, frame);
    painter.end();
    return image;
}

QByteArray reportPdf(const ReportDocument& report) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter pdf(&buffer);
        // One device unit is one painter unit: nothing is scaled on the way to the PDF.
        pdf.setResolution(static_cast<int>(UnitsPerInch));
        pdf.setPageSize(QPageSize(QPageSize::Letter));
        pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
        pdf.setPageOrientation(QPageLayout::Portrait);
        pdf.setCreator(QStringLiteral(" "));
        pdf.setTitle(report.title);
        QPainter painter(&pdf);
        const QRectF paper(QPointF(0, 0), paperUnits());
        for (int page = 1; page <= report.pageCount; ++page) {
            if (page > 1)
                pdf.newPage();
            paintReportPage(painter, report, page, paper);
        }
    }
    return buffer.data();
}
