#pragma once

#include "reports/ReportDocument.h"
#include "reports/TextFit.h"

#include <QByteArray>
#include <QImage>
#include <QRectF>

class QPainter;

// The one way the report is painted: the preview, the printer, the PDF and the picture
// exports all draw its pages through paintReportPage.

// Paints a page of the report (1 .. its pageCount) so that the paper fills `paper` (device
// coordinates of the painter). Texts stay texts (searchable and sharp in a PDF), charts stay vector
// pictures.
void paintReportPage(QPainter& painter, const ReportDocument& report, int page,
                     const QRectF& paper);

// A page on a white image of the paper's size at `dpi` pixels per inch.
QImage renderReportPage(const ReportDocument& report, int page, double dpi);

// What a picture object shows, painted as it prints (scaled into its frame), on a white
// image of the frame's size at `dpi`; a null image when the object holds no picture. The RTF
// and HTML writers embed this as PNG.
QImage renderPictureObject(const ReportObject& object, double dpi);

// The report as a PDF: its US Letter pages of 612 x 792 points, texts as text with the fonts
// embedded, charts as vectors.
QByteArray reportPdf(const ReportDocument& report);

// The font of a text object (Arial; on Linux the metric-compatible Liberation Sans serves it)
// at `pointSize`, sized so that one unit of the painter is one tenth of a point.
QFont reportFont(const ReportObject& object, double pointSize);

// A text's inner gaps: it keeps this far off the sides and the top of its area.
constexpr double TextGapXMm = 0.5;
constexpr double TextGapTopMm = 0.25;

// The area a text object's lines take (millimetres on the paper): its frame, widened by its
// growMm on the side its alignment leaves free.
QRectF textAreaMm(const ReportObject& object);

// A text object's text as every output prints it: printable (control characters dropped; a
// one-line text's line ends as blanks), fitted into its area less the inner gaps at its own
// size or smaller, wrapped or shortened (fitText).
FittedText fitReportText(const ReportObject& object);
