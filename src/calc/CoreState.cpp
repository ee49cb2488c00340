/*
 * Clears Shared to its default and emits projectChanged and recentFilesChanged, then resets the
 * analysis inputs, parameters, wizard fields, calculation, setup and customer fields in that
 * order.
 */
#include "calc/CoreState.h"

#include "calc/Calculation.h"
#include "calc/ChangeSignals.h"
#include "calc/WizardFields.h"
#include "core/AnalysisInputs.h"
#include "core/ParameterTable.h"
#include "core/SharedState.h"
#include "files/ProjectFile.h"
#include "setup/SetupOptions.h"

void resetCoreState() {
    Shared = SharedState{};
    emit changeSignals().projectChanged();
    emit changeSignals().recentFilesChanged();
    Analysis = AnalysisInputs{};
    clearParameters();
    resetWizardFields();
    resetCalculation();
    resetSetupOptions();
    resetCustomerFields();
}
