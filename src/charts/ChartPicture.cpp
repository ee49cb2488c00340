/*
 * Turns chart models into pictures and files. recordChartPicture paints a chart via paintChart
 * into a QPicture at the model's checked size. saveChartPicture serializes that to memory and
 * writes it atomically, and loadChartPicture reads it back. For reports, WriteReportPictures picks
 * the graph type and look from program state. writeReportPictureFiles then builds the cost, hours
 * and time models at the report size and saves them as numbered files; reportChartPictures does
 * the same in memory. renderChartImage and exportChart produce PNG, SVG or PDF output from the
 * same painting.
 */
#include "charts/ChartPicture.h"

#include "calc/CalcResults.h"
#include "charts/ChartBuilder.h"
#include "charts/ChartPainter.h"
#include "charts/EstimationCharts.h"
#include "core/AtomicFile.h"
#include "core/Numbers.h"
#include "core/SharedState.h"
#include "platform/Desktop.h"
#include "setup/SetupOptions.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPicture>
#include <QSvgGenerator>

namespace {

QSize pictureSize(const ChartModel& model) {
    QSize size = model.size;
    // A side under 50 falls back to 640 x 400, then each side is capped at 10000. So 30 x 500
    // becomes 640 x 400, and 12000 x 300 becomes 10000 x 300.
    if (size.width() < 50 || size.height() < 50)
        size = QSize(640, 400);
    return size.boundedTo(QSize(10000, 10000));
}

} // namespace

QString reportPictureName(int n) {
    // Without a private temporary folder there is nowhere safe to put the picture.
    if (Shared.TempFolder.isEmpty())
        return QString();
    return reportPictureFile(Shared.TempFolder, n);
}

QString reportPictureFile(const QString& folder, int n) {
    // n is inserted into the fixed name, so pictures 1..3 get three distinct files.
    return folder + QStringLiteral("/QVN_EE%1.WMF").arg(n);
}

QPicture recordChartPicture(const ChartModel& model, const NumberMarks& marks) {
    const QSize size = pictureSize(model);
    QPicture picture;
    {
        QPainter painter(&picture);
        paintChart(painter, model, QRectF(QPointF(0, 0), QSizeF(size)), marks);
    }
    // The bounding rect covers the whole requested size, not just what was painted, so playback
    // keeps the chart's margins.
    picture.setBoundingRect(QRect(QPoint(0, 0), size));
    return picture;
}

bool saveChartPicture(const ChartModel& model, const NumberMarks& marks, const QString& fileName) {
    QPicture picture = recordChartPicture(model, marks); // saving reads it, as playing does
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    // The file is only replaced once serializing into memory succeeded; writeFileAtomically
    // reports success as 0.
    return picture.save(&buffer) && writeFileAtomically(fileName, buffer.data()) == 0;
}

bool loadChartPicture(const QString& fileName, QPicture& picture) {
    // The picture is cleared first, so any failure leaves an empty picture.
    picture = QPicture();
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // A picture of a chart is small; anything huge is not one of ours.
    if (file.size() > qint64{64} * 1024 * 1024)
        return false;
    QBuffer buffer;
    buffer.setData(file.readAll());
    buffer.open(QIODevice::ReadOnly);
    if (!picture.load(&buffer)) {
        picture = QPicture();
        return false;
    }
    return true;
}

QSize reportPictureSize() {
    return reportPictureSize(QSizeF(ReportGraphWidthMm, ReportGraphHeightMm));
}

QSize reportPictureSize(const QSizeF& frameMm) {
    // 72 points to the inch over 25.4 mm to the inch. 190 mm gives 538.58, rounded to 539; 69 mm
    // gives 195.59, rounded to 196.
    constexpr double PointsPerMm = 72 / 25.4;
    return QSize(qRound(frameMm.width() * PointsPerMm), qRound(frameMm.height() * PointsPerMm));
}

int writeReportPictureFiles(const QString& folder, int graphType, const ChartView3D& view,
                            bool pattern, const CalcResults& results, const SetupOptions& setup,
                            int app, const NumberMarks& marks) {
    // n counts pictures 1..3 in the order cost, hours, time; on failure it is the number returned.
    int n = 1;
    for (EstimationGraph graph :
         {EstimationGraph::Cost, EstimationGraph::Hours, EstimationGraph::Time}) {
        ChartModel model = buildGraphChart(graph, graphType, view, pattern, results, setup, app);
        model.size = reportPictureSize();
        // Without a private temporary folder there is nowhere safe to put the picture.
        if (folder.isEmpty() || !saveChartPicture(model, marks, reportPictureFile(folder, n)))
            return n;
        ++n;
    }
    // All three pictures were written.
    return 0;
}

QList<QPicture> reportChartPictures(int graphType, const ChartView3D& view, bool pattern,
                                    const QSize& size, const CalcResults& results,
                                    const SetupOptions& setup, int app, const NumberMarks& marks) {
    QList<QPicture> pictures;
    for (EstimationGraph graph :
         {EstimationGraph::Cost, EstimationGraph::Hours, EstimationGraph::Time}) {
        ChartModel model = buildGraphChart(graph, graphType, view, pattern, results, setup, app);
        // Unlike the files, these take the caller's size.
        model.size = size;
        pictures.append(recordChartPicture(model, marks));
    }
    return pictures;
}

bool WriteReportPictures(ReportPictureUse use) {
    // A graph type outside 1..6 shows no chart; the report still needs its graphs, so it
    // takes them from the bar chart rather than leaving the pictures of an earlier report.
    const ChartModel* shown = graphChart(Shared.GraphType);
    const int graphType = shown ? Shared.GraphType : 5;
    // Graph is indexed from zero, so graph type 5 reads Graph[4].
    const ChartModel& look = Charts.Graph[graphType - 1];
    const int failed =
        writeReportPictureFiles(Shared.TempFolder, graphType, look.view, Charts.Pattern, Results,
                                Setup, Shared.AppType, currentNumberMarks());
    // failed is the number of the first picture not written, so later pictures are missing too.
    if (failed != 0) {
        // The graphs stay as they were; the mail action words its last picture's message
        // without the blank.
        platform::desktop().message(
            platform::Icon::Error,
            use == ReportPictureUse::Mail && failed == 3
                ? QStringLiteral("An error occurred building the graph estimation report!")
                : QStringLiteral("An error occurred building the graph estimation report !"),
            platform::Buttons::Ok);
        return false;
    }
    // After a complete picture stage the graphs page shows the cost graph.
    FillCostGraph();
    return true;
}

QImage renderChartImage(const ChartModel& model, const QSize& size) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // The image has alpha, so it is filled white first; paintChart then fills the rect with the
    // model's background.
    image.fill(Qt::white);
    QPainter painter(&image);
    paintChart(painter, model, QRectF(QPointF(0, 0), QSizeF(size)), currentNumberMarks());
    // The painter must end before the image is returned.
    painter.end();
    return image;
}

QString exportChart(const ChartModel& model, const QString& fileName, const QSize& size) {
    // The suffix is lowercased, so ".PNG" and ".png" pick the same format.
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    const QRectF area(QPointF(0, 0), QSizeF(size));
    QBuffer buffer;
    // Every format renders into this buffer; the file is untouched until the single write at the
    // end.
    buffer.open(QIODevice::WriteOnly);
    if (suffix == QLatin1String("png")) {
        if (!renderChartImage(model, size).save(&buffer, "PNG"))
            return QStringLiteral("cannot write %1").arg(fileName);
    } else if (suffix == QLatin1String("svg")) {
        QSvgGenerator svg;
        svg.setOutputDevice(&buffer);
        svg.setSize(size);
        svg.setViewBox(QRect(QPoint(0, 0), size));
        svg.setTitle(model.title);
        // This painter is destroyed at the end of its branch, which finishes the SVG in the buffer
        // before the file is written.
        QPainter painter(&svg);
        paintChart(painter, model, area, currentNumberMarks());
    } else if (suffix == QLatin1String("pdf")) {
        QPdfWriter pdf(&buffer);
        pdf.setCreator(Shared.ProductTitle);
        pdf.setTitle(model.title);
        // At 72 dpi, one chart unit is one point, and a page of exactly the chart's size with no
        // margins holds the chart edge to edge.
        pdf.setResolution(72);
        pdf.setPageSize(QPageSize(QSizeF(size), QPageSize::Point));
        pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter painter(&pdf);
        paintChart(painter, model, area, currentNumberMarks());
    } else {
        // An unknown suffix returns before anything is written.
        return QStringLiteral("unknown picture type \"%1\": use .png, .svg or .pdf").arg(suffix);
    }
    // The picture is complete in memory; the file is replaced in one step.
    if (const int error = writeFileAtomically(fileName, buffer.data()))
        return QStringLiteral("cannot write %1: %2")
            .arg(fileName, fileWriteErrorText(fileName, error));
    return {};
}
