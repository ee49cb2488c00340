// Saving the report as a picture paints both pages and encodes them while the user waits.
// Goal: each format of a full two-page report at the default 200 dpi in under 400 ms.

#include "BenchMain.h"
#include "reports/ImageEncoders.h"
#include "reports/ReportOutput.h"
#include "reports/ReportRenderer.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

namespace {

ReportObject textObject(int page, double y, const QString& words, int pointSize) {
    ReportObject object;
    object.name = QStringLiteral("Text%1_%2").arg(page).arg(y);
    object.page = page;
    object.rectMm = QRectF(ReportMarginMm, y, ReportPaperWidthMm - 2 * ReportMarginMm, 6);
    object.text = words;
    object.pointSize = pointSize;
    return object;
}

// Two pages of the size a real report has: a title, a framed and tinted box, and some
// thirty lines of figures and small print on each page, plus a block of slot colours.
ReportDocument realisticReport() {
    ReportDocument report;
    for (int page = 1; page <= report.pageCount; ++page) {
        ReportObject title = textObject(page, 12, QStringLiteral("Fan energy report"), 16);
        title.bold = true;
        report.objects.append(title);
        ReportObject box;
        box.name = QStringLiteral("Box%1").arg(page);
        box.kind = ReportObjectKind::Rectangle;
        box.page = page;
        box.rectMm = QRectF(ReportMarginMm, 25, 120, 40);
        box.frame = Qt::black;
        box.fill = QColor(0xF2, 0xF2, 0xF2);
        report.objects.append(box);
        for (int line = 0; line < 30; ++line)
            report.objects.append(textObject(
                page, 70 + 6.5 * line,
                QStringLiteral("Flow %1 %: %2 hours a year, annual cost $%3 with the damper, "
                               "$%4 with the drive")
                    .arg(100 - 3 * line)
                    .arg(87.6 * line, 0, 'f', 1)
                    .arg(1234.5 + 17 * line, 0, 'f', 2)
                    .arg(987.25 + 11 * line, 0, 'f', 2),
                line % 3 == 0 ? 8 : 10));
    }
    const QColor slotColours[] = {QColor(0x00, 0xFF, 0x00), QColor(0xFF, 0x00, 0x00),
                                  QColor(0x00, 0x00, 0xFF), QColor(0x00, 0x80, 0x00),
                                  QColor(0xFF, 0xFF, 0x00)};
    for (int i = 0; i < 5; ++i) {
        ReportObject bar;
        bar.name = QStringLiteral("Bar%1").arg(i);
        bar.kind = ReportObjectKind::Rectangle;
        bar.page = 2;
        bar.rectMm = QRectF(140 + 12 * i, 65 - 8 * i, 10, 8 * i + 10);
        bar.fill = slotColours[i];
        report.objects.append(bar);
    }
    return report;
}

// range(0): the picture format of the export list, as an export makes it.
void BM_ReportImageFile(benchmark::State& state) {
    const ReportDocument report = realisticReport();
    const auto format = static_cast<ReportExportFormat>(state.range(0));
    state.SetLabel(exportSuffix(format).toStdString());
    const ReportImageOptions options; // the default 200 dpi
    qint64 bytes = 0;
    for (auto _ : state) {
        QString error;
        const QByteArray file = reportFileContent(report, format, options, &error);
        if (file.isEmpty())
            state.SkipWithError(error.toStdString().c_str());
        bytes = file.size();
        benchmark::DoNotOptimize(file.constData());
    }
    state.counters["KiB"] = double(bytes) / 1024;
}
BENCHMARK(BM_ReportImageFile)
    ->DenseRange(int(ReportExportFormat::Gif), int(ReportExportFormat::Tiff))
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The encoders alone, on pages rendered once: what each adds to the painting.
// range(0): 0 the GIF of the stacked pages, 1 the two-page TIFF.
void BM_EncodeOnly(benchmark::State& state) {
    const ReportDocument report = realisticReport();
    const ReportImageOptions options;
    const QList<QImage> pages = {renderReportPage(report, 1, options.dpi),
                                 renderReportPage(report, 2, options.dpi)};
    const QImage stack = stackPages(pages);
    const bool gif = state.range(0) == 0;
    state.SetLabel(gif ? "gif" : "tif");
    for (auto _ : state) {
        const QByteArray file = gif ? encodeGif(stack) : encodeTiff(pages, options.dpi);
        benchmark::DoNotOptimize(file.constData());
    }
}
BENCHMARK(BM_EncodeOnly)
    ->DenseRange(0, 1)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv) {
    return runBenchmarks<QGuiApplication>(argc, argv);
}
