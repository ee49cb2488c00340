// Building the energy report from the program's state and writing it as PDF, the way every
// report action does after its picture stage.
#include "BenchMain.h"
#include "CalcFixture.h"

#include "calc/Calculation.h"
#include "charts/ChartBuilder.h"
#include "charts/ChartPicture.h"
#include "files/ProjectFile.h"
#include "reports/EnergyReport.h"
#include "reports/ReportOutput.h"
#include "reports/ReportRenderer.h"
#include "state/ProgramState.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// A calculated fan project with a customer and its three report pictures in `folder`.
bool prepareProject(const QString& folder) {
    resetProgramState();
    startEstimation(1);
    if (!CheckDutyCycle())
        return false;
    CalculateEnergy(1);
    ShowSavings(1);
    customerFields().setText(CustomerFields::Companyfor, QStringLiteral("Northfield Ltd."));
    customerFields().setText(CustomerFields::PROJECTNAME, QStringLiteral("AHU-3"));
    Shared.TempFolder = folder;
    return writeReportPictureFiles(folder, 5, ChartView3D(), false, Results, Setup, 1,
                                   currentNumberMarks()) == 0;
}

void BM_BuildReport(benchmark::State& state) {
    QTemporaryDir dir;
    if (!prepareProject(dir.path())) {
        state.SkipWithError("the project could not be prepared");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(buildEnergyReport(currentReportInputs()));
}
BENCHMARK(BM_BuildReport)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_BuildAndPdfExport(benchmark::State& state) {
    QTemporaryDir dir;
    if (!prepareProject(dir.path())) {
        state.SkipWithError("the project could not be prepared");
        return;
    }
    const QString file = dir.filePath(QStringLiteral("report.pdf"));
    for (auto _ : state) {
        const ReportDocument report = buildEnergyReport(currentReportInputs());
        if (!writeReportFile(report, ReportExportFormat::Pdf, ReportImageOptions(), file)) {
            state.SkipWithError("the PDF could not be written");
            return;
        }
    }
}
BENCHMARK(BM_BuildAndPdfExport)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// Writing the built report as PDF with the one page renderer: texts, frames, the graphs as
// vector pictures, the banner.
void BM_WritePdf(benchmark::State& state) {
    QTemporaryDir dir;
    if (!prepareProject(dir.path())) {
        state.SkipWithError("the project could not be prepared");
        return;
    }
    const ReportDocument report = buildEnergyReport(currentReportInputs());
    for (auto _ : state)
        benchmark::DoNotOptimize(reportPdf(report));
}
BENCHMARK(BM_WritePdf)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The same two US Letter pages as a bare Qt program would write them: every text of the report
// drawn once at its place with QPdfWriter, nothing else. The yardstick of BM_WritePdf.
void BM_WritePdfBareQt(benchmark::State& state) {
    QTemporaryDir dir;
    if (!prepareProject(dir.path())) {
        state.SkipWithError("the project could not be prepared");
        return;
    }
    const ReportDocument report = buildEnergyReport(currentReportInputs());
    constexpr double UnitsPerMm = 720 / 25.4;
    for (auto _ : state) {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        {
            QPdfWriter pdf(&buffer);
            pdf.setResolution(720);
            pdf.setPageSize(QPageSize(QPageSize::Letter));
            pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
            QPainter painter(&pdf);
            for (int page = 1; page <= 2; ++page) {
                if (page > 1)
                    pdf.newPage();
                for (const ReportObject* object : report.pageObjects(page)) {
                    if (object->kind != ReportObjectKind::Text)
                        continue;
                    QFont font(QStringLiteral("Arial"));
                    font.setPointSize(object->pointSize);
                    painter.setFont(font);
                    const QRectF& mm = object->rectMm;
                    painter.drawText(QRectF(mm.x() * UnitsPerMm, mm.y() * UnitsPerMm,
                                            mm.width() * UnitsPerMm, mm.height() * UnitsPerMm),
                                     Qt::AlignLeft | Qt::AlignTop, object->text);
                }
            }
        }
        benchmark::DoNotOptimize(buffer.data());
    }
}
BENCHMARK(BM_WritePdfBareQt)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv) {
    return runBenchmarks<QGuiApplication>(argc, argv);
}
