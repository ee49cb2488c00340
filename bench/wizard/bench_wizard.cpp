// The recalculation behind every page change and duty field of the wizard, with the wizard
// shown: energy model, results page, the chosen graph and the duty chart, and the window
// showing the new figures.
#include "BenchMain.h"
#include "calc/Calculation.h"
#include "calc/InputBinding.h"
#include "core/ParameterTable.h"
#include "core/SharedState.h"
#include "state/ProgramState.h"
#include "wizard/TFANFORM.h"

#include <QApplication>
#include <QTabWidget>

#include <benchmark/benchmark.h>

namespace {

void recalculateShown(benchmark::State& state, int page) {
    resetProgramState();
    DefineAllParameters();
    TFANFORM wizard;
    set_default_values();
    Shared.AppType = 1;
    Shared.ProjectActive = true;
    wizard.show();
    wizard.PageControl1->setCurrentIndex(page);
    QCoreApplication::processEvents();
    for (auto _ : state) {
        Recalculate();                     // the window follows the change signals
        QCoreApplication::processEvents(); // the shown page repaints
    }
}

void BM_RecalculateOnResultsPage(benchmark::State& state) {
    recalculateShown(state, 2);
}
BENCHMARK(BM_RecalculateOnResultsPage)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_RecalculateOnGraphsPage(benchmark::State& state) {
    recalculateShown(state, 3);
}
BENCHMARK(BM_RecalculateOnGraphsPage)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv) {
    return runBenchmarks<QApplication>(argc, argv);
}
