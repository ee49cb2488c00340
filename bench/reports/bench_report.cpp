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

#include <QGuiApplication>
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
    return writeReportPictureFiles(folder, 5, ChartView3D(), false, Results, Setup, 1) == 0;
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

} // namespace

int main(int argc, char** argv) {
    return runBenchmarks<QGuiApplication>(argc, argv);
}
