/*
 * Resets core, chart and report-export state, announcing the chart change before export settings
 * are cleared.
 */
#include "state/ProgramState.h"

#include "calc/ChangeSignals.h"
#include "calc/CoreState.h"
#include "charts/EstimationCharts.h"
#include "reports/ReportOutput.h"

void resetProgramState() {
    resetCoreState();
    removeChartSteps();
    Charts = EstimationCharts{};
    emit changeSignals().chartsChanged();
    ReportExport = ReportExportSettings{};
}
