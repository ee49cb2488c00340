#include "state/ProgramState.h"

#include "calc/CalcResults.h"
#include "calc/Calculation.h"
#include "calc/ChangeSignals.h"
#include "calc/ResultsPage.h"
#include "calc/WizardFields.h"
#include "charts/EstimationCharts.h"
#include "core/AnalysisInputs.h"
#include "core/ParameterTable.h"
#include "core/SharedState.h"
#include "files/ProjectFile.h"
#include "reports/ReportOutput.h"
#include "setup/SetupOptions.h"

void resetProgramState() {
    Shared = SharedState{};
    Analysis = AnalysisInputs{};
    clearParameters();
    resetWizardFields();
    resetCalculation();
    resetSetupOptions();
    resetCustomerFields();
    removeChartSteps();
    Charts = EstimationCharts{};
    emit changeSignals().chartsChanged();
    ReportExport = ReportExportSettings{};
}
